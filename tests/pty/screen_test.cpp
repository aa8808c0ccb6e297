// The game's screen at a terminal: it plays on the alternate screen, so
// that the shell's screen and scrollback come back as they were, with the
// game's last screen written on it at the end. Output to a pipe stays the
// game's own bytes, and a pipe whose reader is gone ends the game.

#include <signal.h>

#include <string>

#include "pty_program.h"

namespace {

using namespace pty;

constexpr std::string_view kEnter = "\x1b[?1049h";
constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kScrollback = "\x1b[3J";
constexpr std::string_view kFirstScene = "Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.";

// Every way out leaves the alternate screen, then writes the last screen
// on the shell's: here Ctrl-C and a hangup at the first key wait.
TEST(AlternateScreen, IsLeftWithTheLastScreenWrittenAgain)
{
    for (const int sig : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        PtyProgram game(TYURMA_GAME_BINARY);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
        ASSERT_TRUE(game.waitForKeyMode());
        // Entered before anything else, and never a clear of the scrollback.
        EXPECT_EQ(game.output().find(kEnter), 0u) << game.output();
        EXPECT_EQ(game.output().find(kScrollback), std::string::npos) << game.output();
        if (sig == SIGINT) {
            game.type("\x03");
        } else {
            ASSERT_EQ(kill(game.pid(), sig), 0);
        }
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status);
        const std::string& output = game.output();
        const std::size_t left = output.find(kLeave);
        ASSERT_NE(left, std::string::npos) << output;
        const std::string after = output.substr(left + kLeave.size());
        EXPECT_NE(after.find(kFirstScene), std::string::npos) << after;
        EXPECT_NE(after.find(kNotice), std::string::npos) << after;
        EXPECT_EQ(after.find("\x1b[2J"), std::string::npos) << "the shell's screen was cleared: " << after;
        EXPECT_TRUE(isLineMode(game.localModes()));
    }
}

// The end of input at the prompt: the game ends by its own rules.
TEST(AlternateScreen, IsLeftAtTheEndOfInput)
{
    PtyProgram game(TYURMA_GAME_BINARY);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
    ASSERT_TRUE(game.waitForKeyMode());
    // Any key, then Ctrl-D at the fight's first letter.
    game.type("x");
    ASSERT_TRUE(game.waitForModes(TYURMA_LINE_EDITING_BUILT ? isEditorMode : isLineMode)) << game.output();
    game.type("\x04");
    const std::optional<int> status = game.waitForExit();
    ASSERT_TRUE(status) << game.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    const std::size_t left = game.output().rfind(kLeave);
    ASSERT_NE(left, std::string::npos) << game.output();
    EXPECT_NE(game.output().find("в) Сменить оружие", left), std::string::npos) << game.output();
}

// Standard input a terminal, standard output a pipe, as in `tyurma | head
// -n 1`: the pipe gets the game's bytes, the clearing of the scrollback
// included, and nothing of the alternate screen; once the reader is gone,
// the game ends with status 0 while it waits for a key.
TEST(OutputToAPipe, KeepsTheBytesAndEndsWhenTheReaderGoes)
{
    Start start;
    start.outputToPipe = true;
    PtyProgram game(TYURMA_GAME_BINARY, start);
    ASSERT_TRUE(game.started());
    std::string piped;
    for (auto until = Clock::now() + kPatience; Clock::now() < until && piped.find(kNotice) == std::string::npos;) {
        piped = game.pipeOutput();
    }
    ASSERT_NE(piped.find(kNotice), std::string::npos) << piped;
    EXPECT_EQ(piped.find("\x1b[?1049"), std::string::npos) << piped;
    EXPECT_EQ(piped.find("\x1b[H\x1b[2J\x1b[3J"), 0u) << piped;
    ASSERT_TRUE(game.waitForKeyMode());
    game.closePipe();
    const std::optional<int> status = game.waitForExit();
    ASSERT_TRUE(status) << "the game went on waiting for a key nobody sees";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_TRUE(isLineMode(game.localModes()));
}

}  // namespace
