#include "items/item_use.h"

#include <algorithm>

#include "items/item_table.h"
#include "console/console.h"
#include "state/world.h"

namespace tyurma {

void useItem(World& world, const std::u16string& line)
{
    for (Item* held : world.player->items) {
        if (held && namesItem(line, *held)) {
            if (held->use) {
                held->use(world, *held);
            }
            return;
        }
    }
    writeLine(u"У тебя этого нет.");
}

// A used item leaves the game; destroying it empties the player's slot that
// holds it, whatever its slot index says.
void useMedkit(World& world, Item& medkit)
{
    Creature& player = *world.player;
    clearScreen();
    if (player.health == playerStartingHealth) {
        writeLine(u"У тебя и так здоровье дай Бог каждому.");
        waitForKey();
        waitForKey();
        return;
    }
    const std::int32_t before = player.health;
    player.health = std::min(before + 20, playerStartingHealth);
    writeText(u"Ты восстановил ");
    writeNumber(player.health - before);
    writeLine(u" единиц здоровья.");
    world.destroy(&medkit);
    waitForKey();
}

void useKey(World& world, Item& key)
{
    if (world.player->room != world.lowerCorridor2) {
        writeLine(u"Ключ не подходит ни к одной здешней двери.");
        return;
    }
    world.lockedCell->isOpen = true;
    writeLine(u"Ты отпёр дверь камеры. Ключ тебе больше не нужен, и ты его выбрасываешь.");
    world.destroy(&key);
}

}  // namespace tyurma
