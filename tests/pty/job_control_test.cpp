// Job control at a real terminal, under a parent that behaves as a shell:
// it takes the terminal back when the game stops, and `bg` and `fg` hand it
// on. Whatever stopped the game, and wherever it was reading, it reads as
// before once it is in the foreground again, and leaves the terminal alone
// while it is not.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "probe.h"

namespace {

using namespace pty;

enum class Stop { ctrlZ, fromOutside };

// The game as a job of its own, under a parent that behaves as a shell.
Start jobUnderShell()
{
    Start start;
    start.asJob = true;
    start.shell = true;
    return start;
}

// Stopped, continued in the background, then in the foreground: the game
// takes its mode again only then, and the same read goes on. A shell may
// hand the terminal back with SIGCONT (dash) or without any signal (bash:
// the job already runs).
TEST(JobControl, BackgroundThenForegroundLeavesTheGameReadingAsBefore)
{
    for (const Point point : {Point::prompt, Point::menuLetter, Point::keyWait}) {
        for (const Stop stop : {Stop::ctrlZ, Stop::fromOutside}) {
            for (const bool continued : {true, false}) {
                SCOPED_TRACE(std::string(name(point)) + (stop == Stop::ctrlZ ? ", Ctrl-Z" : ", SIGSTOP") +
                             (continued ? ", fg with SIGCONT" : ", fg without a signal"));
                Probe probe(jobUnderShell());
                PtyProgram& program = probe.program();
                ASSERT_TRUE(program.started());
                ASSERT_TRUE(reach(probe, point)) << program.output();
                const pid_t job = program.foregroundGroup();
                ASSERT_GT(job, 0);
                ASSERT_NE(job, program.pid());

                const std::size_t before = program.output().size();
                if (stop == Stop::ctrlZ) {
                    program.type("\x1a");
                } else {
                    ASSERT_EQ(kill(-job, SIGSTOP), 0);
                }
                ASSERT_TRUE(shellHasTheTerminal(program)) << "the game did not stop";
                ASSERT_TRUE(program.waitForModes(isLineMode));
                if (stop == Stop::ctrlZ) {
                    // The shell's screen is back while the game is stopped.
                    EXPECT_TRUE(program.waitForText("\x1b[?1049l", before)) << program.output().substr(before);
                }

                program.background();
                program.readFor(300ms);
                EXPECT_TRUE(isLineMode(program.localModes())) << "the game took its mode in the background";
                EXPECT_EQ(program.foregroundGroup(), program.pid());

                const std::size_t stoppedAt = program.output().size();
                program.foreground(continued);
                ASSERT_TRUE(inGameMode(probe, point)) << "the mode was not taken again after fg";
                // Back on the game's screen, drawn again; an outside stop never
                // left it.
                const std::string back = stop == Stop::ctrlZ ? "\x1b[?1049h\x1b[H\x1b[2J" : "\x1b[H\x1b[2J";
                EXPECT_TRUE(program.waitForText(back, stoppedAt)) << program.output().substr(stoppedAt);
                if (point == Point::keyWait) {
                    // Past the screen drawn again, old prompts and all.
                    const auto cleared = program.waitForText(kClear, stoppedAt);
                    ASSERT_TRUE(cleared) << "the screen was not drawn again";
                    ASSERT_TRUE(program.waitForText(kNotice, *cleared));
                    program.readFor(100ms);
                }
                expectReadingGoesOn(probe, point);
            }
        }
    }
}

// A shell's `kill %1` of a stopped game: SIGTERM, then SIGCONT. The game
// ends at once, writes nothing, and leaves the terminal as it was.
TEST(JobControl, KillOfAStoppedGameEndsItQuietly)
{
    for (const Point point : {Point::prompt, Point::keyWait}) {
        SCOPED_TRACE(name(point));
        Probe probe(jobUnderShell());
        PtyProgram& program = probe.program();
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(reach(probe, point)) << program.output();
        const pid_t job = program.foregroundGroup();
        program.type("\x1a");
        ASSERT_TRUE(shellHasTheTerminal(program));
        program.readFor(100ms);
        const std::size_t stoppedAt = program.output().size();

        ASSERT_EQ(kill(-job, SIGTERM), 0);
        ASSERT_EQ(kill(-job, SIGCONT), 0);
        const std::optional<int> status = program.waitForExit();
        ASSERT_TRUE(status) << "the stopped game survived kill";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
        EXPECT_EQ(WTERMSIG(*status), SIGTERM);
        EXPECT_TRUE(isLineMode(program.localModes()));
        program.readFor(100ms);
        EXPECT_EQ(program.output().substr(stoppedAt), "") << "the game wrote after it was stopped";
    }
}

bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Busy processes on the one processor the test and its games are held to,
// so that the game, the shell and the signals between them queue up behind
// work, as on a machine running every suite at once.
class Load {
public:
    Load()
    {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
        for (int i = 0; i < 3; ++i) {
            const pid_t busy = fork();
            if (busy == 0) {
                // Work the compiler must keep: a loop without any would
                // have no defined behaviour.
                volatile unsigned long spins = 0;
                for (;;) {
                    spins = spins + 1;
                }
            }
            busy_.push_back(busy);
        }
    }
    ~Load()
    {
        for (const pid_t busy : busy_) {
            kill(busy, SIGKILL);
            waitpid(busy, nullptr, 0);
        }
        sched_setaffinity(0, sizeof before_, &before_);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    cpu_set_t before_{};
    std::vector<pid_t> busy_;
};

// The game itself brought to a reading point as a player would: the first
// key wait, the first fight's letter, or the prompt after the opening fight
// (four blows of the fist, each followed by a key wait, and the two waits
// of the won fight).
bool reachInGame(PtyProgram& game, Point point)
{
    std::size_t from = 0;
    const int waits = point == Point::keyWait ? 1 : point == Point::menuLetter ? 1 : 7;
    for (int wait = 0; wait < waits; ++wait) {
        const auto at = game.waitForText(kNotice, from);
        if (!at || !game.waitForKeyMode()) {
            return false;
        }
        from = *at;
        if (point == Point::keyWait) {
            return true;
        }
        game.type("x");
        if (wait <= 3) {
            const auto menu = game.waitForText("в) Сменить оружие", from);
            if (!menu || !readsLine(game)) {
                return false;
            }
            from = *menu;
            if (point == Point::menuLetter) {
                return true;
            }
            game.type("а\r");
        }
    }
    return game.waitForText("------> ", from) && readsLine(game);
}

// The same kill, many times in a row at every reading point, with and
// without load: a game that went on after SIGCONT and touched the terminal
// before its SIGTERM was handled would be stopped again by SIGTTOU now and
// then, and its shell would report it stopped instead of ended.
TEST(JobControl, EveryKillOfAStoppedGameEndsIt)
{
    constexpr int rounds = 20;
    for (const bool loaded : {false, true}) {
        std::optional<Load> load;
        if (loaded) {
            load.emplace();
        }
        for (const Point point : {Point::prompt, Point::menuLetter, Point::keyWait}) {
            for (int round = 0; round < rounds; ++round) {
                // Every other round the game itself, in between the probe.
                const bool game = round % 2 == 1;
                SCOPED_TRACE(std::string(name(point)) + (loaded ? ", under load" : "") + ", round " +
                             std::to_string(round + 1) + (game ? ", the game" : ", the probe"));
                std::optional<Probe> probe;
                std::optional<PtyProgram> played;
                if (game) {
                    played.emplace(TYURMA_GAME_BINARY, jobUnderShell());
                } else {
                    probe.emplace(jobUnderShell());
                }
                PtyProgram& program = game ? *played : probe->program();
                ASSERT_TRUE(program.started());
                ASSERT_TRUE(game ? reachInGame(program, point) : reach(*probe, point)) << program.output();
                const pid_t job = program.foregroundGroup();
                ASSERT_GT(job, 0);
                const std::size_t before = program.output().size();
                program.type("\x1a");
                ASSERT_TRUE(shellHasTheTerminal(program)) << "the game did not stop";
                ASSERT_TRUE(program.waitForModes(isLineMode));
                // The game leaves its screen before it stops.
                ASSERT_TRUE(program.waitForText("\x1b[?1049l", before)) << program.output().substr(before);
                // As the shell left them once the game had stopped.
                const termios stopped = program.settings();
                const std::size_t stoppedAt = program.output().size();

                ASSERT_EQ(kill(-job, SIGTERM), 0);
                ASSERT_EQ(kill(-job, SIGCONT), 0);
                const std::optional<int> status = program.waitForExit();
                ASSERT_TRUE(status) << "the game was stopped again, or hangs";
                ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "status " << *status;
                EXPECT_TRUE(sameSettings(program.settings(), stopped)) << "the killed game changed the terminal";
                EXPECT_EQ(program.output().substr(stoppedAt), "") << "the killed game wrote";
            }
        }
    }
}

// Where nothing could continue a stopped game, the system discards the
// stop: the game leads its own session (`xterm -e`, a tmux window's
// command), or a shell without job control leads it (`script -c`). Ctrl-Z
// then leaves the game on its screen and in its mode, or brings it back
// there at once, and the read goes on.
TEST(JobControl, CtrlZWhereNothingCouldContinueTheGameLeavesItPlaying)
{
    for (const bool underShell : {false, true}) {
        for (const Point point : {Point::prompt, Point::menuLetter, Point::keyWait}) {
            SCOPED_TRACE(std::string(name(point)) + (underShell ? ", under a shell without job control"
                                                                 : ", the session's leader"));
            Start start;
            start.underPlainShell = underShell;
            Probe probe(start);
            PtyProgram& program = probe.program();
            ASSERT_TRUE(program.started());
            ASSERT_TRUE(reach(probe, point)) << program.output();
            program.readFor(100ms);
            const std::size_t before = program.output().size();
            program.type("\x1a");
            program.readFor(500ms);
            const tcflag_t modes = program.localModes();
            EXPECT_TRUE(point == Point::keyWait      ? isKeyMode(modes)
                        : TYURMA_LINE_EDITING_BUILT ? isEditorMode(modes)
                                                    : isLineMode(modes))
                << "the game's mode is gone after Ctrl-Z";
            // Off the game's screen only to come back to it at once, drawn
            // again, the reading's line last.
            const std::string after = program.output().substr(before);
            const std::size_t left = after.find("\x1b[?1049l");
            if (!underShell) {
                // Nothing of the game's: at most the terminal's own echo of
                // "^Z", where it reads the line.
                EXPECT_EQ(after.find('\x1b'), std::string::npos) << "the game's leader left its screen: "
                                                                  << testing::PrintToString(after);
            } else if (left != std::string::npos) {
                const std::size_t back = after.find(std::string("\x1b[?1049h") + std::string(kClear), left);
                EXPECT_NE(back, std::string::npos) << testing::PrintToString(after);
                const std::string end = point == Point::keyWait     ? std::string(kNotice)
                                        : TYURMA_LINE_EDITING_BUILT ? "осм"
                                                                    : "";
                EXPECT_EQ(after.substr(after.size() - end.size()), end) << testing::PrintToString(after);
            }
            expectReadingGoesOn(probe, point);
        }
    }
}

// Started as `nohup` starts it: a hangup changes nothing.
TEST(JobControl, AHangupIgnoredAtStartStaysIgnored)
{
    Start start;
    start.hangupIgnored = true;
    Probe probe(start);
    PtyProgram& program = probe.program();
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(probe.atPrompt());
    ASSERT_EQ(kill(program.pid(), SIGHUP), 0);
    program.readFor(200ms);
    ASSERT_TRUE(program.running()) << "the hangup ended the game";
    program.type("иди\r");
    EXPECT_EQ(probe.received(), "иди") << program.output();
}

}  // namespace
