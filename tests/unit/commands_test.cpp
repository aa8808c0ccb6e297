#include <gtest/gtest.h>

#include <string>

#include "commands/dispatcher.h"
#include "game_fixture.h"
#include "world/level.h"
#include "world/movement.h"
#include "world/scene.h"

namespace tyurma::test {
namespace {

// The floor with its enemies gone, so that walking starts no fight.
class Walk : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (Room* room : {startingCell, lowerCorridor3, upperCorridor1, upperCorridor3}) {
            removeOccupant(room);
        }
    }

    // The search goes on one byte past each hit, so overlapping hits count too: "aa" is found
    // twice in "aaa".
    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    // Needs a kClear somewhere in out: without one, rfind gives npos and substr throws
    // std::out_of_range.
    static std::string lastScreen(const std::string& out) { return out.substr(out.rfind(kClear)); }

    // The scene of the room as the game draws it when the player stands there.
    static std::string sceneOf(Room* room)
    {
        Room* const was = player->room;
        player->room = room;
        FakeConsole console;
        showScene(*player);
        player->room = was;
        return console.output();
    }
};

TEST_F(Walk, TriesEveryNamedDirectionInOrderFromWhereTheLastLeftOff)
{
    struct Case {
        Room* from;
        const char16_t* line;
        Room* to;
        std::size_t scenes;
        const char* lastMessage;  // what stands under the last scene
    };
    const Case cases[] = {
        {startingCell, u"иди на север и на юг", startingCell, 2, ""},
        {lowerCorridor3, u"иди на северо-восток", lowerCorridor4, 2, ""},
        {lowerCorridor4, u"иди наверх", upperCorridor2, 1, ""},
        {upperCorridor2, u"иди вниз", lowerCorridor4, 1, ""},
        {lowerCorridor3, u"иди налево", lowerCorridor2, 1, ""},
        {lowerCorridor3, u"иди влево", lowerCorridor2, 1, ""},
        {lowerCorridor3, u"иди направо", lowerCorridor4, 1, ""},
        {lowerCorridor4, u"иди вперед", upperCorridor2, 1, ""},
        {lowerCorridor3, u"иди назад", startingCell, 1, ""},
        {startingCell, u"иди назад", startingCell, 1, "Дальше некуда идти.\n"},
        {lowerCorridor2, u"иди на юг", lowerCorridor2, 1, "Не могу - дверь заперта.\n"},
        {lowerCorridor1, u"иди на запад", lowerCorridor1, 1, "Дальше некуда идти.\n"},
        {startingCell, u"иди Север", startingCell, 1,
         "Не знаю я такого направления для ходьбы.\n"},
        {startingCell, u"иди домой", startingCell, 1,
         "Не знаю я такого направления для ходьбы.\n"},
        // Three failed directions: each answers under its own scene.
        {lowerCorridor1, u"иди на север, на юг, на запад", lowerCorridor1, 3,
         "Дальше некуда идти.\n"},
    };
    for (const Case& c : cases) {
        player->room = c.from;
        FakeConsole console;
        movePlayer(c.line);
        const std::string& out = console.output();
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) + 1);
        EXPECT_EQ(player->room, c.to);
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
    lockedCell->isOpen = true;
    player->room = lowerCorridor2;
    FakeConsole console;
    movePlayer(u"иди на юг");
    EXPECT_EQ(player->room, lockedCell);
    EXPECT_EQ(console.output(), std::string(kClear) + "\nТекущее здоровье: 60\n\n\n\n");
}

TEST_F(Walk, ALockedRoomCanBeLeft)
{
    player->room = lockedCell;
    FakeConsole console;
    movePlayer(u"иди на север");
    EXPECT_EQ(player->room, lowerCorridor2);
}

using Dispatch = Walk;

TEST_F(Dispatch, RunsEveryHandlerTheLineNamesInTableOrder)
{
    player->room = darkCell;
    FakeConsole console;
    dispatchCommand(u"возьми аптечку и брось её");
    // Taken first, then dropped back: the take message, then the drop message.
    const std::string& out = console.output();
    EXPECT_NE(out.find("Ты взял предмет: аптечка\nТы бросил предмет: аптечка\n"),
              std::string::npos);
    EXPECT_EQ(darkCell->items[0], cellMedkit);
    EXPECT_EQ(out.find("Не могу понять"), std::string::npos);
}

TEST_F(Dispatch, AnExitWordEndsTheGameAfterTheOtherHandlers)
{
    FakeConsole console;
    EXPECT_THROW(dispatchCommand(u"иди на север, а потом выйди"), ProgramExit);
    EXPECT_EQ(player->room, lowerCorridor3);

    console.clearOutput();
    EXPECT_THROW(dispatchCommand(u"выходи"), ProgramExit);
    EXPECT_THROW(dispatchCommand(u"help выход"), ProgramExit);
    EXPECT_EQ(console.output(), "");
}

TEST_F(Dispatch, AnswersUnknownLinesUnderTheRedrawnScene)
{
    const std::string help =
        "Команды пишутся маленькими буквами:\n"
        "  иди на север, на юг, на восток, на запад - пойти в ту сторону;\n"
        "    понимаются и слова вверх, вниз, вперёд, назад, налево, направо;\n"
        "  возьми, брось, осмотри ПРЕДМЕТ - взять, бросить или осмотреть вещь;\n"
        "  используй ПРЕДМЕТ - применить аптечку или ключ;\n"
        "  выход - закончить игру.\n"
        "В бою выбирай действие буквой а, б, в или г и нажимай Enter.\n";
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
    player->room = lockedCell;  // the shortest scene
    for (const Case& c : cases) {
        FakeConsole console;
        dispatchCommand(c.line);
        EXPECT_EQ(console.output(), std::string(kClear) + "\nТекущее здоровье: 60\n\n\n\n" + c.answer);
    }

    // A handler ran, so no help comes, even though it found nothing to do.
    FakeConsole console;
    dispatchCommand(u"help: осмотри дверь");
    EXPECT_EQ(console.output(), "Здесь этого нет.\n");
}

}  // namespace
}  // namespace tyurma::test
