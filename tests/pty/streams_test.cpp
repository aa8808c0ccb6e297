// The game started with some of its standard streams not open, as
// `tyurma <&-` or `tyurma >&-` start it: without its input or output it
// says so on standard error, if that is open, and ends with status 2
// before anything else; without standard error alone it plays, and none of
// its own descriptors takes the place of a standard stream.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

using namespace pty;

struct Ended {
    int status = -1;
    std::string output;
    std::string errors;
};

// Takes what the descriptor has now; false once it has ended.
bool readSome(int fd, std::string& text)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return got > 0 || (got < 0 && errno == EINTR);
}

// Starts the game with the descriptors of `closed` not open, the others
// pipes (standard input an empty one), and waits for it.
Ended runWithClosed(const std::set<int>& closed, const std::vector<std::string>& arguments)
{
    int input[2], output[2], errors[2];
    if (pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0) {
        ADD_FAILURE() << "no pipes";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        for (const int fd : {input[0], input[1], output[0], output[1], errors[0], errors[1]}) {
            if (fd > STDERR_FILENO) {
                close(fd);
            }
        }
        for (const int fd : closed) {
            close(fd);
        }
        std::vector<char*> argv{const_cast<char*>(TYURMA_GAME_BINARY)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(TYURMA_GAME_BINARY, argv.data());
        _exit(127);
    }
    close(input[0]);
    close(input[1]);
    close(output[1]);
    close(errors[1]);
    // A game that went on would read its empty input, play to its end and
    // write: the output pipe then holds its screen. One that hangs, as on
    // its own pipe for input, is stopped.
    Ended run;
    bool outputOpen = true;
    bool errorsOpen = true;
    const auto deadline = Clock::now() + kPatience;
    while (outputOpen || errorsOpen) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            ADD_FAILURE() << "the game did not end";
            break;
        }
        outputOpen = outputOpen && readSome(output[0], run.output);
        errorsOpen = errorsOpen && readSome(errors[0], run.errors);
    }
    close(output[0]);
    close(errors[0]);
    while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

TEST(ClosedStreams, WithoutInputOrOutputTheGameEndsWithStatus2)
{
    const std::string noInput = "tyurma: стандартный ввод закрыт\n";
    const std::string noOutput = "tyurma: стандартный вывод закрыт\n";
    const struct {
        const char* name;
        std::set<int> closed;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    } cases[] = {
        {"input closed", {0}, {}, 2, noInput},
        {"output closed", {1}, {}, 2, noOutput},
        {"input and output closed", {0, 1}, {}, 2, noOutput},
        {"output and error closed", {1, 2}, {}, 2, ""},
        {"input and error closed", {0, 2}, {}, 2, ""},
        {"--help, output closed", {1}, {"--help"}, 2, noOutput},
        {"--version, output closed", {1}, {"--version"}, 2, noOutput},
        {"--plain, output closed", {1}, {"--plain"}, 2, noOutput},
        // Answering an option needs no input.
        {"--version, input closed", {0}, {"--version"}, 0, ""},
        {"--help, input closed", {0}, {"--help"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended run = runWithClosed(c.closed, c.arguments);
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), c.status);
        EXPECT_EQ(run.errors, c.errors);
        if (c.status != 0) {
            EXPECT_EQ(run.output, "") << "the game wrote its screen";
        } else {
            EXPECT_NE(run.output, "");
        }
    }
}

// At a terminal, as `tyurma <&-` and `tyurma >&-` start it: the message on
// the terminal, through standard error, and no screen of the game's; no
// wait on a pipe of its own in place of its input.
TEST(ClosedStreams, AtATerminalTheGameSaysSoAndEnds)
{
    const struct {
        const char* name;
        bool inputClosed;
        bool outputClosed;
        std::string message;
    } cases[] = {
        {"input closed", true, false, "tyurma: стандартный ввод закрыт\r\n"},
        {"output closed", false, true, "tyurma: стандартный вывод закрыт\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start start;
        start.inputClosed = c.inputClosed;
        start.outputClosed = c.outputClosed;
        PtyProgram game(TYURMA_GAME_BINARY, start);
        ASSERT_TRUE(game.started());
        const std::optional<int> status = game.waitForExit();
        ASSERT_TRUE(status) << "the game did not end: " << game.output();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << "status " << *status;
        EXPECT_EQ(game.output(), c.message);
        EXPECT_TRUE(isLineMode(game.localModes()));
    }
}

// The descriptors the game has open, as /proc shows them.
std::set<int> openDescriptors(pid_t pid)
{
    std::set<int> open;
    for (int fd = 0; fd < 64; ++fd) {
        if (access(("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd)).c_str(), F_OK) == 0) {
            open.insert(fd);
        }
    }
    return open;
}

// Standard error closed: the game plays at its terminal, and its self-pipe
// does not take descriptor 2, where a complaint would go.
TEST(ClosedStreams, WithoutStandardErrorTheGamePlays)
{
    Start start;
    start.errorClosed = true;
    PtyProgram game(TYURMA_GAME_BINARY, start);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForText(kNotice)) << game.output();
    ASSERT_TRUE(game.waitForKeyMode());
#ifdef __linux__
    const std::set<int> open = openDescriptors(game.pid());
    EXPECT_EQ(open.count(0), 1u);
    EXPECT_EQ(open.count(1), 1u);
    EXPECT_EQ(open.count(2), 0u) << "a descriptor of the game's took the place of standard error";
    EXPECT_GE(open.size(), 4u) << "no self-pipe";
#endif
    game.type("x");
    ASSERT_TRUE(game.waitForText("в) Сменить оружие")) << game.output();
    ASSERT_TRUE(game.waitForModes(TYURMA_LINE_EDITING_BUILT ? isEditorMode : isLineMode));
    game.type("\x04");
    const std::optional<int> status = game.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

}  // namespace
