#include "console/posix/key_parser.h"

#include <utility>

#include "console/utf8.h"

namespace tyurma::posix {

namespace {

constexpr int escape = 0x1B;
constexpr int longestSequence = 32;

class KeyReader {
public:
    explicit KeyReader(const TimedByteSource& source) : source_(source) {}

    KeyPress take()
    {
        const int first = source_(-1);
        if (first >= 0) {
            key(first);
        }
        return std::move(press_);
    }

private:
    void keep(int byte) { press_.bytes.push_back(static_cast<char>(byte)); }
    // A byte read too far: it begins the next key.
    void leave(int byte)
    {
        if (byte >= 0) {
            press_.following.push_back(static_cast<char>(byte));
        }
    }
    int more() { return source_(keyPatienceMs); }

    void key(int first)
    {
        keep(first);
        if (first == escape) {
            afterEscape();
        } else {
            character(first);
        }
    }

    // The continuation bytes of a character, as many as its lead announces
    // and as long as they fit.
    void character(int lead)
    {
        const int follow = utf8::followingBytes(lead);
        for (int position = 1; position <= follow; ++position) {
            const int byte = more();
            if (!utf8::continues(lead, position, byte)) {
                leave(byte);
                return;
            }
            keep(byte);
        }
    }

    void afterEscape()
    {
        const int second = more();
        if (second < 0) {
            return;  // Esc alone
        }
        if (second == '[') {
            keep(second);
            controlSequence();
        } else if (second == 'O') {
            keep(second);
            singleShift();
        } else if (second == escape) {
            // Alt with a special key, as some terminals send it; two Esc
            // presses in a row come out as one key too.
            keep(second);
            const int third = more();
            if (third == '[') {
                keep(third);
                controlSequence();
            } else if (third == 'O') {
                keep(third);
                singleShift();
            } else {
                leave(third);
            }
        } else {
            // Alt with a character.
            keep(second);
            character(second);
        }
    }

    // SS3: one final character (F1 to F4, the keypad), perhaps after a
    // modifier digit.
    void singleShift()
    {
        int byte = more();
        if (byte >= '0' && byte <= '9') {
            keep(byte);
            byte = more();
        }
        if (byte >= 0x20 && byte <= 0x7E) {
            keep(byte);
        } else {
            leave(byte);
        }
    }

    // CSI: parameter and intermediate bytes up to one final byte. The Linux
    // console writes its F1 to F5 as a doubled bracket and a letter.
    void controlSequence()
    {
        int byte = more();
        if (byte == '[') {
            keep(byte);
            byte = more();
            if (byte >= 0x40 && byte <= 0x7E) {
                keep(byte);
            } else {
                leave(byte);
            }
            return;
        }
        for (int taken = 0; byte >= 0 && taken < longestSequence; ++taken) {
            if (byte >= 0x40 && byte <= 0x7E) {
                keep(byte);
                return;
            }
            if (byte < 0x20 || byte > 0x3F) {
                leave(byte);
                return;
            }
            keep(byte);
            byte = more();
        }
        leave(byte);
    }

    const TimedByteSource& source_;
    KeyPress press_;
};

}  // namespace

KeyPress readKeyPress(const TimedByteSource& source)
{
    return KeyReader(source).take();
}

bool isEscapeSequence(std::string_view key)
{
    if (key.size() >= 2 && key[0] == '\x1b' && key[1] == '\x1b') {
        key.remove_prefix(1);
    }
    return key.size() >= 3 && key[0] == '\x1b' && (key[1] == '[' || key[1] == 'O');
}

}  // namespace tyurma::posix
