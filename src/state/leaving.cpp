#include "state/leaving.h"

#include "state/creature.h"
#include "state/item.h"
#include "state/room.h"
#include "state/weapon.h"

namespace tyurma {

void retireEnemy(Creature& enemy, const Weapon* sharedFists)
{
    if (enemy.room && enemy.room->occupant == &enemy) {
        enemy.room->occupant = nullptr;
    }
    for (Weapon*& weapon : enemy.weapons) {
        if (weapon && weapon != sharedFists) {
            weapon->retired = true;
        }
        weapon = nullptr;
    }
    // A weapon in hand is also in its slot, but the fight may have changed
    // the hand after the looting looked at it.
    if (enemy.currentWeapon && enemy.currentWeapon != sharedFists) {
        enemy.currentWeapon->retired = true;
    }
    enemy.currentWeapon = nullptr;
    enemy.retired = true;
}

void retireItem(Item& item, Creature& holder)
{
    for (Item*& slot : holder.items) {
        if (slot == &item) {
            slot = nullptr;
        }
    }
    item.retired = true;
}

}  // namespace tyurma
