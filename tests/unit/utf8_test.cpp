#include "console/utf8.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/console.h"

namespace tyurma::utf8 {
namespace {

// Decodes everything; a decoder that stalls or runs past the bytes shows up
// as more units than there were bytes.
std::u16string decodeAll(std::string_view bytes)
{
    std::size_t pos = 0;
    // The cast to unsigned char keeps byte 0xFF at 255; as a signed char it would be -1 and read
    // as the end of input. At the end pos stops moving, so further calls keep returning -1.
    Decoder decoder([&] { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : -1; });
    std::u16string units;
    // One call more than there are bytes: n bytes give at most n units, and the extra call has to
    // see the end. Empty input still gets one call.
    for (std::size_t calls = 0; calls <= bytes.size(); ++calls) {
        const int unit = decoder.next();
        if (unit == endOfInput) {
            EXPECT_EQ(decoder.next(), endOfInput) << "the end must last";
            return units;
        }
        units.push_back(static_cast<char16_t>(unit));
    }
    ADD_FAILURE() << "more units than bytes";
    return units;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view units;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, YieldsUnits)
{
    EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().units);
}

using namespace std::string_view_literals;

// A cut-off but so far valid sequence gives one U+FFFD, so E2 82 before "x" yields one. Where the
// second byte can't follow the lead, every byte counts alone: E0 80 AF yields three. The sv suffix
// keeps the bytes after a NUL, which a plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeTest,
    testing::Values(
        DecodeCase{"Ascii", "go north\t1", u"go north\t1"},
        DecodeCase{"Cyrillic", "Ёж ёлка", u"Ёж ёлка"},
        DecodeCase{"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
        DecodeCase{"FourBytesToSurrogatePair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
        DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        DecodeCase{"NulIsACharacter", "a\0b"sv, u"a\0b"sv},
        DecodeCase{"StrayContinuation", "\x80" "a\xBF", u"\uFFFDa\uFFFD"},
        DecodeCase{"StrayLeadBeforeWord", "\xD0иди", u"\uFFFDиди"},
        DecodeCase{"TruncatedBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
        DecodeCase{"TruncatedAtEnd", "ж\xF0\x9F\x98", u"ж\uFFFD"},
        DecodeCase{"LeadAtEnd", "ж\xD0", u"ж\uFFFD"},
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"NeverLeadBytes", "\xF5\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"CrLfDropsCr", "a\r\nб\r\n", u"a\nб\n"},
        DecodeCase{"LoneCrKept", "a\rb\r\r\n", u"a\rb\r\n"},
        DecodeCase{"CrBeforeLetterKept", "\rж", u"\rж"},
        DecodeCase{"CrAtEnd", "a\r", u"a\r"},
        DecodeCase{"BrokenSequenceBeforeCrLf", "\xD0\r\n", u"\uFFFD\n"},
        DecodeCase{"Empty", "", u""}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Whatever garbage comes first, the word after it survives, and no surrogate
// is ever handed out without its partner.
TEST(DecodeGarbage, NeverSwallowsTheNextCharacter)
{
    // The values sit on both sides of the limits for a second byte: 8F and 90 matter after F0 and
    // F4, 9F and A0 after E0 and ED.
    constexpr unsigned char alphabet[] = {0x00, 0x0A, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                          0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF,
                                          0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    constexpr std::size_t size = sizeof alphabet;
    for (std::size_t n = 0; n < size * size * size; ++n) {
        std::string bytes;
        // Reads n as three base-23 digits, lowest first: n = 24 gives digits 1, 1, 0, hence bytes
        // 0A 0A 00. Stopping on length rather than on k reaching zero keeps the leading zeros.
        for (std::size_t k = n; bytes.size() < 3; k /= size) {
            bytes.push_back(static_cast<char>(alphabet[k % size]));
        }
        const std::u16string units = decodeAll(bytes + "иди");
        // Must stop the test here: with fewer than three units the subtraction below would wrap
        // around and substr would throw.
        ASSERT_GE(units.size(), 3u);
        ASSERT_EQ(units.substr(units.size() - 3), u"иди") << testing::PrintToString(bytes);
        for (std::size_t i = 0; i < units.size(); ++i) {
            const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
            const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
            const bool pairedLow = low && i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF;
            const bool pairedHigh = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                                    units[i + 1] <= 0xDFFF;
            ASSERT_TRUE((!high && !low) || pairedHigh || pairedLow) << testing::PrintToString(bytes);
        }
    }
}

// A reader of whole characters, as a line editor is: one code point per
// call, a carriage return as typed (Enter must not wait for a line feed),
// the same U+FFFD rules as for code units.
TEST(DecodeCodePoints, YieldsWholeCharactersAndCarriageReturnsAsTheyCame)
{
    const struct {
        std::string_view bytes;
        std::u32string_view codes;
    } cases[] = {
        {"иди\r", U"иди\r"},
        {"a\r\nb", U"a\r\nb"},
        {"\xF0\x9F\x98\x80z", U"\U0001F600z"},
        {"\xD0" "ab", U"\uFFFDab"},
        {"\xE2\x82\r", U"\uFFFD\r"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        Decoder decoder([&] { return pos < c.bytes.size() ? static_cast<unsigned char>(c.bytes[pos++]) : -1; });
        std::u32string codes;
        // The size check comes first, so a stalled decoder is left after one code more than there
        // are bytes, and the comparison then fails.
        for (int code; codes.size() <= c.bytes.size() && (code = decoder.nextCodePoint()) != endOfInput;) {
            codes.push_back(static_cast<char32_t>(code));
        }
        EXPECT_EQ(codes, c.codes) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Encode, WritesUtf8)
{
    // A surrogate without its partner is written as EF BF BD, which is U+FFFD; a low one before a
    // high one makes no pair, so both are replaced.
    const struct {
        std::u16string_view text;
        std::string_view bytes;
    } cases[] = {
        {u"Торнвальд, ёж", "Торнвальд, ёж"},
        {u"a\tb\n", "a\tb\n"},
        {u"\u20AC\xD83D\xDE00", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"x\xDBFF", "x\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.text), c.bytes) << testing::PrintToString(std::u16string(c.text));
    }
}

TEST(Encode, AppendsToWhatIsThere)
{
    std::string out = "ж";
    append(out, u"и");
    EXPECT_EQ(out, "жи");
}

// One character as the line editor hands it over, a wide character of any
// plane: a surrogate or a value beyond U+10FFFF is no character.
TEST(Encode, WritesOneCharacter)
{
    const struct {
        char32_t code;
        std::string_view bytes;
    } cases[] = {
        {U'ж', "ж"},          {0x306, "\xCC\x86"},          {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0xD800, "\xEF\xBF\xBD"}, {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out = "a";
        appendCodePoint(out, c.code);
        EXPECT_EQ(out, "a" + std::string(c.bytes)) << static_cast<unsigned long>(c.code);
    }
}

}  // namespace
}  // namespace tyurma::utf8
