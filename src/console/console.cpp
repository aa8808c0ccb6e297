#include "console/console.h"

#include <cstdlib>
#include <limits>

#include "console/device.h"

namespace tyurma {

namespace {

ConsoleDevice* chosenDevice = nullptr;

// readNumber has to look at the unit after the number to know it ended; that
// unit belongs to whoever reads next.
constexpr int noLookAhead = -2;
int lookAhead = noLookAhead;

// Whether the game has written anything yet: in plain text the first
// scene's clearing writes nothing, so that the game does not open with an
// empty line.
bool outputBegun = false;

ConsoleDevice& device()
{
    return chosenDevice != nullptr ? *chosenDevice : platformConsole();
}

int takeUnit()
{
    if (lookAhead != noLookAhead) {
        const int unit = lookAhead;
        lookAhead = noLookAhead;
        return unit;
    }
    return device().readUnit();
}

// The end of input needs no keeping: the device reports it again.
void giveBack(int unit)
{
    if (unit != endOfInput) {
        lookAhead = unit;
    }
}

bool isSpace(int unit)
{
    return unit == ' ' || (unit >= '\t' && unit <= '\r');
}

bool isDigit(int unit)
{
    return unit >= '0' && unit <= '9';
}

// Drops what is left of the line the unit belongs to, keeping its line feed.
void discardLine(int unit)
{
    while (unit != '\n' && unit != endOfInput) {
        unit = takeUnit();
    }
    giveBack(unit);
}

}  // namespace

void useConsoleDevice(ConsoleDevice* newDevice)
{
    chosenDevice = newDevice;
    lookAhead = noLookAhead;
    outputBegun = false;
}

void choosePlainText()
{
    device().choosePlainText();
}

void initConsole()
{
    device().init();
}

bool playsPlainText()
{
    return device().plainText();
}

void showWaysOut(std::u16string_view line)
{
    device().showWaysOut(line);
}

void writeText(std::u16string_view text)
{
    if (!text.empty()) {
        outputBegun = true;
    }
    device().write(text);
}

void writeNumber(std::int32_t n)
{
    // Widened first, so that the magnitude of INT32_MIN fits.
    std::int64_t magnitude = n;
    const bool negative = magnitude < 0;
    if (negative) {
        magnitude = -magnitude;
    }
    char16_t digits[12];
    std::size_t start = sizeof digits / sizeof digits[0];
    do {
        digits[--start] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        digits[--start] = u'-';
    }
    outputBegun = true;
    device().write(std::u16string_view(digits + start, sizeof digits / sizeof digits[0] - start));
}

// A line end does not flush: output goes out in one piece when the game next
// waits for the player (a read that finds no input at hand, a key wait, the
// end), which is also the moment the player needs to see it.
void endLine()
{
    outputBegun = true;
    device().write(u"\n");
}

void writeLine(std::u16string_view text)
{
    writeText(text);
    endLine();
}

bool readLine(std::u16string& line)
{
    device().prepareRead(ReadPurpose::command);
    line.clear();
    for (;;) {
        const int unit = takeUnit();
        if (unit == '\n') {
            return true;
        }
        if (unit == endOfInput) {
            return !line.empty();
        }
        // Input that never ends its line must not eat all memory; no command
        // needs more than the start of such a line.
        if (line.size() < maxLineLength) {
            line.push_back(static_cast<char16_t>(unit));
        }
    }
}

int readChar()
{
    device().prepareRead(ReadPurpose::answer);
    return takeUnit();
}

void skipChar()
{
    device().prepareRead(ReadPurpose::answer);
    takeUnit();
}

bool readNumber(std::int32_t& n)
{
    device().prepareRead(ReadPurpose::answer);
    int unit = takeUnit();
    while (isSpace(unit)) {
        unit = takeUnit();
    }
    if (unit == endOfInput) {
        return false;
    }

    const bool negative = unit == '-';
    if (unit == '-' || unit == '+') {
        unit = takeUnit();
    }
    if (!isDigit(unit)) {
        discardLine(unit);
        return false;
    }

    // The magnitude is capped just past the widest value, so that a long run
    // of digits neither overflows nor passes for a number.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (isDigit(unit)) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (unit - '0');
        }
        unit = takeUnit();
    }
    if (magnitude > (negative ? limit : limit - 1)) {
        discardLine(unit);
        return false;
    }
    giveBack(unit);
    n = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// The device writes what is pending itself, together with the clearing or
// the notice. Plain text is the same on every device: a screen reader reads
// a stream of lines, and an empty line is all that parts one screen from
// the next; no device clears then (no "cls", no escape sequence).
void clearScreen()
{
    if (device().plainText()) {
        if (outputBegun) {
            device().write(u"\n");
        }
        return;
    }
    outputBegun = true;
    device().clearScreen();
}

void waitForKey()
{
    outputBegun = true;
    device().waitForKey();
}

void writeErrorLine(std::u16string_view text)
{
    device().flush();
    // One write for the whole line, so that it cannot be torn apart.
    std::u16string line(text);
    line.push_back(u'\n');
    device().writeError(line);
}

void endProgram()
{
    device().flush();
    device().exitProgram();
    // Only for a device that broke its promise to end the process.
    std::exit(0);
}

}  // namespace tyurma
