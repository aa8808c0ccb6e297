#include "console/posix/typed_line.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "console/utf8.h"

namespace tyurma::posix {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The blocks of marks that a terminal draws on the character before them,
// the joiners and the variation selectors: what a player of this game can
// type after a letter. Kept as a table rather than asked of the C library,
// whose answer depends on a locale the game does not set.
constexpr Range joining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// Characters that take two cells: the East Asian scripts and the
// pictographs.
constexpr Range wide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t size>
bool within(const Range (&ranges)[size], char32_t c)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const Range& range) { return c >= range.first && c <= range.last; });
}

constexpr std::string_view rubOut = "\b \b";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

LineKey lineKeyOf(std::string_view key)
{
    if (key == "\x1b[A" || key == "\x1bOA" || key == "\x10") {
        return LineKey::older;
    }
    if (key == "\x1b[B" || key == "\x1bOB" || key == "\x0e") {
        return LineKey::newer;
    }
    if (key.empty() || key.front() == '\x1b') {
        return LineKey::dropped;
    }
    if (key.size() > 1) {
        return LineKey::character;
    }
    switch (key.front()) {
    case '\n':
    case '\r':
        return LineKey::enter;
    case '\x7f':
    case '\b':
        return LineKey::erase;
    case '\x17':
        return LineKey::eraseWord;
    case '\x15':
        return LineKey::eraseLine;
    case '\x04':
        return LineKey::end;
    default:
        break;
    }
    return static_cast<unsigned char>(key.front()) < 0x20 ? LineKey::dropped : LineKey::character;
}

int cellsOf(char32_t c)
{
    if (within(joining, c)) {
        return 0;
    }
    return within(wide, c) ? 2 : 1;
}

std::string TypedLine::type(std::string_view character)
{
    std::size_t at = 0;
    utf8::Decoder decoder(
        [character, &at] { return at < character.size() ? static_cast<unsigned char>(character[at++]) : -1; });
    const int code = decoder.nextCodePoint();
    const int cells = code < 0 ? 1 : cellsOf(static_cast<char32_t>(code));
    if (cells == 0 && !characters_.empty()) {
        characters_.back().bytes += character.size();
    } else {
        characters_.push_back({character.size(), cells});
    }
    text_ += character;
    return std::string(character);
}

std::string TypedLine::eraseLast()
{
    if (characters_.empty()) {
        return {};
    }
    const Character last = characters_.back();
    characters_.pop_back();
    text_.resize(text_.size() - last.bytes);
    std::string shown;
    for (int cell = 0; cell < last.cells; ++cell) {
        shown += rubOut;
    }
    return shown;
}

std::string TypedLine::erase()
{
    return eraseLast();
}

std::string TypedLine::eraseWord()
{
    std::string shown;
    while (!text_.empty() && isBlank(text_.back())) {
        shown += eraseLast();
    }
    while (!text_.empty() && !isBlank(text_.back())) {
        shown += eraseLast();
    }
    return shown;
}

std::string TypedLine::eraseAll()
{
    std::string shown;
    while (!text_.empty()) {
        shown += eraseLast();
    }
    return shown;
}

std::string TypedLine::replace(std::string_view text)
{
    std::string shown = eraseAll();
    std::size_t at = 0;
    while (at < text.size()) {
        const int lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1 + static_cast<std::size_t>(utf8::followingBytes(lead));
        length = std::min(length, text.size() - at);
        shown += type(text.substr(at, length));
        at += length;
    }
    return shown;
}

}  // namespace tyurma::posix
