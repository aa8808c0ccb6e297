#include <gtest/gtest.h>

#include <vector>

#include "shell/arguments.h"

namespace tyurma {
namespace {

struct ArgumentsCase {
    std::vector<const char*> argv;  // argv[0] included
    Invocation expected;
};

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
        ArgumentsCase{{"tyurma", "extra", "--help"}, Invocation::misuse}));

}  // namespace
}  // namespace tyurma
