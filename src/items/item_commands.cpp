#include "items/item_commands.h"

#include <array>
#include <cstddef>

#include "combat/roster.h"
#include "console/console.h"
#include "floor/scene.h"
#include "items/item_table.h"
#include "state/leaving.h"
#include "state/world.h"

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

// Whether the line asks for one more of a kind that the player may carry
// several of: it names some item of that kind, wherever it is, used up ones
// too. The World keeps every item, so the words that count never change.
bool asksForAnotherOfSeveral(const World& world, std::u16string_view line)
{
    for (const auto& item : world.items) {
        if (maySeveralBeHeld(item->kind) && namesItem(line, *item)) {
            return true;
        }
    }
    return false;
}

// A weapon lying on the floor goes into its slot, made into a weapon of the
// player's own, and the item that it lay as is gone.
Progress takeWeapon(World& world, Item** floorSlot)
{
    Creature& player = *world.player;
    Item* item = *floorSlot;
    const auto slot = static_cast<std::size_t>(item->weapon->slot);
    if (player.weapons.at(slot)) {
        return answerUnderScene(world, u"Для этого оружия у тебя нет свободного слота.");
    }
    player.weapons[slot] = world.adopt(makeWeapon(*item->weapon));
    *floorSlot = nullptr;
    retireItem(*item, player);
    if (const Progress progress = showScene(world); progress.over()) {
        return progress;
    }
    writeText(u"Ты взял предмет: ");
    writeLine(item->name);
    return goesOn;
}

}  // namespace

Progress takeItem(World& world, const std::u16string& line)
{
    Creature& player = *world.player;
    // Only a held item of a kind the player carries one of at most is
    // refused as a duplicate, and not when the line asks for a key or a
    // medkit as well.
    bool heldItemNamed = false;
    for (Item* held : player.items) {
        if (!held || !namesItem(line, *held)) {
            continue;
        }
        heldItemNamed = true;
        if (asksForAnotherOfSeveral(world, line)) {
            break;
        }
        if (const Progress progress = answerUnderScene(world, u"У тебя уже это есть.");
            progress.over()) {
            return progress;
        }
    }

    Room& room = *player.room;
    if (Item** floorSlot = firstNamed(room.items, line)) {
        if ((*floorSlot)->weapon) {
            return takeWeapon(world, floorSlot);
        }
        const int slot = firstEmpty(player.items);
        if (slot < 0) {
            return answerUnderScene(world, u"У тебя нет места в инвентаре.");
        }
        Item* item = *floorSlot;
        player.items[static_cast<std::size_t>(slot)] = item;
        *floorSlot = nullptr;
        item->slotIndex = slot;
        if (const Progress progress = showScene(world); progress.over()) {
            return progress;
        }
        writeText(u"Ты взял предмет: ");
        writeLine(item->name);
        return goesOn;
    }

    if (!heldItemNamed) {
        return answerUnderScene(world, u"Здесь этого нет.");
    }
    return goesOn;
}

Progress dropItem(World& world, const std::u16string& line)
{
    Creature& player = *world.player;
    Item** heldSlot = firstNamed(player.items, line);
    if (!heldSlot) {
        writeLine(u"У тебя этого нет.");
        return goesOn;
    }
    Room& room = *player.room;
    const int slot = firstEmpty(room.items);
    if (slot < 0) {
        writeLine(u"Здесь уже нет места.");
        return goesOn;
    }
    Item* item = *heldSlot;
    writeText(u"Ты бросил предмет: ");
    writeLine(item->name);
    room.items[static_cast<std::size_t>(slot)] = item;
    item->slotIndex = 0;
    *heldSlot = nullptr;
    return goesOn;
}

Progress lookAtItem(World& world, const std::u16string& line)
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
        return goesOn;
    }
    if (!found) {
        writeLine(u"Здесь этого нет.");
    }
    return goesOn;
}

}  // namespace tyurma
