// The game's last screen as it is left on the shell's screen: in a window
// smaller than that screen, it takes every row but the last, where the
// shell then writes its prompt.

#include <signal.h>

#include <string>
#include <vector>

#include "probe.h"

namespace {

using namespace pty;

constexpr std::string_view kLeave = "\x1b[?1049l";

struct LastScreenCase {
    const char* name;
    unsigned short rows;
    // What ends the game once it waits at its first key wait.
    std::string keys;
    std::string waitBeforeLast;  // the text shown before the last keys go
    std::string last;
};

TEST(LastScreen, LeavesOneRowForTheShellsPrompt)
{
    // The window is wide enough that no line of these screens wraps, so that
    // each line is one row.
    const std::vector<LastScreenCase> cases = {
        {"Ctrl-C at the first key wait", 10, "", "", "\x03"},
        {"the end of input at the fight's letter", 3, "x", "в) Сменить оружие", "\x04"},
        {"a window of two rows", 2, "", "", "\x03"},
    };
    for (const LastScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start start;
        start.columns = 132;
        start.rows = c.rows;
        PtyProgram game(TYURMA_GAME_BINARY, start);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
        ASSERT_TRUE(game.waitForKeyMode());
        if (!c.keys.empty()) {
            game.type(c.keys);
            ASSERT_TRUE(game.waitForText(c.waitBeforeLast)) << game.output();
            ASSERT_TRUE(game.waitForModes([](tcflag_t modes) { return !isKeyMode(modes); }));
            game.readFor(100ms);
        }
        game.type(c.last);
        ASSERT_TRUE(game.waitForExit()) << game.output();
        const std::string& output = game.output();
        const std::size_t left = output.rfind(kLeave);
        ASSERT_NE(left, std::string::npos) << output;
        const std::string last = output.substr(left + kLeave.size());
        // Every row but the one left for the prompt, each line ended, the
        // cursor at the start of that last row.
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last.back(), '\n') << last;
        EXPECT_EQ(occurrences(last, "\n"), static_cast<std::size_t>(c.rows - 1)) << "[" << last << "]" << output;
    }
}

}  // namespace
