#include "console/posix/record_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/record_file.h"
#include "console/utf8.h"

namespace tyurma {

namespace {

// What is queued for the file lives where a signal handler can write it
// out: a fixed room, filled by the game, and a length that the game
// publishes only once the bytes are in place. A write by the game's own
// flow holds the ending signals back, so that no byte goes out twice.
constexpr std::size_t room = std::size_t{1} << 16;
char queued[room];
volatile std::sig_atomic_t queuedSize = 0;
volatile std::sig_atomic_t recordFd = -1;
volatile std::sig_atomic_t broken = 0;

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The file, when the game made it (it was not there before): its name and
// what it is, so that a game that refuses to start leaves nothing behind.
std::string madePath;
struct stat madeFile {};

// What a handler says when the record broke off, made beforehand in the
// game's own flow, since a handler may neither build a text nor ask for
// the system's words: the line for the failure the game met, and one for
// each failure a handler's own write could meet (the start of the line
// alone, for a failure of no other name). Never destroyed: a handler may
// still read them while the program's own end runs the destructors.
struct Failure {
    int error;
    std::string line;
};
struct BrokeLines {
    std::string line;
    std::vector<Failure> failures;
    std::string start;
};
BrokeLines& broke = *new BrokeLines;
volatile std::sig_atomic_t handlerError = 0;

// Only async-signal-safe calls: the handlers come here too. False, with
// errno set, when the file took not all of it.
bool writeAllTo(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
    }
    return true;
}

bool writeOut(const char* bytes, std::size_t size)
{
    return writeAllTo(recordFd, bytes, size);
}

void writeError(const char* bytes, std::size_t size)
{
    static_cast<void>(writeAllTo(STDERR_FILENO, bytes, size));
}

// A game without a terminal has no handlers of the terminal's; these still
// write the record before the signal takes its usual effect.
extern "C" void writeRecordAndEnd(int sig)
{
    posix::writeRecordOnSignal();
    raise(sig);
}

void handleEndingSignals()
{
    for (const int sig : endingSignals) {
        struct sigaction previous {};
        if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = writeRecordAndEnd;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int sig : endingSignals) {
            sigaddset(&ending, sig);
        }
        sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

std::u16string systemWords(int error)
{
    return utf8::decode(std::strerror(error));
}

void prepareBrokeLines(std::u16string_view name)
{
    broke.failures.clear();
    for (const int error : {ENOSPC, EDQUOT, EFBIG, EIO, EROFS, EPIPE, EAGAIN, EBADF, EINVAL, ENXIO, EPERM}) {
        broke.failures.push_back({error, utf8::encode(recordBrokeWord(name, systemWords(error)))});
    }
    const std::string whole = utf8::encode(recordBrokeWord(name, u""));
    broke.start = whole.substr(0, whole.size() - 1);
}

// A signal ends a game whose record broke off: it says so, as the game's
// own end would, unless standard error is a terminal that the game does
// not have (stopped, or in the background), which it leaves alone.
void sayRecordBroke()
{
    const pid_t owner = tcgetpgrp(STDERR_FILENO);
    if (owner >= 0 && owner != getpgrp()) {
        return;
    }
    if (!broke.line.empty()) {
        writeError(broke.line.data(), broke.line.size());
        return;
    }
    for (const Failure& failure : broke.failures) {
        if (failure.error == handlerError) {
            writeError(failure.line.data(), failure.line.size());
            return;
        }
    }
    char number[24];
    std::size_t at = sizeof number;
    number[--at] = '\n';
    unsigned value = static_cast<unsigned>(handlerError);
    do {
        number[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    writeError(broke.start.data(), broke.start.size());
    writeError(number + at, sizeof number - at);
}

class PosixRecordFile final : public RecordFile {
public:
    PosixRecordFile(int fd, std::u16string name) : name_(std::move(name))
    {
        prepareBrokeLines(name_);
        recordFd = fd;
    }

    void add(std::string_view bytes) override
    {
        if (broken) {
            return;
        }
        if (static_cast<std::size_t>(queuedSize) + bytes.size() > room) {
            flush();
        }
        if (bytes.size() > room) {
            const SignalsHeld held;
            if (!writeOut(bytes.data(), bytes.size())) {
                fail();
            }
            return;
        }
        const auto size = static_cast<std::size_t>(queuedSize);
        std::memcpy(queued + size, bytes.data(), bytes.size());
        // The bytes are in place before a handler can see the new length.
        std::atomic_signal_fence(std::memory_order_release);
        queuedSize = static_cast<std::sig_atomic_t>(size + bytes.size());
    }

    void flush() override
    {
        if (broken || queuedSize == 0) {
            return;
        }
        const SignalsHeld held;
        if (!writeOut(queued, static_cast<std::size_t>(queuedSize))) {
            fail();
        }
        queuedSize = 0;
    }

    bool failed() const override { return broken != 0; }
    std::u16string failure() const override { return reason_; }
    std::u16string shownName() const override { return name_; }
    std::string_view lineEnd() const override { return "\n"; }

private:
    // With the ending signals held.
    void fail()
    {
        reason_ = systemWords(errno);
        broke.line = utf8::encode(recordBrokeWord(name_, reason_));
        broken = 1;
        queuedSize = 0;
    }

    std::u16string name_;
    std::u16string reason_;
};

}  // namespace

void posix::takeBackMadeRecord()
{
    if (madePath.empty()) {
        return;
    }
    struct stat now {};
    struct stat named {};
    // Still the file the game made, and nothing written to it.
    if (fstat(recordFd, &now) == 0 && now.st_size == 0 && stat(madePath.c_str(), &named) == 0 &&
        named.st_dev == madeFile.st_dev && named.st_ino == madeFile.st_ino) {
        unlink(madePath.c_str());
    }
    madePath.clear();
}

void posix::writeRecordOnSignal()
{
    if (recordFd < 0) {
        return;
    }
    const int savedErrno = errno;
    if (!broken) {
        const auto size = static_cast<std::size_t>(queuedSize);
        std::atomic_signal_fence(std::memory_order_acquire);
        if (size > 0 && writeOut(queued, size)) {
            queuedSize = 0;
        } else if (size > 0) {
            handlerError = errno;
            broken = 1;
        }
    }
    if (broken) {
        sayRecordBroke();
    }
    errno = savedErrno;
}

std::unique_ptr<RecordFile> openRecordFile(const RecordPath& where, std::u16string& shownName, std::u16string& reason)
{
    shownName = utf8::decode(where.path);
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    int fd = -1;
    // Made anew, or there before: only a file the game made may it take
    // away again.
    bool made = false;
    do {
        fd = ::open(where.path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(where.path.c_str(), flags);
        }
        // A link to no file yet, or a file gone in between: made as before.
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(where.path.c_str(), flags | O_CREAT, 0666);
        }
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = systemWords(errno);
        return nullptr;
    }
    // Never one of the standard streams: those are the player's.
    if (fd <= STDERR_FILENO) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        ::close(fd);
        if (moved < 0) {
            reason = systemWords(error);
            return nullptr;
        }
        fd = moved;
    }
    handleEndingSignals();
    struct stat opened {};
    if (made && fstat(fd, &opened) == 0) {
        madePath = where.path;
        madeFile = opened;
    }
    return std::make_unique<PosixRecordFile>(fd, shownName);
}

}  // namespace tyurma
