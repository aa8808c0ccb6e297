#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "combat/attacks.h"
#include "floor/scene.h"
#include "game_fixture.h"
#include "items/item_commands.h"
#include "items/item_use.h"

namespace tyurma::test {
namespace {

// The second argument is the stem that command lines are searched for, the first the full name
// used in messages: "брось ключ" is answered with "жёлтый ключ". The constructor takes no use
// function, so useKey is attached afterwards.
std::unique_ptr<Item> makeKey()
{
    auto key = std::make_unique<Item>(u"жёлтый ключ", u"ключ",
                                      u"На брелке надпись: \"Камера №1\".", u"Здесь лежит ключ.",
                                      ItemKind::key);
    key->use = useKey;
    return key;
}

// An item of a third kind, which the game itself does not have: the take
// command treats held items of such kinds differently.
std::unique_ptr<Item> makeLamp()
{
    return std::make_unique<Item>(u"фонарь", u"фонар", u"Светит.", u"Здесь лежит фонарь.",
                                  ItemKind::other);
}

using TakeItem = BareRoomTest;

// The floor is searched from slot 0 up, so the medkit in floor slot 1 goes first and lands in
// inventory slot 0. The scene is drawn after the item has left the floor but before the message,
// so it lists one medkit after the first take and none after the second.
TEST_F(TakeItem, MovesTheItemIntoTheLowestEmptySlotAndRedrawsWithoutIt)
{
    Item* first = add(makeMedkit());
    Item* second = add(makeMedkit());
    room->items[1] = first;
    room->items[2] = second;
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми аптечку").over());
    EXPECT_EQ(console.output(), scene("Здесь лежит аптечка.\n") + "Ты взял предмет: аптечка\n");
    EXPECT_EQ(player->items[0], first);
    EXPECT_EQ(first->slotIndex, 0);
    EXPECT_EQ(room->items[1], nullptr);

    // Holding one medkit does not stop taking the other.
    console.clearOutput();
    EXPECT_FALSE(takeItem(world, u"подбери аптечку").over());
    EXPECT_EQ(console.output(), scene() + "Ты взял предмет: аптечка\n");
    EXPECT_EQ(player->items[1], second);
    EXPECT_EQ(second->slotIndex, 1);
}

// The refusal comes under a redrawn scene that still lists the medkit, and neither the inventory
// nor the floor changes.
TEST_F(TakeItem, RefusesWhenTheInventoryIsFull)
{
    player->items = {add(makeKey()), add(makeMedkit()), add(makeMedkit())};
    const auto held = player->items;
    Item* onFloor = add(makeMedkit());
    room->items[0] = onFloor;
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми аптечку").over());
    EXPECT_EQ(console.output(),
              scene("Здесь лежит аптечка.\n") + "У тебя нет места в инвентаре.\n");
    EXPECT_EQ(player->items, held);
    EXPECT_EQ(room->items[0], onFloor);
}

// The inventory fills up through real takes here, so each slotIndex has to follow the slot the
// item went into: 0, 1, 2. The lamp is then the fourth item and must stay on the floor, whatever
// its kind.
TEST_F(TakeItem, FillsAllThreeSlotsAndThenRefuses)
{
    Item* key = add(makeKey());
    Item* first = add(makeMedkit());
    Item* second = add(makeMedkit());
    room->items = {key, first, second};
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми ключ").over());
    EXPECT_FALSE(takeItem(world, u"возьми аптечку").over());
    EXPECT_FALSE(takeItem(world, u"возьми аптечку").over());
    EXPECT_EQ(player->items, (std::array<Item*, 3>{key, first, second}));
    EXPECT_EQ(key->slotIndex, 0);
    EXPECT_EQ(first->slotIndex, 1);
    EXPECT_EQ(second->slotIndex, 2);
    EXPECT_EQ(room->items, (std::array<Item*, 3>{}));

    Item* lamp = add(makeLamp());
    room->items[1] = lamp;
    console.clearOutput();
    EXPECT_FALSE(takeItem(world, u"возьми фонарь").over());
    EXPECT_EQ(console.output(), scene("Здесь лежит фонарь.\n") + "У тебя нет места в инвентаре.\n");
    EXPECT_EQ(room->items[1], lamp);
}

// Not even the scene is redrawn. The next test differs in that the medkit named is not held
// either, and that does get an answer.
TEST_F(TakeItem, SaysNothingForAHeldKeyOrMedkitThatIsNotOnTheFloor)
{
    player->items[1] = add(makeKey());
    FakeConsole console;
    EXPECT_FALSE(takeItem(world, u"возьми ключ").over());
    EXPECT_EQ(console.output(), "");
}

TEST_F(TakeItem, AnswersUnderTheSceneWhenNothingNamedIsThere)
{
    room->items[0] = add(makeKey());
    FakeConsole console;
    EXPECT_FALSE(takeItem(world, u"возьми аптечку").over());
    EXPECT_EQ(console.output(), scene("Здесь лежит ключ.\n") + "Здесь этого нет.\n");
}

// The order of the floor slots decides, not the order of the words: the key is named first, but
// the medkit lies in slot 0. One command takes one item, so the key stays.
TEST_F(TakeItem, TakesOnlyTheItemInTheLowerFloorSlot)
{
    Item* key = add(makeKey());
    Item* medkit = add(makeMedkit());
    room->items[0] = medkit;
    room->items[1] = key;
    FakeConsole console;
    EXPECT_FALSE(takeItem(world, u"возьми ключ и аптечку").over());
    EXPECT_EQ(player->items[0], medkit);
    EXPECT_EQ(player->items[1], nullptr);
    EXPECT_EQ(room->items[1], key);
}

// The line "возьми фонарь" names the held lamp and nothing on the floor, so it gets only the
// duplicate answer. The second line also names the medkit, here by its bare stem, and that one is
// taken into slot 1.
TEST_F(TakeItem, CallsAHeldItemOfAnotherKindADuplicateAndStillTakesFromTheFloor)
{
    player->items[0] = add(makeLamp());
    Item* medkit = add(makeMedkit());
    room->items[2] = medkit;
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми фонарь").over());
    EXPECT_EQ(console.output(), scene("Здесь лежит аптечка.\n") + "У тебя уже это есть.\n");

    console.clearOutput();
    // Names the medkit too, so no duplicate talk.
    EXPECT_FALSE(takeItem(world, u"возьми фонарь и аптечк").over());
    EXPECT_EQ(console.output(), scene() + "Ты взял предмет: аптечка\n");
    EXPECT_EQ(player->items[1], medkit);
}

// Every held item of a kind other than key and medkit that the line names
// gets its own answer under its own scene; the floor is still searched.
TEST_F(TakeItem, AnswersEveryHeldDuplicateAndThenTakesFromTheFloor)
{
    player->items[0] = add(makeLamp());
    player->items[2] = add(makeLamp());
    Item* onFloor = add(makeLamp());
    room->items[1] = onFloor;
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми фонарь").over());
    // Both duplicate answers come before the take, so their scenes still list the lamp on the
    // floor. The last scene, drawn after the take, no longer does. With lamps in slots 0 and 2,
    // the third can only go into slot 1.
    const std::string duplicate = scene("Здесь лежит фонарь.\n") + "У тебя уже это есть.\n";
    EXPECT_EQ(console.output(), duplicate + duplicate + scene() + "Ты взял предмет: фонарь\n");
    EXPECT_EQ(player->items[1], onFloor);
    EXPECT_EQ(onFloor->slotIndex, 1);
    EXPECT_EQ(room->items[1], nullptr);
}

// A weapon lying on the floor: an item that carries a row of weapons.
std::unique_ptr<Item> makeKnifeItem(const Weapon& row)
{
    auto knife = std::make_unique<Item>(u"нож", u"нож", u"Кухонный нож.", u"Здесь лежит нож.",
                                        ItemKind::other);
    knife->weapon = &row;
    return knife;
}

// Taking it arms the player with a weapon of his own made from the row, in
// the row's slot; the item leaves the floor and the game. A slot that holds
// a weapon already refuses it, and it stays.
TEST_F(TakeItem, AWeaponOnTheFloorGoesIntoItsSlotAndNotIntoTheInventory)
{
    const Weapon knifeRow{.name = u"нож", .instrumental = u"ножом", .actionLabel = u"Ударить ножом",
                          .damage = 8, .kind = blade, .slot = 3, .attack = bladeAttack};
    Item* knife = add(makeKnifeItem(knifeRow));
    room->items[1] = knife;
    FakeConsole console;

    EXPECT_FALSE(takeItem(world, u"возьми нож").over());
    EXPECT_EQ(console.output(), scene() + "Ты взял предмет: нож\n");
    const Weapon* armed = player->weapons[3];
    ASSERT_NE(armed, nullptr);
    EXPECT_NE(armed, &knifeRow);
    EXPECT_EQ(armed->name, u"нож");
    EXPECT_EQ(armed->damage, 8);
    EXPECT_EQ(armed->attack, bladeAttack);
    EXPECT_EQ(player->items, (std::array<Item*, itemSlotCount>{}));
    EXPECT_EQ(room->items[1], nullptr);
    EXPECT_TRUE(knife->retired);
    EXPECT_EQ(player->currentWeapon, world.fists);

    Item* second = add(makeKnifeItem(knifeRow));
    room->items[0] = second;
    console.clearOutput();
    EXPECT_FALSE(takeItem(world, u"возьми нож").over());
    EXPECT_EQ(console.output(),
              scene("Здесь лежит нож.\n") + "Для этого оружия у тебя нет свободного слота.\n");
    EXPECT_EQ(room->items[0], second);
    EXPECT_EQ(player->weapons[3], armed);
    EXPECT_FALSE(second->retired);
}

using DropItem = BareRoomTest;

TEST_F(DropItem, FillsTheLowestEmptyFloorSlotWithoutRedrawing)
{
    Item* key = add(makeKey());
    Item* stays = add(makeMedkit());
    // Placed by hand, so the index has to be set by hand to match the slot.
    key->slotIndex = 2;
    player->items[2] = key;
    room->items[1] = stays;
    FakeConsole console;

    EXPECT_FALSE(dropItem(world, u"брось ключ").over());
    EXPECT_EQ(console.output(), "Ты бросил предмет: жёлтый ключ\n");
    EXPECT_EQ(room->items[0], key);
    EXPECT_EQ(room->items[1], stays);
    EXPECT_EQ(player->items[2], nullptr);
    // The index now names the floor slot: it went from 2 in the inventory to 0 in the room.
    EXPECT_EQ(key->slotIndex, 0);
}

// The floor is full in both commands, yet the second answers that the lamp is not held, so that
// check comes before the one for space. The refused key stays in its slot.
TEST_F(DropItem, RefusesAFullFloorAndAnItemNotHeld)
{
    Item* key = add(makeKey());
    player->items[0] = key;
    room->items = {add(makeMedkit()), add(makeMedkit()), add(makeLamp())};
    FakeConsole console;

    EXPECT_FALSE(dropItem(world, u"выбросить ключ").over());
    EXPECT_FALSE(dropItem(world, u"брось фонарь").over());  // lies on the floor, but is not held
    EXPECT_EQ(console.output(), "Здесь уже нет места.\nУ тебя этого нет.\n");
    EXPECT_EQ(player->items[0], key);
}

using LookAtItem = BareRoomTest;

// The medkit is both held and on the floor, so its text comes twice; the key lies only on the
// floor and is described once. The last line is a look command that names no item and gets the
// answer for a missing one.
TEST_F(LookAtItem, DescribesTheHeldItemAndThenTheOneOnTheFloor)
{
    player->items[1] = add(makeMedkit());
    room->items[2] = add(makeMedkit());
    room->items[1] = add(makeKey());
    FakeConsole console;

    EXPECT_FALSE(lookAtItem(world, u"осмотри аптечку").over());
    EXPECT_FALSE(lookAtItem(world, u"посмотри на ключ").over());
    EXPECT_FALSE(lookAtItem(world, u"оглядеться").over());
    EXPECT_EQ(console.output(),
              "Здесь эта вещь ценнее денег.\nЗдесь эта вещь ценнее денег.\n"
              "На брелке надпись: \"Камера №1\".\n"
              "Здесь этого нет.\n");
}

using UseItem = BareRoomTest;

// A medkit gives up to 20 points but never lifts health above 60, and the message tells the real
// gain: from 45 it is 15, from 30 the full 20, from 59 only 1. The key and the second medkit on
// either side must stay where they are.
TEST_F(UseItem, MedkitHealsUpToTheStartingHealthAndIsUsedUp)
{
    struct Case {
        int health;
        int healed;
        int gained;
    };
    for (const Case c : {Case{45, 60, 15}, Case{30, 50, 20}, Case{59, 60, 1}}) {
        Item* left = add(makeKey());
        Item* right = add(makeMedkit());
        Item* medkit = add(makeMedkit());
        medkit->slotIndex = 1;
        player->items = {left, medkit, right};
        player->health = c.health;
        FakeConsole console;

        // The one in the lowest slot that holds a medkit.
        EXPECT_FALSE(useItem(world, u"используй аптечку").over());
        EXPECT_EQ(console.output(), std::string(kClear) + "Ты восстановил " +
                                        std::to_string(c.gained) + " единиц здоровья.\n" + kWait);
        EXPECT_EQ(player->health, c.healed);
        EXPECT_EQ(player->items[0], left);
        EXPECT_EQ(player->items[1], nullptr);
        EXPECT_EQ(player->items[2], right);
        player->items = {};
    }
}

// The slot a medkit's index names is emptied only if it really holds that
// medkit: a stale index must neither drop another item nor leave the used
// medkit behind in its real slot, to be used again.
TEST_F(UseItem, AStaleSlotIndexEmptiesOnlyTheSlotThatHoldsTheMedkit)
{
    // Both medkits claim slot 2, but the first one used lies in slot 0. Its use must empty slot 0,
    // lift health from 30 to 50 and leave the other medkit alone. The second use then finds that
    // one in slot 2 and brings health to 60.
    Item* used = add(makeMedkit());
    Item* other = add(makeMedkit());
    used->slotIndex = 2;
    other->slotIndex = 2;
    player->items[0] = used;
    player->items[2] = other;
    player->health = 30;
    FakeConsole console;

    EXPECT_FALSE(useItem(world, u"используй аптечку").over());
    EXPECT_EQ(player->items[0], nullptr);
    EXPECT_EQ(player->items[2], other);
    EXPECT_EQ(player->health, 50);
    EXPECT_FALSE(useItem(world, u"используй аптечку").over());
    EXPECT_EQ(player->items[2], nullptr);
    EXPECT_EQ(player->health, 60);
}

// Nothing is healed, so the medkit must not be spent.
TEST_F(UseItem, MedkitAtFullHealthIsKeptAfterTwoWaits)
{
    Item* medkit = add(makeMedkit());
    player->items[0] = medkit;
    FakeConsole console;
    EXPECT_FALSE(useItem(world, u"примени аптечку").over());
    EXPECT_EQ(console.output(), std::string(kClear) + "У тебя и так здоровье дай Бог каждому.\n" +
                                    kWait + kWait);
    EXPECT_EQ(player->items[0], medkit);
    EXPECT_EQ(player->health, 60);
}

// A medkit on the floor does not count for use, though looking at it would work. The refusal
// neither clears the screen nor waits for a key.
TEST_F(UseItem, NamesOnlyHeldItems)
{
    room->items[0] = add(makeMedkit());
    FakeConsole console;
    EXPECT_FALSE(useItem(world, u"используй аптечку").over());
    EXPECT_EQ(console.output(), "У тебя этого нет.\n");
}

// A held item that the content gives no use routine is refused under the
// redrawn scene and stays where it is; the medkit after it in the line is
// not reached, as a line's first named item is the one used.
TEST_F(UseItem, AnItemWithoutAUseIsRefusedUnderTheScene)
{
    Item* lamp = add(makeLamp());
    Item* medkit = add(makeMedkit());
    player->items = {lamp, medkit, nullptr};
    FakeConsole console;
    EXPECT_FALSE(useItem(world, u"используй фонарь и аптечку").over());
    EXPECT_EQ(console.output(), scene() + "Это нельзя использовать.\n");
    EXPECT_EQ(player->items[0], lamp);
    EXPECT_EQ(player->items[1], medkit);
}

// Both medkits of the floor in one room: the player carries the dark cell's
// to the corridor where the other lies.
using BothMedkits = WorldTest;

TEST_F(BothMedkits, AreShownDescribedAndTakenOneByOne)
{
    // With the guard alive, showing the scene below would start a fight. Removed, he is listed as
    // a corpse.
    removeOccupant(world->upperCorridor3);
    // The medkit moves to the player by hand, so its old slot has to be emptied, or it would be in
    // two places at once.
    world->darkCell->items[0] = nullptr;
    world->player->items[0] = world->cellMedkit;
    world->player->room = world->upperCorridor3;
    FakeConsole console;

    EXPECT_FALSE(dropItem(*world, u"брось аптечку").over());
    // The corridor's own medkit keeps slot 0, so the dropped one goes into slot 1.
    EXPECT_EQ(world->upperCorridor3->items,
              (std::array<Item*, 3>{world->corridorMedkit, world->cellMedkit, nullptr}));
    console.clearOutput();
    EXPECT_FALSE(showScene(*world).over());
    EXPECT_TRUE(console.output().ends_with("Лампа на стене постоянно искрит и мигает.\n"
                                           "Здесь лежит труп: Охранник\n"
                                           "Здесь лежит аптечка.\nЗдесь лежит аптечка.\n"))
        << console.output();

    console.clearOutput();
    EXPECT_FALSE(lookAtItem(*world, u"осмотри аптечку").over());
    // Two medkits lie here but the text comes once: looking describes one match on the floor.
    // After the take below, one is held and one is on the floor, and the text comes twice.
    EXPECT_EQ(console.output(), "Здесь эта вещь ценнее денег.\n");

    EXPECT_FALSE(takeItem(*world, u"возьми аптечку").over());
    EXPECT_EQ(world->player->items[0], world->corridorMedkit);
    console.clearOutput();
    EXPECT_FALSE(lookAtItem(*world, u"осмотри аптечку").over());
    EXPECT_EQ(console.output(), "Здесь эта вещь ценнее денег.\nЗдесь эта вещь ценнее денег.\n");
}

using UseKey = WorldTest;

// The medkit in slot 0 shows that the key is found by its name and not by its position, and that
// using it up leaves its neighbour alone.
TEST_F(UseKey, FitsNoDoorButTheWestCellFromTheCorridorInFrontOfIt)
{
    Item* medkit = world->adopt(makeMedkit());
    Item* key = world->adopt(makeKey());
    world->player->items[0] = medkit;
    world->player->items[1] = key;
    FakeConsole console;

    // Being inside the locked cell does not help either; only lowerCorridor2 counts. A failed try
    // keeps the key, so the same one serves all four rooms and still opens the door afterwards.
    for (Room* elsewhere : {world->startingCell, world->lowerCorridor1, world->lockedCell, world->lowerCorridor3}) {
        world->player->room = elsewhere;
        EXPECT_FALSE(useItem(*world, u"используй ключ").over());
    }
    EXPECT_EQ(console.output(), "Ключ не подходит ни к одной здешней двери.\n"
                                "Ключ не подходит ни к одной здешней двери.\n"
                                "Ключ не подходит ни к одной здешней двери.\n"
                                "Ключ не подходит ни к одной здешней двери.\n");
    EXPECT_EQ(world->player->items[1], key);
    EXPECT_FALSE(world->lockedCell->isOpen);

    console.clearOutput();
    world->player->room = world->lowerCorridor2;
    EXPECT_FALSE(useItem(*world, u"используй ключ").over());
    EXPECT_EQ(console.output(),
              "Ты отпёр дверь камеры. Ключ тебе больше не нужен, и ты его выбрасываешь.\n");
    EXPECT_TRUE(world->lockedCell->isOpen);
    EXPECT_EQ(world->player->items[0], medkit);
    EXPECT_EQ(world->player->items[1], nullptr);
}

// One line uses one item. The key in slot 0 comes before the medkit in slot 2, so the door opens
// and health stays at 40; the medkit would have raised it to 60.
TEST_F(UseKey, ALineNamingKeyAndMedkitUsesTheLowerSlot)
{
    world->player->room = world->lowerCorridor2;
    world->player->health = 40;
    Item* medkit = world->adopt(makeMedkit());
    world->player->items[0] = world->adopt(makeKey());
    world->player->items[2] = medkit;
    FakeConsole console;
    EXPECT_FALSE(useItem(*world, u"используй ключ и аптечку").over());
    EXPECT_TRUE(world->lockedCell->isOpen);
    EXPECT_EQ(world->player->items[2], medkit);
    EXPECT_EQ(world->player->health, 40);
}

}  // namespace
}  // namespace tyurma::test
