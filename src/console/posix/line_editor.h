#pragma once

// The line editor at a terminal, through libedit; built only with line
// editing. It reads keys through its host and writes through the host's
// writer, so that the game and the editor share one stream of output.

#include <memory>
#include <string>
#include <string_view>

namespace tyurma::posix {

class LineEditorHost {
public:
    virtual ~LineEditorHost() = default;
    // A byte typed, as for TimedByteSource; a stop or a new window size on
    // the way calls back redrawForEditor before the wait goes on.
    virtual int typedByte(int patienceMs) = 0;
    // Bytes read beyond a key: they are typed before whatever follows.
    virtual void giveBack(std::string_view bytes) = 0;
    // Output of the editor's, behind the game's pending output.
    virtual void editorOutput(std::string_view bytes) = 0;
    // Draws the game's screen again, leaving out the prompt and keeping
    // room for `promptAndLine` (UTF-8) below what it draws. The editor
    // clears its lines from the row its cursor was on: a part of the prompt
    // and line up to there, if not empty, leaves the cursor on that row.
    virtual void drawScreenAbovePrompt(std::string_view promptAndLine, std::string_view upToCursor) = 0;
};

class LineEditor {
public:
    // An editor for standard input and output, or nothing where the
    // terminal cannot be driven: TERM unset, "dumb" or of a type the system
    // does not describe. Nothing of the editor's reaches the screen then.
    static std::unique_ptr<LineEditor> start(LineEditorHost& host);

    virtual ~LineEditor() = default;

    // Edits one line after the prompt (UTF-8, drawn by the editor). A
    // command enters the history, an answer neither enters nor recalls it.
    // The line comes with its line feed; false at the end of input.
    virtual bool readLine(std::string_view prompt, bool command, std::u16string& line) = 0;

    // Called by the host while a line is read: draws the screen, the prompt
    // and the line again.
    virtual void redraw() = 0;
};

}  // namespace tyurma::posix
