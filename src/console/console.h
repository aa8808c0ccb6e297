#pragma once

// The only door between the game and the user. Every word the game says or
// hears goes through these operations; nothing else in the game touches the
// standard streams or the operating system.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_file.h"

namespace tyurma {

// What readChar yields when no character can be read any more. It lies
// outside the range of UTF-16 code units, so it equals no character.
inline constexpr int endOfInput = -1;

// Asks for plain text (--plain), before initConsole.
void choosePlainText();

// Prepares the console for the game's text (code page, terminal modes).
void initConsole();

// Whether the game plays plain text (for screen readers and terminals that
// cannot clear): no map, an empty line for a cleared screen, the ways out
// named in words. It can change between scenes (the page's switch), so a
// scene asks anew each time.
bool playsPlainText();

// Hands the console the ways-out line of the scene being drawn (no line
// end), with every scene. Only a front end with a place of its own for it
// shows it (the page names its map with it); a terminal or a console
// writes nothing for it.
void showWaysOut(std::u16string_view line);

// Keeps a record of the game in a file, appended to and created if missing:
// what the game writes, in plain text, and the lines it reads. Before
// initConsole. False when the file cannot be opened; the reason is then
// written on standard error.
bool keepRecord(const RecordPath& where);

// Writes the text as it stands; no line end is added. May stay pending.
void writeText(std::u16string_view text);

// Writes n in plain decimal, with a leading "-" when negative.
void writeNumber(std::int32_t n);

// Writes one line feed. Like all output it may stay pending until the game
// would wait for input, waits for a key or ends: whatever a read would wait
// for, the pending output reaches the user first.
void endLine();

// writeText, then endLine.
void writeLine(std::u16string_view text);

// The most code units of one line that readLine keeps; the rest of a longer
// line is read and dropped, so that input without line ends cannot exhaust
// memory.
inline constexpr std::size_t maxLineLength = std::size_t{1} << 20;

// Reads up to the next line feed, which is consumed and not
// part of the line. Returns false only when the input had ended before any
// character; a last line without its line feed still counts as read.
bool readLine(std::u16string& line);

// Takes exactly one character (a line feed included).
// Returns endOfInput once the input has ended.
int readChar();

// Takes one character and throws it away. Does nothing at the
// end of input.
void skipChar();

// Skips white space, then reads an optional sign and decimal digits.
// What follows the number stays unread. When no number can be read (no digit,
// or a value outside the signed 32-bit range) it returns false, leaves n as
// it was, and discards the rest of the line up to, not including, its line
// feed, so that the caller's next read does not trip over the same garbage.
bool readNumber(std::int32_t& n);

// Leaves an empty screen with the cursor at its top left. In plain text it
// writes one empty line instead, and nothing as the very first output.
void clearScreen();

// Tells the user to press a key and waits for one key press, when there is a
// keyboard to press; pending output is flushed first.
void waitForKey();

// Flushes pending output, then writes the text and a line feed to the
// standard error stream at once; it may come before initConsole. Only for a
// complaint that keeps the game from starting: while the game runs, standard
// error stays silent.
void writeErrorLine(std::u16string_view text);

// Flushes pending output and ends the process with exit status 0, or, when
// the record of the game could not be written to its end, says so on
// standard error once the console is given back and ends with status 1.
// Only main calls it; the game returns how it ended instead.
[[noreturn]] void endProgram();

// The exit status of a game whose record broke off.
inline constexpr int recordBrokeStatus = 1;

}  // namespace tyurma
