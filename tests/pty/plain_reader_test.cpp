// The reader of plain text at a real terminal (TERM=dumb): keys typed as a
// player types them, the line the program gets, and every byte the screen
// gets for them: the echo, backspace-blank-backspace, never an escape
// sequence; the history of commands; answers outside it; the end of input;
// no echo of its own where the terminal did not echo.

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "probe.h"

namespace {

using namespace pty;

const std::string rubOut = "\b \b";

struct ReadCase {
    const char* name;
    std::vector<std::string> before;  // commands typed first
    std::string keys;
    std::string line;
    std::string shown;  // what the screen gets between the prompt and the line end
};

// At the prompt, where the reader reads in the mode of a line editor.
bool atPrompt(Probe& probe)
{
    return probe.atPrompt(true);
}

TEST(PlainReader, KeysMakeTheLineAndShowOnlyWhatATypewriterCould)
{
    const std::vector<ReadCase> cases = {
        {"typed as it comes", {}, "иди на юг", "иди на юг", "иди на юг"},
        {"Left, Right, Home, End, Delete, Page Up and F1 dropped whole", {},
         "иди" + kLeft + kHome + " на" + kRight + "\x1bOP" + kEnd + "\x1b[5~" + kDelete + " юг\x1b[15~",
         "иди на юг", "иди на юг"},
        {"Alt with a key and Ctrl with an arrow dropped", {}, "иди\x1bx на\x1b\xd1\x87 юг\x1b[1;5D\x1b\x1b[A",
         "иди на юг", "иди на юг"},
        {"control characters dropped", {}, "и\tд\x0c\x07и\x12", "иди", "иди"},
        {"Backspace", {}, "иди на югг" + kBackspace, "иди на юг", "иди на югг" + rubOut},
        {"Ctrl-H", {}, "иди на югг\b", "иди на юг", "иди на югг" + rubOut},
        {"Backspace takes a letter with its marks", {}, "мои\u0306\u0301" + kBackspace + "й", "мой",
         "мои\u0306\u0301" + rubOut + "й"},
        {"Backspace on an empty line", {}, kBackspace + "юг", "юг", "юг"},
        {"Ctrl-W takes the last word", {}, "иди на север\x17юг", "иди на юг",
         "иди на север" + times(5, rubOut) + "юг"},
        {"Ctrl-U takes the line", {}, "брось\x15иди", "иди", "брось" + times(5, rubOut) + "иди"},
        {"Ctrl-D within a line does nothing", {}, "ид\x04и", "иди", "иди"},
        {"Up recalls the last command", {"иди на юг", "осмотри"}, kUp, "осмотри", "осмотри"},
        {"Up twice, over a typed line", {"иди на юг", "осмотри"}, "x" + kUp + kUp, "иди на юг",
         "x" + rubOut + "осмотри" + times(7, rubOut) + "иди на юг"},
        {"Ctrl-P and Ctrl-N as Up and Down", {"иди на юг", "осмотри"}, "\x10\x10\x0e", "осмотри",
         "осмотри" + times(7, rubOut) + "иди на юг" + times(9, rubOut) + "осмотри"},
        {"Down past the newest gives back the typed line", {"иди на юг"}, "возьми" + kUp + kDown + kDown,
         "возьми", "возьми" + times(6, rubOut) + "иди на юг" + times(9, rubOut) + "возьми"},
        {"a recalled command is edited", {"иди на юк"}, kUp + kBackspace + "г", "иди на юг",
         "иди на юк" + rubOut + "г"},
        {"no empty line and no repeat in the history", {"иди", "", "осмотри", "осмотри"}, kUp + kUp + kUp,
         "иди", "осмотри" + times(7, rubOut) + "иди"},
        {"Up at the oldest does nothing", {"иди"}, kUp + kUp, "иди", "иди"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe(Start{}, "dumb");
        ASSERT_TRUE(probe.program().started());
        for (const std::string& command : c.before) {
            ASSERT_TRUE(atPrompt(probe)) << probe.program().output();
            probe.program().type(command + "\r");
            ASSERT_EQ(probe.received(), command) << probe.program().output();
        }
        ASSERT_TRUE(atPrompt(probe)) << probe.program().output();
        const std::size_t from = probe.seen();
        probe.program().type(c.keys + "\r");
        ASSERT_EQ(probe.received(), c.line) << probe.program().output();
        // One line end only: the echo of Enter is the one the program
        // writes after the line.
        EXPECT_EQ(probe.program().output().substr(from, probe.seen() - from),
                  c.shown + "\r\nline [" + c.line + "]\r\n");
        EXPECT_EQ(probe.program().output().find('\x1b'), std::string::npos) << probe.program().output();
    }
}

// The letter typed at a menu does not come back with Up, and at the menu
// Up and Down recall nothing.
TEST(PlainReader, AnswersStayOutOfTheHistoryAndRecallNothing)
{
    Probe probe(Start{}, "dumb");
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(atPrompt(probe));
    probe.program().type("иди на юг\r");
    ASSERT_EQ(probe.received(), "иди на юг");
    ASSERT_TRUE(atPrompt(probe));
    probe.program().type("menu\r");
    ASSERT_EQ(probe.received(), "menu");
    const auto menu = probe.program().waitForText("а) Ударить", probe.seen());
    ASSERT_TRUE(menu && probe.program().waitForEditorMode());
    probe.program().type(kUp + kDown + "\x10б\r");
    const auto letter = probe.program().waitForText("letter 1073\r\n", *menu);
    ASSERT_TRUE(letter) << probe.program().output();
    EXPECT_EQ(probe.program().output().substr(*menu, *letter - *menu), "\r\nб\r\nletter 1073\r\n");
    probe.skipTo(*letter);
    ASSERT_TRUE(atPrompt(probe));
    // The newest entry is the command before the letter.
    probe.program().type(kUp + "\r");
    EXPECT_EQ(probe.received(), "menu") << probe.program().output();
}

// Ctrl-D on an empty line ends the input, as the terminal's own line input
// did; the terminal gets its settings back.
TEST(PlainReader, CtrlDOnAnEmptyLineEndsTheInput)
{
    Probe probe(Start{}, "dumb");
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(atPrompt(probe));
    probe.program().type("x" + kBackspace + "\x04");
    ASSERT_TRUE(probe.program().waitForText("end of input", probe.seen())) << probe.program().output();
    const std::optional<int> status = probe.program().waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(isLineMode(probe.program().localModes()));
}

// Each signal that ends the program while the reader reads leaves a
// terminal that echoes lines again.
TEST(PlainReader, SignalsLeaveTheTerminalSane)
{
    const struct {
        int sig;
        const char* key;  // typed, or nothing for a signal from outside
    } cases[] = {
        {SIGINT, "\x03"}, {SIGQUIT, "\x1c"}, {SIGTERM, nullptr}, {SIGHUP, nullptr},
    };
    for (const auto& c : cases) {
        expectSignalLeavesTheTerminalSane(c.sig, c.key, "dumb", true);
    }
}

// A terminal that did not echo (an editor's shell buffer shows its own
// copy): the reader adds no echo, nor rubs out, and the line end is still
// the one the buffer showed.
TEST(PlainReader, NoEchoWhereTheTerminalDidNotEcho)
{
    Start start;
    start.echoOff = true;
    Probe probe(start, "dumb");
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(atPrompt(probe));
    const std::size_t from = probe.seen();
    probe.program().type("иди на югг" + kBackspace + "\r");
    ASSERT_EQ(probe.received(), "иди на юг");
    EXPECT_EQ(probe.program().output().substr(from, probe.seen() - from), "line [иди на юг]\r\n");
}

}  // namespace
