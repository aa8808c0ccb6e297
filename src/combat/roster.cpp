/*
 * Copies roster rows into separately owned weapons; the shared fists are made this way too.
 */
#include "combat/roster.h"

#include "state/world.h"

namespace tyurma {

std::unique_ptr<Weapon> makeWeapon(const Weapon& row)
{
    return std::make_unique<Weapon>(row);
}

void makeFists(World& world)
{
    world.fists = world.adopt(makeWeapon(roster::fists));
}

}  // namespace tyurma
