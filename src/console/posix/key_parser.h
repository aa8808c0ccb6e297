#pragma once

// What one key press is, in the bytes a terminal sends: a character, Esc
// alone, Alt with a character (Esc and the character), or the whole escape
// sequence of a special key (CSI, SS3, the Linux console's doubled bracket).
// It knows nothing of terminals: the bytes come from a source that can wait
// a while for the rest of a key.

#include <functional>
#include <string>
#include <string_view>

namespace tyurma::posix {

// The next byte (0..255), waiting at most `patienceMs` milliseconds for it,
// or without a limit when that is negative; a negative value when none came
// in time or the input has ended.
using TimedByteSource = std::function<int(int patienceMs)>;

// How long the rest of a key press may take to follow its first byte. A
// terminal sends all bytes of one key at once; this only tells a lone Esc
// from the start of an arrow key.
inline constexpr int keyPatienceMs = 100;

struct KeyPress {
    std::string bytes;      // the key's own bytes; empty when the input ended
    std::string following;  // read beyond the key: the start of the next one
};

// Takes one key press; the first byte is waited for without a limit. A
// character is never split, and a sequence is cut off after 32 bytes, so
// that a stream of digits cannot hold a key open.
KeyPress readKeyPress(const TimedByteSource& source);

// Whether the key is a special key's escape sequence (with Alt too), as
// opposed to a character or Alt with a character.
bool isEscapeSequence(std::string_view key);

}  // namespace tyurma::posix
