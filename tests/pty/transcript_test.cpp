// The record of a game (--transcript FILE) at a terminal: whole on the ways
// out that a signal takes, with nothing of the terminal in it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_program.h"

namespace {

using namespace pty;

constexpr std::string_view kNotice = "Нажми любую клавишу, чтобы продолжить...";

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The record of the opening fight and the help, as a scripted game keeps it.
std::string scriptedRecord()
{
    return readFile(TYURMA_RECORDS "/help.txt");
}

// Up to and including the nth occurrence of the piece.
std::string upTo(const std::string& text, std::string_view piece, int nth)
{
    std::size_t at = 0;
    for (int i = 0; i < nth; ++i) {
        at = text.find(piece, i == 0 ? 0 : at + 1);
        if (at == std::string::npos) {
            return {};
        }
    }
    return text.substr(0, at + piece.size());
}

class RecordFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tyurma-record-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/record.txt";
    }
    void TearDown() override
    {
        std::remove(path_.c_str());
        rmdir(folder_.c_str());
    }

    std::string folder_;
    std::string path_;
};

// The opening fight played at a terminal, ended by Ctrl-C at its second key
// wait or by a hangup at the first prompt: the record holds all of it up to
// there, as a scripted game's record does, and no control sequence.
TEST_F(RecordFile, ASignalAtAWaitLeavesTheRecordWhole)
{
    const std::string expected = scriptedRecord();
    ASSERT_FALSE(expected.empty());
    for (const bool hangup : {false, true}) {
        SCOPED_TRACE(hangup ? "SIGHUP at the prompt" : "Ctrl-C at a key wait");
        std::remove(path_.c_str());
        const char* const arguments[] = {"--transcript", path_.c_str(), nullptr};
        Start start;
        start.asJob = true;
        start.arguments = arguments;
        PtyProgram game(TYURMA_GAME_BINARY, start);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitForText(kNotice));
        ASSERT_TRUE(game.waitForKeyMode());
        game.type("x");
        const int letters = hangup ? 4 : 1;
        std::size_t from = 0;
        for (int i = 0; i < letters; ++i) {
            const auto menu = game.waitForText("в) Сменить оружие", from);
            ASSERT_TRUE(menu) << game.output();
            game.readFor(100ms);
            game.type("а\r");
            const auto wait = game.waitForText(kNotice, *menu);
            ASSERT_TRUE(wait) << game.output();
            ASSERT_TRUE(game.waitForKeyMode());
            from = *wait;
            if (hangup || i + 1 < letters) {
                game.type("x");
            }
        }
        if (hangup) {
            // Past the won fight's two waits, to the prompt.
            for (int i = 0; i < 2; ++i) {
                const auto wait = game.waitForText(kNotice, from);
                ASSERT_TRUE(wait) << game.output();
                ASSERT_TRUE(game.waitForKeyMode());
                from = *wait;
                game.type("x");
            }
            ASSERT_TRUE(game.waitForText("------> ", from));
            game.readFor(100ms);
            ASSERT_EQ(kill(game.pid(), SIGHUP), 0);
        } else {
            game.type("\x03");
        }
        const auto status = game.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == (hangup ? SIGHUP : SIGINT)) << *status;
        const std::string record = readFile(path_);
        EXPECT_EQ(record, hangup ? upTo(expected, "------> ", 1) : upTo(expected, kNotice, 2));
        EXPECT_EQ(record.find('\x1b'), std::string::npos);
    }
}

// The terminal hung up while the game waits (its window closed, `tmux
// kill-pane`), with no SIGHUP sent to the game itself: the game ends as a
// SIGHUP ends it. A key wait is not answered by it, no read takes it for
// the end of input, and the record holds nothing after the wait. Also in
// the moment before the kernel has hung the terminal up, when it wakes the
// game and still answers tcgetattr (held open by a preloaded library).
TEST_F(RecordFile, AHangupEndsTheGameAsSighupDoes)
{
    const std::string expected = scriptedRecord();
    ASSERT_FALSE(expected.empty());
    const struct {
        const char* what;
        bool plain;
        bool atMenu;
        bool late;
    } waits[] = {
        {"at a key wait", false, false, false},
        {"at the fight menu, in the line editor", false, true, false},
        {"at a key wait, in plain text", true, false, false},
        {"at the fight menu, in plain text", true, true, false},
        {"at a key wait, not yet hung up", false, false, true},
        {"at the fight menu, in the line editor, not yet hung up", false, true, true},
        {"at a key wait, in plain text, not yet hung up", true, false, true},
        {"at the fight menu, in plain text, not yet hung up", true, true, true},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.what);
        std::remove(path_.c_str());
        const char* const arguments[] = {"--transcript", path_.c_str(), wait.plain ? "--plain" : nullptr, nullptr};
        Start start;
        start.asJob = true;
        start.shellOutlivesHangup = true;
        start.arguments = arguments;
        if (wait.late) {
            start.preload = TYURMA_LATE_HANGUP_SHIM;
        }
        PtyProgram game(TYURMA_GAME_BINARY, start);
        ASSERT_TRUE(game.started());
        const auto notice = game.waitForText(kNotice);
        ASSERT_TRUE(notice) << game.output();
        ASSERT_TRUE(game.waitForKeyMode());
        if (wait.atMenu) {
            game.type("x");
            ASSERT_TRUE(game.waitForText("в) Сменить оружие", *notice)) << game.output();
            ASSERT_TRUE(game.waitForModes([&](tcflag_t modes) { return !isKeyMode(modes); }));
        }
        game.readFor(100ms);
        game.hangUp();
        const auto status = game.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
        const std::string record = readFile(path_);
        const std::string_view last = wait.atMenu ? "Сменить оружие\n" : kNotice;
        ASSERT_GE(record.size(), last.size());
        EXPECT_EQ(record.substr(record.size() - last.size()), last) << record;
        if (!wait.plain) {
            EXPECT_EQ(record, upTo(expected, last, 1));
        }
    }
}

// A record that breaks off (a full disk): at a terminal the game plays on
// to its end, gives the terminal back, and only then says so, however it
// ends: with status 1 by its own rules, by the signal that ended it
// otherwise.
TEST(RecordBrokeOff, IsToldAfterTheShellsScreenIsBack)
{
    const struct {
        const char* what;
        const char* typed;  // at the prompt, or nothing
        int sig;            // sent, or what the keys send; 0 for none
    } endings[] = {
        {"the exit word", "выход\r", 0},     {"end of input", "\x04", 0},        {"Ctrl-C", "\x03", SIGINT},
        {"SIGTERM", nullptr, SIGTERM}, {"SIGHUP", nullptr, SIGHUP}, {"Ctrl-\\", "\x1c", SIGQUIT},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(std::string("ended by ") + ending.what);
        const char* const arguments[] = {"--transcript", "/dev/full", nullptr};
        Start start;
        start.arguments = arguments;
        PtyProgram game(TYURMA_GAME_BINARY, start);
        ASSERT_TRUE(game.started());
        std::size_t from = 0;
        // The opening fight, to the prompt.
        for (int wait = 0; wait < 7; ++wait) {
            const auto at = game.waitForText(kNotice, from);
            ASSERT_TRUE(at) << game.output();
            ASSERT_TRUE(game.waitForKeyMode());
            from = *at;
            game.type("x");
            if (wait <= 3) {
                const auto menu = game.waitForText("в) Сменить оружие", from);
                ASSERT_TRUE(menu) << game.output();
                game.readFor(50ms);
                game.type("а\r");
            }
        }
        ASSERT_TRUE(game.waitForText("------> ", from)) << game.output();
        ASSERT_TRUE(game.waitForEditorMode());
        game.readFor(100ms);
        const std::string said = "tyurma: запись в /dev/full оборвалась: ";
        if (ending.typed != nullptr) {
            game.type(ending.typed);
        } else {
            ASSERT_EQ(kill(game.pid(), ending.sig), 0);
        }
        const auto status = game.waitForExit();
        ASSERT_TRUE(status);
        const std::string& output = game.output();
        if (ending.sig != 0) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == ending.sig) << *status;
        } else {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
        }
        const std::size_t left = output.rfind("\x1b[?1049l");
        const std::size_t told = output.find(said);
        ASSERT_NE(told, std::string::npos) << output;
        ASSERT_NE(left, std::string::npos);
        // Under the last screen, which follows the way back to the shell's.
        EXPECT_LT(left, told);
        EXPECT_NE(output.find("Здесь лежит труп", left), std::string::npos);
        EXPECT_LT(output.find("Здесь лежит труп", left), told);
        EXPECT_EQ(output.substr(told), said + "No space left on device\r\n");
        EXPECT_TRUE(isLineMode(game.localModes()));
    }
}

// A signal that comes while the game works, with the record's last words
// not in the file yet: the handler writes them, with a terminal and
// without one.
TEST_F(RecordFile, AnEndingSignalWritesWhatTheFileHasNotSeen)
{
    const std::string words = "Слова, которых файл ещё не видел.\n";
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (const bool terminal : {true, false}) {
            SCOPED_TRACE(std::to_string(sig) + (terminal ? " at a terminal" : " without a terminal"));
            std::remove(path_.c_str());
            const std::string number = std::to_string(sig);
            int status = 0;
            if (terminal) {
                const char* const arguments[] = {path_.c_str(), number.c_str(), nullptr};
                Start start;
                start.arguments = arguments;
                PtyProgram probe(TYURMA_RECORD_PROBE_BINARY, start);
                ASSERT_TRUE(probe.started());
                const auto ended = probe.waitForExit();
                ASSERT_TRUE(ended);
                status = *ended;
            } else {
                const pid_t child = fork();
                if (child == 0) {
                    const int nothing = open("/dev/null", O_RDWR);
                    dup2(nothing, 0);
                    dup2(nothing, 1);
                    signal(sig, SIG_DFL);
                    execl(TYURMA_RECORD_PROBE_BINARY, TYURMA_RECORD_PROBE_BINARY, path_.c_str(), number.c_str(),
                          static_cast<char*>(nullptr));
                    _exit(127);
                }
                ASSERT_EQ(waitpid(child, &status, 0), child);
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            EXPECT_EQ(readFile(path_), words);
        }
    }
}

// A signal that finds the record's last words unwritten, and the file full:
// the handler's own write breaks the record off, and it says so on standard
// error before the signal takes its effect.
TEST(RecordBrokeOff, IsToldByTheHandlerWhoseWriteFailed)
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(sig);
        char errors[] = "/tmp/tyurma-record-errors-XXXXXX";
        const int errorFd = mkstemp(errors);
        ASSERT_GE(errorFd, 0);
        const std::string number = std::to_string(sig);
        const pid_t child = fork();
        if (child == 0) {
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, 0);
            dup2(nothing, 1);
            dup2(errorFd, 2);
            signal(sig, SIG_DFL);
            execl(TYURMA_RECORD_PROBE_BINARY, TYURMA_RECORD_PROBE_BINARY, "/dev/full", number.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errorFd);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(readFile(errors), "tyurma: запись в /dev/full оборвалась: No space left on device\n");
        std::remove(errors);
    }
}

// A shell's `kill %1` (SIGTERM, then SIGCONT) of a game stopped at a key
// wait, its record broken off: the game leaves the terminal alone, so
// neither its last screen nor the line about the record comes on it.
TEST(RecordBrokeOff, AStoppedGameKilledWritesNothing)
{
    const char* const arguments[] = {"--transcript", "/dev/full", nullptr};
    Start start;
    start.asJob = true;
    start.shell = true;
    start.arguments = arguments;
    PtyProgram game(TYURMA_GAME_BINARY, start);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
    ASSERT_TRUE(game.waitForKeyMode());
    const pid_t job = game.foregroundGroup();
    game.type("\x1a");
    ASSERT_TRUE(shellHasTheTerminal(game));
    game.readFor(100ms);
    const std::size_t stoppedAt = game.output().size();
    ASSERT_EQ(kill(-job, SIGTERM), 0);
    ASSERT_EQ(kill(-job, SIGCONT), 0);
    const auto status = game.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    game.readFor(100ms);
    EXPECT_EQ(game.output().substr(stoppedAt), "") << "the game wrote after it was stopped";
}

}  // namespace
