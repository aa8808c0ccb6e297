#include "items/item_commands.h"

#include <array>
#include <cstddef>

#include "text/keywords.h"
#include "items/item_table.h"
#include "console/console.h"
#include "state/world.h"
#include "world/scene.h"

namespace tyurma {

namespace {

template <std::size_t N>
Item** firstNamed(std::array<Item*, N>& slots, const std::u16string& line)
{
    for (Item*& slot : slots) {
        if (slot && namesItem(line, *slot)) {
            return &slot;
        }
    }
    return nullptr;
}

template <std::size_t N>
int firstEmpty(const std::array<Item*, N>& slots)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!slots[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

void takeItem(World& world, const std::u16string& line)
{
    Creature& player = *world.player;
    // A key or a medkit may be taken while one of its kind is held already;
    // only a held item of another kind is refused as a duplicate.
    bool heldItemNamed = false;
    for (Item* held : player.items) {
        if (!held || !namesItem(line, *held)) {
            continue;
        }
        heldItemNamed = true;
        if (containsAny(line, {u"ключ", u"аптечк"})) {
            break;
        }
        answerUnderScene(world, u"У тебя уже это есть.");
    }

    Room& room = *player.room;
    if (Item** floorSlot = firstNamed(room.items, line)) {
        const int slot = firstEmpty(player.items);
        if (slot < 0) {
            answerUnderScene(world, u"У тебя нет места в инвентаре.");
            return;
        }
        Item* item = *floorSlot;
        player.items[static_cast<std::size_t>(slot)] = item;
        *floorSlot = nullptr;
        item->slotIndex = slot;
        showScene(world);
        writeText(u"Ты взял предмет: ");
        writeLine(item->name);
        return;
    }

    if (!heldItemNamed) {
        answerUnderScene(world, u"Здесь этого нет.");
    }
}

void dropItem(World& world, const std::u16string& line)
{
    Creature& player = *world.player;
    Item** heldSlot = firstNamed(player.items, line);
    if (!heldSlot) {
        writeLine(u"У тебя этого нет.");
        return;
    }
    Room& room = *player.room;
    const int slot = firstEmpty(room.items);
    if (slot < 0) {
        writeLine(u"Здесь уже нет места.");
        return;
    }
    Item* item = *heldSlot;
    writeText(u"Ты бросил предмет: ");
    writeLine(item->name);
    room.items[static_cast<std::size_t>(slot)] = item;
    item->slotIndex = 0;
    *heldSlot = nullptr;
}

void lookAtItem(World& world, const std::u16string& line)
{
    Creature& player = *world.player;
    // A held item and one on the floor may both answer, the held one first.
    bool found = false;
    if (Item** held = firstNamed(player.items, line)) {
        writeLine((*held)->description);
        found = true;
    }
    if (Item** onFloor = firstNamed(player.room->items, line)) {
        writeLine((*onFloor)->description);
        return;
    }
    if (!found) {
        writeLine(u"Здесь этого нет.");
    }
}

}  // namespace tyurma
