// Plays one whole game on arbitrary bytes, as if they had been typed, with
// the sanitizers watching. Besides crashes and sanitizer reports it fails a
// game that does not end once its input has ended, one that goes on writing
// without ever reading again, and any write to standard error.

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game.h"
#include "console/console.h"
#include "fake_console.h"
#include "state/world.h"

namespace {

using namespace tyurma;

// A game reads a few more times at most after its input has ended (a failed
// number, the characters skipped after it) before a prompt or the fight
// menu finds the end and stops the game.
constexpr int readsAllowedAfterEnd = 16;

// Far more than the longest stretch of output between two reads: a command
// naming every direction, each walk ending in a fight's opening.
constexpr long writesAllowedWithoutRead = 100000;

int realStderr = -1;
int capturedStderr = -1;

[[noreturn]] void fail(const char* what)
{
    dup2(realStderr, STDERR_FILENO);
    std::fprintf(stderr, "game fuzzer: %s\n", what);
    std::abort();
}

// Output is only counted, never kept: the fuzzer cares how the game ends.
class FuzzConsole final : public test::FakeConsole {
public:
    using FakeConsole::FakeConsole;

    void write(std::u16string_view) override { countWrite(); }
    void clearScreen() override { countWrite(); }
    void waitForKey() override { countWrite(); }
    void writeError(std::u16string_view) override { fail("the game wrote to standard error"); }
    [[noreturn]] void exitProgram(int, std::u16string_view) override { fail("the game ended the program instead of returning"); }

    int readUnit() override
    {
        const int unit = FakeConsole::readUnit();
        writesSinceRead_ = 0;
        if (unit == endOfInput && ++readsAfterEnd_ > readsAllowedAfterEnd) {
            fail("the game goes on reading after its input has ended");
        }
        return unit;
    }

private:
    void countWrite()
    {
        if (++writesSinceRead_ > writesAllowedWithoutRead) {
            fail("the game writes on and on without reading");
        }
    }

    int readsAfterEnd_ = 0;
    long writesSinceRead_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Standard error is swapped for a file while a game runs; the reports of
    // the sanitizers must still reach the real one.
    realStderr = dup(STDERR_FILENO);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realStderr)));
    char name[] = "/tmp/tyurma-fuzz-stderr-XXXXXX";
    capturedStderr = mkstemp(name);
    if (realStderr < 0 || capturedStderr < 0) {
        std::perror("game fuzzer: cannot set standard error aside");
        std::exit(1);
    }
    unlink(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ftruncate(capturedStderr, 0);
    lseek(capturedStderr, 0, SEEK_SET);
    dup2(capturedStderr, STDERR_FILENO);

    {
        World world;
        buildWorld(world);
        FuzzConsole console(std::string(reinterpret_cast<const char*>(data), size));
        try {
            // Every way the game ends by its own rules returns here.
            static_cast<void>(runCommandLoop(world));
        } catch (...) {
            fail("the game threw an exception");
        }
    }

    dup2(realStderr, STDERR_FILENO);
    if (lseek(capturedStderr, 0, SEEK_END) != 0) {
        char head[512] = {};
        const ssize_t got = pread(capturedStderr, head, sizeof head - 1, 0);
        std::fprintf(stderr, "game fuzzer: standard error was written:\n%.*s\n",
                     static_cast<int>(got > 0 ? got : 0), head);
        std::abort();
    }
    return 0;
}
