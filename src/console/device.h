#pragma once

// The seam between the console operations and the platform. Each platform has
// one backend file that implements ConsoleDevice; the console operations keep
// the platform-independent rules (line handling, numbers, look-ahead) on top.

#include <string_view>

namespace tyurma {

// What the game reads next: a command typed at the prompt, or the answer to
// a question (a menu letter, a number). A backend with a line editor keeps
// only commands in its history.
enum class ReadPurpose { command, answer };

class ConsoleDevice {
public:
    ConsoleDevice() = default;
    ConsoleDevice(const ConsoleDevice&) = delete;
    ConsoleDevice& operator=(const ConsoleDevice&) = delete;
    virtual ~ConsoleDevice() = default;

    // Selects the encoding and anything else the platform needs before the
    // first character is written or read.
    virtual void init() = 0;

    // Queues UTF-16 text for output; it may stay pending until flush().
    virtual void write(std::u16string_view text) = 0;

    // Pushes all pending output to the user.
    virtual void flush() = 0;

    // Called before each read operation of the game. The pending output must
    // reach the user before the game waits for input; a backend that knows
    // when a read would wait may leave it pending until then.
    virtual void prepareRead(ReadPurpose purpose)
    {
        static_cast<void>(purpose);
        flush();
    }

    // The next UTF-16 code unit of the input (0..0xFFFF), or endOfInput once
    // the input has ended, and on every call after that.
    virtual int readUnit() = 0;

    // Whether the Enter that ended the command line just read was shown as
    // a line end (plain text read and echoed at a terminal or console). The
    // game's own line end after the command is then not written again: it
    // would stand as an empty line that a game read from a file does not
    // have. The record keeps it.
    virtual bool echoedLineEnd() { return false; }

    // Leaves an empty screen with the cursor at its top left; pending output
    // is flushed first.
    virtual void clearScreen() = 0;

    // Tells the user to press a key and waits for one key press where there
    // is a keyboard; pending output is flushed first.
    virtual void waitForKey() = 0;

    // Writes the text to the standard error stream at once, unbuffered. It
    // works before init() too, and changes nothing that would need undoing.
    virtual void writeError(std::u16string_view text) = 0;

    // Ends the process with the exit status; pending output was already
    // flushed by the caller. A last word, when there is one, goes to the
    // standard error stream after the console is given back as it was found
    // (the shell's screen, the code pages), and not at all from a game that
    // is stopped or in the background, which leaves the terminal alone.
    [[noreturn]] virtual void exitProgram(int status, std::u16string_view lastWord) = 0;

    // The player asked for plain text (--plain): for screen readers,
    // Braille displays and terminals that cannot clear. Called before
    // init(), if at all.
    virtual void choosePlainText() { plainChosen_ = true; }

    // Whether the game plays plain text now: a cleared screen becomes an
    // empty line and the scene draws no map. A device may play it unasked
    // (a terminal that cannot clear, the page's switch); the page can
    // change it from one scene to the next, so it is asked at every one.
    virtual bool plainText() { return plainChosen_; }

    // The line that names the ways out of the room of the scene being
    // drawn, handed over with every scene, plain text or not. A front end
    // with a place of its own for it (the page's map) shows it there; a
    // terminal or a console writes nothing for it: in plain text the scene
    // writes the line with its text.
    virtual void showWaysOut(std::u16string_view line) { static_cast<void>(line); }

protected:
    bool plainChosen() const { return plainChosen_; }

private:
    bool plainChosen_ = false;
};

// What a backend writes when it waits for a key press of its own making,
// where no command interpreter prints its message.
inline constexpr std::u16string_view keyWaitNotice = u"Нажми любую клавишу, чтобы продолжить...";

// The backend of the platform the game was built for.
ConsoleDevice& platformConsole();

// Routes the console operations to another device, or back to the platform's
// own one when given nullptr. Any character already looked ahead at is
// forgotten.
void useConsoleDevice(ConsoleDevice* device);

}  // namespace tyurma
