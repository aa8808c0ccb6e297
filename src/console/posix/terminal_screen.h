#pragma once

// The game's screen at a terminal: the alternate screen it plays on, what
// it shows there (to draw it again after a stop or on Ctrl-L, and once
// more on the shell's screen at the end), and the game's text on the line
// the cursor is on, which the line editor takes as its prompt. It works on
// the device's pending output; it writes nothing itself.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/posix/screen_keeper.h"

namespace tyurma::posix {

class TerminalScreen {
public:
    // Whether standard output is a terminal: without one, nothing here does
    // anything but give the clearing of a plain screen.
    void start(bool terminal) { terminal_ = terminal; }

    // The first clear, read or key wait is the game's: `--help` and the like
    // never get that far, and write on the shell's screen.
    void enter(std::string& pending);

    // Clears the screen at the end of the pending output.
    void clear(std::string& pending);

    // The game's text appended to the pending output at `from`.
    void shown(const std::string& pending, std::size_t from);

    // Input the terminal or the line editor echoed; a line feed in it ends
    // the current line.
    void echoed(std::string_view bytes);

    // The pending output went out.
    void sent();

    // The game's text on the current line, for the line editor to draw as
    // its prompt; what of it is still pending is taken out of `pending`,
    // and a line begun already is started again from its first column.
    std::string takePrompt(std::string& pending);

    // The line editor wrote its line feed: a new line begins.
    void lineEnded(const std::string& pending);

    // Replaces the pending output with the screen drawn again: a clear
    // screen and what the game wrote since its last one, less `leaveOut`,
    // as much as fits above `tail`, the prompt and line the editor draws;
    // then the cursor goes down to the row that `upToCursor`, the start of
    // the tail, ends on.
    void draw(std::string& pending, std::string_view leaveOut, std::string_view tail,
              std::string_view upToCursor = {});

    // What leaves the alternate screen at the end: the shell's screen back,
    // with the game's last screen on it; empty when it is not up.
    std::string leave();

private:
    std::string lastScreen() const;

    bool terminal_ = false;
    bool alternate_ = false;
    ScreenKeeper kept_;
    bool changed_ = false;
    std::string currentLine_;
    // Where the current line starts in the pending output.
    std::size_t lineStart_ = 0;
};

}  // namespace tyurma::posix
