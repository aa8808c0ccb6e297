// The game's tables, each row tried as a player would: every stem of the
// command table and every direction word typed in a line, and the numbers
// of the cast and the weapons.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/attacks.h"
#include "commands/dispatcher.h"
#include "game_fixture.h"
#include "items/item_use.h"
#include "world/movement.h"

namespace tyurma::test {
namespace {

using Tables = FloorWithoutEnemiesTest;

// The key taken off the torture room's floor into the player's slot 0.
void holdKey(World& w)
{
    w.tortureRoom->items[0] = nullptr;
    w.player->items[0] = w.cellKey;
}

// Each line holds one stem of the table and no other, so a stem that stops
// matching shows as a command that does nothing but the fallback.
TEST_F(Tables, EveryStemOfTheCommandTableRunsItsCommand)
{
    const std::string keyText = "На брелке надпись: \"Камера №1\".\n";
    struct Case {
        const char16_t* line;
        std::function<void(World&)> before;
        std::function<void(World&, const std::string&)> check;
    };
    const auto taken = [](World& w, const std::string&) {
        EXPECT_EQ(w.player->items[0], w.cellKey);
        EXPECT_EQ(w.tortureRoom->items[0], nullptr);
    };
    const auto dropped = [](World& w, const std::string& out) {
        EXPECT_EQ(out, "Ты бросил предмет: жёлтый ключ\n");
        EXPECT_EQ(w.player->items[0], nullptr);
    };
    const auto described = [keyText](World&, const std::string& out) { EXPECT_EQ(out, keyText); };
    const auto walkedNorth = [](World& w, const std::string&) {
        EXPECT_EQ(w.player->room, w.lowerCorridor3);
    };
    const auto unlocked = [](World& w, const std::string& out) {
        EXPECT_EQ(out, "Ты отпёр дверь камеры. Ключ тебе больше не нужен, и ты его выбрасываешь.\n");
        EXPECT_TRUE(w.lockedCell->isOpen);
    };
    const auto inTortureRoom = [](World& w) { w.player->room = w.tortureRoom; };
    const auto holdingKey = [](World& w) { holdKey(w); };
    const auto holdingKeyAtTheDoor = [](World& w) {
        holdKey(w);
        w.player->room = w.lowerCorridor2;
    };
    const Case cases[] = {
        {u"возьми ключ", inTortureRoom, taken},
        {u"бери ключ", inTortureRoom, taken},
        {u"бросить ключ", holdingKey, dropped},
        {u"брось ключ", holdingKey, dropped},
        {u"смотри на ключ", holdingKey, described},
        {u"гляди на ключ", holdingKey, described},
        {u"иди на север", [](World&) {}, walkedNorth},
        {u"пользуй ключ", holdingKeyAtTheDoor, unlocked},
        {u"примени ключ", holdingKeyAtTheDoor, unlocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << (&c - cases) + 1);
        rebuild();
        c.before(*world);
        FakeConsole console;
        dispatchCommand(*world, c.line);
        EXPECT_EQ(console.output().find("Не могу понять"), std::string::npos);
        c.check(*world, console.output());
    }

    for (const char16_t* line : {u"выход", u"выйди"}) {
        FakeConsole console;
        EXPECT_THROW(dispatchCommand(*world, line), ProgramExit);
        EXPECT_EQ(console.output(), "");
    }
}

TEST_F(Tables, EveryDirectionWordLeadsThroughItsExit)
{
    // The stairs' head has exits south, east and west; their foot has north.
    struct Case {
        const char16_t* line;
        Room* World::*from;
        Room* World::*to;
    };
    const Case cases[] = {
        {u"иди на север", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди верх", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди наверх", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди вверх", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди вперёд", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди вперед", &World::lowerCorridor4, &World::upperCorridor2},
        {u"иди на юг", &World::upperCorridor2, &World::lowerCorridor4},
        {u"иди вниз", &World::upperCorridor2, &World::lowerCorridor4},
        {u"иди назад", &World::upperCorridor2, &World::lowerCorridor4},
        {u"иди на восток", &World::upperCorridor2, &World::upperCorridor3},
        {u"иди право", &World::upperCorridor2, &World::upperCorridor3},
        {u"иди направо", &World::upperCorridor2, &World::upperCorridor3},
        {u"иди вправо", &World::upperCorridor2, &World::upperCorridor3},
        {u"иди на запад", &World::upperCorridor2, &World::upperCorridor1},
        {u"иди лево", &World::upperCorridor2, &World::upperCorridor1},
        {u"иди налево", &World::upperCorridor2, &World::upperCorridor1},
        {u"иди влево", &World::upperCorridor2, &World::upperCorridor1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << (&c - cases) + 1);
        world->player->room = world.get()->*c.from;
        FakeConsole console;
        dispatchCommand(*world, c.line);
        EXPECT_EQ(world->player->room, world.get()->*c.to);
        EXPECT_EQ(console.output().find("Не знаю"), std::string::npos);
    }
}

TEST_F(Tables, TheCastHasItsNumbersAndWeapons)
{
    struct Case {
        Creature* World::*creature;
        const char16_t* name;
        int health;
        int skill;
        int marksmanship;
        Weapon* World::*weapon;
        WeaponKind slot;
    };
    const Case cases[] = {
        {&World::player, u"Торнвальд", 60, 10, 10, &World::fists, bareHands},
        {&World::zombieCellmate, u"Зомби-сокамерник", 10, 2, 3, &World::shiv, blade},
        {&World::patrolGuard, u"Охранник", 15, 4, 6, &World::patrolParabellum, firearm},
        {&World::dozingGuard, u"Охранник", 15, 4, 6, &World::dozingParabellum, firearm},
        {&World::doorGuard, u"Охранник", 15, 4, 6, &World::doorParabellum, firearm},
    };
    for (const Case& c : cases) {
        const Creature& creature = *(world.get()->*c.creature);
        SCOPED_TRACE(::testing::Message() << "creature " << (&c - cases) + 1);
        EXPECT_EQ(creature.name, c.name);
        EXPECT_EQ(creature.health, c.health);
        EXPECT_EQ(creature.skill, c.skill);
        EXPECT_EQ(creature.marksmanship, c.marksmanship);
        Weapon* weapon = world.get()->*c.weapon;
        EXPECT_EQ(creature.currentWeapon, weapon);
        EXPECT_EQ(creature.weapons[static_cast<std::size_t>(c.slot)], weapon);
        EXPECT_EQ(creature.weapons[bareHands], world->fists);
    }
}

TEST_F(Tables, TheWeaponsHaveTheirNumbersAndAttacks)
{
    struct Case {
        Weapon* World::*weapon;
        const char16_t* name;
        const char16_t* actionLabel;
        int damage;
        int ammo;
        WeaponKind kind;
        AttackRoutine attack;
    };
    const Case cases[] = {
        {&World::fists, u"кулаки", u"ударить кулаком", 4, 0, bareHands, punchAttack},
        {&World::shiv, u"заточка", u"Ударить заточкой", 6, 0, blade, shivAttack},
        {&World::patrolParabellum, u"парабеллум", u"Выстрелить из парабеллума", 10, 10, firearm,
         firearmAttack},
        {&World::dozingParabellum, u"парабеллум", u"", 10, 10, firearm, firearmAttack},
        {&World::doorParabellum, u"парабеллум", u"", 10, 10, firearm, firearmAttack},
    };
    for (const Case& c : cases) {
        const Weapon& weapon = *(world.get()->*c.weapon);
        SCOPED_TRACE(::testing::Message() << "weapon " << (&c - cases) + 1);
        EXPECT_EQ(weapon.name, c.name);
        EXPECT_EQ(weapon.actionLabel, c.actionLabel);
        EXPECT_EQ(weapon.damage, c.damage);
        EXPECT_EQ(weapon.ammo, c.ammo);
        EXPECT_FALSE(weapon.automatic);
        EXPECT_EQ(weapon.kind, c.kind);
        EXPECT_EQ(weapon.attack, c.attack);
    }
}

}  // namespace
}  // namespace tyurma::test
