// A letter with its combining marks as one code for the line editor, and
// spelled out again in the editor's output and in the line handed over.

#include "console/posix/joined_characters.h"

#include <string>

#include <gtest/gtest.h>

namespace tyurma::posix {
namespace {

constexpr wchar_t breve = 0x306;
constexpr wchar_t acute = 0x301;

std::string utf8Of(const JoinedCharacters& joined, std::wstring_view text)
{
    std::string out;
    joined.appendUtf8(out, text);
    return out;
}

TEST(JoinedCharacters, ALetterAndItsMarksAreOneCode)
{
    JoinedCharacters joined;
    const wchar_t short_i = joined.join(L'и', breve);
    ASSERT_NE(short_i, 0);
    EXPECT_EQ(joined.spelledOut(short_i), std::wstring(L"и") + breve);
    // A second mark joins the code, and the same cluster gets the same code.
    const wchar_t stressed = joined.join(short_i, acute);
    EXPECT_EQ(joined.spelledOut(stressed), std::wstring(L"и") + breve + acute);
    EXPECT_EQ(joined.join(L'и', breve), short_i);
    EXPECT_NE(joined.join(L'е', breve), short_i);
    EXPECT_EQ(utf8Of(joined, std::wstring(L"мо") + short_i), "мои\u0306");
    // Other characters are themselves.
    EXPECT_EQ(joined.spelledOut(L'ж'), L"ж");
    EXPECT_EQ(joined.typed(L'ж'), L'ж');
}

TEST(JoinedCharacters, ATypedPrivateUseCharacterComesBackAsTyped)
{
    JoinedCharacters joined;
    const wchar_t code = joined.join(L'и', breve);
    // The very code the table gave: typed, it is still that character.
    const wchar_t typed = joined.typed(code);
    EXPECT_NE(typed, code);
    EXPECT_EQ(utf8Of(joined, std::wstring(1, typed)), "\U000F0000");
    EXPECT_EQ(utf8Of(joined, std::wstring(1, code)), "и\u0306");
}

TEST(JoinedCharacters, AClusterTooLongStaysApart)
{
    JoinedCharacters joined;
    wchar_t code = L'и';
    int joinedMarks = 0;
    for (int i = 0; i < 40; ++i) {
        const wchar_t next = joined.join(code, acute);
        if (next == 0) {
            break;
        }
        code = next;
        ++joinedMarks;
    }
    EXPECT_GT(joinedMarks, 2);
    EXPECT_LT(joinedMarks, 40);
}

TEST(JoinedCharacters, TheEditorsOutputIsSpelledOutAcrossWrites)
{
    JoinedCharacters joined;
    const wchar_t code = joined.join(L'и', breve);
    // What the editor writes holds the code as UTF-8, here cut after two
    // of its four bytes.
    const std::string raw = "\x1b[44G\xF3\xB0\x80\x80к";
    ASSERT_EQ(code, 0xF0000);
    EXPECT_EQ(joined.spellOutOutput(raw.substr(0, 7)), "\x1b[44G");
    EXPECT_EQ(joined.spellOutOutput(raw.substr(7)), "и\u0306к");
    // A character of that plane that is none of the table's goes out as it
    // is, and so do bytes that are no character.
    EXPECT_EQ(joined.spellOutOutput("\xF3\xB0\x80\x81"), "\xF3\xB0\x80\x81");
    EXPECT_EQ(joined.spellOutOutput("\xF3" "ab"), "\xF3" "ab");
}

}  // namespace
}  // namespace tyurma::posix
