#include "console/posix/joined_characters.h"

#include <algorithm>

#include "console/utf8.h"

namespace tyurma::posix {

namespace {

// The lead byte of the UTF-8 of U+C0000 to U+FFFFF, where the table's
// codes lie.
constexpr unsigned char planeLead = 0xF3;

}  // namespace

bool JoinedCharacters::ours(wchar_t c) const
{
    return c >= first && static_cast<std::size_t>(c - first) < clusters_.size();
}

wchar_t JoinedCharacters::codeOf(const std::wstring& cluster)
{
    const auto found = std::find(clusters_.begin(), clusters_.end(), cluster);
    if (found != clusters_.end()) {
        return static_cast<wchar_t>(first + (found - clusters_.begin()));
    }
    if (clusters_.size() == room || cluster.size() > longest) {
        return 0;
    }
    clusters_.push_back(cluster);
    return static_cast<wchar_t>(first + clusters_.size() - 1);
}

wchar_t JoinedCharacters::join(wchar_t before, wchar_t mark)
{
    return codeOf(spelledOut(before) + mark);
}

wchar_t JoinedCharacters::typed(wchar_t c)
{
    if (c < first || c > 0xFFFFF) {
        return c;
    }
    const wchar_t code = codeOf(std::wstring(1, c));
    return code != 0 ? code : static_cast<wchar_t>(utf8::replacement);
}

std::wstring JoinedCharacters::spelledOut(wchar_t c) const
{
    return ours(c) ? clusters_[static_cast<std::size_t>(c - first)] : std::wstring(1, c);
}

void JoinedCharacters::appendUtf8(std::string& out, std::wstring_view text) const
{
    for (const wchar_t c : text) {
        for (const wchar_t spelled : spelledOut(c)) {
            utf8::appendCodePoint(out, static_cast<char32_t>(spelled));
        }
    }
}

std::string JoinedCharacters::spellOutOutput(std::string_view bytes)
{
    cutOff_.append(bytes);
    std::string out;
    std::size_t at = 0;
    while (at < cutOff_.size()) {
        const unsigned char lead = static_cast<unsigned char>(cutOff_[at]);
        if (lead != planeLead) {
            out += cutOff_[at++];
            continue;
        }
        char32_t code = lead & 0x07;
        std::size_t length = 1;
        for (; length < 4 && at + length < cutOff_.size(); ++length) {
            const unsigned char byte = static_cast<unsigned char>(cutOff_[at + length]);
            if ((byte & 0xC0) != 0x80) {
                break;
            }
            code = (code << 6) | (byte & 0x3F);
        }
        if (length < 4 && at + length == cutOff_.size()) {
            break;
        }
        if (length < 4) {
            // No character of the editor's: the bytes go out as they are.
            out += cutOff_[at++];
            continue;
        }
        appendUtf8(out, std::wstring(1, static_cast<wchar_t>(code)));
        at += 4;
    }
    cutOff_.erase(0, at);
    return out;
}

}  // namespace tyurma::posix
