/*
 * Keeps a bounded tail of the text added and finds how much of its end fits a window, counting
 * wrapped rows from the last line back.
 */
#include "console/posix/screen_keeper.h"

#include <algorithm>

namespace tyurma::posix {

long rowsOf(std::string_view line, long columns, bool cursorAfter)
{
    long width = 0;
    for (const char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\t') {
            width = (width / 8 + 1) * 8;
        } else if (byte < 0x80 || byte > 0xBF) {
            // UTF-8 continuation bytes add no width, so a character takes one column however many
            // bytes it has.
            ++width;
        }
    }
    if (columns <= 0) {
        return 1;
    }
    // A full row pushes the cursor to the next: 80 characters in 80 columns give 2 here, 1 below.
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
