// The line editor at a real terminal: keys typed as a player types them and
// the line the program then receives, the history of commands, what a key
// wait left, the end of input, signals and a stop. The probe runs under the
// C locale throughout: the terminal still speaks UTF-8 to it.

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "probe.h"

namespace {

using namespace pty;


class LineEditing : public testing::Test {
protected:
    void SetUp() override
    {
        if (!TYURMA_LINE_EDITING_BUILT) {
            GTEST_SKIP() << "built without line editing";
        }
    }
};

struct EditCase {
    const char* name;
    std::vector<std::string> before;  // commands typed first
    std::string keys;
    std::string line;
    unsigned short columns = 80;
    std::string keysAfterResize = "";  // typed once the window is 30 columns wide
};

// The keys of each case, then Enter: the line the program gets. Every
// prompt is written once, however the line is edited.
TEST_F(LineEditing, KeysEditTheLineTheProgramGets)
{
    const std::vector<EditCase> cases = {
        {"Left and Right in a Cyrillic word", {}, "иди юг" + times(3, kLeft) + " на" + times(3, kRight) + "!",
         "иди на юг!"},
        {"Home and End", {}, "на юг" + kHome + "иди " + kEnd + "!", "иди на юг!"},
        {"Home and End of a vt220", {}, "на юг\x1b[1~иди \x1b[4~!", "иди на юг!"},
        {"Ctrl-A and Ctrl-E", {}, "на юг\x01иди \x05!", "иди на юг!"},
        {"Ctrl-W takes the last word", {}, "иди на север\x17юг", "иди на юг"},
        {"Ctrl-U takes the line up to the cursor", {}, "брось иди" + times(3, kLeft) + "\x15", "иди"},
        {"Ctrl-K takes the line from the cursor", {}, "иди на юг" + kHome + times(3, kRight) + "\x0b", "иди"},
        {"Delete", {}, "идди" + kHome + times(2, kRight) + kDelete, "иди"},
        {"Backspace", {}, "иди на югг" + kBackspace, "иди на юг"},
        {"Tab inserts nothing", {}, "иди\t на юг", "иди на юг"},
        {"bracketed paste and Shift-F keys leave nothing", {},
         "\x1b[200~иди\x1b[201~ на\x1b[25~ юг\x1b[34~\x1b[1;2P", "иди на юг"},
        {"Ctrl-Left and Ctrl-Right move by words", {}, "на юг\x1b[1;5D\x1b[1;5Dиди \x1b[1;5C\x1b[1;5C!",
         "иди на юг!"},
        {"keys with nothing to do insert nothing", {},
         "и\x1b[5~д\x1b[6~и\x1b[2~ \x1b[15~н\x1b[24~а\x1bOP \x1b[[Aю\x1b[1;2Cг\x1b[1;3D", "иди на юг"},
        {"Ctrl-D deletes within the line", {}, "идди" + kHome + kRight + "\x04\x05\x04", "иди"},
        {"Up twice recalls the second-last command", {"иди на юг", "осмотри аптечку"}, kUp + kUp, "иди на юг"},
        {"a recalled command is edited", {"иди на юк"}, kUp + kBackspace + "г", "иди на юг"},
        {"Down goes back to the line being typed", {"иди на юг"}, "возьми" + kUp + kDown, "возьми"},
        {"an empty line is not recalled", {"иди на юг", ""}, kUp, "иди на юг"},
        {"a repeated command is kept once", {"осмотри", "осмотри", "иди"}, kUp + kUp + kUp + kDown, "иди"},
        {"Down past the newest keeps the typed line", {"иди на юг"}, "возьми" + kDown + kDown, "возьми"},
        {"Ctrl-N past the newest keeps the typed line", {"иди на юг"}, "возьми\x0e", "возьми"},
        {"Down on an empty line leaves it empty", {"иди на юг"}, kDown + "юг", "юг"},
        {"Up then Down twice gives the typed line back", {"иди на юг"}, "возьми" + kUp + kDown + kDown, "возьми"},
        {"Alt with a letter does nothing", {}, "иди\x1bx на\x1bч юг\x1b.", "иди на юг"},
        {"a letter and its combining mark are one", {}, "мои\u0306" + kLeft + "x", "моxи\u0306"},
        {"Backspace takes a letter with its marks", {}, "мои\u0306\u0301" + kBackspace + "й", "мой"},
        {"Right steps over a letter with its mark", {}, "и\u0306ди" + kHome + kRight + "x", "и\u0306xди"},
        {"Ctrl-W takes a word with a combining mark", {}, "брось мои\u0306ка\x17нож", "брось нож"},
        {"Ctrl-Left over a word with a combining mark", {}, "мои\u0306ка\x1b[1;5Dбрось ", "брось мои\u0306ка"},
        {"Ctrl-Y brings back what Ctrl-W took", {}, "иди на\x17юг \x19", "иди юг на"},
        {"Ctrl-R and Ctrl-S search nothing", {"иди на юг"}, "и\x12д\x13и", "иди"},
        {"Ctrl-D after Home deletes", {}, "xиди" + kHome + "\x04", "иди"},
        {"a broken character is U+FFFD", {}, "\xD0" "ab", "\xEF\xBF\xBD" "ab"},
        {"a line wider than a narrow window", {},
         "иди на юг, потом по коридору налево\x01" + kDelete + "И\x05!", "Иди на юг, потом по коридору налево!", 30},
        {"a window made narrow while typing", {}, "иди на юг, потом",
         "Иди на юг, потом по коридору налево", 80, " по коридору налево" + kHome + kDelete + "И"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe(false, c.columns);
        ASSERT_TRUE(probe.program().started());
        for (const std::string& command : c.before) {
            ASSERT_EQ(probe.enter(command), command) << probe.program().output();
        }
        if (c.keysAfterResize.empty()) {
            ASSERT_EQ(probe.enter(c.keys), c.line) << probe.program().output();
        } else {
            ASSERT_TRUE(probe.atPrompt()) << probe.program().output();
            probe.program().type(c.keys);
            ASSERT_TRUE(probe.program().waitForText("потом", probe.seen()));
            probe.program().resize(24, 30);
            std::this_thread::sleep_for(100ms);
            probe.program().type(c.keysAfterResize + "\r");
            ASSERT_EQ(probe.received(), c.line) << probe.program().output();
        }
        ASSERT_TRUE(probe.atPrompt()) << probe.program().output();
        if (!c.keysAfterResize.empty()) {
            // The new size draws the screen again, prompts and all.
            continue;
        }
        EXPECT_EQ(occurrences(probe.program().output(), kPromptEnd), static_cast<std::size_t>(probe.prompts()))
            << probe.program().output();
    }
}

// Only commands go into the history: the letter typed at a menu does not
// come back with Up.
TEST_F(LineEditing, AnswersStayOutOfTheHistory)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_EQ(probe.enter("иди на юг"), "иди на юг");
    ASSERT_EQ(probe.enter("menu"), "menu");
    ASSERT_TRUE(probe.answerMenu("б")) << probe.program().output();
    EXPECT_EQ(probe.enter(kUp + kUp), "иди на юг") << probe.program().output();
}

// Up, Down and Ctrl-P at a menu letter recall nothing: the letter is the
// one typed after them.
TEST_F(LineEditing, AnAnswerRecallsNothing)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_EQ(probe.enter("иди на север"), "иди на север");
    ASSERT_EQ(probe.enter("menu"), "menu");
    const auto menu = probe.program().waitForText("а) Ударить", probe.seen());
    ASSERT_TRUE(menu && probe.program().waitForEditorMode());
    probe.program().type(kUp + kUp + kDown + kUp + "\x10б\r");
    EXPECT_TRUE(probe.program().waitForText("letter 1073\r\n", *menu)) << probe.program().output();
}

// Where the terminal cannot be driven, its own line editing reads the line,
// and nothing of the editor's shows (a terminal that cannot clear plays
// plain text, whose own reader plain_reader_test tries).
TEST_F(LineEditing, NoEditorWhereTheTerminalCannotBeDriven)
{
    for (const char* term : {"tyurma-no-such-terminal", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(term != nullptr ? term : "TERM unset");
        Probe probe(Start{}, term);
        ASSERT_TRUE(probe.program().started());
        ASSERT_TRUE(probe.atPrompt(false)) << probe.program().output();
        probe.program().type("иди на юг\r");
        EXPECT_EQ(probe.received(), "иди на юг") << probe.program().output();
        ASSERT_TRUE(probe.atPrompt(false)) << probe.program().output();
        const std::string& output = probe.program().output();
        EXPECT_EQ(output.find("terminal"), std::string::npos) << output;
        EXPECT_EQ(occurrences(output, kPromptEnd), 2u) << output;
    }
}

// Ctrl-L in a window shorter than the screen, with a prompt and line that
// wrap: every line that fits above them, the prompt written once.
TEST_F(LineEditing, CtrlLKeepsEveryLineThatFitsAboveAWrappedPrompt)
{
    Start start;
    start.columns = 30;
    start.rows = 6;
    Probe probe(start);
    ASSERT_TRUE(probe.program().started());
    for (const char* command : {"раз", "два"}) {
        ASSERT_EQ(probe.enter(command), command) << probe.program().output();
    }
    ASSERT_TRUE(probe.atPrompt());
    probe.program().type("осмотри");
    ASSERT_TRUE(probe.program().waitForText("осмотри", probe.seen()));
    const std::size_t before = probe.program().output().size();
    probe.program().type("\x0c");
    const auto cleared = probe.program().waitForText(kClear, before);
    ASSERT_TRUE(cleared) << probe.program().output().substr(before);
    ASSERT_TRUE(probe.program().waitForText("осмотри", *cleared));
    probe.program().readFor(100ms);
    const std::string drawn = probe.program().output().substr(*cleared);
    // Six rows: the prompt with "два" (two rows), an empty line, the probe's
    // report, and two for the prompt being typed at.
    EXPECT_EQ(drawn.find("line [раз]"), std::string::npos) << "a line that does not fit was drawn: " << drawn;
    EXPECT_NE(drawn.find(std::string(kPromptEnd) + "два\r\n\r\nline [два]\r\n"), std::string::npos) << drawn;
    EXPECT_EQ(occurrences(drawn, kPromptEnd), 2u) << drawn;
    // The editor starts its prompt on the row right below the last line
    // drawn: as many rows down as up (a line feed, a reverse index, a
    // cursor up) between the two.
    const std::string lastLine = "line [два]\r\n";
    const std::size_t below = drawn.find(lastLine);
    const std::size_t prompt = drawn.find("Введи", below);
    ASSERT_NE(prompt, std::string::npos) << drawn;
    const std::string between = drawn.substr(below + lastLine.size(), prompt - below - lastLine.size());
    EXPECT_EQ(occurrences(between, "\n"), occurrences(between, "\x1bM") + occurrences(between, "\x1b[A"))
        << testing::PrintToString(between);
    EXPECT_EQ(probe.program().output().find("\x1b[3J"), std::string::npos) << "the shell's scrollback was cleared";
    probe.skipTo(probe.program().output().size());
    probe.program().type(" ключ\r");
    EXPECT_EQ(probe.received(), "осмотри ключ") << probe.program().output();
}

// What a key wait read beyond its key, and what stayed in the terminal
// after it, starts the next line, where it can be edited like typed text.
TEST_F(LineEditing, WhatAKeyWaitLeftStartsTheLine)
{
    const struct {
        const char* name;
        std::string burst;  // typed at the key wait
        std::string line;
    } cases[] = {
        {"Alt with a letter, and a word", "\x1bиди", "xди"},
        {"a letter and a word", "жёлка", "xёлка"},
        {"an arrow and a word", kUp + "юг", "xюг"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        ASSERT_TRUE(probe.program().started());
        ASSERT_EQ(probe.enter("wait"), "wait");
        ASSERT_TRUE(probe.program().waitForText(kNotice, probe.seen()));
        ASSERT_TRUE(probe.program().waitForKeyMode());
        probe.program().type(c.burst);
        ASSERT_TRUE(probe.atPrompt()) << probe.program().output();
        probe.program().type("\x01x\r");
        EXPECT_EQ(probe.received(), c.line) << probe.program().output();
    }
}

TEST_F(LineEditing, CtrlDOnAnEmptyLineEndsTheInput)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(probe.atPrompt());
    // A line typed and taken back again is empty.
    probe.program().type("иди\x15\x04");
    EXPECT_TRUE(probe.program().waitForText("end of input", probe.seen())) << probe.program().output();
    EXPECT_EQ(probe.program().output().find("^D"), std::string::npos) << "Ctrl-D echoed itself";
    const std::optional<int> status = probe.program().waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_TRUE(isLineMode(probe.program().localModes()));
}

// Each signal that ends the program at the prompt leaves a terminal that
// echoes lines again.
TEST_F(LineEditing, SignalsLeaveTheTerminalSane)
{
    const struct {
        int sig;
        const char* key;  // typed, or nothing for a signal from outside
    } cases[] = {
        {SIGINT, "\x03"}, {SIGQUIT, "\x1c"}, {SIGTERM, nullptr}, {SIGHUP, nullptr}, {SIGQUIT, nullptr},
    };
    for (const auto& c : cases) {
        expectSignalLeavesTheTerminalSane(c.sig, c.key, "xterm", TYURMA_LINE_EDITING_BUILT);
    }
}

// The screen back: a clear screen, what was written since the last one,
// the prompt and the line typed so far, which goes on being edited.
void expectScreenBack(Probe& probe, std::size_t from)
{
    const auto cleared = probe.program().waitForText(kClear, from);
    ASSERT_TRUE(cleared) << probe.program().output().substr(from);
    const auto scene = probe.program().waitForText("Камера.\r\nВведи команду (help для справки)------> иди на юг\r\n"
                                                   "\r\nline [иди на юг]\r\n",
                                                   *cleared);
    ASSERT_TRUE(scene) << probe.program().output().substr(from);
    const auto line = probe.program().waitForText(std::string(kPrompt) + "осмотри", *scene);
    ASSERT_TRUE(line) << probe.program().output().substr(from);
    ASSERT_TRUE(probe.program().waitForEditorMode());
    probe.skipTo(*line);
    probe.program().type(" аптечку\r");
    EXPECT_EQ(probe.received(), "осмотри аптечку") << probe.program().output();
}

TEST_F(LineEditing, CtrlZStopsAndTheScreenComesBackWhenContinued)
{
    Probe probe(true);
    ASSERT_TRUE(probe.program().started());
    ASSERT_EQ(probe.enter("иди на юг"), "иди на юг");
    ASSERT_TRUE(probe.atPrompt());
    probe.program().type("осмотри");
    ASSERT_TRUE(probe.program().waitForText("осмотри", probe.seen()));
    const pid_t job = probe.program().foregroundGroup();
    ASSERT_GT(job, 0);
    probe.program().type("\x1a");
    ASSERT_TRUE(probe.program().waitForModes(isLineMode)) << "stopped with the terminal in the editor's mode";
#ifdef __linux__
    std::string state;
    for (auto until = Clock::now() + kPatience; Clock::now() < until && state != "T";) {
        std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
        std::string pid, name;
        stat >> pid >> name >> state;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(state, "T");
#endif
    // Whatever is on the screen now is the shell's.
    std::this_thread::sleep_for(50ms);
    const std::size_t before = probe.program().output().size();
    ASSERT_EQ(kill(-job, SIGCONT), 0);
    expectScreenBack(probe, before);
}

TEST_F(LineEditing, CtrlLDrawsTheScreenAgain)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_EQ(probe.enter("иди на юг"), "иди на юг");
    ASSERT_TRUE(probe.atPrompt());
    probe.program().type("осмотри");
    ASSERT_TRUE(probe.program().waitForText("осмотри", probe.seen()));
    const std::size_t before = probe.program().output().size();
    probe.program().type("\x0c");
    expectScreenBack(probe, before);
}

}  // namespace

namespace {

// Keys typed as separate presses, a pause between them, so that Escape
// comes alone, as when it is pressed and then a letter.
struct SlowKeysCase {
    const char* name;
    std::vector<std::string> presses;
    std::string line;
};

// Escape and then a character is Alt with it, as at the shell: nothing
// here; no editor command line opens, nor does any key of the editor's
// own modes. Escape before another key leaves that key as it is.
TEST_F(LineEditing, EscapeAndThenALetterDoesNothing)
{
    const std::vector<SlowKeysCase> cases = {
        {"Escape then a letter", {"иди", "\x1b", "x", " на юг"}, "иди на юг"},
        {"Escape then a Cyrillic letter", {"иди", "\x1b", "ч", " на юг"}, "иди на юг"},
        {"Escape then a colon", {"иди", "\x1b", ":", " на юг"}, "иди на юг"},
        {"Escape then Left", {"иди юг", "\x1b", kLeft + kLeft, "на "}, "иди на юг"},
        {"Escape twice then a letter", {"иди", "\x1b", "\x1b", "x", " на юг"}, "иди на юг"},
        // A special key whose Escape came apart from the rest is still one key.
        {"Left with its Escape apart", {"иди юг", "\x1b", "[D", "\x1b", "[D", "на "}, "иди на юг"},
        {"Home with its Escape apart", {"на юг", "\x1b", "OH", "иди "}, "иди на юг"},
    };
    for (const SlowKeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        ASSERT_TRUE(probe.program().started());
        ASSERT_TRUE(probe.atPrompt()) << probe.program().output();
        for (const std::string& press : c.presses) {
            probe.program().type(press);
            // Longer than the key parser waits for the rest of a key.
            probe.program().readFor(300ms);
        }
        const std::string screen = probe.program().output().substr(probe.seen());
        EXPECT_EQ(screen.find("\r\n:"), std::string::npos) << "a command line opened: " << screen;
        probe.program().type("\r");
        EXPECT_EQ(probe.received(), c.line) << probe.program().output();
    }
}

// After Up, Down and a line entered, the next line starts past the newest
// command: Down there never brings back an old one in place of the line.
TEST_F(LineEditing, DownNeverReplacesTheTypedLine)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_EQ(probe.enter("иди на юг"), "иди на юг");
    ASSERT_EQ(probe.enter("осмотри"), "осмотри");
    ASSERT_EQ(probe.enter("возь" + kUp + kUp + kDown + kDown + "ми"), "возьми");
    EXPECT_EQ(probe.enter("брось" + kDown), "брось") << probe.program().output();
    EXPECT_EQ(probe.enter(kUp + kDown + kDown + "юг"), "юг") << probe.program().output();
    EXPECT_EQ(probe.enter(kUp + kUp), "брось") << probe.program().output();
}

// A letter typed before a letter with a combining mark: the line is drawn
// again from there with the mark on its letter, and the cursor, after the
// new letter, stands where the terminal draws it.
TEST_F(LineEditing, ACombiningMarkStaysOnItsLetterWhenTheLineIsDrawnAgain)
{
    Probe probe;
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(probe.atPrompt()) << probe.program().output();
    probe.program().type("мои\u0306к");
    ASSERT_TRUE(probe.program().waitForText("к", probe.seen()));
    probe.program().readFor(100ms);
    probe.program().type(kLeft + kLeft);
    probe.program().readFor(100ms);
    const std::size_t before = probe.program().output().size();
    probe.program().type("x");
    ASSERT_TRUE(probe.program().waitForText("xи\u0306к", before)) << probe.program().output().substr(before);
    probe.program().readFor(100ms);
    // Back from the end of the line to the cursor after "x": two columns,
    // the letter with its mark and "к".
    const std::string drawn = probe.program().output().substr(before);
    const std::string back = drawn.substr(drawn.find("xи\u0306к") + std::string("xи\u0306к").size());
    EXPECT_EQ(back, "\b\b") << testing::PrintToString(drawn);
    probe.program().type("\r");
    EXPECT_EQ(probe.received(), "моxи\u0306к") << probe.program().output();
}

}  // namespace
