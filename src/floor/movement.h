#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/ending.h"
#include "state/room.h"

namespace tyurma {

struct World;

// A direction of the walk command: the words that name it in a line, any of
// them anywhere, and the exit of the player's room it leads through.
struct Direction {
    std::vector<std::u16string_view> words;
    Room* Room::*exit;
};

// In the order they are tried, the content file's: north, south, east,
// west. "назад" is always south and "вперёд" always north, whichever way the
// player came.
extern const std::array<Direction, 4> directions;

// Handler of the walk command: tries every direction the line names, in
// table order, each from wherever the last one left the player, until one
// of them ends the game.
Progress movePlayer(World& world, const std::u16string& line);

// One step through an exit of the player's room; target may be null.
Progress tryExit(World& world, Room* target);

}  // namespace tyurma
