// Runs a program on a pseudo-terminal and watches the terminal modes of the
// key wait, which only a real terminal shows.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr std::string_view kNotice = "Нажми любую клавишу, чтобы продолжить...";
constexpr tcflag_t kLineMode = ECHO | ICANON;

class PtyProgram {
public:
    // As a job, the program runs in a process group of its own in the
    // terminal's foreground, under a parent that waits for it as a shell
    // would, so that Ctrl-Z really stops it: the group of a session leader
    // whose parent is outside the session is orphaned, and the system drops
    // a terminal stop sent to it.
    explicit PtyProgram(const char* path, bool asJob = false) : asJob_(asJob)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        const char* name = ptsname(master_);
        if (name == nullptr) {
            return;
        }
        const std::string slaveName = name;
        // Kept open so that the terminal and its settings outlive the child.
        slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        if (slave_ < 0 || tcgetattr(slave_, &fresh_) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            runChild(slaveName.c_str(), path, asJob);
        }
    }

    ~PtyProgram()
    {
        // A job left behind, stopped perhaps, goes with the test.
        const pid_t group = master_ >= 0 ? foregroundGroup() : -1;
        if (asJob_ && group > 0 && group != child_ && !status_) {
            kill(-group, SIGKILL);
        }
        if (child_ > 0 && !status_) {
            kill(child_, SIGKILL);
            int status = 0;
            while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }

    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return child_ > 0; }
    // The modes before the program ran: it may reach its first key wait
    // before a test looks.
    tcflag_t freshLocalModes() const { return fresh_.c_lflag; }
    pid_t pid() const { return child_; }
    const std::string& output() const { return output_; }

    // Reads the program's output until the text appears after position
    // `from`; returns where it ends, or nothing on timeout.
    std::optional<std::size_t> waitForText(std::string_view text, std::size_t from = 0)
    {
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            const std::size_t at = output_.find(text, from);
            if (at != std::string::npos) {
                return at + text.size();
            }
            if (Clock::now() > deadline) {
                return std::nullopt;
            }
            readSome();
        }
    }

    // The terminal's foreground process group: the job's.
    pid_t foregroundGroup() const
    {
        pid_t group = -1;
        ioctl(master_, TIOCGPGRP, &group);
        return group;
    }

    tcflag_t localModes() const
    {
        termios modes{};
        EXPECT_EQ(tcgetattr(slave_, &modes), 0);
        return modes.c_lflag;
    }

    // The program switches the terminal just after showing the notice.
    bool waitForKeyMode() const
    {
        const auto deadline = Clock::now() + kPatience;
        while ((localModes() & kLineMode) != 0) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Typed on the keyboard: all bytes arrive in one piece, as from a key.
    void type(std::string_view bytes) const
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    std::optional<int> waitForExit()
    {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            const pid_t done = waitpid(child_, &status, WNOHANG);
            if (done == child_) {
                status_ = status;
                return status_;
            }
            // Keep the output flowing, so that the child never blocks on it.
            readSome();
        }
        return std::nullopt;
    }

private:
    // Takes what output there is, waiting a little for it.
    void readSome()
    {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got > 0) {
                output_.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }

    // Only async-signal-safe calls between fork and exec.
    [[noreturn]] static void runChild(const char* slaveName, const char* path, bool asJob)
    {
        setsid();
        const int tty = open(slaveName, O_RDWR);
        if (tty < 0) {
            _exit(126);
        }
#ifdef TIOCSCTTY
        ioctl(tty, TIOCSCTTY, 0);
#endif
        dup2(tty, STDIN_FILENO);
        dup2(tty, STDOUT_FILENO);
        dup2(tty, STDERR_FILENO);
        if (tty > STDERR_FILENO) close(tty);
        // The child must meet the signals with their usual effect, whatever
        // the test runner set up for itself.
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        sigemptyset(&usual.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
            sigaction(sig, &usual, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (asJob) {
            const pid_t job = fork();
            if (job < 0) {
                _exit(126);
            }
            if (job > 0) {
                waitForJob(job);
            }
            // Into the foreground before the program first reads; a group
            // in the background may do so only with SIGTTOU held back.
            setpgid(0, 0);
            sigset_t hold;
            sigemptyset(&hold);
            sigaddset(&hold, SIGTTOU);
            sigprocmask(SIG_BLOCK, &hold, nullptr);
            tcsetpgrp(STDIN_FILENO, getpid());
            sigprocmask(SIG_SETMASK, &none, nullptr);
        }
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }

    // The job's parent ends as the job ends, and passes on how.
    [[noreturn]] static void waitForJob(pid_t job)
    {
        setpgid(job, job);
        int status = 0;
        while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }

    bool asJob_ = false;
    int master_ = -1;
    int slave_ = -1;
    termios fresh_{};
    pid_t child_ = -1;
    std::optional<int> status_;
    std::string output_;
};

// Starts the game and waits until it waits for a key in key-press mode.
class KeyWaitTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.started());
        ASSERT_EQ(game.freshLocalModes() & kLineMode, kLineMode) << "a fresh terminal echoes lines";
        noticeEnd = game.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << "no key wait in:\n" << game.output();
        ASSERT_TRUE(game.waitForKeyMode()) << "the terminal stays in line mode during the key wait";
    }

    void expectKilledBy(int sig)
    {
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status) << "the game did not end";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
        EXPECT_EQ(WTERMSIG(*status), sig);
        EXPECT_EQ(game.localModes() & kLineMode, kLineMode) << "echo and line mode were not restored";
    }

    PtyProgram game{TYURMA_GAME_BINARY};
    std::optional<std::size_t> noticeEnd;
};

TEST_F(KeyWaitTest, OneKeyGoesOnAndRestoresLineMode)
{
    game.type("ж");
    const auto status = game.waitForText("Торнвальд: 60 ЕЗ", *noticeEnd);
    ASSERT_TRUE(status) << "the game did not go on after the key:\n" << game.output();
    EXPECT_EQ(game.localModes() & kLineMode, kLineMode);
}

TEST_F(KeyWaitTest, CtrlCEndsTheGameWithLineModeRestored)
{
    game.type("\x03");
    expectKilledBy(SIGINT);
}

TEST_F(KeyWaitTest, TermSignalEndsTheGameWithLineModeRestored)
{
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    expectKilledBy(SIGTERM);
}

// Ctrl-Z at a key wait: the terminal gets its settings back before the game
// stops; continued, the game takes key mode again and the same wait goes on
// for one key.
TEST(KeyWaitJob, CtrlZRestoresTheTerminalAndTheWaitGoesOnWhenContinued)
{
    PtyProgram game(TYURMA_GAME_BINARY, true);
    ASSERT_TRUE(game.started());
    const auto noticeEnd = game.waitForText(kNotice);
    ASSERT_TRUE(noticeEnd) << game.output();
    ASSERT_TRUE(game.waitForKeyMode());
    const pid_t job = game.foregroundGroup();
    ASSERT_GT(job, 0);

    game.type("\x1a");
    const auto deadline = Clock::now() + kPatience;
    while ((game.localModes() & kLineMode) != kLineMode && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(game.localModes() & kLineMode, kLineMode) << "stopped with the terminal in key mode";
#ifdef __linux__
    // Stopped indeed, not merely out of key mode.
    std::string state;
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
        std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
        std::string pid, name;
        stat >> pid >> name >> state;
        if (state == "T") {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(state, "T");
#endif

    ASSERT_EQ(kill(-job, SIGCONT), 0);
    ASSERT_TRUE(game.waitForKeyMode()) << "key mode was not taken again";
    game.type("ж");
    EXPECT_TRUE(game.waitForText("Торнвальд: 60 ЕЗ", *noticeEnd)) << game.output();
    EXPECT_EQ(game.localModes() & kLineMode, kLineMode);
}

// Runs the probe up to its key wait, with "ab" and Enter typed before it:
// the probe has taken in that whole line and read its "a".
class KeyProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(probe.started());
        probe.type("ab\n");
        noticeEnd = probe.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << probe.output();
        ASSERT_TRUE(probe.waitForKeyMode());
    }

    // The wait is over and the line taken in before it is still whole.
    void expectWaitOver()
    {
        restEnd = probe.waitForText("first 97, rest [b]", *noticeEnd);
        ASSERT_TRUE(restEnd) << probe.output();
        EXPECT_EQ(probe.localModes() & kLineMode, kLineMode);
    }

    void expectNextLineAndExit(std::string_view line)
    {
        const std::string next = "next [" + std::string(line) + "]";
        EXPECT_TRUE(probe.waitForText(next, *restEnd)) << probe.output();
        const std::optional<int> status = probe.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }

    PtyProgram probe{TYURMA_KEY_PROBE_BINARY};
    std::optional<std::size_t> noticeEnd;
    std::optional<std::size_t> restEnd;
};

// One key press is one character, or Esc and the rest of one special key's
// sequence; the bytes typed after it, in the same burst, stay for the reads
// that follow.
TEST(KeyProbe, TakesExactlyOneKeyPressAndLeavesTheRest)
{
    const struct {
        const char* name;
        std::string_view key;
    } keys[] = {
        {"Cyrillic letter", "ж"},
        {"Latin letter", "q"},
        {"Enter", "\n"},
        {"character beyond the BMP", "\xF0\x9F\x98\x80"},
        {"arrow up", "\x1b[A"},
        {"ctrl+arrow right", "\x1b[1;5C"},
        {"F5", "\x1b[15~"},
        {"F1 as SS3", "\x1bOP"},
        {"F1 of the Linux console", "\x1b[[A"},
        {"stray byte", "\xFF"},
        {"lead byte cut short", "\xD0"},
        {"Esc followed at once by a letter", "\x1b"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        PtyProgram probe(TYURMA_KEY_PROBE_BINARY);
        ASSERT_TRUE(probe.started());
        probe.type("ab\n");
        const auto noticeEnd = probe.waitForText(kNotice);
        ASSERT_TRUE(noticeEnd) << probe.output();
        ASSERT_TRUE(probe.waitForKeyMode());
        probe.type(std::string(k.key) + "жж x\n");
        const auto restEnd = probe.waitForText("first 97, rest [b]", *noticeEnd);
        ASSERT_TRUE(restEnd) << probe.output();
        EXPECT_TRUE(probe.waitForText("next [жж x]", *restEnd)) << probe.output();
        const std::optional<int> status = probe.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }
}

// Esc alone is a key of its own: the wait does not hang on for more.
TEST_F(KeyProbeTest, ALoneEscEndsTheWait)
{
    probe.type("\x1b");
    expectWaitOver();
    probe.type("x\n");
    expectNextLineAndExit("x");
}

// Several keys typed while the program was busy: the wait takes the first.
TEST_F(KeyProbeTest, KeysTypedAheadAreTakenOneAtATime)
{
    probe.type("жё");
    expectWaitOver();
    probe.type("\n");
    expectNextLineAndExit("ё");
}

}  // namespace
