#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "combat/attacks.h"
#include "fake_console.h"
#include "shell/console.h"
#include "shell/game.h"
#include "shell/utf8.h"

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

TEST(RandomInput, EveryGameEndsByItselfAndWritesOnlyWellFormedText)
{
    std::mt19937 rng(20261222);
    for (int game = 0; game < 300; ++game) {
        const std::string input = randomInput(rng);
        SCOPED_TRACE(::testing::Message() << "game " << game);
        randomState = 1;
        buildWorld();
        FakeConsole console(input);
        EXPECT_THROW(runCommandLoop(), ProgramExit);

        const std::string& out = console.output();
        utf8::Decoder decoder([&out, at = std::size_t{0}]() mutable {
            return at < out.size() ? static_cast<unsigned char>(out[at++]) : -1;
        });
        for (int unit = decoder.next(); unit != endOfInput; unit = decoder.next()) {
            ASSERT_NE(unit, utf8::replacement);
        }
    }
}

}  // namespace
}  // namespace tyurma::test
