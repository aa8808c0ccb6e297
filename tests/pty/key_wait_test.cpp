// Runs a program on a pseudo-terminal and watches the terminal modes of the
// key wait, which only a real terminal shows.

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "pty_content.h"
#include "pty_program.h"

namespace {

using namespace pty;

// The fight's status line as it starts: the player's name (pty_content.h,
// made from the content file) and his health.
const std::string kFightStatus = std::string(content::hero) + ": 60 ЕЗ";

// Starts the game and waits until it waits for a key in key-press mode.
class KeyWaitTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.started());
        ASSERT_EQ(game.freshLocalModes() & kLineMode, kLineMode) << "a fresh terminal echoes lines";
        noticeEnd = game.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << "no key wait in:\n" << game.output();
        ASSERT_TRUE(game.waitForKeyMode()) << "the terminal stays in line mode during the key wait";
    }

    void expectKilledBy(int sig)
    {
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status) << "the game did not end";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
        EXPECT_EQ(WTERMSIG(*status), sig);
        EXPECT_EQ(game.localModes() & kLineMode, kLineMode) << "echo and line mode were not restored";
    }

    PtyProgram game{TYURMA_GAME_BINARY};
    std::optional<std::size_t> noticeEnd;
};

TEST_F(KeyWaitTest, OneKeyGoesOnAndRestoresLineMode)
{
    game.type("ж");
    const auto status = game.waitForText(kFightStatus, *noticeEnd);
    ASSERT_TRUE(status) << "the game did not go on after the key:\n" << game.output();
    EXPECT_FALSE(isKeyMode(game.localModes())) << "key mode outlived the key";
}

TEST_F(KeyWaitTest, CtrlCEndsTheGameWithLineModeRestored)
{
    game.type("\x03");
    expectKilledBy(SIGINT);
}

TEST_F(KeyWaitTest, CtrlBackslashEndsTheGameWithLineModeRestored)
{
    game.type("\x1c");
    expectKilledBy(SIGQUIT);
}

// Each signal that ends a game, sent from outside at a key wait.
TEST(KeyWaitSignals, EndTheGameWithLineModeRestored)
{
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        PtyProgram game(TYURMA_GAME_BINARY);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
        ASSERT_TRUE(game.waitForKeyMode());
        ASSERT_EQ(kill(game.pid(), sig), 0);
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status) << "the game did not end";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
        EXPECT_EQ(WTERMSIG(*status), sig);
        EXPECT_TRUE(isLineMode(game.localModes())) << "echo and line mode were not restored";
    }
}

// Ctrl-Z at a key wait: the terminal gets its settings back before the game
// stops; continued, the game takes key mode again and the same wait goes on
// for one key.
TEST(KeyWaitJob, CtrlZRestoresTheTerminalAndTheWaitGoesOnWhenContinued)
{
    PtyProgram game(TYURMA_GAME_BINARY, true);
    ASSERT_TRUE(game.started());
    const auto noticeEnd = game.waitForText(kNotice);
    ASSERT_TRUE(noticeEnd) << game.output();
    ASSERT_TRUE(game.waitForKeyMode());
    const pid_t job = game.foregroundGroup();
    ASSERT_GT(job, 0);

    game.type("\x1a");
    const auto deadline = Clock::now() + kPatience;
    while ((game.localModes() & kLineMode) != kLineMode && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(game.localModes() & kLineMode, kLineMode) << "stopped with the terminal in key mode";
#ifdef __linux__
    // Stopped indeed, not merely out of key mode.
    std::string state;
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
        std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
        std::string pid, name;
        stat >> pid >> name >> state;
        if (state == "T") {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(state, "T");
#endif

    std::this_thread::sleep_for(50ms);
    const std::size_t stoppedAt = game.output().size();
    ASSERT_EQ(kill(-job, SIGCONT), 0);
    ASSERT_TRUE(game.waitForKeyMode()) << "key mode was not taken again";
    // The screen is the game's again: cleared, the scene, the notice last.
    const auto cleared = game.waitForText("\x1b[H\x1b[2J", stoppedAt);
    ASSERT_TRUE(cleared) << game.output().substr(stoppedAt);
    const auto scene = game.waitForText(content::cellmateIntro, *cleared);
    ASSERT_TRUE(scene) << game.output().substr(stoppedAt);
    EXPECT_TRUE(game.waitForText(kNotice, *scene)) << game.output().substr(stoppedAt);
    game.type("ж");
    EXPECT_TRUE(game.waitForText(kFightStatus, *noticeEnd)) << game.output();
    EXPECT_FALSE(isKeyMode(game.localModes())) << "key mode outlived the key";
}

// Runs the probe up to its key wait, with "ab" and Enter typed before it:
// the probe has taken in that whole line and read its "a".
class KeyProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.started());
        probe.type("ab\n");
        noticeEnd = probe.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << probe.output();
        ASSERT_TRUE(probe.waitForKeyMode());
    }

    // The wait is over and the line taken in before it is still whole.
    void expectWaitOver()
    {
        restEnd = probe.waitForText("first 97, rest [b]", *noticeEnd);
        ASSERT_TRUE(restEnd) << probe.output();
        EXPECT_FALSE(isKeyMode(probe.localModes())) << "key mode outlived the key";
    }

    void expectNextLineAndExit(std::string_view line)
    {
        const std::string next = "next [" + std::string(line) + "]";
        EXPECT_TRUE(probe.waitForText(next, *restEnd)) << probe.output();
        const std::optional<int> status = probe.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }

    PtyProgram probe{TYURMA_KEY_PROBE_BINARY};
    std::optional<std::size_t> noticeEnd;
    std::optional<std::size_t> restEnd;
};

// One key press is one character, Alt with one (Esc and the character), or
// Esc and the rest of one special key's sequence; the bytes typed after it, in the same burst, stay for the reads
// that follow.
TEST(KeyProbe, TakesExactlyOneKeyPressAndLeavesTheRest)
{
    const struct {
        const char* name;
        std::string_view key;
    } keys[] = {
        {"Cyrillic letter", "ж"},
        {"Latin letter", "q"},
        {"Enter", "\n"},
        {"three-byte character (numero sign)", "\xE2\x84\x96"},
        {"three-byte character (euro sign)", "\xE2\x82\xAC"},
        {"character beyond the BMP", "\xF0\x9F\x98\x80"},
        {"arrow up", "\x1b[A"},
        {"ctrl+arrow right", "\x1b[1;5C"},
        {"F5", "\x1b[15~"},
        {"F1 as SS3", "\x1bOP"},
        {"F1 of the Linux console", "\x1b[[A"},
        {"stray byte", "\xFF"},
        {"lead byte cut short", "\xD0"},
        {"Alt with a letter", "\x1bq"},
        {"Alt with a Cyrillic letter", "\x1bж"},
        {"Alt with an arrow", "\x1b\x1b[A"},
        {"the start of a bracketed paste", "\x1b[200~"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        PtyProgram probe(TYURMA_KEY_PROBE_BINARY);
        ASSERT_TRUE(probe.started());
        probe.type("ab\n");
        const auto noticeEnd = probe.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << probe.output();
        ASSERT_TRUE(probe.waitForKeyMode());
        probe.type(std::string(k.key) + "жж x\n");
        const auto restEnd = probe.waitForText("first 97, rest [b]", *noticeEnd);
        ASSERT_TRUE(restEnd) << probe.output();
        EXPECT_TRUE(probe.waitForText("next [жж x]", *restEnd)) << probe.output();
        const std::optional<int> status = probe.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }
}

// Esc alone is a key of its own: the wait does not hang on for more.
TEST_F(KeyProbeTest, ALoneEscEndsTheWait)
{
    probe.type("\x1b");
    expectWaitOver();
    probe.type("x\n");
    expectNextLineAndExit("x");
}

// Several keys typed while the program was busy: the wait takes the first.
TEST_F(KeyProbeTest, KeysTypedAheadAreTakenOneAtATime)
{
    probe.type("жё");
    expectWaitOver();
    probe.type("\n");
    expectNextLineAndExit("ё");
}

}  // namespace
