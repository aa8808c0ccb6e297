#include "console/console.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_console.h"

namespace tyurma {
namespace {

using test::FakeConsole;
// What the device below throws where a real one would end the process.
struct Ended {};

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// A line feed ends a line rather than separating two, so "\n" is one empty line and "" is none. A
// last line without a line feed still counts, a carriage return before the line feed is dropped,
// and blanks are kept.
TEST(ReadLine, SplitsInputIntoLines)
{
    const struct {
        const char* input;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {u""}},
        {"a\n\nb\n", {u"a", u"", u"b"}},
        {"  иди  на север \n", {u"  иди  на север "}},
        {"first\nlast", {u"first", u"last"}},
        {"a\r\nb\r\n", {u"a", u"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        FakeConsole console(c.input);
        std::u16string line;
        for (const auto& expected : c.lines) {
            ASSERT_TRUE(readLine(line));
            EXPECT_EQ(line, expected);
        }
        // The old content shows that a failed read empties the line instead of leaving it as it
        // was.
        line = u"stale";
        EXPECT_FALSE(readLine(line));
        EXPECT_EQ(line, u"");
        EXPECT_FALSE(readLine(line)) << "the end must last";
    }
}

// The ten units over the limit are thrown away with the rest of their line. Were they left in the
// stream, the second read would return them instead of "иди".
TEST(ReadLine, KeepsOnlyTheStartOfAnOverlongLine)
{
    FakeConsole console(std::string(maxLineLength + 10, 'x') + "\nиди\n");
    std::u16string line;
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, std::u16string(maxLineLength, u'x'));
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, u"иди");
}

// A unit is a UTF-16 code unit, not a byte: "б" takes two bytes in the input but one readChar. In
// the first block skipChar drops the line feed, in the second the "в", leaving the line feed to be
// read.
TEST(ReadChar, TakesOneUnitAndSkipCharDropsOne)
{
    {
        FakeConsole console("б\n");
        EXPECT_EQ(readChar(), 1073);
        skipChar();
        EXPECT_EQ(readChar(), endOfInput);
    }
    {
        FakeConsole console("бв\n");
        EXPECT_EQ(readChar(), u'б');
        skipChar();
        EXPECT_EQ(readChar(), u'\n');
    }
    {
        FakeConsole console("");
        EXPECT_EQ(readChar(), endOfInput);
        // Skipping at the end of the input has no effect; the end is reported again.
        skipChar();
        EXPECT_EQ(readChar(), endOfInput);
    }
}

struct NumberCase {
    const char* input;
    bool ok;
    std::int32_t value;  // what n holds afterwards
    int next;            // the unit read right after the number
};

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

// No input below parses to this value, so a failed read that wrote to n would show.
constexpr std::int32_t untouched = 77;

// The readChar afterwards shows where reading stopped: right behind the last digit on success, and
// at the line feed or the end of input on failure.
TEST_P(ReadNumberTest, ReadsOrDiscardsTheLine)
{
    const NumberCase& c = GetParam();
    FakeConsole console(c.input);
    std::int32_t n = untouched;
    EXPECT_EQ(readNumber(n), c.ok);
    EXPECT_EQ(n, c.value);
    EXPECT_EQ(readChar(), c.next);
}

// Leading white space is skipped, line feeds included. "1-2" stops at the second sign and gives 1,
// while "- 5" fails because a digit must follow the sign directly. "x 5 y" is discarded whole, not
// searched for its 5. The limits are exact: 2147483647 is read and 2147483648 refused, but
// -2147483648 is read although its positive counterpart does not fit.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadNumberTest,
    testing::Values(NumberCase{"  3\n", true, 3, '\n'},
                    NumberCase{"\n\n2\n", true, 2, '\n'},
                    NumberCase{"\t\v\f\r 8\n", true, 8, '\n'},
                    NumberCase{"-1", true, -1, endOfInput},
                    NumberCase{"+7 ", true, 7, ' '},
                    NumberCase{"007\n", true, 7, '\n'},
                    NumberCase{"12abc\n", true, 12, 'a'},
                    NumberCase{"1-2\n", true, 1, '-'},
                    NumberCase{"2147483647\n", true, int32Max, '\n'},
                    NumberCase{"-2147483648", true, int32Min, endOfInput},
                    NumberCase{"2147483648\n", false, untouched, '\n'},
                    NumberCase{"-2147483649\n", false, untouched, '\n'},
                    NumberCase{"99999999999999999999999\n", false, untouched, '\n'},
                    NumberCase{"abc\n", false, untouched, '\n'},
                    NumberCase{"x 5 y\nz", false, untouched, '\n'},
                    NumberCase{"- 5\n", false, untouched, '\n'},
                    NumberCase{"-\n", false, untouched, '\n'},
                    NumberCase{"\xEF\xBC\x93\n", false, untouched, '\n'},  // fullwidth three
                    NumberCase{"abc", false, untouched, endOfInput},
                    NumberCase{"   ", false, untouched, endOfInput},
                    NumberCase{"", false, untouched, endOfInput}));

TEST(ReadNumber, LeavesTheRestToTheNextRead)
{
    FakeConsole console("1 2\nabc\nxyz\n");
    std::int32_t n = 0;
    ASSERT_TRUE(readNumber(n));
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(readNumber(n));
    EXPECT_EQ(n, 2);
    // After 1 and 2 the input stands at the line feed behind the 2. This read skips it, meets
    // "abc" and discards that, but stops at the next line feed, so readLine then sees an empty
    // line before "xyz".
    EXPECT_FALSE(readNumber(n));
    std::u16string line;
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, u"") << "the garbage went, its line feed stayed";
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, u"xyz");
}

// Finding the end of the 5 means looking at the "x" behind it. That unit must not survive the
// change of device, or readChar would return it instead of "y".
TEST(ReadNumber, AnotherDeviceForgetsTheLookAhead)
{
    FakeConsole first("5x");
    std::int32_t n = 0;
    ASSERT_TRUE(readNumber(n));
    FakeConsole second("y");
    EXPECT_EQ(readChar(), u'y');
}

TEST(Write, NumbersAndLines)
{
    const struct {
        std::int32_t n;
        const char* text;
    } numbers[] = {{0, "0"}, {-3, "-3"}, {int32Min, "-2147483648"}, {int32Max, "2147483647"}};
    for (const auto& c : numbers) {
        FakeConsole console;
        writeNumber(c.n);
        EXPECT_EQ(console.output(), c.text);
    }

    FakeConsole console;
    writeText(u"Торнвальд:\t");
    writeNumber(60);
    writeText(u" ЕЗ");
    endLine();
    endLine();
    EXPECT_EQ(console.output(), "Торнвальд:\t60 ЕЗ\n\n");
}

// Remembers whether the device was asked to read, clear, wait or exit while
// written text was still pending.
class FlushWatch : public FakeConsole {
public:
    using FakeConsole::FakeConsole;

    bool pending = false;
    // Stays set once a request has met pending text, so one late check covers the whole case.
    bool calledWhilePending = false;

    void write(std::u16string_view text) override
    {
        FakeConsole::write(text);
        pending = true;
    }
    void flush() override { pending = false; }
    int readUnit() override
    {
        calledWhilePending |= pending;
        return FakeConsole::readUnit();
    }
    void clearScreen() override
    {
        calledWhilePending |= pending;
        FakeConsole::clearScreen();
    }
    void waitForKey() override
    {
        calledWhilePending |= pending;
        FakeConsole::waitForKey();
    }
    [[noreturn]] void exitProgram(int, std::u16string_view) override
    {
        calledWhilePending |= pending;
        throw Ended{};
    }
};

TEST(Flush, EveryReadFlushesFirstAndLineEndsDoNot)
{
    std::int32_t n = 0;
    std::u16string line;
    const struct {
        const char* name;
        std::function<void()> operation;
    } reads[] = {
        {"readLine", [&] { readLine(line); }},
        {"readChar", [] { readChar(); }},
        {"skipChar", [] { skipChar(); }},
        {"readNumber", [&] { readNumber(n); }},
    };
    // A new device for each reader keeps the flag and any unread input of one from affecting the
    // next.
    for (const auto& c : reads) {
        FlushWatch console("4\n");
        writeText(u"?");
        endLine();
        c.operation();
        EXPECT_FALSE(console.calledWhilePending) << c.name;
    }

    // Output waits for the next read, so a screenful is written at once
    // instead of line by line.
    FlushWatch console;
    writeText(u"конец");
    endLine();
    writeLine(u"ещё");
    EXPECT_TRUE(console.pending) << "a line end flushed";
    EXPECT_EQ(console.output(), "конец\nещё\n");
}

// The device gets the pending text with the request, in order, and writes
// both together.
TEST(Flush, ClearAndKeyWaitLeaveThePendingTextToTheDevice)
{
    const struct {
        const char* name;
        void (*operation)();
        const char* recorded;
    } cases[] = {
        {"clearScreen", clearScreen, test::kClear},
        {"waitForKey", waitForKey, test::kWait},
    };
    for (const auto& c : cases) {
        FlushWatch console;
        writeLine(u"до");
        c.operation();
        // Here the flag must be set, the opposite of the read cases: a flush beforehand would
        // split the text from the request.
        EXPECT_TRUE(console.calledWhilePending) << c.name << " flushed before the device";
        EXPECT_EQ(console.output(), std::string("до\n") + c.recorded) << c.name;
    }
}

// Unlike a clear or a key wait, the exit request must come after the flush.
TEST(Flush, EndProgramFlushesThenExits)
{
    FlushWatch console;
    writeText(u"Конец.");
    EXPECT_THROW(endProgram(), Ended);
    EXPECT_FALSE(console.calledWhilePending);
    EXPECT_EQ(console.output(), "Конец.");
}

TEST(FakeConsole, RecordsClearAndWait)
{
    FakeConsole console("q\n");
    clearScreen();
    writeText(u"a");
    waitForKey();
    EXPECT_EQ(console.output(), std::string(test::kClear) + "a" + test::kWait);
    EXPECT_EQ(readChar(), u'q') << "the key wait reads nothing";
    console.clearOutput();
    EXPECT_EQ(console.output(), "");
}

}  // namespace
}  // namespace tyurma
