#include "console/posix/command_history.h"

namespace tyurma::posix {

void CommandHistory::startLine()
{
    shown_ = entries_.size();
    typed_.clear();
}

std::optional<std::wstring> CommandHistory::older(const std::wstring& shown)
{
    if (shown_ == 0) {
        return std::nullopt;
    }
    if (shown_ == entries_.size()) {
        typed_ = shown;
    }
    return entries_[--shown_];
}

std::optional<std::wstring> CommandHistory::newer()
{
    if (shown_ >= entries_.size()) {
        return std::nullopt;
    }
    ++shown_;
    return shown_ == entries_.size() ? typed_ : entries_[shown_];
}

void CommandHistory::enter(const std::wstring& line)
{
    const bool blank = line.find_first_not_of(L" \t") == std::wstring::npos;
    if (blank || (!entries_.empty() && entries_.back() == line)) {
        return;
    }
    if (entries_.size() == limit) {
        entries_.erase(entries_.begin());
    }
    entries_.push_back(line);
}

}  // namespace tyurma::posix
