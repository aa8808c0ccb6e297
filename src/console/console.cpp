#include "console/console.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "console/device.h"
#include "console/transcript.h"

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

// The record of the game, when one is kept (--transcript).
std::optional<Transcript> record;

// The record takes a line whole when the game takes its first unit, as a
// terminal shows it typed; the rest of it waits here for the game's reads.
std::u16string lineAhead;
std::size_t lineAheadAt = 0;
bool endAhead = false;
// A line longer than a line the game keeps: its end is recorded when it
// comes.
bool lineOpen = false;

ConsoleDevice& device()
{
    return chosenDevice != nullptr ? *chosenDevice : platformConsole();
}

// The device showed the Enter of the command just read as a line end.
bool lineEndShown = false;

// Everything the game writes passes here, so the record holds exactly what
// was written, in the mode played.
void put(std::u16string_view text)
{
    if (text.empty()) {
        return;
    }
    outputBegun = true;
    std::u16string_view shown = text;
    if (std::exchange(lineEndShown, false) && shown.front() == u'\n') {
        shown.remove_prefix(1);
    }
    device().write(shown);
    if (record) {
        record->written(text);
    }
}

// Before the game may wait: the record is on disk up to here, so that a
// game that ends while it waits leaves its record whole.
void recordSoFar()
{
    if (record) {
        record->flush();
    }
}

int recordedUnit(int unit)
{
    if (lineOpen) {
        if (unit == '\n' || unit == endOfInput) {
            lineOpen = false;
            record->lineEnded();
        }
        return unit;
    }
    if (unit == endOfInput) {
        return unit;
    }
    lineAhead.assign(1, static_cast<char16_t>(unit));
    lineAheadAt = 0;
    int next = unit;
    while (next != '\n' && lineAhead.size() < maxLineLength) {
        next = device().readUnit();
        if (next == endOfInput) {
            endAhead = true;
            break;
        }
        lineAhead.push_back(static_cast<char16_t>(next));
    }
    std::u16string_view line(lineAhead);
    const bool ended = next == '\n' || next == endOfInput;
    if (next == '\n') {
        line.remove_suffix(1);
    }
    // A line cut short by the end of input is still handed over as a line.
    record->lineTaken(line, ended);
    lineOpen = !ended;
    return lineAhead[lineAheadAt++];
}

int takeUnit()
{
    if (lookAhead != noLookAhead) {
        const int unit = lookAhead;
        lookAhead = noLookAhead;
        return unit;
    }
    if (lineAheadAt < lineAhead.size()) {
        return lineAhead[lineAheadAt++];
    }
    if (endAhead) {
        endAhead = false;
        return endOfInput;
    }
    const int unit = device().readUnit();
    return record ? recordedUnit(unit) : unit;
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
    lineAhead.clear();
    lineAheadAt = 0;
    endAhead = false;
    lineOpen = false;
    outputBegun = false;
}

void choosePlainText()
{
    device().choosePlainText();
}

bool keepRecord(const RecordPath& where)
{
    std::u16string shownName;
    std::u16string reason;
    std::unique_ptr<RecordFile> file = openRecordFile(where, shownName, reason);
    if (file == nullptr) {
        writeErrorLine(u"tyurma: не могу вести запись в " + shownName + u": " + reason);
        return false;
    }
    record.emplace(std::move(file));
    return true;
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
    put(text);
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
    put(std::u16string_view(digits + start, sizeof digits / sizeof digits[0] - start));
}

// A line end does not flush: output goes out in one piece when the game next
// waits for the player (a read that finds no input at hand, a key wait, the
// end), which is also the moment the player needs to see it.
void endLine()
{
    put(u"\n");
}

void writeLine(std::u16string_view text)
{
    writeText(text);
    endLine();
}

bool readLine(std::u16string& line)
{
    device().prepareRead(ReadPurpose::command);
    recordSoFar();
    line.clear();
    for (;;) {
        const int unit = takeUnit();
        if (unit == '\n') {
            lineEndShown = device().echoedLineEnd();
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
    recordSoFar();
    return takeUnit();
}

void skipChar()
{
    device().prepareRead(ReadPurpose::answer);
    recordSoFar();
    takeUnit();
}

bool readNumber(std::int32_t& n)
{
    device().prepareRead(ReadPurpose::answer);
    recordSoFar();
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
        // The record holds the game as played: that empty line, no form
        // feed.
        if (outputBegun) {
            put(u"\n");
        }
        return;
    }
    outputBegun = true;
    device().clearScreen();
    if (record) {
        record->cleared();
    }
}

// The notice is the device's to write; the record holds it as the game
// writes it where no command interpreter speaks instead.
void waitForKey()
{
    outputBegun = true;
    if (record) {
        record->written(keyWaitNotice);
        record->flush();
    }
    device().waitForKey();
    if (record) {
        record->written(u"\n");
    }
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
    int status = 0;
    std::u16string lastWord;
    if (record) {
        record->flush();
        if (record->failed()) {
            status = recordBrokeStatus;
            lastWord = recordBrokeWord(record->shownName(), record->failure());
        }
    }
    device().exitProgram(status, lastWord);
    // Only for a device that broke its promise to end the process.
    std::exit(status);
}

}  // namespace tyurma
