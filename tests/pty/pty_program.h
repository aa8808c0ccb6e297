#pragma once

// Runs a program on a pseudo-terminal, as a player's terminal would, and
// lets a test type keys, read the screen's bytes and look at the terminal's
// modes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace pty {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a wait for something the game should show may take: only a hang
// guard, wide enough for every suite running at once on two cores.
constexpr auto kPatience = 30s;
constexpr std::string_view kNotice = "Нажми любую клавишу, чтобы продолжить...";
constexpr tcflag_t kLineMode = ECHO | ICANON;

// The key wait takes single keys without echo and keeps the terminal's
// extended input processing; the line editor turns that off as well.
inline bool isKeyMode(tcflag_t modes)
{
    return (modes & kLineMode) == 0 && (modes & IEXTEN) != 0;
}
inline bool isEditorMode(tcflag_t modes)
{
    return (modes & (kLineMode | IEXTEN)) == 0;
}
inline bool isLineMode(tcflag_t modes)
{
    return (modes & kLineMode) == kLineMode;
}

// How the program is started, for the cases that need more than a plain
// start on the terminal.
struct Start {
    bool asJob = false;
    unsigned short columns = 80;
    unsigned short rows = 24;
    // The job's parent behaves as a shell: it takes the terminal back when
    // the job stops (with the terminal's first settings, as a shell puts its
    // own back), continues it in the background on SIGUSR1 (`bg`), and
    // gives it the terminal and continues it on SIGUSR2 (`fg`), or only
    // gives it the terminal on SIGURG (bash's `fg` of a job that already
    // runs in the background sends no signal).
    bool shell = false;
    // The job's parent lives through a hangup of the terminal, as a shell
    // that passes SIGHUP on to its jobs late or never does (bash under
    // `tmux kill-pane` can be killed first): all the job then meets is a
    // terminal that is gone.
    bool shellOutlivesHangup = false;
    // Standard output is a pipe the test reads, or closes.
    bool outputToPipe = false;
    // SIGHUP ignored, as `nohup` starts a program.
    bool hangupIgnored = false;
    // Standard input, output or error not open.
    bool inputClosed = false;
    bool outputClosed = false;
    bool errorClosed = false;
    // Started by a shell without job control that leads the session and
    // waits for the program (`script -c`, `ssh host cmd`): the program is no
    // session leader, and its process group is orphaned all the same.
    bool underPlainShell = false;
    // The program's arguments after its name, null-terminated; none when
    // null.
    const char* const* arguments = nullptr;
    // The terminal does not echo what is typed, as an editor's shell
    // buffer sets it, which shows its own copy.
    bool echoOff = false;
    // TERM in its environment: left as it is, set to a value, or taken out.
    enum class Term { inherited, set, unset } termIs = Term::inherited;
    std::string term;
    // A shared library preloaded into the program (LD_PRELOAD); none when
    // empty.
    std::string preload;
};

inline Start startOf(bool asJob, unsigned short columns)
{
    Start start;
    start.asJob = asJob;
    start.columns = columns;
    return start;
}

class PtyProgram {
public:
    // As a job, the program runs in a process group of its own in the
    // terminal's foreground, under a parent that waits for it as a shell
    // would, so that Ctrl-Z really stops it: the group of a session leader
    // whose parent is outside the session is orphaned, and the system drops
    // a terminal stop sent to it.
    explicit PtyProgram(const char* path, bool asJob = false, unsigned short columns = 80)
        : PtyProgram(path, startOf(asJob, columns))
    {
    }

    PtyProgram(const char* path, const Start& start) : asJob_(start.asJob)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        // A terminal window of the usual size, until a test changes it.
        winsize size{};
        size.ws_row = start.rows;
        size.ws_col = start.columns;
        ioctl(master_, TIOCSWINSZ, &size);
        const char* name = ptsname(master_);
        if (name == nullptr) {
            return;
        }
        const std::string slaveName = name;
        // Only the test holds the master: the program's terminal hangs up
        // when the test closes it.
        // Kept open so that the terminal and its settings outlive the child.
        slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0 || tcgetattr(slave_, &fresh_) != 0) {
            return;
        }
        if (start.echoOff) {
            fresh_.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            if (tcsetattr(slave_, TCSANOW, &fresh_) != 0) {
                return;
            }
        }
        int pipeEnds[2] = {-1, -1};
        if (start.outputToPipe && pipe(pipeEnds) != 0) {
            return;
        }
        // Made before the fork: the child only calls what is safe there.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (start.termIs == Start::Term::inherited || std::string_view(*entry).substr(0, 5) != "TERM=") {
                environment.emplace_back(*entry);
            }
        }
        if (start.termIs == Start::Term::set) {
            environment.push_back("TERM=" + start.term);
        }
        if (!start.preload.empty()) {
            environment.push_back("LD_PRELOAD=" + start.preload);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::vector<const char*> argv{path};
        for (const char* const* argument = start.arguments; argument != nullptr && *argument != nullptr; ++argument) {
            argv.push_back(*argument);
        }
        argv.push_back(nullptr);
        child_ = fork();
        if (child_ == 0) {
            if (pipeEnds[0] >= 0) {
                close(pipeEnds[0]);
            }
            // The job's parent, a copy of the test, lets go of the master
            // too.
            close(master_);
            runChild(slaveName.c_str(), argv.data(), envp.data(), start, pipeEnds[1]);
        }
        if (pipeEnds[1] >= 0) {
            close(pipeEnds[1]);
            pipe_ = pipeEnds[0];
        }
    }

    ~PtyProgram()
    {
        // A job left behind, stopped perhaps, goes with the test.
        const pid_t group = master_ >= 0 ? foregroundGroup() : -1;
        if (asJob_ && group > 0 && group != child_ && !status_) {
            kill(-group, SIGKILL);
        }
        if (asJob_ && job_ > 0 && !status_) {
            kill(-job_, SIGKILL);
        }
        if (child_ > 0 && !status_) {
            kill(child_, SIGKILL);
            int status = 0;
            while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
        closePipe();
    }

    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return child_ > 0; }

    // The terminal goes away, as when its window is closed: the master's
    // end is closed, which hangs up every descriptor of the terminal.
    void hangUp()
    {
        if (master_ >= 0) {
            close(master_);
            master_ = -1;
        }
    }

    // Reads what came through the output pipe so far.
    std::string pipeOutput()
    {
        for (;;) {
            pollfd p{pipe_, POLLIN, 0};
            if (pipe_ < 0 || poll(&p, 1, 10) <= 0) {
                return piped_;
            }
            char buffer[4096];
            const ssize_t got = read(pipe_, buffer, sizeof buffer);
            if (got <= 0) {
                return piped_;
            }
            piped_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // The reader of the output pipe goes away, as `head` does.
    void closePipe()
    {
        if (pipe_ >= 0) {
            close(pipe_);
            pipe_ = -1;
        }
    }

    // Whether the program is still there, without waiting for it.
    bool running()
    {
        if (status_) {
            return false;
        }
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            status_ = status;
            return false;
        }
        return true;
    }

    // A shell's `bg` and `fg` (with Start::shell).
    void background() const { ASSERT_EQ(kill(child_, SIGUSR1), 0); }
    void foreground(bool continued = true) const { ASSERT_EQ(kill(child_, continued ? SIGUSR2 : SIGURG), 0); }

    // Reads the output for a while, as a terminal would.
    void readFor(std::chrono::milliseconds time)
    {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            readSome();
        }
    }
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
        if (group > 0 && group != child_) {
            job_ = group;
        }
        return group;
    }

    // All of the terminal's settings now, and before the program ran.
    termios settings() const
    {
        termios now{};
        EXPECT_EQ(tcgetattr(slave_, &now), 0);
        return now;
    }
    const termios& freshSettings() const { return fresh_; }

    tcflag_t localModes() const
    {
        termios modes{};
        EXPECT_EQ(tcgetattr(slave_, &modes), 0);
        return modes.c_lflag;
    }

    // Waits until the terminal's local modes satisfy the test.
    template <typename Test>
    bool waitForModes(Test test) const
    {
        const auto deadline = Clock::now() + kPatience;
        while (!test(localModes())) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The program switches the terminal just after showing the notice.
    bool waitForKeyMode() const { return waitForModes(isKeyMode); }
    bool waitForEditorMode() const { return waitForModes(isEditorMode); }

    // The window changes size, as a terminal's window dragged by the player.
    void resize(unsigned short rows, unsigned short columns) const
    {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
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
                // What the program wrote last may still wait in the terminal.
                while (readSome()) {
                }
                return status_;
            }
            // Keep the output flowing, so that the child never blocks on it.
            readSome();
        }
        return std::nullopt;
    }

private:
    // Takes what output there is, waiting a little for it; false when
    // none came.
    bool readSome()
    {
        if (master_ < 0) {
            std::this_thread::sleep_for(10ms);
            return false;
        }
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got > 0) {
                output_.append(buffer, static_cast<std::size_t>(got));
                return true;
            }
        }
        return false;
    }

    // Only async-signal-safe calls between fork and exec.
    [[noreturn]] static void runChild(const char* slaveName, const char* const* argv, char* const* envp,
                                      const Start& start, int output)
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
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            close(output);
        }
        // The child must meet the signals with their usual effect, whatever
        // the test runner set up for itself.
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        sigemptyset(&usual.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGCONT, SIGTTOU, SIGTTIN}) {
            sigaction(sig, &usual, nullptr);
        }
        if (start.hangupIgnored) {
            signal(SIGHUP, SIG_IGN);
        }
        for (const auto& [closed, fd] : {std::pair{start.inputClosed, STDIN_FILENO},
                                         std::pair{start.outputClosed, STDOUT_FILENO},
                                         std::pair{start.errorClosed, STDERR_FILENO}}) {
            if (closed) {
                close(fd);
            }
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A quit signal would leave a core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (start.asJob) {
            // The commands are caught before the job is forked, so that none
            // is lost; the job starts the program, which sets them back.
            struct sigaction command {};
            command.sa_handler = noteCommand;
            sigemptyset(&command.sa_mask);
            sigaction(SIGUSR1, &command, nullptr);
            sigaction(SIGUSR2, &command, nullptr);
            sigaction(SIGURG, &command, nullptr);
            const pid_t job = fork();
            if (job < 0) {
                _exit(126);
            }
            if (job > 0) {
                if (start.shellOutlivesHangup) {
                    signal(SIGHUP, SIG_IGN);
                }
                waitForJob(job, start.shell);
            }
            signal(SIGUSR1, SIG_DFL);
            signal(SIGUSR2, SIG_DFL);
            signal(SIGURG, SIG_DFL);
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
        if (start.underPlainShell) {
            const char* const shell[] = {"sh", "-c", "\"$0\"; exit $?", argv[0], nullptr};
            execve("/bin/sh", const_cast<char* const*>(shell), envp);
        }
        execve(argv[0], const_cast<char* const*>(argv), envp);
        _exit(127);
    }

    static inline volatile sig_atomic_t command_ = 0;
    static void noteCommand(int sig) { command_ = sig; }

    // The job's parent ends as the job ends, and passes on how; as a shell,
    // it also takes the terminal when the job stops and hands it back.
    [[noreturn]] static void waitForJob(pid_t job, bool shell)
    {
        setpgid(job, job);
        sigset_t hold;
        sigemptyset(&hold);
        sigaddset(&hold, SIGTTOU);
        sigprocmask(SIG_BLOCK, &hold, nullptr);
        termios first{};
        tcgetattr(STDIN_FILENO, &first);
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(job, &status, shell ? WUNTRACED : 0);
            if (done == job && WIFSTOPPED(status)) {
                tcsetpgrp(STDIN_FILENO, getpgrp());
                tcsetattr(STDIN_FILENO, TCSADRAIN, &first);
                continue;
            }
            if (done == job) {
                break;
            }
            if (errno != EINTR) {
                _exit(126);
            }
            const int command = command_;
            command_ = 0;
            if (command == SIGUSR2 || command == SIGURG) {
                tcsetpgrp(STDIN_FILENO, job);
            }
            if (command == SIGUSR1 || command == SIGUSR2) {
                kill(-job, SIGCONT);
            }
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
    int pipe_ = -1;
    mutable pid_t job_ = -1;
    std::string piped_;
};

// The shell has the terminal again: its job has stopped or ended.
inline bool shellHasTheTerminal(PtyProgram& program)
{
    const auto deadline = Clock::now() + kPatience;
    while (program.foregroundGroup() != program.pid()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace pty
