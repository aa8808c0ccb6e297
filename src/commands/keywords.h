#pragma once

// Typed lines are never parsed: the game only asks whether a line holds a
// fixed word stem somewhere. The test is exact and case-sensitive over UTF-16
// code units, so "е" and "ё" are different letters and "Иди" is not "иди".

#include <string_view>

namespace tyurma {

// True when keyword occurs in text as a run of code units. An empty keyword
// occurs in every text.
bool containsWord(std::u16string_view text, std::u16string_view keyword);

bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2);
bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2,
                 std::u16string_view k3);
bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2,
                 std::u16string_view k3, std::u16string_view k4);

}  // namespace tyurma
