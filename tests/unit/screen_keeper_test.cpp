// What the screen keeper draws again: lines measured as a terminal wraps
// them, the end of the text that fits, and room kept for the prompt and the
// line being typed.

#include "console/posix/screen_keeper.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tyurma::posix {
namespace {

struct RowsCase {
    const char* name;
    std::string_view line;
    long columns;
    bool cursorAfter;
    long rows;
};

class RowsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(RowsTest, CountsTheRowsALineWrapsTo)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(rowsOf(c.line, c.columns, c.cursorAfter), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RowsTest,
    testing::Values(RowsCase{"Empty", "", 10, false, 1}, RowsCase{"Short", "abc", 10, false, 1},
                    RowsCase{"ExactlyFull", "abcdefghij", 10, false, 1},
                    RowsCase{"OneOver", "abcdefghijk", 10, false, 2},
                    // Cyrillic letters are two bytes and one column each.
                    RowsCase{"CyrillicFull", "абвгдежзий", 10, false, 1},
                    RowsCase{"CyrillicOneOver", "абвгдежзийк", 10, false, 2},
                    // A combining mark takes no column of its own.
                    RowsCase{"CombiningMarksFull", "абвгдежзи\u0306и\u0306", 10, false, 1},
                    RowsCase{"CombiningMarksOneOver", "а\u0301бвгдежзийк", 10, false, 2},
                    // A broken character still takes its column, and never the letter after it.
                    RowsCase{"BrokenCharacterAndALetter", "\xD0" "bcdefghij", 10, false, 1},
                    RowsCase{"BrokenCharacterOneOver", "\xD0" "bcdefghijk", 10, false, 2},
                    RowsCase{"TabToTheNextStop", "a\tb", 9, false, 1},
                    RowsCase{"TabPastTheEdge", "a\tbc", 9, false, 2},
                    RowsCase{"CursorAfterAFullLine", "abcdefghij", 10, true, 2},
                    RowsCase{"CursorAfterAShortLine", "abc", 10, true, 1},
                    RowsCase{"CursorAfterAnEmptyLine", "", 10, true, 1},
                    RowsCase{"UnknownWidth", "abcdefghijk", 0, false, 1}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    std::string_view text;
    long rows;
    long columns;
    long lastLineRows;
    std::string_view shown;
};

class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, KeepsEveryWholeLineThatFits)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(lastScreenful(c.text, c.rows, c.columns, c.lastLineRows), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitTest,
    testing::Values(
        FitCase{"AllFits", "one\ntwo\n", 3, 10, 1, "one\ntwo\n"},
        // The empty part after the last line feed is the cursor's row.
        FitCase{"TheCursorsRowCounts", "one\ntwo\n", 2, 10, 1, "two\n"},
        FitCase{"TextWithoutAFinalLineFeed", "one\ntwo\nthree", 2, 10, 1, "two\nthree"},
        FitCase{"AWrappedLineTakesItsRows", "one\nabcdefghijk\n", 3, 10, 1, "abcdefghijk\n"},
        FitCase{"AWrappedLineThatNoLongerFitsGoesWhole", "one\nabcdefghijk\n", 2, 10, 1, ""},
        FitCase{"EmptyLinesTakeARowEach", "one\n\n\ntwo\n", 4, 10, 1, "\n\ntwo\n"},
        // A prompt with a line typed after it that wraps to two rows: one
        // line less above it.
        FitCase{"RoomForAWrappedPrompt", "one\ntwo\nthree\n", 4, 10, 2, "two\nthree\n"},
        FitCase{"RoomForAPromptOfThreeRows", "one\ntwo\nthree\n", 4, 10, 3, "three\n"},
        FitCase{"APromptTallerThanTheScreen", "one\ntwo\n", 2, 10, 3, ""},
        // The rows the last line takes itself, if more than asked for.
        FitCase{"ALongLastLineTakesItsOwnRows", "one\ntwo\nabcdefghijk", 3, 10, 1, "two\nabcdefghijk"},
        FitCase{"UnknownSize", "one\ntwo\n", 0, 0, 1, "one\ntwo\n"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(ScreenKeeper, KeepsWhatCameSinceTheLastClear)
{
    ScreenKeeper screen;
    screen.add("old scene\n");
    screen.clear();
    screen.add("new ");
    screen.add("scene\n");
    EXPECT_EQ(screen.text(), "new scene\n");
}

TEST(ScreenKeeper, KeepsTheEndOfAVeryLongTextFromALineBoundary)
{
    ScreenKeeper screen;
    const std::string line = std::string(99, 'x') + "\n";
    for (int i = 0; i < 2000; ++i) {
        screen.add(line);
    }
    screen.add("last\n");
    const std::string& kept = screen.text();
    EXPECT_LE(kept.size(), std::size_t{1} << 16);
    EXPECT_GE(kept.size(), std::size_t{1} << 15);
    EXPECT_EQ(kept.size() % line.size(), std::string_view("last\n").size());
    EXPECT_EQ(kept.substr(kept.size() - 5), "last\n");
}

}  // namespace
}  // namespace tyurma::posix
