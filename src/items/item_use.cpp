#include "items/item_use.h"

#include <algorithm>

#include "console/console.h"
#include "floor/scene.h"
#include "items/item_table.h"
#include "state/leaving.h"
#include "state/world.h"

namespace tyurma {

Progress useItem(World& world, const std::u16string& line)
{
    for (Item* held : world.player->items) {
        if (held && namesItem(line, *held)) {
            if (!held->use) {
                // An item the content gives no use routine: the player is
                // told so rather than left without an answer.
                return answerUnderScene(world, u"Это нельзя использовать.");
            }
            held->use(world, *held);
            return goesOn;
        }
    }
    writeLine(u"У тебя этого нет.");
    return goesOn;
}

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
    // From 55 health the sum of 75 is capped at 60, and the message reports 5.
    player.health = std::min(before + 20, playerStartingHealth);
    writeText(u"Ты восстановил ");
    writeNumber(player.health - before);
    writeLine(u" единиц здоровья.");
    retireItem(medkit, player);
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
    retireItem(key, *world.player);
}

}  // namespace tyurma
