// The console on POSIX systems: UTF-8 on file descriptors 0 and 1, all of
// it, the line editor's output included, written by one writer. At a
// terminal the game plays on the alternate screen, each line is typed in a
// line editor (libedit, where the build has it), a key wait switches the
// terminal to single key presses, and a game stopped with Ctrl-Z draws its
// screen again when it goes on.

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "console/device.h"
#include "console/posix/job_control.h"
#include "console/posix/key_parser.h"
#include "console/posix/screen_keeper.h"
#include "console/utf8.h"

#ifdef TYURMA_LINE_EDITING
#include "console/posix/line_editor.h"
#endif

namespace tyurma {

namespace {

using namespace posix;

constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";
// On the alternate screen a clear leaves the scrollback alone: it is the
// shell's.
constexpr std::string_view clearAlternate = "\x1b[H\x1b[2J";
constexpr std::string_view clearWithScrollback = "\x1b[H\x1b[2J\x1b[3J";

// Writes all the bytes; false when nobody reads them any more. Any other
// failure (a full disk, a closed descriptor) leaves the game going.
bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return !(written < 0 && (errno == EPIPE || errno == EIO));
        }
    }
    return true;
}

// What the game is reading from the terminal, for what a stop or a new
// window size draws again.
enum class Reading { line, key, editor };

class PosixConsole;
PosixConsole* activeConsole = nullptr;

class PosixConsole final : public ConsoleDevice
#ifdef TYURMA_LINE_EDITING
    , public LineEditorHost
#endif
{
public:
    void init() override
    {
        activeConsole = this;
        inputTerminal_ = isatty(STDIN_FILENO) == 1;
        outputTerminal_ = isatty(STDOUT_FILENO) == 1;
        startJobControl(inputTerminal_, outputTerminal_);
        if (inputTerminal_ || outputTerminal_) {
            std::atexit(finishAtExit);
        }
#ifdef TYURMA_LINE_EDITING
        editing_ = inputTerminal_ && outputTerminal_;
#endif
    }

    void write(std::u16string_view text) override
    {
        if (gone_) {
            return;
        }
        const std::size_t from = output_.size();
        utf8::append(output_, text);
        if (outputTerminal_) {
            noteShown(from);
        }
    }

    void flush() override
    {
        if (output_.empty()) {
            return;
        }
        // A game stopped or in the background writes nothing: what it holds
        // back is drawn with the screen when it is in the foreground again.
        if (outputTerminal_ && !inForeground()) {
            return;
        }
        send(output_);
        output_.clear();
        lineStart_ = 0;
        if (alternate_ && screenChanged_) {
            screenChanged_ = false;
            publishLastScreen(lastScreen());
        }
    }

    void prepareRead(ReadPurpose purpose) override
    {
        // Nothing is written yet: the output goes out when a read finds no
        // input at hand and would wait.
        purpose_ = purpose;
        enterAlternate();
    }

    int readUnit() override
    {
        if (gone_) {
            return endOfInput;
        }
        const int unit = decoder_.next();
        return gone_ ? endOfInput : unit;
    }

    void writeError(std::u16string_view text) override
    {
        writeAll(STDERR_FILENO, utf8::encode(text));
    }

    void clearScreen() override
    {
        // The clearing goes out with the text that follows it, so that the
        // player never sees an empty screen.
        enterAlternate();
        output_ += alternate_ ? clearAlternate : clearWithScrollback;
        if (outputTerminal_) {
            lineStart_ = output_.size();
            currentLine_.clear();
            screen_.clear();
            screenChanged_ = true;
        }
    }

    void waitForKey() override
    {
        enterAlternate();
        write(keyWaitNotice);
        if (inputTerminal_ && !gone_) {
            flush();
            readOneKeyPress();
        }
        write(u"\n");
    }

    [[noreturn]] void exitProgram() override
    {
        flush();
        std::exit(0);
    }

#ifdef TYURMA_LINE_EDITING
    int typedByte(int patienceMs) override { return terminalByte(patienceMs); }

    void giveBack(std::string_view bytes) override { typedAhead_.insert(0, bytes); }

    void editorOutput(std::string_view bytes) override
    {
        if (!gone_) {
            output_ += bytes;
        }
    }

    void drawScreenAbovePrompt(std::string_view promptAndLine) override
    {
        drawScreen(promptBytes_, promptAndLine);
    }
#endif

private:
    // Leaves the game's screen on every way out that is no signal: the
    // shell's screen comes back, with the game's last screen written on it.
    static void finishAtExit()
    {
        activeConsole->finish();
    }

    void finish()
    {
        leaveOwnMode();
        if (!inForeground()) {
            return;
        }
        flush();
        if (alternate_ && alternateScreenShown()) {
            noteAlternateScreen(false);
            std::string bytes(leaveAlternateScreen);
            bytes += lastScreen();
            send(bytes);
        }
    }

    void send(std::string_view bytes)
    {
        if (!gone_ && !writeAll(STDOUT_FILENO, bytes)) {
            gone_ = true;
        }
    }

    // The first clear, read or key wait is the game's: `--help` and the
    // like never get that far, and write on the shell's screen.
    void enterAlternate()
    {
        if (!outputTerminal_ || alternate_) {
            return;
        }
        alternate_ = true;
        output_.insert(0, enterAlternateScreen);
        lineStart_ += enterAlternateScreen.size();
        noteAlternateScreen(true);
    }

    void noteShown(std::size_t from)
    {
        const std::string_view added = std::string_view(output_).substr(from);
        screen_.add(added);
        screenChanged_ = true;
        const std::size_t feed = added.rfind('\n');
        if (feed == std::string_view::npos) {
            currentLine_ += added;
        } else {
            currentLine_.assign(added.substr(feed + 1));
            lineStart_ = from + feed + 1;
        }
    }

    void windowSize(long& rows, long& columns) const
    {
        winsize size{};
        rows = 0;
        columns = 0;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
            rows = size.ws_row;
            columns = size.ws_col;
        }
    }

    // The game's last screen as the shell's screen gets it at the end, a
    // row left for the shell's prompt below it.
    std::string lastScreen() const
    {
        long rows = 0;
        long columns = 0;
        windowSize(rows, columns);
        std::string text(lastScreenful(screen_.text(), rows > 1 ? rows - 1 : rows, columns));
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        return text;
    }

    // A clear screen and what the game wrote since its last one, as much as
    // fits above `tail`, the prompt and line that the editor draws itself.
    void drawScreen(std::string_view leaveOut, std::string_view tail)
    {
        // Whatever was held back is part of the screen drawn now.
        output_.clear();
        lineStart_ = 0;
        if (alternate_ && !alternateScreenShown()) {
            output_ += enterAlternateScreen;
            noteAlternateScreen(true);
        }
        long rows = 0;
        long columns = 0;
        windowSize(rows, columns);
        std::string_view shown(screen_.text());
        shown.remove_suffix(std::min(leaveOut.size(), shown.size()));
        output_ += alternate_ ? clearAlternate : clearWithScrollback;
        output_ += lastScreenful(shown, rows, columns, tail.empty() ? 1 : rowsOf(tail, columns, true));
        lineStart_ = output_.size();
    }

    // Waits for input, drawing the screen again after a stop or, in the
    // line editor, a new window size. False when nothing came in time or
    // nobody reads the output any more.
    bool awaitInput(int patienceMs)
    {
        for (;;) {
            const Wake wake = waitForInput(patienceMs);
            if (wake == Wake::input) {
                return true;
            }
            if (wake == Wake::timeout) {
                return false;
            }
            if (wake == Wake::outputGone) {
                gone_ = true;
                return false;
            }
            if (!outputTerminal_) {
                continue;
            }
#ifdef TYURMA_LINE_EDITING
            if (reading_ == Reading::editor) {
                // The size is taken again after a stop too: a window
                // resized meanwhile told only the shell.
                editor_->redraw();
                flush();
                continue;
            }
#endif
            if (wake == Wake::resumed) {
                drawScreen({}, {});
                flush();
            }
        }
    }

    // One byte typed at the terminal: what was read beyond a key first.
    int terminalByte(int patienceMs)
    {
        if (!typedAhead_.empty()) {
            const int byte = static_cast<unsigned char>(typedAhead_.front());
            typedAhead_.erase(0, 1);
            return byte;
        }
        // The editor's echo, and the screen before its prompt, go out before
        // it waits.
        flush();
        if (!awaitInput(patienceMs)) {
            return -1;
        }
        for (;;) {
            unsigned char byte = 0;
            const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
            if (got == 1) {
                return byte;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return -1;
        }
    }

    // Reads straight from the terminal, past the decoder, so that whatever
    // input the game has already taken in stays where it is, and whatever
    // was typed after the key stays for the reads that follow.
    void readOneKeyPress()
    {
        termios mode;
        if (!keepShellSettings(mode)) {
            return;
        }
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        if (!enterOwnMode(mode)) {
            return;
        }
        reading_ = Reading::key;
        const KeyPress key = readKeyPress([this](int patienceMs) { return terminalByte(patienceMs); });
        typedAhead_.insert(0, key.following);
        leaveOwnMode();
    }

    int nextByte()
    {
        if (inputPos_ == input_.size() && !refill()) {
            return -1;
        }
        return static_cast<unsigned char>(input_[inputPos_++]);
    }

    // Takes in more input: what a key wait read beyond its key, a line from
    // the editor, or what standard input has. The game would wait here, so
    // the pending output goes out first.
    bool refill()
    {
        input_.clear();
        inputPos_ = 0;
        if (inputEnded_ || gone_) {
            return false;
        }
#ifdef TYURMA_LINE_EDITING
        if (editing_ && startEditor()) {
            return readEditedLine();
        }
#endif
        if (!typedAhead_.empty()) {
            input_.swap(typedAhead_);
            return true;
        }
        flush();
        reading_ = Reading::line;
        ssize_t got = -1;
        if (awaitInput(-1)) {
            input_.resize(inputChunk);
            do {
                got = ::read(STDIN_FILENO, input_.data(), input_.size());
            } while (got < 0 && errno == EINTR);
        }
        if (got <= 0) {
            input_.clear();
            inputEnded_ = true;
            return false;
        }
        input_.resize(static_cast<std::size_t>(got));
        if (inputTerminal_ && outputTerminal_) {
            // The terminal echoed it.
            screen_.add(input_);
            screenChanged_ = true;
            if (input_.find('\n') != std::string::npos) {
                currentLine_.clear();
            }
        }
        return true;
    }

#ifdef TYURMA_LINE_EDITING
    // Made when the first line is read from the terminal; false when the
    // editor cannot work here, and the terminal's own line editing is used.
    bool startEditor()
    {
        if (!editorTried_) {
            editorTried_ = true;
            editor_ = LineEditor::start(*this);
        }
        editing_ = editor_ != nullptr;
        return editing_;
    }

    // The line typed in the editor, with its line feed, as the game's input.
    // What the game wrote on the line before the read is the editor's
    // prompt; the lines above it go out in the same write.
    bool readEditedLine()
    {
        promptBytes_ = currentLine_;
        const std::size_t pendingOfLine = output_.size() - lineStart_;
        output_.resize(lineStart_);
        if (pendingOfLine < promptBytes_.size()) {
            // Part of the line is out already; the editor draws its prompt
            // from the start of the line, so it takes the whole line.
            output_ += '\r';
        }
        termios settings;
        if (!keepShellSettings(settings) || !enterOwnMode(settings)) {
            inputEnded_ = true;
            return false;
        }
        reading_ = Reading::editor;
        std::u16string line;
        const bool typed = editor_->readLine(promptBytes_, purpose_ == ReadPurpose::command, line);
        leaveOwnMode();
        currentLine_.clear();
        lineStart_ = output_.size();
        if (!typed) {
            inputEnded_ = true;
            return false;
        }
        utf8::append(input_, line);
        screen_.add(input_);
        screenChanged_ = true;
        return true;
    }

    bool editing_ = false;
    bool editorTried_ = false;
    // The prompt the editor shows, as the game wrote it.
    std::string promptBytes_;
#endif

    static constexpr std::size_t inputChunk = 4096;

    std::string output_;
    std::string input_;  // taken from standard input, not decoded yet
    std::size_t inputPos_ = 0;
    bool inputEnded_ = false;
    bool gone_ = false;  // nobody reads standard output any more
    bool inputTerminal_ = false;
    bool outputTerminal_ = false;
    bool alternate_ = false;  // the game's screen is the alternate one
    ReadPurpose purpose_ = ReadPurpose::command;
    Reading reading_ = Reading::line;
    // What a key wait, or the editor's key parser, read beyond its key.
    std::string typedAhead_;
    // At a terminal: what the game shows, the game's text on the current
    // line, and where in the pending output that line starts.
    ScreenKeeper screen_;
    bool screenChanged_ = false;
    std::string currentLine_;
    std::size_t lineStart_ = 0;
    utf8::Decoder decoder_{[this] { return nextByte(); }};
#ifdef TYURMA_LINE_EDITING
    // Last, so that it goes first, while the writer it writes to is there.
    std::unique_ptr<LineEditor> editor_;
#endif
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static PosixConsole console;
    return console;
}

}  // namespace tyurma
