#include <gtest/gtest.h>

#include <string>

#include "text/keywords.h"

namespace tyurma {
namespace {

struct WordCase {
    std::u16string text;
    std::u16string keyword;
    bool contained;
};

class ContainsWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(ContainsWord, MatchesCodeUnitsAnywhere)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(containsWord(c.text, c.keyword), c.contained);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainsWord,
    ::testing::Values(WordCase{u"иди на север", u"иди", true},    // at the start
                      WordCase{u"иди на север", u"север", true},  // at the very end
                      WordCase{u"видишь", u"иди", true},          // inside a longer word
                      WordCase{u"пойди", u"иди", false},
                      WordCase{u"выйди", u"иди", false},
                      WordCase{u"Иди", u"иди", false},  // case-sensitive
                      WordCase{u"вперёд", u"вперед", false},  // ё is not е
                      WordCase{u"", u"", true},         // empty keyword is everywhere
                      WordCase{u"кот", u"", true},
                      WordCase{u"", u"а", false},
                      WordCase{u"юг", u"югу", false},  // longer than the text
                      WordCase{u"ююг", u"юг", true},   // a false start before the match
                      WordCase{u"иид", u"иди", false}));

TEST(ContainsAny, TrueWhenAnyKeywordOccurs)
{
    EXPECT_TRUE(containsAny(u"иди назад", {u"юг", u"назад"}));
    EXPECT_TRUE(containsAny(u"иди вниз", {u"юг", u"назад", u"вниз"}));
    EXPECT_TRUE(containsAny(u"иди вперед", {u"север", u"верх", u"вперёд", u"вперед"}));
    EXPECT_TRUE(containsAny(u"иди на север", {u"север", u"верх", u"вперёд", u"вперед"}));
    EXPECT_TRUE(containsAny(u"пятый", {u"а", u"б", u"в", u"г", u"ы"}));  // any number of them
    EXPECT_FALSE(containsAny(u"иди домой", {u"юг", u"назад"}));
    EXPECT_FALSE(containsAny(u"иди домой", {u"юг", u"вниз", u"назад"}));
    EXPECT_FALSE(containsAny(u"иди Север", {u"север", u"верх", u"вперёд", u"вперед"}));
    EXPECT_FALSE(containsAny(u"иди", {}));  // no keyword, no match
}

}  // namespace
}  // namespace tyurma
