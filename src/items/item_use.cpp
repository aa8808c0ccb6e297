#include "items/item_use.h"

#include <algorithm>
#include <cstddef>

#include "combat/creature.h"
#include "items/item.h"
#include "shell/console.h"
#include "world/level.h"
#include "world/room.h"

namespace tyurma {

namespace {

// An item about to be destroyed must leave no slot pointing at it. The slot
// its index names is the one that holds it; should the index ever be stale,
// the slot there holds something else, which must stay, and the item is
// found where it really is.
void emptySlotsHolding(const Item& item)
{
    const auto named = static_cast<std::size_t>(item.slotIndex);
    if (named < player->items.size() && player->items[named] == &item) {
        player->items[named] = nullptr;
        return;
    }
    for (Item*& slot : player->items) {
        if (slot == &item) {
            slot = nullptr;
        }
    }
}

}  // namespace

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
    emptySlotsHolding(medkit);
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
    emptySlotsHolding(key);
    destroyItem(&key);
}

}  // namespace tyurma
