#pragma once

// What a terminal shows of the game, kept to draw it again: after a stop,
// on Ctrl-L, and once more on the shell's screen when the game ends. It
// only measures text; writing it is the device's business.

#include <cstddef>
#include <string>
#include <string_view>

namespace tyurma::posix {

// The rows a line of UTF-8 text takes on a screen `columns` wide, at least
// one; a tab goes to the next multiple of eight columns. With `cursorAfter`
// the cursor stands after the text, so a line that fills the last column
// takes one row more.
long rowsOf(std::string_view line, long columns, bool cursorAfter = false);

// The end of `text` that fits on `rows` rows of `columns` columns: whole
// lines from the end, each as many rows as it wraps to. The part after the
// last line feed is the line the cursor stays on; it takes `lastLineRows`
// rows (at least its own), so that a prompt and the line typed after it can
// still be drawn below. All of it when the size is unknown (zero).
std::string_view lastScreenful(std::string_view text, long rows, long columns, long lastLineRows = 1);

class ScreenKeeper {
public:
    // The screen was cleared: nothing of before is drawn again.
    void clear() { text_.clear(); }

    // Bytes that went to the screen: the game's output, echoed input.
    void add(std::string_view bytes);

    // Everything since the last clear, or the end of a very long text, cut
    // at a line boundary.
    const std::string& text() const { return text_; }

private:
    static constexpr std::size_t keep = std::size_t{1} << 15;

    std::string text_;
};

}  // namespace tyurma::posix
