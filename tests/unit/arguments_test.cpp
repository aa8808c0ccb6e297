#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/arguments.h"
#include "console/console.h"
#include "fake_console.h"

namespace tyurma {
namespace {

struct ArgumentsCase {
    std::vector<const char*> argv;  // argv[0] included
    Invocation expected;
    bool plainText = false;
    std::string transcriptPath = {};
};

#ifdef _WIN32
constexpr Invocation slashQuestion = Invocation::showHelp;
constexpr Invocation slashPlay = Invocation::play;
constexpr bool slashPlain = true;
constexpr const char* refusal = "tyurma: непонятный аргумент командной строки; справка: tyurma.exe /?\n";
#else
constexpr Invocation slashQuestion = Invocation::misuse;
constexpr Invocation slashPlay = Invocation::misuse;
constexpr bool slashPlain = false;
constexpr const char* refusal = "tyurma: непонятный аргумент командной строки; справка: tyurma --help\n";
#endif

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ReadsTheCommandLine)
{
    const ArgumentsCase& c = GetParam();
    const Arguments read = readArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(read.invocation, c.expected);
    if (c.expected != Invocation::misuse) {
        EXPECT_EQ(read.plainText, c.plainText);
        EXPECT_EQ(read.transcriptPath, c.transcriptPath);
    }
}

// Where the record's path stands on the command line, so that a platform
// with a wider command line can take it from there as typed.
TEST(Arguments, TellWhereTheRecordsPathStands)
{
    const struct {
        std::vector<const char*> argv;
        int argument;
        std::size_t offset;
    } cases[] = {
        {{"tyurma", "--transcript", "игра.txt"}, 2, 0},
        {{"tyurma", "--plain", "--transcript=игра.txt"}, 2, 13},
        {{"tyurma", "--transcript=a", "--plain"}, 1, 13},
    };
    for (const auto& c : cases) {
        const Arguments read = readArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(read.transcriptArgument, c.argument) << c.argv[c.argument];
        EXPECT_EQ(read.transcriptOffset, c.offset) << c.argv[c.argument];
        EXPECT_EQ(std::string(c.argv[c.argument]).substr(c.offset), read.transcriptPath);
    }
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
        ArgumentsCase{{"tyurma", "--pla"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--plainx"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "-plain"}, Invocation::misuse},
        // An answer with anything but --plain after it is not understood.
        ArgumentsCase{{"tyurma", "--help", "--version"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--help", "--help"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--version", "extra"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "extra", "--help"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--help", "--transcript", "f"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--transcript=f", "--version"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--plain", "--help"}, Invocation::showHelp, true},
        ArgumentsCase{{"tyurma", "--version", "--plain"}, Invocation::showVersion, true},
        // The options that change the game, in any order.
        ArgumentsCase{{"tyurma", "--plain"}, Invocation::play, true},
        ArgumentsCase{{"tyurma", "--transcript", "игра.txt"}, Invocation::play, false, "игра.txt"},
        ArgumentsCase{{"tyurma", "--transcript=a b"}, Invocation::play, false, "a b"},
        ArgumentsCase{{"tyurma", "--plain", "--transcript", "f"}, Invocation::play, true, "f"},
        ArgumentsCase{{"tyurma", "--transcript", "f", "--plain"}, Invocation::play, true, "f"},
        // The word after --transcript is its file, whatever it looks like.
        ArgumentsCase{{"tyurma", "--transcript", "--plain"}, Invocation::play, false, "--plain"},
        // A file is needed, and one record only; an option counts once.
        ArgumentsCase{{"tyurma", "--transcript"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--transcript="}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--transcript", ""}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--transcript", "a", "--transcript", "b"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--plain", "--plain"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--plain", "extra"}, Invocation::misuse},
        // "/?" is the help on Windows only, and only on its own; there the
        // other options may be written with "/" too.
        ArgumentsCase{{"tyurma", "/?"}, slashQuestion},
        ArgumentsCase{{"tyurma", "/?", "--version"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "/h"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "-?"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "/plain"}, slashPlay, slashPlain},
        ArgumentsCase{{"tyurma", "/transcript", "f"}, slashPlay, false, slashPlain ? "f" : ""},
        // Windows' switches in any case; the file's name stays as written.
        ArgumentsCase{{"tyurma", "/PLAIN"}, slashPlay, slashPlain},
        ArgumentsCase{{"tyurma", "/Plain", "/TRANSCRIPT", "F.TXT"}, slashPlay, slashPlain, slashPlain ? "F.TXT" : ""},
        ArgumentsCase{{"tyurma", "/Transcript=Игра.TXT"}, slashPlay, false, slashPlain ? "Игра.TXT" : ""},
        ArgumentsCase{{"tyurma", "/PLAIN", "/plain"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "/PLAINX"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--PLAIN"}, Invocation::misuse},
        ArgumentsCase{{"tyurma", "--Transcript", "f"}, Invocation::misuse}));

// Whatever input waits, the answers write only their own text, to their own
// stream, and the game never starts.
TEST(Arguments, RefusalIsOneLineOnStandardErrorAlone)
{
    test::FakeConsole console("иди на север\n");
    EXPECT_EQ(refuseArguments(), 2);
    EXPECT_EQ(console.errors(), refusal);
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
        {Invocation::showHelp, "Использование: tyurma [--plain] [--transcript ФАЙЛ]\n"},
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
