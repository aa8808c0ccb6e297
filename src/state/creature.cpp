#include "state/creature.h"

#include <utility>

#include "state/weapon.h"

namespace tyurma {

Creature::Creature(std::u16string name_, std::u16string introText_, std::u16string deathText_,
                   std::int32_t health_, std::int32_t skill_, std::int32_t marksmanship_,
                   Weapon* weapon, Weapon* fists)
    : name(std::move(name_)),
      introText(std::move(introText_)),
      deathText(std::move(deathText_)),
      health(health_),
      skill(skill_),
      marksmanship(marksmanship_)
{
    weapons.at(static_cast<std::size_t>(weapon->slot)) = weapon;
    currentWeapon = weapon;
    weapons[fistsSlot] = fists;
}

}  // namespace tyurma
