// The console on POSIX systems: UTF-8 on file descriptors 0 and 1. At a
// terminal each line is typed in a line editor (libedit, where the build has
// it), a key wait switches the terminal to single key presses, and a game
// stopped with Ctrl-Z draws its screen again when it goes on.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#ifdef TYURMA_LINE_EDITING
#include <clocale>
#include <cstdio>
#include <cwchar>

#include <histedit.h>
#endif

#include "console/device.h"
#include "console/utf8.h"

namespace tyurma {

namespace {

// The terminal settings to go back to, kept where a signal handler can reach
// them while the terminal is in a mode of the game's (a key wait, the line
// editor).
termios savedTerminal;
// The mode the game had when it was stopped, to take again when it goes on.
termios stoppedTerminal;
// Whether the game still wants its own mode; cleared before the settings are
// put back, so that a stop just then does not bring that mode back
// afterwards.
volatile std::sig_atomic_t inOwnMode = 0;
// Set when the game goes on after a stop, and when the window changes size:
// the screen is to be drawn again at the next chance.
volatile std::sig_atomic_t resumed = 0;
volatile std::sig_atomic_t resized = 0;

// A signal that would end the game must not leave the terminal without echo:
// put the settings back, then let the signal do what it would have done.
// SA_RESETHAND has already restored the default action.
extern "C" void restoreTerminalAndReraise(int sig)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    raise(sig);
}

// Ctrl-Z: the shell gets the terminal back as it was, the game stops, and
// once it goes on (SIGCONT resumes it right here) it takes its mode again.
// The read it was in returns early, so that the screen is drawn again.
extern "C" void restoreTerminalAndStop(int)
{
    const int savedErrno = errno;
    const bool haveMode = tcgetattr(STDIN_FILENO, &stoppedTerminal) == 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);

    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &usual, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);

    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    if (inOwnMode && haveMode) {
        tcsetattr(STDIN_FILENO, TCSANOW, &stoppedTerminal);
    }
    resumed = 1;
    errno = savedErrno;
}

// Going on after a stop that was not our own Ctrl-Z (a SIGSTOP from outside).
extern "C" void noteResumed(int)
{
    resumed = 1;
}

extern "C" void noteResized(int)
{
    resized = 1;
}

constexpr int fatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t fatalSignalCount = sizeof fatalSignals / sizeof fatalSignals[0];

// The game's handlers while it waits at a terminal; the ones before come back
// afterwards. No handler restarts a read: the wait notices a stop or a new
// window size and deals with it.
class SignalGuard {
public:
    SignalGuard()
    {
        for (std::size_t i = 0; i < fatalSignalCount; ++i) {
            installed_[i] = false;
            // The other fatal signals wait while the handler runs; the
            // signal itself is not held back, so that raising it again ends
            // the process right there.
            struct sigaction action {};
            action.sa_handler = restoreTerminalAndReraise;
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            sigemptyset(&action.sa_mask);
            for (int other : fatalSignals) {
                if (other != fatalSignals[i]) {
                    sigaddset(&action.sa_mask, other);
                }
            }
            if (sigaction(fatalSignals[i], nullptr, &previous_[i]) != 0) {
                continue;
            }
            // A signal the user chose to ignore (nohup) stays ignored.
            if (previous_[i].sa_handler == SIG_IGN) {
                continue;
            }
            installed_[i] = sigaction(fatalSignals[i], &action, nullptr) == 0;
        }

        struct sigaction stop {};
        stop.sa_handler = restoreTerminalAndStop;
        sigemptyset(&stop.sa_mask);
        stopInstalled_ = sigaction(SIGTSTP, nullptr, &previousStop_) == 0 &&
                         previousStop_.sa_handler != SIG_IGN &&
                         sigaction(SIGTSTP, &stop, nullptr) == 0;
        struct sigaction cont {};
        cont.sa_handler = noteResumed;
        sigemptyset(&cont.sa_mask);
        contInstalled_ = sigaction(SIGCONT, &cont, &previousCont_) == 0;
        struct sigaction winch {};
        winch.sa_handler = noteResized;
        sigemptyset(&winch.sa_mask);
        winchInstalled_ = sigaction(SIGWINCH, &winch, &previousWinch_) == 0;
    }

    ~SignalGuard()
    {
        if (winchInstalled_) {
            sigaction(SIGWINCH, &previousWinch_, nullptr);
        }
        if (contInstalled_) {
            sigaction(SIGCONT, &previousCont_, nullptr);
        }
        if (stopInstalled_) {
            sigaction(SIGTSTP, &previousStop_, nullptr);
        }
        for (std::size_t i = 0; i < fatalSignalCount; ++i) {
            if (installed_[i]) {
                sigaction(fatalSignals[i], &previous_[i], nullptr);
            }
        }
    }

    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    struct sigaction previous_[fatalSignalCount];
    bool installed_[fatalSignalCount];
    struct sigaction previousStop_ {};
    bool stopInstalled_ = false;
    struct sigaction previousCont_ {};
    bool contInstalled_ = false;
    struct sigaction previousWinch_ {};
    bool winchInstalled_ = false;
};

// Writes all the bytes, or as many as the reader takes: when nobody is
// listening any more, the game goes on regardless.
void writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
}

constexpr std::string_view clearSequence = "\x1b[H\x1b[2J\x1b[3J";

bool isContinuationByte(int byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// The number of continuation bytes a UTF-8 lead byte announces.
int followingBytes(int lead)
{
    return lead >= 0xC2 && lead <= 0xDF   ? 1
           : lead >= 0xE0 && lead <= 0xEF ? 2
           : lead >= 0xF0 && lead <= 0xF4 ? 3
                                          : 0;
}

// The end of the text that fits on a screen of `rows` rows of `columns`
// columns: whole lines from the end, each as many rows as it wraps to. The
// part after the last line feed is the line the cursor stays on.
std::string_view lastScreenful(std::string_view text, long rows, long columns)
{
    if (rows <= 0 || columns <= 0) {
        return text;
    }
    long used = 0;
    std::size_t end = text.size();
    for (;;) {
        const std::size_t feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t begin = feed == std::string_view::npos ? 0 : feed + 1;
        long width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            if (byte == '\t') {
                width = (width / 8 + 1) * 8;
            } else if (!isContinuationByte(byte)) {
                ++width;
            }
        }
        used += width == 0 ? 1 : (width + columns - 1) / columns;
        if (used > rows) {
            return text.substr(std::min(end + 1, text.size()));
        }
        if (feed == std::string_view::npos) {
            return text;
        }
        end = feed;
    }
}

// How long the rest of a key press may take to follow its first byte. A
// terminal sends all bytes of one key at once; this only tells a lone Esc
// from the start of an arrow key.
constexpr int keyPatienceMs = 100;

class PosixConsole;
PosixConsole* activeConsole = nullptr;

class PosixConsole final : public ConsoleDevice {
public:
    void init() override
    {
        // Output to a closed pipe fails quietly instead of killing the game.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
        activeConsole = this;
        terminal_ = isatty(STDIN_FILENO) == 1;
#ifdef TYURMA_LINE_EDITING
        editing_ = terminal_ && isatty(STDOUT_FILENO) == 1;
        if (editing_) {
            // The editor's prompt and the screen before it leave in one write.
            std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
        }
#endif
    }

    void write(std::u16string_view text) override
    {
        const std::size_t from = output_.size();
        utf8::append(output_, text);
        if (terminal_) {
            keepOnScreen(std::string_view(output_).substr(from));
        }
    }

    void flush() override
    {
        if (output_.empty()) {
            return;
        }
        if (terminal_) {
            const std::size_t lineEnd = output_.rfind('\n');
            if (lineEnd == std::string::npos) {
                flushedLine_ += output_;
            } else {
                flushedLine_.assign(output_, lineEnd + 1);
            }
        }
        writeAll(STDOUT_FILENO, output_);
        output_.clear();
    }

    void prepareRead(ReadPurpose purpose) override
    {
        // Nothing is written yet: the output goes out when a read finds no
        // input at hand and would wait.
        purpose_ = purpose;
    }

    int readUnit() override
    {
        return decoder_.next();
    }

    void writeError(std::u16string_view text) override
    {
        writeAll(STDERR_FILENO, utf8::encode(text));
    }

    void clearScreen() override
    {
        // The clearing goes out with the text that follows it, so that the
        // player never sees an empty screen.
        output_ += clearSequence;
        screen_.clear();
    }

    void waitForKey() override
    {
        write(keyWaitNotice);
        if (terminal_) {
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

    // Called outside any signal handler, after the game went on from a stop:
    // a clear screen and what the game wrote since its last one, as much as
    // fits. The line editor adds its prompt and line itself.
    void redrawScreen(std::string_view leaveOut, bool direct)
    {
        winsize size{};
        long rows = 0;
        long columns = 0;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
            rows = size.ws_row;
            columns = size.ws_col;
        }
        std::string_view shown(screen_);
        shown.remove_suffix(std::min(leaveOut.size(), shown.size()));
        std::string bytes(clearSequence);
        bytes += lastScreenful(shown, rows, columns);
        if (direct) {
            writeAll(STDOUT_FILENO, bytes);
        } else {
#ifdef TYURMA_LINE_EDITING
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
#endif
        }
    }

#ifdef TYURMA_LINE_EDITING
    // One character for the line editor: what a key wait read beyond its key
    // first, then the terminal, a byte at a time, so that whatever follows
    // the line stays in the terminal for the next key wait.
    int editorCharacter(EditLine* editor, wchar_t* out)
    {
        const int lead = editorByte(editor);
        if (lead < 0) {
            return lead == -1 ? 0 : -1;
        }
        const int follow = followingBytes(lead);
        if (lead < 0x80) {
            *out = static_cast<wchar_t>(lead);
            return 1;
        }
        if (follow == 0) {
            *out = static_cast<wchar_t>(utf8::replacement);
            return 1;
        }
        char32_t code = static_cast<char32_t>(lead) & (0x3F >> follow);
        for (int i = 0; i < follow; ++i) {
            const int byte = editorByte(editor);
            // Only the shortest forms of characters outside the surrogates.
            const bool fits = isContinuationByte(byte) &&
                              !(i == 0 && ((lead == 0xE0 && byte < 0xA0) || (lead == 0xED && byte > 0x9F) ||
                                           (lead == 0xF0 && byte < 0x90) || (lead == 0xF4 && byte > 0x8F)));
            if (!fits) {
                // The byte that broke the character off begins the next one.
                if (byte >= 0) {
                    typedAhead_.insert(typedAhead_.begin(), static_cast<char>(byte));
                }
                *out = static_cast<wchar_t>(utf8::replacement);
                return 1;
            }
            code = (code << 6) | (static_cast<char32_t>(byte) & 0x3F);
        }
        *out = static_cast<wchar_t>(code);
        return 1;
    }

    // Redraws the screen with the editor's prompt and line on it.
    void redrawForEditor(EditLine* editor)
    {
        redrawScreen(promptBytes_, false);
        el_set(editor, EL_REFRESH);
    }
#endif

private:
    // Keeps what the game wrote since it last cleared the screen, to draw it
    // again after a stop; only the end of a long text, at line boundaries.
    void keepOnScreen(std::string_view bytes)
    {
        screen_ += bytes;
        if (screen_.size() > screenKeep * 2) {
            std::size_t cut = screen_.find('\n', screen_.size() - screenKeep);
            cut = cut == std::string::npos ? screen_.size() - screenKeep : cut + 1;
            screen_.erase(0, cut);
        }
    }

    int nextByte()
    {
        if (inputPos_ == input_.size()) {
            if (!refill()) {
                return -1;
            }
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
        if (inputEnded_) {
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
        input_.resize(inputChunk);
        ssize_t got;
        if (terminal_ && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
            // The terminal's own line editing; a stop here draws the screen
            // again when the game goes on.
            SignalGuard guard;
            for (;;) {
                got = ::read(STDIN_FILENO, input_.data(), input_.size());
                if (got >= 0 || errno != EINTR) {
                    break;
                }
                if (resumed) {
                    resumed = 0;
                    redrawScreen({}, true);
                }
            }
        } else {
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
        if (terminal_) {
            // The terminal echoed it.
            keepOnScreen(input_);
        }
        return true;
    }

    // One byte straight from the terminal, or -1 when none comes: the
    // terminal is gone, or, with a patience of zero or more milliseconds,
    // nothing arrived in that time. A stop on the way draws the screen
    // again, the key wait's notice last.
    int readTerminalByte(int patienceMs)
    {
        if (patienceMs >= 0) {
            pollfd ready{STDIN_FILENO, POLLIN, 0};
            int found;
            for (;;) {
                found = poll(&ready, 1, patienceMs);
                if (found >= 0 || errno != EINTR) {
                    break;
                }
                takeResume();
            }
            if (found <= 0) {
                return -1;
            }
        }
        for (;;) {
            unsigned char byte = 0;
            const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
            if (got == 1) {
                return byte;
            }
            if (got < 0 && errno == EINTR) {
                takeResume();
                continue;
            }
            return -1;
        }
    }

    void takeResume()
    {
        resized = 0;
        if (resumed) {
            resumed = 0;
            redrawScreen({}, true);
        }
    }

    // Takes the bytes of one key press from the terminal: one UTF-8
    // character, or Esc with the rest of the CSI or SS3 sequence of a special
    // key. A byte read that turns out to begin the next key is kept, to be
    // read by the game as if it had stayed in the terminal.
    void takeKeyPress()
    {
        const auto keep = [this](int byte) {
            if (byte >= 0) {
                typedAhead_.push_back(static_cast<char>(byte));
            }
        };
        const int first = readTerminalByte(-1);
        if (first == 0x1B) {
            const int second = readTerminalByte(keyPatienceMs);
            if (second == 'O') {
                // SS3: a single final character (F1 to F4, keypad keys).
                const int last = readTerminalByte(keyPatienceMs);
                if (last >= 0 && (last < 0x20 || last > 0x7E)) {
                    keep(last);
                }
            } else if (second == '[') {
                // CSI: parameter and intermediate bytes up to one final
                // byte; the Linux console writes its F1 to F5 as a doubled
                // bracket and a letter. The length is bounded, so that a
                // stream of digits cannot keep the wait going.
                int byte = readTerminalByte(keyPatienceMs);
                if (byte == '[') {
                    byte = readTerminalByte(keyPatienceMs);
                    if (byte >= 0 && (byte < 0x40 || byte > 0x7E)) {
                        keep(byte);
                    }
                    return;
                }
                for (int taken = 0; byte >= 0 && taken < 32; ++taken) {
                    if (byte >= 0x40 && byte <= 0x7E) {
                        return;
                    }
                    if (byte < 0x20 || byte > 0x3F) {
                        keep(byte);
                        return;
                    }
                    byte = readTerminalByte(keyPatienceMs);
                }
            } else {
                // A lone Esc; what came after it is the next key.
                keep(second);
            }
            return;
        }
        const int follow = followingBytes(first);
        for (int i = 0; i < follow; ++i) {
            const int byte = readTerminalByte(keyPatienceMs);
            if (!isContinuationByte(byte)) {
                keep(byte);
                return;
            }
        }
    }

    // Reads straight from the terminal, past the decoder, so that whatever
    // input the game has already taken in stays where it is.
    void readOneKeyPress()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        termios keyTerminal = savedTerminal;
        keyTerminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keyTerminal.c_cc[VMIN] = 1;
        keyTerminal.c_cc[VTIME] = 0;
        SignalGuard guard;
        inOwnMode = 1;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &keyTerminal) != 0) {
            inOwnMode = 0;
            return;
        }
        resumed = 0;
        // Everything the game had taken in came from the terminal before the
        // key, and everything still in the terminal comes after it.
        takeKeyPress();
        inOwnMode = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    }

#ifdef TYURMA_LINE_EDITING
    // A byte for the editor, -1 at the end of input, -2 on an error.
    int editorByte(EditLine* editor)
    {
        if (!typedAhead_.empty()) {
            const int byte = static_cast<unsigned char>(typedAhead_.front());
            typedAhead_.erase(0, 1);
            return byte;
        }
        for (;;) {
            unsigned char byte = 0;
            const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
            if (got == 1) {
                return byte;
            }
            if (got == 0) {
                return -1;
            }
            if (errno != EINTR) {
                return -2;
            }
            // A new window size redraws the whole screen: how the terminal
            // rewrapped what it showed is anybody's guess. The size is taken
            // again after a stop too: a window resized meanwhile told only
            // the shell, which had the terminal then.
            if (resized || resumed) {
                el_resize(editor);
                resized = 0;
                resumed = 0;
                redrawForEditor(editor);
            }
        }
    }

    static int editorGetc(EditLine* editor, wchar_t* out)
    {
        return activeConsole->editorCharacter(editor, out);
    }

    static wchar_t* editorPrompt(EditLine*)
    {
        return activeConsole->prompt_.data();
    }

    // Tab completes nothing: there are no file names to complete here.
    static unsigned char ignoreKey(EditLine*, int)
    {
        return CC_NORM;
    }

    // Ctrl-D ends the input on an empty line, without echoing itself as
    // "^D", and deletes the character under the cursor otherwise.
    static unsigned char endOrDeleteKey(EditLine* editor, int)
    {
        const LineInfoW* line = el_wline(editor);
        if (line->lastchar == line->buffer) {
            return CC_EOF;
        }
        if (line->cursor == line->lastchar) {
            return CC_NORM;
        }
        el_cursor(editor, 1);
        el_wdeletestr(editor, 1);
        return CC_REFRESH;
    }

    // Ctrl-L draws the game's screen again, as after a stop.
    static unsigned char redrawKey(EditLine*, int)
    {
        activeConsole->redrawScreen(activeConsole->promptBytes_, false);
        return CC_REDISPLAY;
    }

    // The editor works in wide characters; a locale that speaks UTF-8 tells
    // it their widths and how to write them, whatever the player's locale.
    static bool takeUtf8Locale()
    {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) == nullptr) {
                continue;
            }
            wchar_t probe = 0;
            std::mbstate_t state{};
            if (std::mbrtowc(&probe, "\xD0\xB6", 2, &state) == 2 && probe == 0x436) {
                return true;
            }
        }
        std::setlocale(LC_CTYPE, "C");
        return false;
    }

    // Made when the first line is read from the terminal; false when the
    // editor cannot work here, and the terminal's own line editing is used.
    bool startEditor()
    {
        if (editor_ != nullptr) {
            return true;
        }
        if (!takeUtf8Locale()) {
            editing_ = false;
            return false;
        }
        editor_ = el_init("tyurma", stdin, stdout, stdout);
        history_ = history_winit();
        if (editor_ == nullptr || history_ == nullptr) {
            editing_ = false;
            return false;
        }
        HistEventW event;
        history_w(history_, &event, H_SETSIZE, 1000);
        history_w(history_, &event, H_SETUNIQUE, 1);
        el_wset(editor_, EL_EDITOR, L"emacs");
        // Our own handlers restore the terminal and draw the screen again.
        el_wset(editor_, EL_SIGNAL, 0);
        el_wset(editor_, EL_HIST, history_w, history_);
        el_wset(editor_, EL_PROMPT, editorPrompt);
        el_wset(editor_, EL_GETCFN, editorGetc);
        el_wset(editor_, EL_ADDFN, L"tyurma-ignore", L"Does nothing", ignoreKey);
        el_wset(editor_, EL_ADDFN, L"tyurma-redraw", L"Draws the screen again", redrawKey);
        el_wset(editor_, EL_BIND, L"^I", L"tyurma-ignore", nullptr);
        el_wset(editor_, EL_BIND, L"^L", L"tyurma-redraw", nullptr);
        el_wset(editor_, EL_ADDFN, L"tyurma-end-or-delete", L"Ends the input or deletes", endOrDeleteKey);
        el_wset(editor_, EL_BIND, L"^D", L"tyurma-end-or-delete", nullptr);
        // As at the shell: Ctrl-W takes the word before the cursor, Ctrl-U
        // the line up to it.
        el_wset(editor_, EL_BIND, L"^W", L"ed-delete-prev-word", nullptr);
        el_wset(editor_, EL_BIND, L"^U", L"vi-kill-line-prev", nullptr);
        // The arrows, Home, End and Delete as the usual terminals send
        // them, whatever the terminal database says.
        for (const wchar_t* csi : {L"\\e[", L"\\eO"}) {
            const std::wstring prefix = csi;
            el_wset(editor_, EL_BIND, (prefix + L"A").c_str(), L"ed-prev-history", nullptr);
            el_wset(editor_, EL_BIND, (prefix + L"B").c_str(), L"ed-next-history", nullptr);
            el_wset(editor_, EL_BIND, (prefix + L"C").c_str(), L"ed-next-char", nullptr);
            el_wset(editor_, EL_BIND, (prefix + L"D").c_str(), L"ed-prev-char", nullptr);
        }
        for (const wchar_t* home : {L"\\e[H", L"\\eOH", L"\\e[1~", L"\\e[7~"}) {
            el_wset(editor_, EL_BIND, home, L"ed-move-to-beg", nullptr);
        }
        for (const wchar_t* end : {L"\\e[F", L"\\eOF", L"\\e[4~", L"\\e[8~"}) {
            el_wset(editor_, EL_BIND, end, L"ed-move-to-end", nullptr);
        }
        el_wset(editor_, EL_BIND, L"\\e[3~", L"ed-delete-next-char", nullptr);
        // Ctrl with Left or Right moves by words, as in a shell.
        for (const wchar_t* left : {L"\\e[1;5D", L"\\e[5D", L"\\e\\e[D"}) {
            el_wset(editor_, EL_BIND, left, L"ed-prev-word", nullptr);
        }
        for (const wchar_t* right : {L"\\e[1;5C", L"\\e[5C", L"\\e\\e[C"}) {
            el_wset(editor_, EL_BIND, right, L"em-next-word", nullptr);
        }
        // Keys that have nothing to do here would otherwise leave the tail
        // of their sequence in the line ("~", "5D"): Insert, Page Up and
        // Down, the function keys (as xterm and the Linux console send
        // them), and the arrows, Home and End with Shift, Alt or Ctrl.
        for (const wchar_t* key : {L"\\e[2~", L"\\e[5~", L"\\e[6~", L"\\eOP", L"\\eOQ", L"\\eOR", L"\\eOS",
                                   L"\\e[[A", L"\\e[[B", L"\\e[[C", L"\\e[[D", L"\\e[[E"}) {
            el_wset(editor_, EL_BIND, key, L"tyurma-ignore", nullptr);
        }
        for (const wchar_t* number : {L"11", L"12", L"13", L"14", L"15", L"17", L"18", L"19", L"20", L"21", L"23",
                                      L"24"}) {
            el_wset(editor_, EL_BIND, (std::wstring(L"\\e[") + number + L"~").c_str(), L"tyurma-ignore", nullptr);
        }
        for (const wchar_t modifier : std::wstring_view(L"2345678")) {
            for (const wchar_t key : std::wstring_view(L"ABCDHF")) {
                const bool wordMove = modifier == L'5' && (key == L'C' || key == L'D');
                if (!wordMove) {
                    const std::wstring sequence = std::wstring(L"\\e[1;") + modifier + key;
                    el_wset(editor_, EL_BIND, sequence.c_str(), L"tyurma-ignore", nullptr);
                }
            }
        }
        return true;
    }

    // The line typed in the editor, with its line feed, as the game's input.
    // What the game wrote on the line before the read is the editor's
    // prompt; the lines above it go out in the same write.
    bool readEditedLine()
    {
        const std::size_t lineEnd = output_.rfind('\n');
        std::string promptText;
        if (lineEnd != std::string::npos) {
            promptText.assign(output_, lineEnd + 1);
            output_.resize(lineEnd + 1);
        } else if (flushedLine_.empty()) {
            promptText.swap(output_);
        } else {
            // Part of the line is out already; the editor draws its prompt
            // from the start of the line, so it takes the whole line.
            promptText = flushedLine_ + output_;
            output_ = "\r";
        }
        flushedLine_.clear();
        std::fwrite(output_.data(), 1, output_.size(), stdout);
        output_.clear();
        promptBytes_ = promptText;
        prompt_.clear();
        {
            std::size_t at = 0;
            utf8::Decoder decode([&promptText, &at] {
                return at < promptText.size() ? static_cast<unsigned char>(promptText[at++]) : -1;
            });
            for (int unit; (unit = decode.next()) >= 0;) {
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const int low = decode.next();
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                prompt_.push_back(static_cast<wchar_t>(unit));
            }
        }

        el_resize(editor_);
        int count = 0;
        const wchar_t* line = nullptr;
        if (tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
            SignalGuard guard;
            resumed = 0;
            resized = 0;
            inOwnMode = 1;
            line = el_wgets(editor_, &count);
            inOwnMode = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        }
        std::fflush(stdout);
        if (line == nullptr || count <= 0) {
            inputEnded_ = true;
            return false;
        }

        std::u16string units;
        for (int i = 0; i < count; ++i) {
            const char32_t code = static_cast<char32_t>(line[i]);
            if (code >= 0x10000 && code <= 0x10FFFF) {
                units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(code > 0xFFFF ? utf8::replacement : static_cast<char16_t>(code));
            }
        }
        std::u16string_view command(units);
        if (!command.empty() && command.back() == u'\n') {
            command.remove_suffix(1);
        }
        if (purpose_ == ReadPurpose::command && !command.empty()) {
            const std::wstring entry(line, line + command.size());
            HistEventW event;
            history_w(history_, &event, H_ENTER, entry.c_str());
        }
        utf8::append(input_, units);
        keepOnScreen(input_);
        return true;
    }

    EditLine* editor_ = nullptr;
    HistoryW* history_ = nullptr;
    bool editing_ = false;
    std::wstring prompt_;
#endif

    static constexpr std::size_t inputChunk = 4096;
    static constexpr std::size_t screenKeep = std::size_t{1} << 15;

    std::string output_;
    std::string input_;  // taken from standard input, not decoded yet
    std::size_t inputPos_ = 0;
    bool inputEnded_ = false;
    bool terminal_ = false;
    ReadPurpose purpose_ = ReadPurpose::command;
    // What a key wait read from the terminal beyond its key.
    std::string typedAhead_;
    // At a terminal: what the game wrote since it last cleared the screen,
    // and what of the current line has already gone out.
    std::string screen_;
    std::string flushedLine_;
    // The prompt the editor shows, as the game wrote it.
    std::string promptBytes_;
    utf8::Decoder decoder_{[this] { return nextByte(); }};
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static PosixConsole console;
    return console;
}

}  // namespace tyurma
