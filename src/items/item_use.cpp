#include "items/item_use.h"

#include <algorithm>
#include <cstddef>

#include "combat/creature.h"
#include "items/item.h"
#include "shell/console.h"
#include "world/level.h"
#include "world/room.h"

namespace tyurma {

void useItem(const std::u16string& line)
{
    for (Item* held : player->items) {
        if (held && namesItem(line, *held)) {
            if (held->use) {
                held->use(*held);
            }
            return;
        }
    }
    writeText(u"У тебя этого нет.");
    endLine();
}

void useMedkit(Item& medkit)
{
    clearScreen();
    if (player->health == playerStartingHealth) {
        writeText(u"У тебя и так здоровье дай Бог каждому.");
        endLine();
        waitForKey();
        waitForKey();
        return;
    }
    const std::int32_t before = player->health;
    player->health = std::min(before + 20, playerStartingHealth);
    writeText(u"Ты восстановил ");
    writeNumber(player->health - before);
    writeText(u" единиц здоровья.");
    endLine();
    player->items.at(static_cast<std::size_t>(medkit.slotIndex)) = nullptr;
    destroyItem(&medkit);
    waitForKey();
}

void useKey(Item& key)
{
    if (player->room != lowerCorridor2) {
        writeText(u"Ключ не подходит ни к одной здешней двери.");
        endLine();
        return;
    }
    lockedCell->isOpen = true;
    writeText(u"Ты отпёр дверь камеры. Ключ тебе больше не нужен, и ты его выбрасываешь.");
    endLine();
    for (Item*& slot : player->items) {
        if (slot == &key) {
            slot = nullptr;
        }
    }
    destroyItem(&key);
}

}  // namespace tyurma
