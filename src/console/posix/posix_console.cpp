// The console on POSIX systems: UTF-8 on file descriptors 0 and 1, all of
// it, the line editor's output included, written by one writer. At a
// terminal the game plays on the alternate screen, each line is typed in a
// line editor (libedit, where the build has it, else the terminal's own
// line input), a key wait switches the terminal to single key presses, and
// a game stopped with Ctrl-Z draws its screen again when it goes on. In
// plain text (asked for, or a terminal that cannot clear) it writes no
// control sequence at all: a reader of its own, that only echoes and rubs
// out, reads the lines, and nothing is drawn again.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "console/device.h"
#include "console/posix/job_control.h"
#include "console/posix/key_parser.h"
#include "console/posix/line_editor.h"
#include "console/posix/record_file.h"
#include "console/posix/terminal_screen.h"
#include "console/utf8.h"

namespace tyurma {

namespace {

using namespace posix;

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

// Which of standard input and output were not open when the program
// started, taken before main, so that no descriptor opened since can stand
// in for one: a game without them could show nothing, or read from its own
// pipe.
bool notOpen(int fd)
{
    return fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}
const bool inputClosedAtStart = notOpen(STDIN_FILENO);
const bool outputClosedAtStart = notOpen(STDOUT_FILENO);

// The status of a game that cannot start, as for a wrong argument.
constexpr int cannotStartStatus = 2;

// What the game is reading from the terminal, for what a stop or a new
// window size draws again.
enum class Reading { line, key };

class PosixConsole;
PosixConsole* activeConsole = nullptr;

class PosixConsole final : public ConsoleDevice, public LineEditorHost {
public:
    void init() override
    {
        // Standard error may be closed too: then nothing is said.
        if (outputClosedAtStart) {
            takeBackMadeRecord();
            writeError(u"tyurma: стандартный вывод закрыт\n");
            std::exit(cannotStartStatus);
        }
        activeConsole = this;
        inputTerminal_ = isatty(STDIN_FILENO) == 1;
        outputTerminal_ = isatty(STDOUT_FILENO) == 1;
        plain_ = plainChosen() || (outputTerminal_ && cannotClear());
        // In plain text the screen is left to the terminal: no alternate
        // screen, nothing kept to draw again, no last screen at the end.
        screen_.start(outputTerminal_ && !plain_);
        startJobControl(inputTerminal_, outputTerminal_);
        if (inputTerminal_ || outputTerminal_) {
            std::atexit(finishAtExit);
        }
        editorWanted_ = inputTerminal_ && outputTerminal_ && !plain_;
        plainReader_ = inputTerminal_ && outputTerminal_ && plain_;
    }

    bool plainText() override { return plain_; }

    // The game's own reader echoes Enter as the line end.
    bool echoedLineEnd() override { return plainReader_; }

    void write(std::u16string_view text) override
    {
        if (gone_) {
            return;
        }
        const std::size_t from = output_.size();
        utf8::append(output_, text);
        if (outputTerminal_ && plain_) {
            notePlainLine(std::string_view(output_).substr(from));
        } else if (outputTerminal_) {
            screen_.shown(output_, from);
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
        screen_.sent();
    }

    void prepareRead(ReadPurpose purpose) override
    {
        // Nothing is written yet: the output goes out when a read finds no
        // input at hand and would wait.
        purpose_ = purpose;
        enterGame();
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
        enterGame();
        screen_.clear(output_);
    }

    void waitForKey() override
    {
        enterGame();
        write(keyWaitNotice);
        if (inputTerminal_ && !gone_) {
            flush();
            readOneKeyPress();
        }
        sinceRead_.clear();
        write(u"\n");
    }

    [[noreturn]] void exitProgram(int status, std::u16string_view lastWord) override
    {
        flush();
        if (!lastWord.empty()) {
            // The shell's screen comes back first, so that the word stands
            // under the game's last screen; the exit's own finish then has
            // nothing left to do.
            finish();
            if (inForeground()) {
                writeError(lastWord);
            }
        }
        std::exit(status);
    }

    int typedByte(int patienceMs) override { return terminalByte(patienceMs); }

    void giveBack(std::string_view bytes) override { typedAhead_.insert(0, bytes); }

    std::string takeTypedAhead() override { return std::exchange(typedAhead_, std::string()); }

    bool awaitLine() override
    {
        flush();
        return awaitInput(-1);
    }

    void editorOutput(std::string_view bytes) override
    {
        if (!gone_) {
            output_ += bytes;
        }
    }

    void drawScreenAbovePrompt(std::string_view promptAndLine, std::string_view upToCursor) override
    {
        screen_.draw(output_, promptBytes_, promptAndLine, upToCursor);
    }

private:
    // The first clear, read or key wait: the game begins, and needs its
    // input, which `--help` and `--version` never do. Nothing of the game's
    // has gone out yet.
    void enterGame()
    {
        if (inputClosedAtStart) {
            takeBackMadeRecord();
            writeError(u"tyurma: стандартный ввод закрыт\n");
            std::_Exit(cannotStartStatus);
        }
        screen_.enter(output_);
    }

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
        send(screen_.leave());
    }

    // A terminal that cannot clear or move the cursor, such as an editor's
    // shell buffer.
    static bool cannotClear()
    {
        const char* type = std::getenv("TERM");
        return type != nullptr && std::string_view(type) == "dumb";
    }

    // The game's text on the line the cursor is on, and since the last
    // read, in plain text.
    void notePlainLine(std::string_view added)
    {
        if (plainReader_) {
            sinceRead_ += added;
        }
        const std::size_t feed = added.rfind('\n');
        if (feed == std::string_view::npos) {
            plainLine_ += added;
        } else {
            plainLine_.assign(added.substr(feed + 1));
        }
    }

    // Going on after a stop in plain text: a line end below what the shell
    // wrote, and what the game waits for once more, which a screen reader
    // then reads: the key wait's notice, the prompt and what was typed
    // after it, or for an answer the question asked since the last read
    // (the fight's status line and menu, the weapon list), the line ends
    // before it left out. Nothing else is written again. Output held back
    // in the background goes out instead, as it ends with that itself.
    void resumePlain()
    {
        if (output_.empty()) {
            output_.push_back('\n');
            if (reading_ == Reading::line && purpose_ == ReadPurpose::answer && plainReader_) {
                output_.append(sinceRead_.substr(std::min(sinceRead_.find_first_not_of('\n'), sinceRead_.size())));
            } else {
                output_.append(plainLine_);
            }
            if (reading_ == Reading::line && lineInput_ != nullptr) {
                output_.append(lineInput_->echoedSoFar());
            }
        }
        flush();
    }

    void send(std::string_view bytes)
    {
        if (!gone_ && !writeAll(STDOUT_FILENO, bytes)) {
            endIfHungUp();
            gone_ = true;
        }
    }

    // Waits for input, drawing the screen again after a stop or a new
    // window size. False when nothing came in time or nobody reads the
    // output any more.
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
            if (plain_) {
                // A new size draws nothing: the lines stand where the
                // terminal put them.
                if (wake == Wake::resumed) {
                    resumePlain();
                }
                continue;
            }
            if (reading_ == Reading::line && lineInput_ != nullptr) {
                lineInput_->redraw(wake == Wake::resized);
                flush();
                continue;
            }
            // At a key wait the screen is drawn again as Ctrl-L draws it,
            // the notice last, to the new size too.
            screen_.draw(output_, {}, {});
            flush();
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
            endIfHungUp();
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

    // Takes in more input: a line from the line editor or the terminal, or
    // what standard input has. The game would wait here, so the pending
    // output goes out first.
    bool refill()
    {
        input_.clear();
        inputPos_ = 0;
        if (inputEnded_ || gone_) {
            return false;
        }
        if (lineInput_ == nullptr) {
            startLineInput();
        }
        // What the game wrote on the line before the read is the editor's
        // prompt; the lines above it go out in the same write.
        const bool drawsPrompt = lineInput_->drawsPrompt();
        promptBytes_ = drawsPrompt ? screen_.takePrompt(output_) : std::string();
        reading_ = Reading::line;
        const bool typed = lineInput_->readLine(promptBytes_, purpose_ == ReadPurpose::command, input_);
        if (drawsPrompt) {
            screen_.lineEnded(output_);
        }
        if (!typed || input_.empty()) {
            input_.clear();
            inputEnded_ = true;
            return false;
        }
        if (inputTerminal_) {
            // The terminal, or the editor, echoed it.
            screen_.echoed(input_);
            if (input_.find('\n') != std::string::npos) {
                plainLine_.clear();
            }
        }
        sinceRead_.clear();
        return true;
    }

    // Made when the first line is read: the line editor where it is wanted
    // and can work here, the terminal's own line input otherwise.
    void startLineInput()
    {
        if (editorWanted_) {
            lineInput_ = startLineEditor(*this);
        } else if (plainReader_) {
            lineInput_ = plainLineReader(*this);
        }
        if (lineInput_ == nullptr) {
            lineInput_ = terminalLineInput(*this);
        }
    }

    // Both standard input and output are a terminal: the line editor may
    // read the lines.
    bool editorWanted_ = false;
    // The prompt the editor shows, as the game wrote it.
    std::string promptBytes_;

    std::string output_;
    std::string input_;  // taken from standard input, not decoded yet
    std::size_t inputPos_ = 0;
    bool inputEnded_ = false;
    bool gone_ = false;  // nobody reads standard output any more
    bool inputTerminal_ = false;
    bool outputTerminal_ = false;
    bool plain_ = false;
    // Plain text at a terminal: the game's own reader reads the lines.
    bool plainReader_ = false;
    std::string plainLine_;
    // What the game wrote since it last took a line or a key, in plain text.
    std::string sinceRead_;
    ReadPurpose purpose_ = ReadPurpose::command;
    Reading reading_ = Reading::line;
    // What a key wait, or the editor's key parser, read beyond its key.
    std::string typedAhead_;
    TerminalScreen screen_;
    utf8::Decoder decoder_{[this] { return nextByte(); }};
    // Last, so that it goes first, while the writer it writes to is there.
    std::unique_ptr<LineEditor> lineInput_;
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static PosixConsole console;
    return console;
}

}  // namespace tyurma
