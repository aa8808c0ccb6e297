#pragma once

// UTF-8 outside, UTF-16 inside. The conversions live apart from any platform
// so that every backend talking bytes shares them and they can be tested on
// their own.

#include <functional>
#include <string>
#include <string_view>

namespace tyurma::utf8 {

// What the decoder puts in place of bytes that do not form a character, and
// the encoder in place of a surrogate without its partner.
inline constexpr char16_t replacement = 0xFFFD;

// Appends text encoded as UTF-8.
void append(std::string& out, std::u16string_view text);

std::string encode(std::u16string_view text);

// Bytes as text, as the Decoder below reads them: a malformed piece gives
// U+FFFD. For short texts that come from the system (a file's name, an
// error's words).
std::u16string decode(std::string_view bytes);

// Appends one character encoded as UTF-8; a surrogate, or a value beyond
// U+10FFFF, as U+FFFD.
void appendCodePoint(std::string& out, char32_t cp);

// How many continuation bytes a lead byte announces: 0 for ASCII and for a
// byte that begins no character.
int followingBytes(int lead);

// Whether `byte` may stand at `position` (1, 2 or 3) of a character that
// begins with `lead`: only the shortest forms of characters outside the
// surrogates, nothing beyond U+10FFFF.
bool continues(int lead, int position, int byte);

// Yields the next byte (0..255), or any negative value once the bytes have
// run out. It is not asked again after that.
using ByteSource = std::function<int()>;

// Turns a byte stream into UTF-16 code units, one per call. Only well-formed
// UTF-8 gives characters; every maximal ill-formed piece gives one U+FFFD and
// the byte that broke it off is read again, so a broken sequence never eats
// the character after it. A carriage return directly followed by a line feed
// is dropped, so that files written with CRLF read like files with LF.
class Decoder {
public:
    explicit Decoder(ByteSource source);

    // The next code unit (0..0xFFFF), or endOfInput once the bytes have
    // ended, and on every call after that.
    int next();

    // The next whole character (up to U+10FFFF), a carriage return as it
    // came, or endOfInput: for a reader that works in characters and sees
    // each key as it is typed. Not to be mixed with next() on one decoder.
    int nextCodePoint();

private:
    int takeByte();
    void putBack(int byte);

    ByteSource source_;
    int putBack_ = -1;
    int pendingLow_ = -1;  // second half of a surrogate pair still to yield
    bool ended_ = false;
};

}  // namespace tyurma::utf8
