#pragma once

// The line probe on a terminal, keys as a terminal of the xterm family sends
// them, and where in the probe's output a test has got to. The probe runs
// under the C locale throughout: the terminal still speaks UTF-8 to it.

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "pty_program.h"

namespace pty {

constexpr std::string_view kPrompt = "Введи команду (help для справки)------> ";
constexpr std::string_view kClear = "\x1b[H\x1b[2J";
// The end of the prompt, which stays in one piece however narrow the window.
constexpr std::string_view kPromptEnd = "------> ";

// Keys as a terminal of the xterm family sends them.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";
const std::string kBackspace = "\x7f";

inline std::string times(int count, const std::string& key)
{
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += key;
    }
    return keys;
}

inline std::size_t occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// The probe on a terminal, and where in its output the test has got to.
class Probe {
public:
    explicit Probe(bool asJob = false, unsigned short columns = 80) : Probe(startOf(asJob, columns)) {}
    // TERM as given, or unset for nullptr.
    explicit Probe(const Start& start, const char* term = "xterm") : program_(launch(start, term)) {}

    PtyProgram& program() { return program_; }

    // The prompt is out and the editor reads the line, or, with `editor`
    // false (and in a build without the editor), the terminal's own line
    // editing does.
    bool atPrompt(bool editor = TYURMA_LINE_EDITING_BUILT)
    {
        const auto end = program_.waitForText(kPromptEnd, seen_);
        if (!end) {
            return false;
        }
        seen_ = *end;
        ++prompts_;
        return editor ? program_.waitForEditorMode() : program_.waitForModes(isLineMode);
    }

    // Types the keys and Enter at the prompt; the line the probe received.
    std::optional<std::string> enter(const std::string& keys)
    {
        if (!atPrompt()) {
            return std::nullopt;
        }
        program_.type(keys + "\r");
        return received();
    }

    std::optional<std::string> received()
    {
        const auto start = program_.waitForText("line [", seen_);
        if (!start) {
            return std::nullopt;
        }
        const auto end = program_.waitForText("]\r\n", *start);
        if (!end) {
            return std::nullopt;
        }
        seen_ = *end;
        return program_.output().substr(*start, *end - 3 - *start);
    }

    // Answers the menu that follows a line "menu" with one letter.
    bool answerMenu(const std::string& letter)
    {
        const auto menu = program_.waitForText("а) Ударить", seen_);
        if (!menu || !program_.waitForEditorMode()) {
            return false;
        }
        program_.type(letter + "\r");
        const auto end = program_.waitForText("letter ", *menu);
        if (!end) {
            return false;
        }
        seen_ = *end;
        return true;
    }

    std::size_t seen() const { return seen_; }
    void skipTo(std::size_t at) { seen_ = at; }
    int prompts() const { return prompts_; }

private:
    static PtyProgram launch(const Start& start, const char* term)
    {
        setenv("LC_ALL", "C", 1);
        setenv("LANG", "C", 1);
        if (term != nullptr) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        return PtyProgram(TYURMA_LINE_PROBE_BINARY, start);
    }

    PtyProgram program_;
    std::size_t seen_ = 0;
    int prompts_ = 0;
};

// Where the probe reads: at the prompt, a menu letter or a key wait.
enum class Point { prompt, menuLetter, keyWait };

inline const char* name(Point point)
{
    return point == Point::prompt ? "at the prompt" : point == Point::menuLetter ? "at a menu letter" : "at a key wait";
}

// A line is read: in the editor, or in the terminal's own line editing in
// a build without one.
inline bool readsLine(PtyProgram& program)
{
    return TYURMA_LINE_EDITING_BUILT ? program.waitForEditorMode() : program.waitForModes(isLineMode);
}

// Brings the probe to the point, with "осм" typed where the editor reads a
// line (the terminal's own line editing drops what was typed at a stop).
inline bool reach(Probe& probe, Point point)
{
    if (point == Point::menuLetter) {
        if (probe.enter("menu") != "menu" || !probe.program().waitForText("а) Ударить", probe.seen())) {
            return false;
        }
    }
    if (point == Point::keyWait) {
        if (probe.enter("wait") != "wait" || !probe.program().waitForText(kNotice, probe.seen())) {
            return false;
        }
        return probe.program().waitForKeyMode();
    }
    if (point == Point::prompt && !probe.atPrompt()) {
        return false;
    }
    if (!readsLine(probe.program())) {
        return false;
    }
    if (!TYURMA_LINE_EDITING_BUILT) {
        return true;
    }
    probe.program().type("осм");
    return probe.program().waitForText("осм", probe.seen()).has_value();
}

inline bool inGameMode(Probe& probe, Point point)
{
    return point == Point::keyWait ? probe.program().waitForKeyMode() : readsLine(probe.program());
}


// The read at the point goes on as if nothing had happened: one key at a
// key wait, the letter at a menu, the rest of the line "осм" began.
inline void expectReadingGoesOn(Probe& probe, Point point)
{
    PtyProgram& program = probe.program();
    probe.skipTo(program.output().size());
    if (point == Point::keyWait) {
        program.type("x");
        ASSERT_TRUE(probe.atPrompt()) << program.output();
        program.type("y\r");
        EXPECT_EQ(probe.received(), "y") << program.output();
    } else if (point == Point::menuLetter) {
        program.type(TYURMA_LINE_EDITING_BUILT ? "\x15" "б\r" : "б\r");
        EXPECT_TRUE(program.waitForText("letter 1073", probe.seen())) << program.output();
    } else {
        program.type("отри\r");
        EXPECT_EQ(probe.received(), TYURMA_LINE_EDITING_BUILT ? "осмотри" : "отри") << program.output();
    }
}

// A signal that ends the probe while it reads a line, typed (`key`) or
// sent from outside (`key` null): the probe ends by that signal and leaves
// a terminal that echoes lines again. `editor` as for `atPrompt`.
inline void expectSignalLeavesTheTerminalSane(int sig, const char* key, const char* term, bool editor)
{
    SCOPED_TRACE(std::string(strsignal(sig)) + (key != nullptr ? " typed" : " sent"));
    Probe probe(Start{}, term);
    ASSERT_TRUE(probe.program().started());
    ASSERT_TRUE(probe.atPrompt(editor));
    probe.program().type("иди");
    ASSERT_TRUE(probe.program().waitForText("иди", probe.seen()));
    if (key != nullptr) {
        probe.program().type(key);
    } else {
        ASSERT_EQ(kill(probe.program().pid(), sig), 0);
    }
    const std::optional<int> status = probe.program().waitForExit();
    ASSERT_TRUE(status) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
    EXPECT_EQ(WTERMSIG(*status), sig);
    EXPECT_TRUE(isLineMode(probe.program().localModes())) << "echo and line mode were not restored";
}

}  // namespace pty
