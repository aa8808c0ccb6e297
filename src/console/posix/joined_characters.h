#pragma once

// A letter with the marks joined to it (a combining breve, an accent) is
// one character on the screen, but several codes. The line editor gives
// every code a cell of its own, so each such cluster is handed to it as one
// code of a private-use plane, which takes one cell, and spelled out again
// wherever the line leaves the editor: on the screen and to the game.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tyurma::posix {

class JoinedCharacters {
public:
    // The code for `before` (a character, or a code of this table) with
    // `mark` joined to it; 0 when the table has no room for it.
    wchar_t join(wchar_t before, wchar_t mark);

    // A typed character, as the editor is to get it: a character of the
    // private-use plane gets a code of this table, so that it is never
    // taken for another cluster.
    wchar_t typed(wchar_t c);

    // What a code stands for: the character itself where it is none of the
    // table's.
    std::wstring spelledOut(wchar_t c) const;

    // Appends the UTF-8 of the wide characters, each cluster spelled out.
    void appendUtf8(std::string& out, std::wstring_view text) const;

    // Output of the editor's, UTF-8 with codes of this table, spelled out;
    // a character cut off at the end waits for the rest of it.
    std::string spellOutOutput(std::string_view bytes);

private:
    static constexpr wchar_t first = 0xF0000;
    static constexpr std::size_t room = 4096;
    static constexpr std::size_t longest = 16;

    bool ours(wchar_t c) const;
    wchar_t codeOf(const std::wstring& cluster);

    std::vector<std::wstring> clusters_;
    std::string cutOff_;
};

}  // namespace tyurma::posix
