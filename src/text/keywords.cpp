/*
 * Looks for fixed words in a line by plain substring search, stopping at the first hit.
 */
#include "text/keywords.h"

namespace tyurma {

bool containsWord(std::u16string_view text, std::u16string_view keyword)
{
    return text.find(keyword) != std::u16string_view::npos;
}

bool containsAny(std::u16string_view text, std::span<const std::u16string_view> keywords)
{
    for (std::u16string_view keyword : keywords) {
        if (containsWord(text, keyword)) {
            return true;
        }
    }
    return false;
}

bool containsAny(std::u16string_view text, std::initializer_list<std::u16string_view> keywords)
{
    // Naming the span type selects the overload above; passing the list itself would call this
    // function again.
    return containsAny(text, std::span<const std::u16string_view>(keywords.begin(), keywords.size()));
}

}  // namespace tyurma
