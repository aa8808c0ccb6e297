// The line typed in plain text: what each key does, and what the screen
// gets for each change (the echo, backspace-blank-backspace over each cell
// of what goes), a letter with its marks as one character.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/typed_line.h"

namespace tyurma::posix {
namespace {

TEST(LineKeys, EachKeyAsTheReaderTakesIt)
{
    const struct {
        std::string key;
        LineKey what;
    } cases[] = {
        {"и", LineKey::character},
        {"a", LineKey::character},
        {" ", LineKey::character},
        {"\xcc\x81", LineKey::character},  // a combining acute
        {"\xe4\xb8\xad", LineKey::character},
        {"\n", LineKey::enter},
        {"\r", LineKey::enter},
        {"\x7f", LineKey::erase},
        {"\b", LineKey::erase},
        {"\x17", LineKey::eraseWord},
        {"\x15", LineKey::eraseLine},
        {"\x1b[A", LineKey::older},
        {"\x1bOA", LineKey::older},
        {"\x10", LineKey::older},
        {"\x1b[B", LineKey::newer},
        {"\x1bOB", LineKey::newer},
        {"\x0e", LineKey::newer},
        {"\x04", LineKey::end},
        // Everything else goes whole: the other special keys, Alt with a
        // key, Escape, the control characters, Alt with Up.
        {"\x1b[D", LineKey::dropped},
        {"\x1b[C", LineKey::dropped},
        {"\x1b[H", LineKey::dropped},
        {"\x1bOH", LineKey::dropped},
        {"\x1b[1~", LineKey::dropped},
        {"\x1b[3~", LineKey::dropped},
        {"\x1bOP", LineKey::dropped},
        {"\x1b[15~", LineKey::dropped},
        {"\x1b[1;5D", LineKey::dropped},
        {"\x1b[1;3A", LineKey::dropped},
        {"\x1bx", LineKey::dropped},
        {"\x1b\xd0\xb8", LineKey::dropped},
        {"\x1b", LineKey::dropped},
        {"\x1b\x1b[A", LineKey::dropped},
        {"\t", LineKey::dropped},
        {"\x0c", LineKey::dropped},
        {"\x07", LineKey::dropped},
        {"\x12", LineKey::dropped},
        {"", LineKey::dropped},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineKeyOf(c.key), c.what) << testing::PrintToString(c.key);
    }
}

TEST(LineKeys, TheCellsOfACharacter)
{
    const struct {
        char32_t c;
        int cells;
    } cases[] = {
        {U'и', 1}, {U'a', 1}, {U'ё', 1}, {0x0301, 0}, {0x0306, 0}, {0x0483, 0}, {0x200D, 0},
        {0xFE0F, 0}, {0x4E2D, 2}, {0xAC00, 2}, {0x1F600, 2}, {0xFF21, 2}, {0xFFFD, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellsOf(c.c), c.cells) << static_cast<unsigned>(c.c);
    }
}

// One change to the line: typed (t), erased (e), a word erased (w), all of
// it erased (u), replaced (r); what the screen gets for it.
struct Step {
    char change;
    std::string text;
    std::string shown;
};

struct LineCase {
    const char* name;
    std::vector<Step> steps;
    std::string line;
};

const std::string rubOut = "\b \b";

std::string rubs(int cells)
{
    std::string shown;
    for (int i = 0; i < cells; ++i) {
        shown += rubOut;
    }
    return shown;
}

TEST(TypedLines, WhatEachChangeShows)
{
    const LineCase cases[] = {
        {"echoed as typed", {{'t', "и", "и"}, {'t', "д", "д"}, {'t', "и", "и"}}, "иди"},
        {"Backspace takes the last letter", {{'t', "ю", "ю"}, {'t', "г", "г"}, {'e', "", rubOut}}, "ю"},
        {"on an empty line nothing", {{'e', "", ""}, {'w', "", ""}, {'u', "", ""}}, ""},
        {"a letter with its mark goes as one",
         {{'t', "е", "е"}, {'t', "\xcc\x81", "\xcc\x81"}, {'e', "", rubOut}},
         ""},
        {"two marks, and the letter before stays",
         {{'t', "a", "a"}, {'t', "и", "и"}, {'t', "\xcc\x86", "\xcc\x86"}, {'t', "\xcc\x81", "\xcc\x81"}, {'e', "", rubOut}},
         "a"},
        {"a mark that begins the line takes no cell", {{'t', "\xcc\x81", "\xcc\x81"}, {'e', "", ""}}, ""},
        {"a wide character takes two cells", {{'t', "\xe4\xb8\xad", "\xe4\xb8\xad"}, {'e', "", rubs(2)}}, ""},
        {"Ctrl-W takes the blanks and the word",
         {{'r', "иди на ", "иди на "}, {'w', "", rubs(3)}, {'w', "", rubs(4)}},
         ""},
        {"Ctrl-U takes it all", {{'r', "юг", "юг"}, {'u', "", rubs(2)}}, ""},
        {"a line put in place of another",
         {{'t', "x", "x"}, {'r', "иди на юг", rubOut + "иди на юг"}, {'r', "", rubs(9)}},
         ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypedLine line;
        for (const Step& step : c.steps) {
            std::string shown;
            const std::string& expected = step.shown;
            switch (step.change) {
            case 't':
                shown = line.type(step.text);
                break;
            case 'e':
                shown = line.erase();
                break;
            case 'w':
                shown = line.eraseWord();
                break;
            case 'u':
                shown = line.eraseAll();
                break;
            case 'r':
                shown = line.replace(step.text);
                break;
            default:
                FAIL() << step.change;
            }
            EXPECT_EQ(shown, expected) << step.change << " " << step.text;
        }
        EXPECT_EQ(line.text(), c.line);
        EXPECT_EQ(line.empty(), c.line.empty());
    }
}

}  // namespace
}  // namespace tyurma::posix
