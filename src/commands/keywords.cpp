/*
 * Tests a line for keywords, with every containsAny overload coming down to the one find in
 * containsWord.
 */
#include "commands/keywords.h"

namespace tyurma {

bool containsWord(std::u16string_view text, std::u16string_view keyword)
{
    // A match at the very start yields 0, so only npos means absent.
    return text.find(keyword) != std::u16string_view::npos;
}

bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2)
{
    return containsWord(text, k1) || containsWord(text, k2);
}

bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2,
                 std::u16string_view k3)
{
    return containsAny(text, k1, k2) || containsWord(text, k3);
}

bool containsAny(std::u16string_view text, std::u16string_view k1, std::u16string_view k2,
                 std::u16string_view k3, std::u16string_view k4)
{
    // Keywords are tried from k1 to k4, stopping at the first hit.
    return containsAny(text, k1, k2, k3) || containsWord(text, k4);
}

}  // namespace tyurma
