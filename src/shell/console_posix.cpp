// The console on POSIX systems: UTF-8 on file descriptors 0 and 1, and the
// terminal switched to single key presses only for the time of a key wait.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "shell/console_device.h"
#include "shell/utf8.h"

namespace tyurma {

namespace {

// The terminal settings to go back to, kept where a signal handler can reach
// them while the terminal waits for a key.
termios savedTerminal;

// A signal that would end the game must not leave the terminal without echo:
// put the settings back, then let the signal do what it would have done.
// SA_RESETHAND has already restored the default action.
extern "C" void restoreTerminalAndReraise(int sig)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    raise(sig);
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
    }

    ~SignalGuard()
    {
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
};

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
        std::size_t done = 0;
        while (done < output_.size()) {
            const ssize_t written = ::write(STDOUT_FILENO, output_.data() + done, output_.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                // Nobody is listening any more; the game goes on regardless.
                break;
            }
        }
        output_.clear();
    }

    int readUnit() override
    {
        return decoder_.next();
    }

    void writeError(std::u16string_view text) override
    {
        std::string bytes;
        utf8::append(bytes, text);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
    }

    void clearScreen() override
    {
        flush();
        output_ = "\x1b[H\x1b[2J\x1b[3J";
        flush();
    }

    void waitForKey() override
    {
        flush();
        write(u"Нажми любую клавишу, чтобы продолжить...");
        flush();
        if (isatty(STDIN_FILENO)) {
            readOneKeyPress();
        }
        write(u"\n");
        flush();
    }

    [[noreturn]] void exitProgram() override
    {
        flush();
        std::exit(0);
    }

private:
    int nextByte()
    {
        if (inputPos_ == inputLen_) {
            if (inputEnded_) {
                return -1;
            }
            ssize_t got;
            do {
                got = ::read(STDIN_FILENO, input_, sizeof input_);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) {
                inputEnded_ = true;
                return -1;
            }
            inputPos_ = 0;
            inputLen_ = static_cast<std::size_t>(got);
        }
        return input_[inputPos_++];
    }

    // Reads straight from the terminal, past the decoder, so that whatever
    // input the game has already taken in stays where it is.
    void readOneKeyPress()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        SignalGuard guard;
        termios keyMode = savedTerminal;
        keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keyMode.c_cc[VMIN] = 1;
        keyMode.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &keyMode) != 0) {
            return;
        }
        // One read takes all bytes of the key at once: a Cyrillic letter or
        // the escape sequence of an arrow key counts as a single press.
        unsigned char key[32];
        while (::read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    }

    std::string output_;
    unsigned char input_[4096];
    std::size_t inputPos_ = 0;
    std::size_t inputLen_ = 0;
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
