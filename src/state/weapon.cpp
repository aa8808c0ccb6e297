/*
 * Stores a weapon's texts, numbers and attack routine as given. The kind goes in unchecked; the
 * Creature constructor is what rejects one beyond its slots.
 */
#include "state/weapon.h"

#include <utility>

namespace tyurma {

Weapon::Weapon(std::u16string name_, std::u16string description_, std::u16string actionLabel_,
               std::int32_t damage_, std::int32_t ammo_, bool automatic_, WeaponKind kind_,
               AttackRoutine attack_)
    : name(std::move(name_)),
      description(std::move(description_)),
      actionLabel(std::move(actionLabel_)),
      damage(damage_),
      ammo(ammo_),
      automatic(automatic_),
      kind(kind_),
      attack(attack_)
{
}

}  // namespace tyurma
