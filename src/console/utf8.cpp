#include "console/utf8.h"

#include <utility>

#include "console/console.h"

namespace tyurma::utf8 {

namespace {

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void appendCodePoint(std::string& out, char32_t cp)
{
    if (isHighSurrogate(cp) || isLowSurrogate(cp) || cp > 0x10FFFF) {
        cp = replacement;
    }
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

void append(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendCodePoint(out, unit);
        }
    }
}

std::string encode(std::u16string_view text)
{
    std::string out;
    append(out, text);
    return out;
}

std::u16string decode(std::string_view bytes)
{
    std::size_t at = 0;
    Decoder decoder([&bytes, &at]() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
    std::u16string text;
    for (int unit = decoder.next(); unit != endOfInput; unit = decoder.next()) {
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

Decoder::Decoder(ByteSource source) : source_(std::move(source)) {}

int Decoder::takeByte()
{
    // The byte put back comes before the end check, since the source may have ended after it was
    // read.
    if (putBack_ >= 0) {
        return std::exchange(putBack_, -1);
    }
    if (ended_) {
        return -1;
    }
    const int byte = source_();
    if (byte < 0) {
        ended_ = true;
        return -1;
    }
    return byte & 0xFF;
}

void Decoder::putBack(int byte)
{
    // The end of input is negative and is not stored; `ended_` already remembers it.
    if (byte >= 0) {
        putBack_ = byte;
    }
}

int followingBytes(int lead)
{
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards lies beyond U+10FFFF, so
    // they get 0.
    return lead >= 0xC2 && lead <= 0xDF   ? 1
           : lead >= 0xE0 && lead <= 0xEF ? 2
           : lead >= 0xF0 && lead <= 0xF4 ? 3
                                          : 0;
}

bool continues(int lead, int position, int byte)
{
    // The lead byte narrows the range of the second byte, keeping out
    // overlong forms, surrogates and values beyond U+10FFFF.
    int low = 0x80;
    int high = 0xBF;
    if (position == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

int Decoder::nextCodePoint()
{
    const int lead = takeByte();
    if (lead < 0x80) {
        return lead < 0 ? endOfInput : lead;
    }
    const int follow = followingBytes(lead);
    if (follow == 0) {
        return replacement;
    }
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three following bytes.
    int cp = lead & (0x3F >> follow);
    for (int position = 1; position <= follow; ++position) {
        const int byte = takeByte();
        // The end of input, -1, fails here too, so a character cut short gives one replacement.
        // 0xE2 0x82 0x41 gives U+FFFD, then "A".
        if (!continues(lead, position, byte)) {
            putBack(byte);
            return replacement;
        }
        cp = (cp << 6) | (byte & 0x3F);
    }
    return cp;
}

int Decoder::next()
{
    if (pendingLow_ >= 0) {
        return std::exchange(pendingLow_, -1);
    }
    const int cp = nextCodePoint();
    if (cp == '\r') {
        // Looking ahead reads one more byte, so CR CR LF yields a carriage return and then a line
        // feed.
        const int byte = takeByte();
        if (byte == '\n') {
            return '\n';
        }
        putBack(byte);
        return '\r';
    }
    if (cp >= 0x10000) {
        // U+1F600 returns 0xD83D now and leaves 0xDE00 for the next call.
        pendingLow_ = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        return 0xD800 + ((cp - 0x10000) >> 10);
    }
    return cp;
}

}  // namespace tyurma::utf8
