#pragma once

// The commands typed at the prompt, as Up and Down go through them: past
// the newest entry is the line being typed, kept as it was when Up left
// it, so that Down gives it back and never puts an entry in its place.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tyurma::posix {

class CommandHistory {
public:
    // A new line begins, past the newest entry.
    void startLine();

    // Up: the entry before the one shown, or nothing at the oldest. Leaving
    // the line being typed keeps `shown`, as it stands, for Down.
    std::optional<std::wstring> older(const std::wstring& shown);

    // Down: the entry after the one shown, or past the newest the line
    // being typed; nothing while that is shown already.
    std::optional<std::wstring> newer();

    // A line entered: kept, unless it is blank or the newest entry again.
    void enter(const std::wstring& line);

private:
    static constexpr std::size_t limit = 1000;

    std::vector<std::wstring> entries_;
    std::size_t shown_ = 0;  // entries_.size() for the line being typed
    std::wstring typed_;
};

}  // namespace tyurma::posix
