#pragma once

// How the lines the game reads are typed: in a line editor (libedit), in
// plain text's own reader, or in the terminal's own line input, which also
// reads standard input when it is a file or a pipe. All read keys and
// write through their host, so that the game and the editor share one
// stream of output.

#include <memory>
#include <string>
#include <string_view>

namespace tyurma::posix {

class LineEditorHost {
public:
    virtual ~LineEditorHost() = default;
    // A byte typed, as for TimedByteSource; a stop or a new window size on
    // the way calls back redraw before the wait goes on.
    virtual int typedByte(int patienceMs) = 0;
    // Bytes read beyond a key: they are typed before whatever follows.
    virtual void giveBack(std::string_view bytes) = 0;
    // Takes what was read beyond a key, all of it.
    virtual std::string takeTypedAhead() = 0;
    // Sends the pending output, then waits until standard input has
    // something, drawing again on the way as for typedByte; false when
    // nobody reads the output any more.
    virtual bool awaitLine() = 0;
    // Output of the editor's, behind the game's pending output.
    virtual void editorOutput(std::string_view bytes) = 0;
    // Draws the game's screen again, leaving out the prompt the editor drew
    // and keeping room for `promptAndLine` (UTF-8) below what it draws. The
    // editor clears its lines from the row its cursor was on: a part of the
    // prompt and line up to there, if not empty, leaves the cursor on that
    // row.
    virtual void drawScreenAbovePrompt(std::string_view promptAndLine, std::string_view upToCursor) = 0;
};

class LineEditor {
public:
    virtual ~LineEditor() = default;

    // Whether it draws the prompt and the line itself: the game's text on
    // the current line is then handed over as the prompt, not written.
    virtual bool drawsPrompt() const = 0;

    // Reads one line after the prompt (UTF-8) and appends it, with its line
    // feed, to `line`; false at the end of input. A command enters the
    // history, an answer neither enters nor recalls it.
    virtual bool readLine(std::string_view prompt, bool command, std::string& line) = 0;

    // Called by the host while a line is read, after a stop or when the
    // window changed size (`resized`): draws what must be drawn again.
    virtual void redraw(bool resized) = 0;

    // What of the line being typed it echoed itself (UTF-8), for a host
    // that writes the line once more after a stop; nothing where the
    // editor draws again itself or the terminal holds the line.
    virtual std::string echoedSoFar() const { return {}; }
};

// The line editor for standard input and output, or nothing where the
// terminal cannot be driven (TERM unset, "dumb" or of a type the system
// does not describe) or the build has no line editing. Nothing of the
// editor's reaches the screen then.
std::unique_ptr<LineEditor> startLineEditor(LineEditorHost& host);

// The terminal's own line input: whatever standard input hands over, as
// it comes, the terminal echoing and editing the line.
std::unique_ptr<LineEditor> terminalLineInput(LineEditorHost& host);

// The reader of plain text at a terminal: echo and Backspace of its own,
// the history on Up and Down, every other special key dropped; it writes
// nothing else, nor draws anything again.
std::unique_ptr<LineEditor> plainLineReader(LineEditorHost& host);

}  // namespace tyurma::posix
