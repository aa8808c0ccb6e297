// Plain text, for screen readers and terminals that cannot clear: the line
// that names a room's ways out, over the whole floor and before and after
// the key; the scene without its map; a cleared screen as an empty line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "combat/fight.h"
#include "console/console.h"
#include "console/utf8.h"
#include "floor/scene.h"
#include "floor/ways_out.h"
#include "game_fixture.h"
#include "items/item_commands.h"
#include "items/item_use.h"

namespace tyurma::test {
namespace {

// The directions in the order the line names them, each by the word the
// player reads: north, south, east, west.
struct Named {
    Room* Room::*exit;
    const char16_t* word;
};
const Named namedExits[] = {
    {&Room::north, u"север"},
    {&Room::south, u"юг"},
    {&Room::east, u"восток"},
    {&Room::west, u"запад"},
};

// What the line must say of the room, read from its passages.
std::u16string expectedLine(const Room& room)
{
    std::u16string named;
    for (const Named& n : namedExits) {
        if (const Room* to = room.*n.exit) {
            named += named.empty() ? u"" : u", ";
            named += n.word;
            if (!to->isOpen) {
                named += u" (дверь заперта)";
            }
        }
    }
    return named.empty() ? u"Идти некуда." : u"Куда идти: " + named + u".";
}

std::string shown(const std::u16string& line)
{
    return utf8::encode(line);
}

using WaysOut = WorldTest;

// Every room of the floor, while the west cell is locked and after the key
// has opened it.
TEST_F(WaysOut, EveryRoomNamesItsPassagesWithTheLockWhileItHolds)
{
    int marked = 0;
    for (const auto& room : world->rooms) {
        const std::u16string line = waysOut(*room);
        EXPECT_EQ(shown(line), shown(expectedLine(*room))) << shown(room->description);
        marked += line.find(u" (дверь заперта)") != std::u16string::npos ? 1 : 0;
    }
    // Only the corridor in front of the locked cell leads into it.
    EXPECT_EQ(marked, 1);

    // The key of the floor, taken where it lies and used at the door.
    removeOccupant(world->tortureRoom);
    world->player->room = world->tortureRoom;
    FakeConsole console;
    ASSERT_FALSE(takeItem(*world, u"возьми ключ").over());
    world->player->room = world->lowerCorridor2;
    ASSERT_FALSE(useItem(*world, u"используй ключ").over());
    ASSERT_TRUE(world->lockedCell->isOpen);
    for (const auto& room : world->rooms) {
        const std::u16string line = waysOut(*room);
        EXPECT_EQ(shown(line), shown(expectedLine(*room))) << shown(room->description);
        EXPECT_EQ(line.find(u"заперта"), std::u16string::npos) << shown(line);
    }
}

// The lines the game's documents give for this floor.
TEST_F(WaysOut, TheFloorsOwnLines)
{
    EXPECT_EQ(shown(waysOut(*world->lowerCorridor2)), "Куда идти: юг (дверь заперта), восток, запад.");
    EXPECT_EQ(shown(waysOut(*world->startingCell)), "Куда идти: север.");
    EXPECT_EQ(shown(waysOut(*world->lockedCell)), "Куда идти: север.");
    EXPECT_EQ(shown(waysOut(*world->lowerCorridor4)), "Куда идти: север, юг, запад.");
    EXPECT_EQ(shown(waysOut(*world->upperCorridor1)), "Куда идти: юг, восток.");
    world->lockedCell->isOpen = true;
    EXPECT_EQ(shown(waysOut(*world->lowerCorridor2)), "Куда идти: юг, восток, запад.");
}

// A room is data: one made and linked here gets its line like the others.
TEST_F(WaysOut, ARoomAddedGetsItsLine)
{
    Room* added = world->adopt(std::make_unique<Room>(u"Кладовая.", u"Тесно.", u""));
    EXPECT_EQ(shown(waysOut(*added)), "Идти некуда.");
    added->west = world->lockedCell;
    EXPECT_EQ(shown(waysOut(*added)), "Куда идти: запад (дверь заперта).");
    added->north = world->exitRoom;
    EXPECT_EQ(shown(waysOut(*added)), "Куда идти: север, запад (дверь заперта).");
}

// A console that records the ways-out lines it is handed and plays plain
// text when told, as the page's switch can tell it between two scenes.
class SwitchedConsole : public FakeConsole {
public:
    using FakeConsole::FakeConsole;

    bool plainText() override
    {
        return plain || FakeConsole::plainText();
    }
    void showWaysOut(std::u16string_view line) override
    {
        handed.push_back(utf8::encode(line));
        writtenBefore.push_back(output());
    }
    void clearScreen() override
    {
        ++clears;
        FakeConsole::clearScreen();
    }

    bool plain = false;
    int clears = 0;
    std::vector<std::string> handed;
    std::vector<std::string> writtenBefore;  // the output when each line was handed
};

using ForTheEar = WorldTest;

// The texts a screen reader makes noise of, or that teach a listener what
// the game refuses, are written for the ear in plain text, and only there:
// the menu's first letter (Cyrillic, as the fight takes it), an empty
// weapon slot, the prompt.
TEST_F(ForTheEar, TheMenuLetterTheEmptySlotAndThePromptOnlyInPlainText)
{
    const struct {
        bool plain;
        std::string menu;
        std::string emptySlot;
        std::string prompt;
    } modes[] = {
        {false, "\na) ударить кулаком\n", "\n2) -Пусто-\n", "Введи команду (help для справки)------> \n"},
        {true, "\nа) ударить кулаком\n", "\n2) пусто\n", "Введи команду (help для справки): \n"},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.plain ? "plain text" : "without it");
        {
            // The weapon dialogue, an empty slot chosen, then the end of input.
            SwitchedConsole console("в\n2\n\n");
            console.plain = mode.plain;
            ASSERT_EQ(fight(*world, *world->zombieCellmate), FightOutcome::inputEnded);
            const std::string out = console.output();
            EXPECT_NE(out.find(mode.menu), std::string::npos) << out;
            EXPECT_EQ(out.find(mode.plain ? "a) " : "а) "), std::string::npos) << out;
            EXPECT_NE(out.find(mode.emptySlot), std::string::npos) << out;
            EXPECT_EQ(out.find(mode.plain ? "Пусто" : ") пусто"), std::string::npos) << out;
        }
        {
            FloorWithoutEnemiesTest::removeOccupant(world->startingCell);
            SwitchedConsole console;
            console.plain = mode.plain;
            EXPECT_EQ(runCommandLoop(*world), GameEnd::endOfInput);
            EXPECT_TRUE(console.output().ends_with(mode.prompt)) << console.output();
            world->startingCell->occupant = world->zombieCellmate;
        }
    }
}

using PlainScene = BareRoomTest;

TEST_F(PlainScene, NoMapAnEmptyLineForTheClearAndTheWaysOutUnderTheDescription)
{
    SwitchedConsole console;
    choosePlainText();
    ASSERT_TRUE(playsPlainText());
    // The very first output: no empty line before it.
    EXPECT_FALSE(showScene(world).over());
    EXPECT_EQ(console.output(), "Текущее здоровье: 60\n\n\n\nИдти некуда.\n");
    console.clearOutput();
    EXPECT_FALSE(showScene(world).over());
    EXPECT_EQ(console.output(), "\nТекущее здоровье: 60\n\n\n\nИдти некуда.\n");
    // No device clears in plain text.
    EXPECT_EQ(console.clears, 0);
    EXPECT_EQ(console.handed, (std::vector<std::string>{"Идти некуда.", "Идти некуда."}));
}

// Without plain text every byte of the scene is as it always was; the line
// is still handed over, for a front end that shows it apart.
TEST_F(PlainScene, WithoutItTheSceneIsAsAlwaysAndStillHandsTheLineOver)
{
    SwitchedConsole console;
    EXPECT_FALSE(showScene(world).over());
    EXPECT_EQ(console.output(), scene());
    EXPECT_EQ(console.handed, std::vector<std::string>{"Идти некуда."});
}

using SwitchedFloor = FloorWithoutEnemiesTest;

// The page's switch takes effect from the next scene, in the game going on.
TEST_F(SwitchedFloor, PlainTextCanBeTurnedOnAndOffBetweenScenes)
{
    SwitchedConsole console;
    world->player->room = world->lowerCorridor2;
    EXPECT_FALSE(showScene(*world).over());
    const std::string normal = console.output();
    EXPECT_TRUE(normal.starts_with(kClear)) << normal;
    EXPECT_NE(normal.find("ТЫ ЗДЕСЬ"), std::string::npos);
    EXPECT_EQ(normal.find("Куда идти"), std::string::npos);

    console.clearOutput();
    console.plain = true;
    EXPECT_FALSE(showScene(*world).over());
    EXPECT_EQ(console.output(),
              "\nТекущее здоровье: 60\n\nКоридор.\nВоздух здесь гуляет по стенам.\n"
              "Куда идти: юг (дверь заперта), восток, запад.\n");

    console.clearOutput();
    console.plain = false;
    EXPECT_FALSE(showScene(*world).over());
    EXPECT_EQ(console.output(), normal);
    EXPECT_EQ(console.handed,
              std::vector<std::string>(3, "Куда идти: юг (дверь заперта), восток, запад."));
    // Handed where the description ends (in plain text, after the line
    // itself): a page puts it there for a screen reader.
    const std::string description = utf8::encode(world->lowerCorridor2->description) + "\n";
    ASSERT_EQ(console.writtenBefore.size(), 3U);
    EXPECT_TRUE(console.writtenBefore[0].ends_with(description)) << console.writtenBefore[0];
    EXPECT_TRUE(console.writtenBefore[1].ends_with(description + console.handed[1] + "\n")) << console.writtenBefore[1];
}

// The rule for a cleared screen is the console's, for every device: an
// empty line, none before anything was written; a key wait counts as
// output.
TEST(PlainClear, AnEmptyLineOnceSomethingWasWritten)
{
    SwitchedConsole console;
    console.plain = true;
    clearScreen();
    clearScreen();
    EXPECT_EQ(console.output(), "");
    waitForKey();
    clearScreen();
    writeText(u"");
    clearScreen();
    writeNumber(7);
    clearScreen();
    EXPECT_EQ(console.output(), std::string(kWait) + "\n\n7\n");
    EXPECT_EQ(console.clears, 0);
}

}  // namespace
}  // namespace tyurma::test
