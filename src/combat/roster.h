#pragma once

#include <memory>
#include <span>

#include "state/weapon.h"

namespace tyurma {

struct World;

// A row of the roster: one weapon of the game, every fact about it a field.
struct RosterRow {
    Weapon* World::*handle;  // the World's name for it, by which the cast arms an enemy
    Weapon weapon;
};

// The weapons the enemies carry, in the order they are made.
std::span<const RosterRow> roster();

// The fists' own row; every creature holds them in slot 0.
const Weapon& fistsRow();

// A weapon of the World's keeping made from a row.
std::unique_ptr<Weapon> makeWeapon(const Weapon& row);

// The fists; made before anything else.
void makeFists(World& world);

// The weapons of the roster, each into its World handle.
void buildRoster(World& world);

}  // namespace tyurma
