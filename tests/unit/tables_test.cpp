// The game's tables. One test holds the values the game is made of, each
// looked up by the name of its row; the others walk the tables themselves,
// so that a row added or changed is tried without a copy of it here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "combat/attacks.h"
#include "commands/dispatcher.h"
#include "floor/movement.h"
#include "game_fixture.h"
#include "items/item_commands.h"
#include "items/item_use.h"

namespace tyurma::test {
namespace {

using Tables = FloorWithoutEnemiesTest;

TEST(TableValues, TheCastTheWeaponsTheItemsAndTheWordsAreTheGames)
{
    const auto world = builtWorld();
    const World& w = *world;

    const struct {
        Creature* World::*row;
        const char16_t* name;
        int health;
        int skill;
        int marksmanship;
        Room* World::*room;
    } creatures[] = {
        {&World::player, u"Торнвальд", 60, 10, 10, &World::startingCell},
        {&World::zombieCellmate, u"Зомби-сокамерник", 10, 2, 3, &World::startingCell},
        {&World::patrolGuard, u"Охранник", 15, 4, 6, &World::lowerCorridor3},
        {&World::dozingGuard, u"Охранник", 15, 4, 6, &World::upperCorridor1},
        {&World::doorGuard, u"Охранник", 15, 4, 6, &World::upperCorridor3},
    };
    for (const auto& c : creatures) {
        SCOPED_TRACE(::testing::Message() << "creature " << (&c - creatures) + 1);
        const Creature& creature = *(w.*c.row);
        EXPECT_EQ(creature.name, c.name);
        EXPECT_EQ(creature.health, c.health);
        EXPECT_EQ(creature.skill, c.skill);
        EXPECT_EQ(creature.marksmanship, c.marksmanship);
        // The weapon in hand lies in its slot as well.
        const Weapon* weapon = creature.currentWeapon;
        ASSERT_NE(weapon, nullptr);
        for (std::size_t slot = 0; slot < creature.weapons.size(); ++slot) {
            const Weapon* expected = slot == fistsSlot ? w.fists
                               : slot == static_cast<std::size_t>(weapon->slot) ? weapon
                                                                                : nullptr;
            EXPECT_EQ(creature.weapons[slot], expected) << "slot " << slot;
        }
        EXPECT_EQ(creature.room, w.*c.room);
        // The player stands in his cell; an enemy is its room's occupant.
        const bool isPlayer = c.row == &World::player;
        EXPECT_EQ((w.*c.room)->occupant, isPlayer ? w.zombieCellmate : &creature);
        EXPECT_EQ((w.*c.room)->corpseName, isPlayer ? u"Зомби-сокамерник" : creature.name);
        EXPECT_EQ(creature.items, (std::array<Item*, itemSlotCount>{}));
    }

    // Every enemy carries a weapon of its own, even where two share a row.
    const IssuedWeapons issued = issuedWeapons(w);
    EXPECT_EQ((std::set<const Weapon*>{w.fists, issued.shiv, issued.patrolPistol,
                                       issued.dozingPistol, issued.doorPistol}
                   .size()),
              5u);

    // Each creature's weapon in hand, as issued.
    const struct {
        Creature* World::*holder;
        const char16_t* name;
        const char16_t* instrumental;
        const char16_t* actionLabel;
        int damage;
        int ammo;
        bool showsAmmo;
        WeaponKind kind;
        WeaponSlot slot;
        AttackRoutine attack;
    } weapons[] = {
        {&World::player, u"кулаки", u"кулаком", u"ударить кулаком", 4, 0, false, bareHands, 0,
         punchAttack},
        {&World::zombieCellmate, u"заточка", u"заточкой", u"Ударить заточкой", 6, 0, false, blade, 1,
         bladeAttack},
        {&World::patrolGuard, u"парабеллум", u"парабеллумом", u"Выстрелить из парабеллума", 10, 10,
         true, firearm, 2, firearmAttack},
        {&World::dozingGuard, u"парабеллум", u"парабеллумом", u"", 10, 10, true, firearm, 2,
         firearmAttack},
        {&World::doorGuard, u"парабеллум", u"парабеллумом", u"", 10, 10, true, firearm, 2,
         firearmAttack},
    };
    for (const auto& c : weapons) {
        SCOPED_TRACE(::testing::Message() << "weapon " << (&c - weapons) + 1);
        const Weapon& weapon = *(w.*c.holder)->currentWeapon;
        EXPECT_EQ(weapon.name, c.name);
        EXPECT_EQ(weapon.instrumental, c.instrumental);
        EXPECT_EQ(weapon.actionLabel, c.actionLabel);
        EXPECT_EQ(weapon.damage, c.damage);
        EXPECT_EQ(weapon.ammo, c.ammo);
        EXPECT_FALSE(weapon.automatic);
        EXPECT_EQ(weapon.showsAmmo, c.showsAmmo);
        EXPECT_EQ(weapon.kind, c.kind);
        EXPECT_EQ(weapon.slot, c.slot);
        EXPECT_EQ(weapon.attack, c.attack);
    }

    const struct {
        Item* World::*row;
        const char16_t* name;
        const char16_t* keyword;
        ItemKind kind;
        UseRoutine use;
        Room* World::*room;
    } items[] = {
        {&World::cellKey, u"жёлтый ключ", u"ключ", ItemKind::key, useKey, &World::tortureRoom},
        {&World::cellMedkit, u"аптечка", u"аптечк", ItemKind::medkit, useMedkit, &World::darkCell},
        {&World::corridorMedkit, u"аптечка", u"аптечк", ItemKind::medkit, useMedkit,
         &World::upperCorridor3},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(::testing::Message() << "item " << (&c - items) + 1);
        const Item& item = *(w.*c.row);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.keyword, c.keyword);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.use, c.use);
        const auto& lying = (w.*c.room)->items;
        EXPECT_NE(std::find(lying.begin(), lying.end(), w.*c.row), lying.end());
    }
    // And nothing else lies on the floors (a room may hold more than one).
    std::size_t lying = 0;
    for (const auto& room : w.rooms) {
        lying += static_cast<std::size_t>(std::count_if(room->items.begin(), room->items.end(),
                                                        [](const Item* item) { return item; }));
    }
    EXPECT_EQ(lying, std::size(items)) << "every item lying on a floor needs its row in this table";

    for (const auto& room : w.rooms) {
        EXPECT_EQ(room->isOpen, room.get() != w.lockedCell);
    }

    using Words = std::vector<std::u16string_view>;
    const struct {
        CommandHandler handler;
        Words stems;
    } commands[] = {
        {takeItem, {u"возьми", u"бери"}},      {dropItem, {u"брос"}},
        {lookAtItem, {u"смотр", u"гляд"}},     {movePlayer, {u"иди"}},
        {useItem, {u"польз", u"примени"}},    {nullptr, {u"выход", u"выйди"}},
    };
    ASSERT_EQ(std::size(commands), commandTable.size());
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "command row " << i + 1);
        if (commands[i].handler) {
            EXPECT_EQ(commandTable[i].handler, commands[i].handler);
        }
        EXPECT_EQ(commandTable[i].stems, commands[i].stems);
    }
    const struct {
        Room* Room::*exit;
        Words words;
    } ways[] = {
        {&Room::north, {u"север", u"верх", u"вперёд", u"вперед"}},
        {&Room::south, {u"юг", u"вниз", u"назад"}},
        {&Room::east, {u"восток", u"право"}},
        {&Room::west, {u"запад", u"лево"}},
    };
    ASSERT_EQ(std::size(ways), directions.size());
    for (std::size_t i = 0; i < directions.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "direction " << i + 1);
        EXPECT_EQ(directions[i].exit, ways[i].exit);
        EXPECT_EQ(directions[i].words, ways[i].words);
    }
}

// What each command's handler does to a prepared floor, by handler: the
// check that it ran, a word to give it an object, and how to prepare for it.
struct HandlerProbe {
    const char16_t* object;
    std::function<void(World&)> prepare;
    std::function<void(World&, const std::string&)> ran;
};

// The key taken off the torture room's floor into the player's slot 0.
void holdKey(World& w)
{
    w.tortureRoom->items[0] = nullptr;
    w.player->items[0] = w.cellKey;
}

// Keyed by handler, so a command row finds its probe whatever its position. The table is built
// once and outlives the worlds it is used on, which is why its functions take the world as an
// argument instead of capturing one.
const std::map<CommandHandler, HandlerProbe>& probes()
{
    static const std::map<CommandHandler, HandlerProbe> table = {
        {takeItem,
         {u"ключ", [](World& w) { w.player->room = w.tortureRoom; },
          [](World& w, const std::string&) { EXPECT_EQ(w.player->items[0], w.cellKey); }}},
        {dropItem,
         {u"ключ", holdKey,
          [](World& w, const std::string&) {
              EXPECT_EQ(w.player->items[0], nullptr);
              EXPECT_EQ(w.startingCell->items[0], w.cellKey);
          }}},
        {lookAtItem,
         {u"ключ", holdKey,
          [](World&, const std::string& out) {
              EXPECT_NE(out.find("На брелке надпись"), std::string::npos);
          }}},
        {movePlayer,
         {u"север", [](World&) {},
          [](World& w, const std::string&) {
              // The player begins in the starting cell, whose north exit leads to lowerCorridor3,
              // so nothing has to be prepared.
              EXPECT_EQ(w.player->room, w.lowerCorridor3);
          }}},
        {useItem,
         {u"ключ",
          [](World& w) {
              // The key goes into a slot and the player to lowerCorridor2, the room whose south
              // exit is the locked cell.
              holdKey(w);
              w.player->room = w.lowerCorridor2;
          },
          [](World& w, const std::string&) { EXPECT_TRUE(w.lockedCell->isOpen); }}},
    };
    return table;
}

// A stem counts wherever it stands: first, last, and before punctuation.
std::vector<std::u16string> placings(std::u16string_view stem, std::u16string_view object)
{
    const std::u16string s(stem);
    const std::u16string o(object);
    // With "иди" and "север" this gives "иди север", "север иди", "север иди.", "север, иди!",
    // "север иди?" and "(иди) север". An empty object leaves stray blanks and punctuation around
    // the stem, as in ", выход!", and the stem must still be found.
    return {s + u" " + o, o + u" " + s, o + u" " + s + u".", o + u", " + s + u"!",
            o + u" " + s + u"?", u"(" + s + u") " + o};
}

// For each stem in each placing, the floor is rebuilt and prepared, the line dispatched, and the
// probe then checks the effect. The exit row skips the probe and is checked by how the game ends.
TEST_F(Tables, EveryStemOfEveryCommandRowRunsItsCommand)
{
    for (const Command& command : commandTable) {
        // The exit is the last row; every other row needs a probe.
        const bool isExit = &command == &commandTable.back();
        // For the exit row this may be end(); it is not followed there, as each use of it comes
        // behind a test of isExit.
        const auto probe = probes().find(command.handler);
        if (!isExit && probe == probes().end()) {
            ADD_FAILURE() << "no probe for row " << (&command - commandTable.data()) + 1;
            continue;
        }
        for (std::u16string_view stem : command.stems) {
            for (const std::u16string& line : placings(stem, isExit ? u"" : probe->second.object)) {
                SCOPED_TRACE(::testing::Message() << "row " << (&command - commandTable.data()) + 1
                                                  << ", stem " << utf8::encode(stem)
                                                  << ", line \"" << utf8::encode(line) << "\"");
                // Each line needs a floor of its own: the line before may have taken the key,
                // dropped it or opened the cell, and this one's effect could not be told from
                // that.
                rebuild();
                FakeConsole console;
                if (isExit) {
                    EXPECT_EQ(dispatchCommand(*world, line).end, GameEnd::exitWord);
                    continue;
                }
                probe->second.prepare(*world);
                EXPECT_FALSE(dispatchCommand(*world, line).over());
                EXPECT_EQ(console.output().find("Не могу понять"), std::string::npos);
                probe->second.ran(*world, console.output());
            }
        }
    }
}

TEST_F(Tables, EveryDirectionWordLeadsThroughItsExit)
{
    for (const Direction& direction : directions) {
        // A room with an open way out in this direction.
        Room* from = nullptr;
        // Keeps the first match and passes over ways into closed rooms: lowerCorridor2 cannot
        // serve for the south, as the locked cell lies there.
        for (const auto& room : world->rooms) {
            Room* to = room.get()->*direction.exit;
            if (!from && to && to->isOpen) {
                from = room.get();
            }
        }
        ASSERT_NE(from, nullptr);
        for (std::u16string_view word : direction.words) {
            // The roles are swapped here: the direction word takes the stem's place and "иди" the
            // object's, so the word itself is tried first, last and before punctuation.
            for (const std::u16string& line : placings(word, u"иди")) {
                SCOPED_TRACE(utf8::encode(line));
                // Put back before each line, since the line before has moved him out through the
                // exit.
                world->player->room = from;
                FakeConsole console;
                EXPECT_FALSE(dispatchCommand(*world, line).over());
                EXPECT_EQ(world->player->room, from->*direction.exit);
                EXPECT_EQ(console.output().find("Не знаю"), std::string::npos);
            }
        }
    }
}

// The help as the game must write it, seven lines, each with its own
// leading blanks; a copy of its own, so that a changed line in the content
// file is caught here.
TEST(HelpText, IsTheGamesSevenLines)
{
    const std::vector<std::u16string_view> expected = {
        u"Команды пишутся маленькими буквами:",
        u"  иди на север, на юг, на восток, на запад - пойти в ту сторону;",
        u"    понимаются и слова вверх, вниз, вперёд, назад, налево, направо;",
        u"  возьми, брось, осмотри ПРЕДМЕТ - взять, бросить или осмотреть вещь;",
        u"  используй ПРЕДМЕТ - применить аптечку или ключ;",
        u"  выход - закончить игру.",
        u"В бою выбирай действие буквой а, б, в или г и нажимай Enter.",
    };
    const std::span<const char16_t* const> help = helpText();
    ASSERT_EQ(help.size(), expected.size());
    for (std::size_t i = 0; i < help.size(); ++i) {
        EXPECT_EQ(help[i], expected[i]) << "line " << i + 1;
    }
}

// A line that runs no command asks for the help by these stems.
TEST_F(Tables, TheHelpIsAskedForByItsStems)
{
    for (const char16_t* line : {u"help", u"справка", u"помощь", u"дай справку", u"нужна помощь!"}) {
        SCOPED_TRACE(utf8::encode(line));
        FakeConsole console;
        EXPECT_FALSE(dispatchCommand(*world, line).over());
        EXPECT_NE(console.output().find("Команды пишутся маленькими буквами:\n"), std::string::npos);
        EXPECT_EQ(console.output().find("Не могу понять"), std::string::npos);
    }
}

TEST(HelpText, NamesEveryCommandRowAndEveryDirection)
{
    std::u16string help;
    for (const char16_t* line : helpText()) {
        help += line;
        // The line feed keeps the end of one line and the start of the next from forming a word
        // together.
        help += u'\n';
    }
    // One word of the list is enough, and an empty list gives false. The search compares code
    // units, so the help text has to match in case too.
    const auto namesOne = [&help](const std::vector<std::u16string_view>& words) {
        for (std::u16string_view word : words) {
            if (help.find(word) != std::u16string::npos) {
                return true;
            }
        }
        return false;
    };
    for (const Command& command : commandTable) {
        EXPECT_TRUE(namesOne(command.stems)) << "row " << (&command - commandTable.data()) + 1;
    }
    for (const Direction& direction : directions) {
        EXPECT_TRUE(namesOne(direction.words)) << utf8::encode(direction.words.front());
    }
}

}  // namespace
}  // namespace tyurma::test
