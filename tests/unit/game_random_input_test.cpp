#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "console/console.h"
#include "fake_console.h"
#include "game_fixture.h"

namespace tyurma::test {
namespace {

// Typed garbage mixed with real commands, menu letters and slot numbers, so
// that the games wander into fights, dialogues and dead ends alike.
std::string randomInput(std::mt19937& rng)
{
    static const std::vector<std::string> pieces = {
        "а", "б", "в", "г", "a", "А", "0", "1", "2", "5", "6", "-1", "99999999999", " ", "\t",
        "\n", "\n", "\n", "\r\n", "\r", std::string(1, '\0'), "\xFF", "\xD0", "\xF0\x9F\x98\x80",
        "иди на север", "иди на юг", "иди на восток", "иди на запад", "иди вверх", "иди вниз",
        "возьми аптечку", "возьми ключ", "брось аптечку", "брось ключ", "осмотри ключ",
        "используй аптечку", "используй ключ", "help", "справка", "Иди", "выходи",
        std::string(3000, 'x')};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 400);
    std::string input;
    for (int n = length(rng); n > 0; --n) {
        input += pieces[pick(rng)];
    }
    return input;
}

// Plays one whole game from scratch on a fresh floor; the game must end by
// itself once its input has run out. What it wrote, and how it ended.
std::string play(const std::string& input)
{
    const auto world = builtWorld();
    FakeConsole console(input);
    const GameEnd end = runCommandLoop(*world);
    return console.output() + "|" + std::to_string(static_cast<int>(end));
}

// Nothing of one game may reach into another: replayed later, after other
// games, the same input writes the same output. A game that read freed or
// uninitialised memory, or kept state outside the world it was built with,
// would tell itself apart here.
TEST(RandomInput, EveryGameEndsByItselfAndPlaysTheSameWhenReplayed)
{
    std::mt19937 rng(20261222);
    std::vector<std::string> inputs;
    std::vector<std::size_t> outputs;
    for (int game = 0; game < 300; ++game) {
        inputs.push_back(randomInput(rng));
        SCOPED_TRACE(::testing::Message() << "game " << game);
        outputs.push_back(std::hash<std::string>{}(play(inputs.back())));
    }
    for (std::size_t game = inputs.size(); game-- > 0;) {
        SCOPED_TRACE(::testing::Message() << "replay of game " << game);
        EXPECT_EQ(std::hash<std::string>{}(play(inputs[game])), outputs[game]);
    }
}

}  // namespace
}  // namespace tyurma::test
