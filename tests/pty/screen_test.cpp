// The game's screen at a terminal: it plays on the alternate screen, so
// that the shell's screen and scrollback come back as they were, with the
// game's last screen written on it at the end. Output to a pipe stays the
// game's own bytes, and a pipe whose reader is gone ends the game.

#include <signal.h>

#include <string>
#include <tuple>

#include "probe.h"
#include "pty_content.h"

namespace {

using namespace pty;

constexpr std::string_view kEnter = "\x1b[?1049h";
constexpr std::string_view kLeave = "\x1b[?1049l";
constexpr std::string_view kScrollback = "\x1b[3J";
constexpr std::string_view kFirstScene = content::cellmateIntro;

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

// What was drawn after `from`, from its last clear on, once the drawing
// has ended with `end`; empty when nothing was drawn.
std::string drawnAfter(PtyProgram& program, std::size_t from, std::string_view end)
{
    const auto cleared = program.waitForText(kClear, from);
    if (!cleared || !program.waitForText(end, *cleared)) {
        return {};
    }
    program.readFor(100ms);
    const std::string& output = program.output();
    return output.substr(output.rfind(kClear) + kClear.size());
}

// A new window size wherever the game reads draws the screen again as
// Ctrl-L does: what fits the small window, the reading's own line last;
// then, the window large again, all of it. The read goes on as before.
TEST(Resize, DrawsTheScreenAgainWhereverTheGameReads)
{
    for (const Point point : {Point::prompt, Point::menuLetter, Point::keyWait}) {
        SCOPED_TRACE(name(point));
        if (point != Point::keyWait && !TYURMA_LINE_EDITING_BUILT) {
            continue;  // the terminal's own line input: nothing is drawn
        }
        Probe probe;
        PtyProgram& program = probe.program();
        ASSERT_TRUE(program.started());
        for (const char* command : {"раз", "два", "три"}) {
            ASSERT_EQ(probe.enter(command), command) << program.output();
        }
        ASSERT_TRUE(reach(probe, point)) << program.output();
        const std::string end = point == Point::keyWait ? std::string(kNotice) : "осм";
        const std::string last = point == Point::prompt     ? "line [три]"
                                 : point == Point::keyWait  ? "line [wait]"
                                                            : "а) Ударить";
        for (const auto& [rows, columns, all] : {std::tuple{6, 40, false}, std::tuple{24, 80, true}}) {
            const std::size_t before = program.output().size();
            program.resize(static_cast<unsigned short>(rows), static_cast<unsigned short>(columns));
            const std::string drawn = drawnAfter(program, before, end);
            ASSERT_FALSE(drawn.empty()) << "nothing drawn after the resize to " << rows << " rows: "
                                        << testing::PrintToString(program.output().substr(before));
            EXPECT_NE(drawn.find(last), std::string::npos) << drawn;
            EXPECT_EQ(drawn.find("Камера."), all ? 0u : std::string::npos) << drawn;
            EXPECT_EQ(drawn.find("\x1b[3J"), std::string::npos) << "the shell's scrollback was cleared";
            ASSERT_TRUE(inGameMode(probe, point));
        }
        expectReadingGoesOn(probe, point);
    }
}

// Where the terminal's own line input reads the line, a new size draws
// nothing: it would hide what the terminal holds of the line.
TEST(Resize, DrawsNothingWhileTheTerminalReadsTheLine)
{
    Probe probe(Start{}, "tyurma-no-such-terminal");
    PtyProgram& program = probe.program();
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(probe.atPrompt(false)) << program.output();
    program.type("иди");
    ASSERT_TRUE(program.waitForText("иди", probe.seen()));
    const std::size_t before = program.output().size();
    program.resize(10, 40);
    program.readFor(300ms);
    EXPECT_EQ(program.output().substr(before), "");
    program.type(" на юг\r");
    EXPECT_EQ(probe.received(), "иди на юг") << program.output();
}

}  // namespace
