#pragma once

#include "state/creature.h"

namespace tyurma {

struct Room;
struct World;

// The enemies, each with a weapon of its own made from its roster row;
// needs the fists.
void buildCast(World& world);

// The player stands in the cell without becoming its occupant.
void createPlayer(World& world, Room* startingCell);

}  // namespace tyurma
