#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/dispatcher.h"
#include "console/utf8.h"
#include "floor/movement.h"
#include "floor/prison_floor.h"
#include "floor/scene.h"
#include "game_fixture.h"

namespace tyurma::test {
namespace {

class Walk : public FloorWithoutEnemiesTest {
protected:
    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    static std::string lastScreen(const std::string& out) { return out.substr(out.rfind(kClear)); }

    // The scene of the room as the game draws it when the player stands there.
    std::string sceneOf(Room* room)
    {
        Room* const was = world->player->room;
        world->player->room = room;
        FakeConsole console;
        EXPECT_FALSE(showScene(*world).over());
        world->player->room = was;
        return console.output();
    }
};

// The rooms the cases start from are found on the floor by what the case
// needs of them (an open way north, no way west, ...), and the room a case
// ends in is read from their ways: the floor's shape is the content file's.
TEST_F(Walk, TriesEveryNamedDirectionInOrderFromWhereTheLastLeftOff)
{
    const auto open = [](const Room* to) { return to && to->isOpen; };
    // The first room, in the order the floor was built, that passes the test.
    const auto roomWhere = [this](const char* what, const std::function<bool(const Room&)>& test) {
        for (const auto& room : world->rooms) {
            if (test(*room)) {
                return room.get();
            }
        }
        ADD_FAILURE() << "no room of the floor " << what;
        return world->player->room;
    };
    Room* north = roomWhere("has an open way north", [&](const Room& r) { return open(r.north); });
    Room* south = roomWhere("has an open way south", [&](const Room& r) { return open(r.south); });
    Room* east = roomWhere("has an open way east", [&](const Room& r) { return open(r.east); });
    Room* west = roomWhere("has an open way west", [&](const Room& r) { return open(r.west); });
    Room* eastNotNorth = roomWhere("has an open way east and none north",
                                   [&](const Room& r) { return !r.north && open(r.east); });
    Room* noSouth = roomWhere("has no way south", [](const Room& r) { return !r.south; });
    Room* noWest = roomWhere("has no way west", [](const Room& r) { return !r.west; });
    // The first room with three ways that lead nowhere, and a line that
    // names those three, in the order of the directions.
    std::u16string threeFailed;
    Room* threeDeadEnds = roomWhere("has three ways that lead nowhere", [&](const Room& r) {
        threeFailed.clear();
        int failed = 0;
        for (const Direction& direction : directions) {
            if (!(r.*direction.exit) && failed < 3) {
                threeFailed += std::u16string(failed++ == 0 ? u"иди на " : u", на ");
                threeFailed += direction.words.front();
            }
        }
        return failed == 3;
    });
    Room* lockedSouth = roomWhere("has a locked room south", [](const Room& r) {
        return r.south && !r.south->isOpen;
    });
    Room* start = world->player->room;

    struct Case {
        Room* from;
        const char16_t* line;
        Room* to;
        std::size_t scenes;
        const char* lastMessage;  // what stands under the last scene
    };
    const Case cases[] = {
        // Every way leads back: north and then south end where they began.
        {north, u"иди на север и на юг", north, 2, ""},
        // No way north: its answer has a scene of its own, then east.
        {eastNotNorth, u"иди на северо-восток", eastNotNorth->east, 2, ""},
        {north, u"иди наверх", north->north, 1, ""},
        {south, u"иди вниз", south->south, 1, ""},
        {west, u"иди налево", west->west, 1, ""},
        {west, u"иди влево", west->west, 1, ""},
        {east, u"иди направо", east->east, 1, ""},
        {north, u"иди вперед", north->north, 1, ""},
        {south, u"иди назад", south->south, 1, ""},
        {noSouth, u"иди назад", noSouth, 1, "Дальше некуда идти.\n"},
        {lockedSouth, u"иди на юг", lockedSouth, 1, "Не могу - дверь заперта.\n"},
        {noWest, u"иди на запад", noWest, 1, "Дальше некуда идти.\n"},
        {start, u"иди Север", start, 1, "Не знаю я такого направления для ходьбы.\n"},
        {start, u"иди домой", start, 1, "Не знаю я такого направления для ходьбы.\n"},
        // Three failed directions: each answers under its own scene.
        {threeDeadEnds, threeFailed.c_str(), threeDeadEnds, 3, "Дальше некуда идти.\n"},
    };
    for (const Case& c : cases) {
        world->player->room = c.from;
        FakeConsole console;
        EXPECT_FALSE(movePlayer(*world, c.line).over());
        const std::string& out = console.output();
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) + 1);
        EXPECT_EQ(world->player->room, c.to);
        EXPECT_EQ(count(out, kClear), c.scenes);
        // The last screen is the scene of where the player ended up, with
        // the answer of the last direction under it, or nothing.
        EXPECT_EQ(lastScreen(out), sceneOf(c.to) + c.lastMessage);
        EXPECT_EQ(count(out, "Не знаю я такого направления"),
                  std::string(c.lastMessage).find("Не знаю") == 0 ? 1u : 0u);
    }
}

TEST_F(Walk, TheWestCellOpensForEveryWayInOnceUnlocked)
{
    world->lockedCell->isOpen = true;
    world->player->room = world->lowerCorridor2;
    FakeConsole console;
    EXPECT_FALSE(movePlayer(*world, u"иди на юг").over());
    EXPECT_EQ(world->player->room, world->lockedCell);
    EXPECT_EQ(console.output(), std::string(kClear) + "\nТекущее здоровье: 60\n\n\n\n");
}

TEST_F(Walk, ALockedRoomCanBeLeft)
{
    world->player->room = world->lockedCell;
    FakeConsole console;
    EXPECT_FALSE(movePlayer(*world, u"иди на север").over());
    EXPECT_EQ(world->player->room, world->lowerCorridor2);
}

using Dispatch = Walk;

TEST_F(Dispatch, RunsEveryHandlerTheLineNamesInTableOrder)
{
    world->player->room = world->darkCell;
    FakeConsole console;
    EXPECT_FALSE(dispatchCommand(*world, u"возьми аптечку и брось её").over());
    // Taken first, then dropped back: the take message, then the drop message.
    const std::string& out = console.output();
    EXPECT_NE(out.find("Ты взял предмет: аптечка\nТы бросил предмет: аптечка\n"),
              std::string::npos);
    EXPECT_EQ(world->darkCell->items[0], world->cellMedkit);
    EXPECT_EQ(out.find("Не могу понять"), std::string::npos);
}

TEST_F(Dispatch, AnExitWordEndsTheGameAfterTheOtherHandlers)
{
    FakeConsole console;
    EXPECT_EQ(dispatchCommand(*world, u"иди на север, а потом выйди").end, GameEnd::exitWord);
    EXPECT_EQ(world->player->room, world->lowerCorridor3);

    console.clearOutput();
    EXPECT_EQ(dispatchCommand(*world, u"выходи").end, GameEnd::exitWord);
    EXPECT_EQ(dispatchCommand(*world, u"help выход").end, GameEnd::exitWord);
    EXPECT_EQ(console.output(), "");
    EXPECT_FALSE(dispatchCommand(*world, u"иди на юг").over());
}

TEST_F(Dispatch, AnswersUnknownLinesUnderTheRedrawnScene)
{
    // The help's own words are guarded by HelpText.IsTheGamesSevenLines;
    // here only which lines get it, so it is taken from the table.
    std::string help;
    for (const char16_t* line : helpText()) {
        help += utf8::encode(line) + '\n';
    }
    const std::string fallback = "Не могу понять команду. Перефразируй её.\n";
    struct Case {
        const char16_t* line;
        std::string answer;
    };
    const Case cases[] = {
        {u"", fallback},           {u"go north", fallback},     {u"Иди на север", fallback},
        {u"help", help},           {u"дай справку", help},      {u"помощь!", help},
        {u"HELP", fallback},
    };
    world->player->room = world->lockedCell;  // the shortest scene
    for (const Case& c : cases) {
        FakeConsole console;
        EXPECT_FALSE(dispatchCommand(*world, c.line).over());
        EXPECT_EQ(console.output(), std::string(kClear) + "\nТекущее здоровье: 60\n\n\n\n" + c.answer);
    }

    // A handler ran, so no help comes, even though it found nothing to do.
    FakeConsole console;
    EXPECT_FALSE(dispatchCommand(*world, u"help: осмотри дверь").over());
    EXPECT_EQ(console.output(), "Здесь этого нет.\n");
}

}  // namespace
}  // namespace tyurma::test
