#pragma once

#include "state/creature.h"

namespace tyurma {

struct World;

// The enemies, each with a weapon of its own made from its roster row;
// needs the fists.
void buildCast(World& world);

// The player stands in his starting room without becoming its occupant;
// needs the rooms.
void createPlayer(World& world);

}  // namespace tyurma
