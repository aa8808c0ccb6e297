#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "state/weapon.h"

namespace tyurma {

struct World;

// A weapon with the attack routine that its kind and name choose: fangs
// bite, other bare hands punch, a blade stabs, anything else fires.
std::unique_ptr<Weapon> makeWeapon(std::u16string name, std::u16string description,
                                   std::u16string actionLabel, std::int32_t damage,
                                   std::int32_t ammo, bool automatic, WeaponKind kind);

// The fists, which every creature holds; made before anything else.
void makeFists(World& world);

// The weapons the enemies carry.
void buildRoster(World& world);

}  // namespace tyurma
