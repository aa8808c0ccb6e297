// Runs the real game on inputs built to exhaust it: one enormous line
// without a line end, and a flood of empty lines. Each must be answered,
// the game must end by itself at the end of input within seconds, and its
// memory must stay far below what keeping the input or the output would
// take.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kFallback = "Не могу понять команду. Перефразируй её.\n";
constexpr std::string_view kPrompt = "Введи команду (help для справки)------> ";

struct GameRun {
    bool finished = false;
    int status = -1;
    long maxRssKb = 0;
    Clock::duration took{};
    Clock::duration cpu{};  // the game's own, user and system
    std::size_t outputBytes = 0;
    std::size_t answers = 0;  // how often kFallback was written
    std::string tail;         // the last bytes of the output
    std::string errors;
};

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input file of a test: the opening fight, then `count` times `fill`,
// written in pieces and never held whole: the game starts as a copy of this
// process, whose memory would count as the game's. Returns an open
// descriptor at its start, or -1.
int inputFile(char fill, std::size_t count)
{
    char name[] = "/tmp/tyurma-limits-XXXXXX";
    const int file = mkstemp(name);
    if (file < 0) {
        return -1;
    }
    unlink(name);
    const std::string opening = readFile(TYURMA_OPENING_INPUT);
    const std::string piece(std::size_t{1} << 16, fill);
    bool written = !opening.empty() && write(file, opening.data(), opening.size()) == static_cast<ssize_t>(opening.size());
    for (std::size_t left = count; written && left > 0;) {
        const std::size_t size = std::min(left, piece.size());
        written = write(file, piece.data(), size) == static_cast<ssize_t>(size);
        left -= size;
    }
    if (!written) {
        close(file);
        return -1;
    }
    lseek(file, 0, SEEK_SET);
    return file;
}

// Feeds the input from a file, as a redirected shell would, and reads the
// output as it comes, counting the answers without keeping it.
GameRun play(char fill, std::size_t count, Clock::duration patience)
{
    GameRun run;
    const int file = inputFile(fill, count);
    if (file < 0) {
        ADD_FAILURE() << "cannot write the input";
        return run;
    }

    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "no pipes";
        return run;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(file, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {file, out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        execl(TYURMA_GAME_BINARY, TYURMA_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(file);
    close(out[1]);
    close(err[1]);

    // An answer may straddle two reads: keep enough of the last one.
    std::string window;
    char buffer[1 << 16];
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && Clock::now() - start < patience) {
        if (poll(streams, 2, 100) <= 0) {
            continue;
        }
        for (pollfd& stream : streams) {
            if (stream.fd < 0 || (stream.revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            const ssize_t got = read(stream.fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(stream.fd);
                stream.fd = -1;
                --open;
                continue;
            }
            const std::string_view piece(buffer, static_cast<std::size_t>(got));
            if (stream.fd == err[0]) {
                run.errors.append(piece.substr(0, 1000));
                continue;
            }
            run.outputBytes += piece.size();
            window.append(piece);
            std::size_t from = 0;
            for (std::size_t at; (at = window.find(kFallback, from)) != std::string::npos;) {
                ++run.answers;
                from = at + kFallback.size();
            }
            // Only the start of an answer cut off by this read is kept.
            const std::size_t cut = window.size() - std::min(window.size(), kFallback.size() - 1);
            window.erase(0, std::max(from, cut));
            run.tail.append(piece);
            if (run.tail.size() > 4096) {
                run.tail.erase(0, run.tail.size() - 4096);
            }
        }
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0) {
            close(stream.fd);
        }
    }
    if (open > 0) {
        kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.took = Clock::now() - start;
    const auto seconds = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    run.cpu = std::chrono::duration_cast<Clock::duration>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
    run.finished = open == 0;
    run.status = status;
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

// Typed at the first prompt, after the opening fight: `count` times `fill`.
struct HostileCase {
    const char* name;
    char fill;
    std::size_t count;
    std::size_t answers;  // lines answered with the fallback
    long rssLimitKb;
};

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, IsAnsweredAndEndsQuicklyInLittleMemory)
{
    const HostileCase& c = GetParam();
    // Only a hang guard: on a machine busy with every suite at once a
    // minute of the wall clock can pass with little of it given to the game.
    const GameRun run = play(c.fill, c.count, 600s);

    ASSERT_TRUE(run.finished) << "the game did not end within ten minutes";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    EXPECT_EQ(run.errors, "");
    // The game's own processor time: on a machine busy with other work the
    // wall clock says more about the machine than about the game, and a
    // game that never ends is caught by the guard above.
    EXPECT_LT(run.cpu, 30s);
    EXPECT_EQ(run.answers, c.answers);
    // The last line is answered, then the end of input at the prompt.
    const std::string end = std::string(kFallback) + std::string(kPrompt) + "\n";
    ASSERT_GE(run.tail.size(), end.size());
    EXPECT_EQ(run.tail.substr(run.tail.size() - end.size()), end);
    EXPECT_LT(run.maxRssKb, c.rssLimitKb) << "of " << c.count << " bytes typed";
    std::printf("%s: %zu bytes typed, %zu bytes written, %.2f s (%.2f s of processor time), max RSS %ld KB\n",
                c.name, c.count, run.outputBytes, std::chrono::duration<double>(run.took).count(),
                std::chrono::duration<double>(run.cpu).count(), run.maxRssKb);
}

// Keeping the whole ten-megabyte line would take twice its size in UTF-16
// alone; keeping the output of a million answers would take most of a
// gigabyte.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HostileInput,
    testing::Values(HostileCase{"TenMegabyteLineWithoutLineEnd", 'x', 10'000'000, 1, 16 * 1024},
                    HostileCase{"MillionEmptyLines", '\n', 1'000'000, 1'000'000, 16 * 1024}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace

namespace {

// Runs the program with the file as standard input, standard output on
// `out`, and SIGPIPE at its usual effect; the status it ends with.
int runWith(const std::vector<const char*>& argv, int in, int out)
{
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        // In a build with the sanitizers: the leak checker cannot work under
        // a tracer, and would fail the game.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        std::vector<char*> args;
        for (const char* arg : argv) {
            args.push_back(const_cast<char*>(arg));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Output goes out when the game would wait for input: a flood of empty
// lines read in a few hundred reads is answered in about as many writes,
// not one write per line.
TEST(HostileInputWrites, AMillionEmptyLinesTakeAFewHundredWrites)
{
    const int in = inputFile('\n', 1'000'000);
    ASSERT_GE(in, 0);
    const int out = open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    char trace[] = "/tmp/tyurma-writes-XXXXXX";
    const int traceFile = mkstemp(trace);
    ASSERT_GE(traceFile, 0);
    close(traceFile);
    const int status = runWith({"strace", "-qq", "-e", "trace=read,write", "-e", "signal=none", "-o", trace,
                                TYURMA_GAME_BINARY},
                               in, out);
    close(in);
    close(out);
    std::ifstream lines(trace);
    std::size_t writes = 0;
    std::size_t reads = 0;
    for (std::string line; std::getline(lines, line);) {
        writes += line.rfind("write(1,", 0) == 0;
        reads += line.rfind("read(0,", 0) == 0;
    }
    unlink(trace);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::printf("a million empty lines: %zu reads, %zu writes\n", reads, writes);
    EXPECT_GT(reads, 200u);
    EXPECT_LE(writes, reads + 10);
}

// With nobody reading its output any more, as in `tyurma < script | head -c
// 100`, the game plays on to the end of its input and ends with status 0.
TEST(HostileInputWrites, AClosedOutputPipeEndsTheGameNormally)
{
    const int in = inputFile('\n', 1000);
    ASSERT_GE(in, 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const int status = runWith({TYURMA_GAME_BINARY}, in, pipeEnds[1]);
    close(pipeEnds[1]);
    close(in);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
