#pragma once

// Typed lines are never parsed: the game only asks whether a line holds a
// fixed word stem somewhere. The test is exact and case-sensitive over UTF-16
// code units, so "е" and "ё" are different letters and "Иди" is not "иди".

#include <initializer_list>
#include <span>
#include <string_view>

namespace tyurma {

// True when keyword occurs in text as a run of code units. An empty keyword
// occurs in every text.
bool containsWord(std::u16string_view text, std::u16string_view keyword);

// True when any of the keywords occurs in text; they are tried in order.
bool containsAny(std::u16string_view text, std::span<const std::u16string_view> keywords);
bool containsAny(std::u16string_view text, std::initializer_list<std::u16string_view> keywords);

}  // namespace tyurma
