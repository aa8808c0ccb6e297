// Up and Down through the commands typed: each case a row of keys from a
// fresh line after the commands entered, and the line shown after each.

#include "console/posix/command_history.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tyurma::posix {
namespace {

struct HistoryCase {
    const char* name;
    std::vector<std::wstring> entered;
    std::wstring typed;  // on the line before the first key
    std::wstring keys;   // U for Up, D for Down
    std::vector<std::wstring> shown;
};

TEST(CommandHistory, UpAndDownShowTheLinesInTurn)
{
    const std::vector<HistoryCase> cases = {
        {"Down past the newest keeps the typed line", {L"иди"}, L"возь", L"D", {L"возь"}},
        {"Down on an empty line keeps it empty", {L"иди"}, L"", L"DD", {L"", L""}},
        {"Up then Down gives the typed line back", {L"иди", L"юг"}, L"возь", L"UD", {L"юг", L"возь"}},
        {"Down past the newest twice over", {L"иди", L"юг"}, L"возь", L"UUDDD",
         {L"юг", L"иди", L"юг", L"возь", L"возь"}},
        {"Up at the oldest stays there", {L"иди"}, L"", L"UUD", {L"иди", L"иди", L""}},
        {"no history: the line stays", {}, L"возь", L"UD", {L"возь", L"возь"}},
        {"a blank line is not entered", {L"иди", L" \t", L""}, L"", L"UU", {L"иди", L"иди"}},
        {"a repeat of the newest is not entered", {L"иди", L"юг", L"юг"}, L"", L"UU", {L"юг", L"иди"}},
        {"an older repeat is entered", {L"иди", L"юг", L"иди"}, L"", L"UUU", {L"иди", L"юг", L"иди"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandHistory history;
        for (const std::wstring& line : c.entered) {
            history.startLine();
            history.enter(line);
        }
        history.startLine();
        std::wstring line = c.typed;
        std::vector<std::wstring> shown;
        for (const wchar_t key : c.keys) {
            const auto next = key == L'U' ? history.older(line) : history.newer();
            if (next) {
                line = *next;
            }
            shown.push_back(line);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// After Up, Down and a new line, the next line starts past the newest
// entry again: Down never brings back an old entry in place of what is typed.
TEST(CommandHistory, ANewLineStartsPastTheNewest)
{
    CommandHistory history;
    history.startLine();
    history.enter(L"иди");
    history.startLine();
    history.enter(L"юг");
    history.startLine();
    ASSERT_EQ(history.older(L"abc"), L"юг");
    ASSERT_EQ(history.older(L"юг"), L"иди");
    ASSERT_EQ(history.newer(), L"юг");
    history.enter(L"юг");
    history.startLine();
    EXPECT_EQ(history.newer(), std::nullopt);
    EXPECT_EQ(history.older(L"новое"), L"юг");
    EXPECT_EQ(history.newer(), L"новое");
}

TEST(CommandHistory, KeepsTheNewestThousand)
{
    CommandHistory history;
    for (int i = 0; i < 1005; ++i) {
        history.startLine();
        history.enter(std::to_wstring(i));
    }
    history.startLine();
    std::wstring oldest;
    for (std::optional<std::wstring> entry; (entry = history.older(L"")).has_value();) {
        oldest = *entry;
    }
    EXPECT_EQ(oldest, L"5");
}

}  // namespace
}  // namespace tyurma::posix
