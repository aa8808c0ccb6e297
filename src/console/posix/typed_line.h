#pragma once

// The line a player types in plain text, where the game echoes and erases
// on its own and nothing is ever drawn again: what each key does, and the
// bytes that show it on a terminal that only moves its cursor back with a
// backspace. A letter with the marks joined to it is one character: it is
// erased as one, over the cells the terminal gave it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tyurma::posix {

// What one key press (as the key parser gives it) does to the line.
enum class LineKey {
    character,  // a character that goes into the line
    enter,      // the line is done
    erase,      // Backspace: the last character goes
    eraseWord,  // Ctrl-W: the last word goes, with the blanks after it
    eraseLine,  // Ctrl-U: the whole line goes
    older,      // Up, Ctrl-P
    newer,      // Down, Ctrl-N
    end,        // Ctrl-D: the end of input on an empty line
    dropped,    // every other key: a special key's sequence, Alt with a
                // key, Escape, a control character
};

LineKey lineKeyOf(std::string_view key);

// The cells a terminal gives a character: none for a mark it draws on the
// character before it, two for a wide one, else one.
int cellsOf(char32_t c);

class TypedLine {
public:
    // Adds a character (the UTF-8 of one, as one key brings it) and gives
    // its echo.
    std::string type(std::string_view character);

    // Each gives what takes the erased characters off the screen:
    // backspace, blank, backspace over each cell.
    std::string erase();
    std::string eraseWord();
    std::string eraseAll();

    // The line becomes `text` (UTF-8), shown in place of what was typed.
    std::string replace(std::string_view text);

    // The line as typed, UTF-8.
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    struct Character {
        std::size_t bytes;
        int cells;
    };

    std::string eraseLast();

    std::string text_;
    std::vector<Character> characters_;
};

}  // namespace tyurma::posix
