#include "console/posix/job_control.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "console/posix/record_file.h"

namespace tyurma::posix {

namespace {

// The terminal whose foreground the game checks: standard input, or
// standard output when only that one is a terminal.
int terminalFd = -1;
int wakePipe[2] = {-1, -1};

// Read by the handlers: plain settings, written only while no own mode is
// wanted.
termios shellSettings;
termios ownMode;
volatile std::sig_atomic_t ownModeWanted = 0;
volatile std::sig_atomic_t alternateShown = 0;
volatile std::sig_atomic_t resumedFlag = 0;
// Counts every SIGCONT, so that a stop can tell whether it really stopped.
volatile std::sig_atomic_t continuedCount = 0;
// The game leads its own session (`xterm -e`, a tmux window's command):
// nothing outside could continue it, and the system discards every stop.
volatile std::sig_atomic_t neverStopped = 0;
volatile std::sig_atomic_t resizedFlag = 0;
// Set when the game was found in the background after going on: until it
// is in the foreground again it leaves the terminal alone.
bool background = false;

constexpr std::size_t lastScreenRoom = std::size_t{1} << 16;
// Made only for a game whose output is a terminal, and kept to the end.
char* lastScreens[2] = {nullptr, nullptr};
std::size_t lastScreenSize[2] = {0, 0};
volatile std::sig_atomic_t lastScreenIndex = 0;

constexpr char leaveAlternate[] = "\x1b[?1049l";

bool foreground()
{
    return terminalFd < 0 || tcgetpgrp(terminalFd) == getpgrp();
}

// Only async-signal-safe calls from here on, up to the handlers' end.
void writeRaw(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void wake()
{
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
        static_cast<void>(ignored);
    }
}

// What every way out of a signal puts back: only in the foreground, where
// the terminal is the game's to change; a game stopped or in the
// background leaves the terminal as it finds it.
void restoreForShell(bool withLastScreen)
{
    if (!foreground()) {
        return;
    }
    if (ownModeWanted) {
        tcsetattr(STDIN_FILENO, TCSANOW, &shellSettings);
    }
    if (alternateShown) {
        alternateShown = 0;
        writeRaw(leaveAlternate, sizeof leaveAlternate - 1);
        if (withLastScreen && lastScreens[0] != nullptr) {
            const int index = lastScreenIndex;
            writeRaw(lastScreens[index], lastScreenSize[index]);
        }
    }
}

// SA_RESETHAND has already restored the default action: raising the signal
// again ends the process right here.
extern "C" void onEndingSignal(int sig)
{
    restoreForShell(true);
    // The record of the game is a file, not the terminal: it is written
    // even from the background.
    writeRecordOnSignal();
    raise(sig);
}

// Ctrl-Z: the shell gets its settings and its screen back, then the game
// stops. Going on is noted by SIGCONT, whoever stopped the game. Where no
// shell could ever continue it (its process group is orphaned, as under
// `xterm -e`), the system discards the stop: the raise returns with no
// SIGCONT, and the game goes on at once as after one; a session's leader
// knows it beforehand and stays on its screen, in its mode.
extern "C" void onStopSignal(int)
{
    if (neverStopped) {
        return;
    }
    const int savedErrno = errno;
    const std::sig_atomic_t continued = continuedCount;
    restoreForShell(false);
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
    if (continuedCount == continued) {
        resumedFlag = 1;
        wake();
    }
    errno = savedErrno;
}

// Only noted: the mode is taken again in the game's own flow, once the game
// is in the foreground. A shell's `kill %1` sends SIGTERM and then SIGCONT
// to a stopped game, from the background; both handlers run before the
// game's own flow goes on, so a handler that touched the terminal here
// would be stopped again by SIGTTOU before the game could end.
extern "C" void onContinue(int)
{
    const int savedErrno = errno;
    continuedCount = continuedCount + 1;
    resumedFlag = 1;
    wake();
    errno = savedErrno;
}

extern "C" void onResize(int)
{
    const int savedErrno = errno;
    resizedFlag = 1;
    wake();
    errno = savedErrno;
}

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Installs the handler unless the signal is ignored.
void handle(int sig, void (*handler)(int), int flags, const sigset_t& mask)
{
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = mask;
    sigaction(sig, &action, nullptr);
}

// Moves a descriptor of the game's above the standard streams: with
// standard error closed, a pipe would otherwise take its place.
int aboveStandardStreams(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

bool makeWakePipe()
{
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        wakePipe[i] = aboveStandardStreams(ends[i]);
    }
    if (wakePipe[0] < 0 || wakePipe[1] < 0) {
        for (int& fd : wakePipe) {
            if (fd >= 0) {
                close(fd);
            }
            fd = -1;
        }
        return false;
    }
    for (const int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

void drainWakePipe()
{
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

template <typename Call>
int retried(Call call)
{
    int result;
    do {
        result = call();
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

void startJobControl(bool inputIsTerminal, bool outputIsTerminal)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    if (!inputIsTerminal && !outputIsTerminal) {
        return;
    }
    terminalFd = inputIsTerminal ? STDIN_FILENO : STDOUT_FILENO;
    neverStopped = getsid(0) == getpid() ? 1 : 0;
    if (outputIsTerminal) {
        static std::unique_ptr<char[]> room(new char[2 * lastScreenRoom]);
        lastScreens[0] = room.get();
        lastScreens[1] = room.get() + lastScreenRoom;
    }
    if (!makeWakePipe()) {
        return;
    }
    // The other ending signals wait while one is handled; the signal itself
    // is not held back, so that raising it again ends the process at once.
    for (const int sig : endingSignals) {
        sigset_t mask;
        sigemptyset(&mask);
        for (const int other : endingSignals) {
            if (other != sig) {
                sigaddset(&mask, other);
            }
        }
        handle(sig, onEndingSignal, SA_RESETHAND | SA_NODEFER, mask);
    }
    sigset_t none;
    sigemptyset(&none);
    // No handler restarts a call: the waits notice a stop or a new size.
    handle(SIGTSTP, onStopSignal, 0, none);
    handle(SIGCONT, onContinue, 0, none);
    handle(SIGWINCH, onResize, 0, none);
}

bool inForeground()
{
    return foreground();
}

bool keepShellSettings(termios& settings)
{
    // While a mode of the game's is on, the terminal's settings are the
    // game's: the ones to put back are those kept before.
    if (!ownModeWanted && retried([] { return tcgetattr(STDIN_FILENO, &shellSettings); }) != 0) {
        return false;
    }
    settings = shellSettings;
    return true;
}

bool enterOwnMode(const termios& mode)
{
    ownMode = mode;
    ownModeWanted = 1;
    if (retried([] { return tcsetattr(STDIN_FILENO, TCSANOW, &ownMode); }) != 0) {
        ownModeWanted = 0;
        return false;
    }
    return true;
}

void adoptCurrentMode()
{
    termios mode;
    if (foreground() && tcgetattr(STDIN_FILENO, &mode) == 0) {
        ownMode = mode;
        ownModeWanted = 1;
    }
}

void leaveOwnMode()
{
    if (!ownModeWanted) {
        return;
    }
    ownModeWanted = 0;
    if (foreground()) {
        retried([] { return tcsetattr(STDIN_FILENO, TCSANOW, &shellSettings); });
    }
}

void endIfHungUp()
{
    if (terminalFd < 0) {
        return;
    }
    const int savedErrno = errno;
    termios settings;
    // A terminal that hung up answers every question with EIO. Its other
    // side closing (a pty's master: the window closed) wakes the reader
    // with POLLHUP a moment before the kernel has hung the terminal up, and
    // until then it still answers; POLLHUP on a terminal says it all the
    // same.
    pollfd watched{terminalFd, POLLIN, 0};
    const bool hungUp = (tcgetattr(terminalFd, &settings) != 0 && errno == EIO)
        || (poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP) != 0);
    if (hungUp) {
        raise(SIGHUP);
    }
    errno = savedErrno;
}

void noteAlternateScreen(bool shown)
{
    alternateShown = shown ? 1 : 0;
}

bool alternateScreenShown()
{
    return alternateShown != 0;
}

void publishLastScreen(std::string_view bytes)
{
    if (lastScreens[0] == nullptr) {
        return;
    }
    const int next = 1 - lastScreenIndex;
    bytes = bytes.substr(bytes.size() - std::min(bytes.size(), lastScreenRoom));
    std::memcpy(lastScreens[next], bytes.data(), bytes.size());
    lastScreenSize[next] = bytes.size();
    lastScreenIndex = next;
}

namespace {

// How often a game in the background looks whether it has the terminal
// again: a shell's `fg` of a job that runs in the background (bash after
// `bg`) hands the terminal over without any signal.
constexpr int backgroundCheckMs = 200;

// The game has the terminal again: its mode is taken again here, in the
// game's own flow, never in a handler.
void takeModeAgain()
{
    background = false;
    if (ownModeWanted) {
        retried([] { return tcsetattr(STDIN_FILENO, TCSANOW, &ownMode); });
    }
}

}  // namespace

Wake waitForInput(int patienceMs)
{
    bool outputWatched = true;
    for (;;) {
        if (resumedFlag) {
            resumedFlag = 0;
            background = !foreground();
            if (!background) {
                takeModeAgain();
                return Wake::resumed;
            }
        }
        if (resizedFlag && !background) {
            resizedFlag = 0;
            return Wake::resized;
        }
        // A pipe whose reader is gone shows as an error on the writing end;
        // no event is asked for, so nothing else of standard output counts.
        pollfd watched[3] = {
            {background ? -1 : STDIN_FILENO, POLLIN, 0},
            {wakePipe[0], POLLIN, 0},
            {outputWatched ? STDOUT_FILENO : -1, 0, 0},
        };
        int patience = patienceMs;
        if (background && (patience < 0 || patience > backgroundCheckMs)) {
            patience = backgroundCheckMs;
        }
        const int found = poll(watched, 3, patience);
        if (found < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wake::input;  // the read that follows tells what is wrong
        }
        if (found == 0) {
            if (!background) {
                return Wake::timeout;
            }
            if (foreground()) {
                takeModeAgain();
                return Wake::resumed;
            }
            if (patienceMs >= 0) {
                patienceMs -= patience;
                if (patienceMs <= 0) {
                    return Wake::timeout;
                }
            }
            continue;
        }
        if (watched[1].revents != 0) {
            drainWakePipe();
        }
        if (((watched[0].revents | watched[2].revents) & (POLLHUP | POLLERR)) != 0) {
            endIfHungUp();
        }
        if ((watched[2].revents & POLLNVAL) != 0) {
            outputWatched = false;
        } else if ((watched[2].revents & (POLLERR | POLLHUP)) != 0) {
            return Wake::outputGone;
        }
        if (watched[0].revents != 0) {
            return Wake::input;
        }
    }
}

}  // namespace tyurma::posix
