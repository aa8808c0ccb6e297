// The console on POSIX systems: UTF-8 on file descriptors 0 and 1, and the
// terminal switched to single key presses only for the time of a key wait.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "shell/console_device.h"
#include "shell/utf8.h"

namespace tyurma {

namespace {

// The terminal settings to go back to, and the ones of the key wait, kept
// where a signal handler can reach them while the terminal waits for a key.
termios savedTerminal;
termios keyTerminal;
// Whether the wait still wants key mode; cleared before the settings are put
// back, so that a stop just then does not bring key mode back afterwards.
volatile std::sig_atomic_t inKeyMode = 0;

// A signal that would end the game must not leave the terminal without echo:
// put the settings back, then let the signal do what it would have done.
// SA_RESETHAND has already restored the default action.
extern "C" void restoreTerminalAndReraise(int sig)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    raise(sig);
}

// Ctrl-Z during a key wait: the shell gets the terminal back as it was, the
// game stops, and once it goes on (SIGCONT resumes it right here) it takes
// the key mode again, so the wait goes on for one key.
extern "C" void restoreTerminalAndStop(int)
{
    const int savedErrno = errno;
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
    if (inKeyMode) {
        tcsetattr(STDIN_FILENO, TCSANOW, &keyTerminal);
    }
    errno = savedErrno;
}

constexpr int fatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t fatalSignalCount = sizeof fatalSignals / sizeof fatalSignals[0];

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
    }

    ~SignalGuard()
    {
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
};

// How long the rest of a key press may take to follow its first byte. A
// terminal sends all bytes of one key at once; this only tells a lone Esc
// from the start of an arrow key.
constexpr int keyPatienceMs = 100;

// One byte straight from the terminal, or -1 when none comes: the terminal
// is gone, or, with a patience of zero or more milliseconds, nothing arrived
// in that time.
int readTerminalByte(int patienceMs)
{
    if (patienceMs >= 0) {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        int found;
        do {
            found = poll(&ready, 1, patienceMs);
        } while (found < 0 && errno == EINTR);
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
            continue;
        }
        return -1;
    }
}

bool isContinuationByte(int byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// Takes the bytes of one key press from the terminal: one UTF-8 character,
// or Esc with the rest of the CSI or SS3 sequence of a special key. A byte
// read that turns out to begin the next key goes into `beyond`, to be read
// by the game as if it had stayed in the terminal.
void takeKeyPress(std::string& beyond)
{
    const auto keep = [&beyond](int byte) {
        if (byte >= 0) {
            beyond.push_back(static_cast<char>(byte));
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
            // CSI: parameter and intermediate bytes up to one final byte;
            // the Linux console writes its F1 to F5 as a doubled bracket and
            // a letter. The length is bounded, so that a stream of digits
            // cannot keep the wait going.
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
    const int follow = first >= 0xC2 && first <= 0xDF   ? 1
                       : first >= 0xE0 && first <= 0xEF ? 2
                       : first >= 0xF0 && first <= 0xF4 ? 3
                                                        : 0;
    for (int i = 0; i < follow; ++i) {
        const int byte = readTerminalByte(keyPatienceMs);
        if (!isContinuationByte(byte)) {
            keep(byte);
            return;
        }
    }
}

// Writes all the bytes, or as many as the reader takes: when nobody is
// listening any more, the game goes on regardless.
void writeAll(int fd, const std::string& bytes)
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

class PosixConsole final : public ConsoleDevice {
public:
    void init() override
    {
        // Output to a closed pipe fails quietly instead of killing the game.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }

    void write(std::u16string_view text) override
    {
        utf8::append(output_, text);
    }

    void flush() override
    {
        writeAll(STDOUT_FILENO, output_);
        output_.clear();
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
        // What is pending and the clearing go out together.
        output_ += "\x1b[H\x1b[2J\x1b[3J";
        flush();
    }

    void waitForKey() override
    {
        write(keyWaitNotice);
        flush();
        if (isatty(STDIN_FILENO)) {
            readOneKeyPress();
            write(u"\n");
            flush();
        } else {
            // No key to wait for: the line end goes out with whatever the
            // game writes before it next waits.
            write(u"\n");
        }
    }

    [[noreturn]] void exitProgram() override
    {
        flush();
        std::exit(0);
    }

private:
    int nextByte()
    {
        if (inputPos_ == input_.size()) {
            if (inputEnded_) {
                return -1;
            }
            input_.resize(inputChunk);
            ssize_t got;
            do {
                got = ::read(STDIN_FILENO, input_.data(), input_.size());
            } while (got < 0 && errno == EINTR);
            inputPos_ = 0;
            if (got <= 0) {
                input_.clear();
                inputEnded_ = true;
                return -1;
            }
            input_.resize(static_cast<std::size_t>(got));
        }
        return static_cast<unsigned char>(input_[inputPos_++]);
    }

    // Reads straight from the terminal, past the decoder, so that whatever
    // input the game has already taken in stays where it is.
    void readOneKeyPress()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        keyTerminal = savedTerminal;
        keyTerminal.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keyTerminal.c_cc[VMIN] = 1;
        keyTerminal.c_cc[VTIME] = 0;
        std::string beyond;
        {
            SignalGuard guard;
            inKeyMode = 1;
            if (tcsetattr(STDIN_FILENO, TCSANOW, &keyTerminal) != 0) {
                inKeyMode = 0;
                return;
            }
            takeKeyPress(beyond);
            inKeyMode = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        }
        // Everything the game had taken in came from the terminal before
        // these bytes, and everything still in the terminal comes after.
        input_.erase(0, inputPos_);
        inputPos_ = 0;
        input_ += beyond;
    }

    static constexpr std::size_t inputChunk = 4096;

    std::string output_;
    std::string input_;  // taken from standard input, not decoded yet
    std::size_t inputPos_ = 0;
    bool inputEnded_ = false;
    utf8::Decoder decoder_{[this] { return nextByte(); }};
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static PosixConsole console;
    return console;
}

}  // namespace tyurma
