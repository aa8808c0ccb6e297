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
    // The hand holds one of the slots' weapons, the fists or nothing; if it
    // holds anything else, that goes too.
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
