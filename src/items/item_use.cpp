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
    writeLine(u"У тебя этого нет.");
}

void useMedkit(Item& medkit)
{
    clearScreen();
    if (player->health == playerStartingHealth) {
        writeLine(u"У тебя и так здоровье дай Бог каждому.");
        waitForKey();
        waitForKey();
        return;
    }
    const std::int32_t before = player->health;
    player->health = std::min(before + 20, playerStartingHealth);
    writeText(u"Ты восстановил ");
    writeNumber(player->health - before);
    writeLine(u" единиц здоровья.");
    player->items.at(static_cast<std::size_t>(medkit.slotIndex)) = nullptr;
    destroyItem(&medkit);
    waitForKey();
}

void useKey(Item& key)
{
    if (player->room != lowerCorridor2) {
        writeLine(u"Ключ не подходит ни к одной здешней двери.");
        return;
    }
    lockedCell->isOpen = true;
    writeLine(u"Ты отпёр дверь камеры. Ключ тебе больше не нужен, и ты его выбрасываешь.");
    for (Item*& slot : player->items) {
        if (slot == &key) {
            slot = nullptr;
        }
    }
    destroyItem(&key);
}

}  // namespace tyurma
