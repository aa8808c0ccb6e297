#include "console/posix/screen_keeper.h"

#include <algorithm>

#include "console/utf8.h"

namespace tyurma::posix {

namespace {

// The marks a terminal draws on the character before them, in its cell:
// combining accents (Cyrillic ones too), the joiners and the variation
// selectors.
bool joinsPrevious(char32_t c)
{
    constexpr struct {
        char32_t first, last;
    } marks[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
        {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    };
    for (const auto& range : marks) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

}  // namespace

long rowsOf(std::string_view line, long columns, bool cursorAfter)
{
    long width = 0;
    for (std::size_t at = 0; at < line.size();) {
        const unsigned char byte = static_cast<unsigned char>(line[at]);
        const int follow = utf8::followingBytes(byte);
        char32_t c = follow == 0 ? byte : byte & (0x3F >> follow);
        std::size_t taken = 1;
        for (; taken <= static_cast<std::size_t>(follow) && at + taken < line.size(); ++taken) {
            const unsigned char next = static_cast<unsigned char>(line[at + taken]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        at += taken;
        if (byte == '\t') {
            width = (width / 8 + 1) * 8;
        } else if ((byte < 0x80 || byte > 0xBF) && !joinsPrevious(c)) {
            ++width;
        }
    }
    if (columns <= 0) {
        return 1;
    }
    if (cursorAfter) {
        return width / columns + 1;
    }
    return width == 0 ? 1 : (width + columns - 1) / columns;
}

std::string_view lastScreenful(std::string_view text, long rows, long columns, long lastLineRows)
{
    if (rows <= 0 || columns <= 0) {
        return text;
    }
    long used = 0;
    std::size_t end = text.size();
    bool last = true;
    for (;;) {
        const std::size_t feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t begin = feed == std::string_view::npos ? 0 : feed + 1;
        const long own = rowsOf(text.substr(begin, end - begin), columns);
        used += last ? std::max(own, lastLineRows) : own;
        last = false;
        if (used > rows) {
            // Skips the line feed at `end`: "a\nb\nc" in 2 rows gives "b\nc". A last line too tall
            // by itself gives an empty view.
            return text.substr(std::min(end + 1, text.size()));
        }
        if (feed == std::string_view::npos) {
            return text;
        }
        end = feed;
    }
}

void ScreenKeeper::add(std::string_view bytes)
{
    text_ += bytes;
    // Trimming only past twice `keep` spares moving the text at each call.
    if (text_.size() > keep * 2) {
        std::size_t cut = text_.find('\n', text_.size() - keep);
        cut = cut == std::string::npos ? text_.size() - keep : cut + 1;
        text_.erase(0, cut);
    }
}

}  // namespace tyurma::posix
