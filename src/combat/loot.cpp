#include "combat/loot.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "state/creature.h"
#include "state/weapon.h"

namespace tyurma {

void chooseWeapon(Creature& creature)
{
    clearScreen();
    // A screen reader reads the hyphens around "Пусто" out as words.
    const std::u16string_view empty = playsPlainText() ? u") пусто" : u") -Пусто-";
    writeLine(u"Чем хочешь вооружиться?");
    for (std::int32_t i = 0; i < weaponSlotCount; ++i) {
        if (const Weapon* weapon = creature.weapons[static_cast<std::size_t>(i)]) {
            writeNumber(weapon->slot);
            writeText(u") ");
            writeText(weapon->name);
        } else {
            writeNumber(i);
            writeText(empty);
        }
        endLine();
    }

    std::int32_t slot = -1;
    if (!readNumber(slot) || slot < 0 || slot >= weaponSlotCount) {
        writeText(u"Такого вооружения у тебя нет.");
    } else if (Weapon* chosen = creature.weapons[static_cast<std::size_t>(slot)]) {
        creature.currentWeapon = chosen;
        writeText(u"Теперь ты вооружён: ");
        writeText(chosen->name);
        writeText(u". Нажми Enter.");
    } else {
        writeText(u"Этот слот пока пуст.");
    }
    endLine();
    // The line end after the number; the Enter asked for above is taken by
    // the fight at the end of the turn.
    skipChar();
}

void takeSpoils(Creature& hero, Creature& enemy)
{
    Weapon* loot = enemy.currentWeapon;
    const auto slot = static_cast<std::size_t>(loot->slot);
    Weapon* own = hero.weapons.at(slot);

    if (!own) {
        hero.weapons[slot] = loot;
        writeText(u"Ты забрал с тела ");
        writeText(enemy.name);
        writeText(u"а: ");
        writeLine(loot->name);
        enemy.weapons[slot] = nullptr;
        enemy.currentWeapon = nullptr;
    } else if (loot->ammo != 0) {
        own->ammo += loot->ammo;
        writeText(u"Ты забрал с тела ");
        writeText(enemy.name);
        writeText(u"а ");
        writeNumber(loot->ammo);
        writeText(u" патронов для ");
        writeText(loot->name);
        writeLine(u"а");
        // Moved, not copied: the emptied weapon leaves the game with its owner.
        loot->ammo = 0;
    }
}

}  // namespace tyurma
