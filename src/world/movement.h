#pragma once

#include <string>

namespace tyurma {

struct Room;

// Handler of the walk command: tries every direction the line names, in the
// order north, south, east, west, each from wherever the last one left the
// player.
void movePlayer(const std::u16string& line);

// One step through an exit of the player's room; target may be null.
void tryExit(Room* target);

}  // namespace tyurma
