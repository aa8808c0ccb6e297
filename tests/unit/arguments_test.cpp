#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"
#include "app/arguments.h"
#include "console/console.h"

namespace tyurma {
namespace {

struct ArgumentsCase {
    std::vector<const char*> argv;  // argv[0] included
    Invocation expected;
};

#ifdef _WIN32
constexpr Invocation slashQuestion = Invocation::showHelp;
#else
constexpr Invocation slashQuestion = Invocation::misuse;
#endif

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ReadsTheCommandLine)
{
    const ArgumentsCase& c = GetParam();
    EXPECT_EQ(readArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsTest,
    ::testing::Values(
        // A program started with an empty argument vector still plays.
        ArgumentsCase{{}, Invocation::play},
        ArgumentsCase{{"tyurma"}, Invocation::play},
        ArgumentsCase{{"tyurma", "--help"}, Invocation::showHelp},
        ArgumentsCase{{"tyurma", "--version"}, Invocation::showVersion},
        // Only the exact words count: no abbreviations, no case folding.
        ArgumentsCase{{"tyurma", "--hel"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--helpx"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--HELP"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "-h"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "help"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", ""}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--"}, Invocation::misuse},
        // An option with anything after it is not understood either.
        ArgumentsCase{{"tyurma", "--help", "--version"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--version", "extra"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "extra", "--help"}, Invocation::misuse},
        // "/?" is the help on Windows only, and only on its own.
        ArgumentsCase{{"tyurma", "/?"}, slashQuestion},
        ArgumentsCase{{"tyurma", "/?", "--version"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "/h"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "-?"}, Invocation::misuse}));

// Whatever input waits, the answers write only their own text, to their own
// stream, and the game never starts.
TEST(Arguments, RefusalIsOneLineOnStandardErrorAlone)
{
    test::FakeConsole console("иди на север\n");
    EXPECT_EQ(refuseArguments(), 2);
    EXPECT_EQ(console.errors(), "tyurma: непонятный аргумент командной строки; справка: tyurma --help\n");
    EXPECT_EQ(console.output(), "");
}

// The answer is all: main ends the program after it, and the game's input
// is left alone.
TEST(Arguments, OptionsAnswerOnStandardOutputAndReadNothing)
{
    const struct {
        Invocation option;
        const char* firstLine;
    } cases[] = {
        {Invocation::showHelp, "Использование: tyurma [--help | --version]\n"},
        {Invocation::showVersion, "tyurma "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        test::FakeConsole console("иди на север\n");
        answerOption(c.option);
        EXPECT_EQ(console.output().rfind(c.firstLine, 0), 0u) << console.output();
        EXPECT_EQ(console.errors(), "");
        std::u16string unread;
        EXPECT_TRUE(readLine(unread));
        EXPECT_EQ(unread, u"иди на север");
    }
}

}  // namespace
}  // namespace tyurma
