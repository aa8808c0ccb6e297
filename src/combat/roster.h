#pragma once

// The roster: every weapon of the game, one row each, every fact a rule
// needs about it a field (see state/weapon.h). The cast arms an enemy by
// naming a row, and an item lying on a floor may carry one; each enemy, and
// the player who takes the item, gets a weapon of its own made from it.

#include <memory>

#include "combat/attacks.h"
#include "state/weapon.h"

namespace tyurma {

struct World;

namespace roster {

// One row a weapon, from the content file: roster::fists, roster::shiv, ...
// Every creature holds the one pair of fists in slot 0.
#include "content/roster.inc"

}  // namespace roster

// A weapon of the row's making, for the World's keeping.
std::unique_ptr<Weapon> makeWeapon(const Weapon& row);

// The fists; made before anything else.
void makeFists(World& world);

}  // namespace tyurma
