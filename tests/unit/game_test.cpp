// How a game ends: the fight, the scene around it, the command and the
// command loop each return the ending to their caller, which stops at once.
// After the player's death or the end of the input nothing more is written
// or read than the ending itself.

#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "commands/dispatcher.h"
#include "console/console.h"
#include "game_fixture.h"

namespace tyurma::test {
namespace {

const std::string prompt = "Введи команду (help для справки)------> ";
const std::string deathWords = std::string(kWait) + kClear +
                               "Не выдержав ранений, Торнвальд, захлёбываясь кровью, падает на "
                               "пол.\nТы проиграл. Конец игры.\n" +
                               kWait;
const std::string patrolMenu = "a) ударить кулаком\nб) Ударить ногой\nв) Сменить оружие\n";

// The patrol guard outside the player's cell, the cellmate already gone. A
// kick hits him for 3, and his shot back hits for 5 (see the fight tests).
class Ending : public WorldTest {
protected:
    void prepare() override
    {
        removeOccupant(world->startingCell);
        world->player->room = world->lowerCorridor2;
    }

    // What is left of the input once the game has ended.
    static std::string unread()
    {
        std::u16string line;
        return readLine(line) ? utf8::encode(line) : "<end>";
    }
};

// A line that walks into a fight, on to another room and out: the death on
// the first step ends it, and neither the second step nor the exit word runs.
TEST_F(Ending, DeathInAFightOfAWalkEndsTheWholeLine)
{
    world->player->health = 1;
    FakeConsole console("б\nиди на север\n");
    const Progress progress = dispatchCommand(*world, u"иди на восток, потом на запад и выйди");
    EXPECT_EQ(progress.end, GameEnd::death);
    EXPECT_TRUE(console.output().ends_with("Торнвальд бьёт Охранника ногой и наносит ему 3 единиц "
                                           "урона.\nОхранник стреляет из парабеллума в Торнвальда "
                                           "и наносит ему 5 единиц урона.\n" +
                                           std::string(kWait) + deathWords))
        << console.output();
    EXPECT_EQ(world->player->room, world->lowerCorridor3);
    EXPECT_EQ(unread(), "иди на север");
}

// The input running out at the fight menu of a walk ends the line with one
// line end after the menu.
TEST_F(Ending, TheEndOfInputInAFightOfAWalkEndsTheWholeLine)
{
    FakeConsole console;
    const Progress progress = dispatchCommand(*world, u"иди на восток, потом на запад и выйди");
    EXPECT_EQ(progress.end, GameEnd::endOfInput);
    EXPECT_TRUE(console.output().ends_with("Торнвальд: 60 ЕЗ\t\tОхранник: 15 ЕЗ\n" + patrolMenu + "\n"))
        << console.output();
    EXPECT_EQ(world->player->room, world->lowerCorridor3);
}

// Every command that redraws the scene ends with the game when that scene
// turns into a fight the input runs out in: nothing of its own comes after.
// On the real floor a command's own room holds no living enemy; here the
// patrol guard is put into it.
TEST_F(Ending, EveryRedrawnSceneHandsTheEndingOn)
{
    const std::string menuEnd = patrolMenu + "\n";
    const std::string menuWithMedkitEnd = patrolMenu + "г) Использовать аптечку (1).\n\n";
    const struct {
        const char16_t* line;
        const std::string& tail;
    } cases[] = {
        {u"возьми аптечку", menuWithMedkitEnd},  // taken, then the scene before "Ты взял предмет"
        {u"возьми ключ", menuEnd},               // "Здесь этого нет." under the scene
        {u"возьми фонарь", menuEnd},             // "У тебя уже это есть." under the scene
        {u"иди на восток", menuEnd},             // "Дальше некуда идти." under the scene
        {u"иди домой", menuEnd},                 // no direction
        {u"help", menuEnd},
        {u"что-нибудь", menuEnd},                // the plea to rephrase
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8::encode(c.line));
        rebuild();
        world->player->room = world->darkCell;
        world->darkCell->occupant = world->patrolGuard;
        // An item of a kind the player carries one of at most.
        world->player->items[1] = world->adopt(
            std::make_unique<Item>(u"фонарь", u"фонар", u"Светит.", u"", ItemKind::other));
        FakeConsole console;
        EXPECT_EQ(dispatchCommand(*world, c.line).end, GameEnd::endOfInput);
        EXPECT_TRUE(console.output().ends_with("Охранник: 15 ЕЗ\n" + c.tail)) << console.output();
        EXPECT_EQ(console.output().find("Ты взял"), std::string::npos);
    }
}

// Each of the three endings, as the whole game meets it from its prompt.
TEST_F(Ending, TheCommandLoopSaysHowTheGameEnded)
{
    const struct {
        const char* what;
        std::string input;
        int health;
        GameEnd end;
        std::string tail;  // the last of the output
        std::string left;  // what the game did not read
    } cases[] = {
        {"the exit word", "выход\nиди на юг\n", 60, GameEnd::exitWord, prompt + "\n", "иди на юг"},
        {"the end of input at the prompt", "", 60, GameEnd::endOfInput, prompt + "\n", "<end>"},
        {"the end of input in a fight", "иди на восток\n", 60, GameEnd::endOfInput,
         "Торнвальд: 60 ЕЗ\t\tОхранник: 15 ЕЗ\n" + patrolMenu + "\n", "<end>"},
        {"the player's death", "иди на восток\nб\nвыход\n", 1, GameEnd::death, deathWords, "выход"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        world->player->health = c.health;
        FakeConsole console(c.input);
        EXPECT_EQ(runCommandLoop(*world), c.end);
        EXPECT_TRUE(console.output().ends_with(c.tail)) << console.output();
        EXPECT_EQ(unread(), c.left);
    }
}

// The opening fight is part of the first scene: lost, the game ends before
// its first prompt.
TEST(OpeningFight, LostEndsTheGameBeforeThePrompt)
{
    const auto world = builtWorld();
    world->zombieCellmate->skill = 30;  // see the fight tests: the shiv hits for 4
    world->player->health = 1;
    FakeConsole console("а\nиди на север\n");
    EXPECT_EQ(runCommandLoop(*world), GameEnd::death);
    EXPECT_TRUE(console.output().ends_with(deathWords)) << console.output();
    EXPECT_EQ(console.output().find(prompt), std::string::npos);
    std::u16string line;
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, u"иди на север");
}

}  // namespace
}  // namespace tyurma::test
