#pragma once

// A console device for tests: input comes from a string, output goes to a
// string. The bytes it records are the bytes the real game writes with its
// input redirected from a file, so scripted runs and unit tests agree.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/utf8.h"

namespace tyurma::test {

// Thrown once a game has written far more than any game of the tests
// writes: a game that runs away (a loop that never reads again, or reads
// the ended input over and over) fails at once instead of filling memory
// and the test's log.
struct RunawayOutput : std::length_error {
    RunawayOutput() : std::length_error("the game wrote more than a fake console keeps") {}
};

inline constexpr char kClear[] = "\x1b[H\x1b[2J\x1b[3J";
inline constexpr char kWait[] = "Нажми любую клавишу, чтобы продолжить...\n";

class FakeConsole : public ConsoleDevice {
public:
    // The most bytes of output one fake console records.
    static constexpr std::size_t maxOutput = std::size_t{8} << 20;

    // Routes the console operations here until destroyed.
    explicit FakeConsole(std::string inputUtf8 = {});
    ~FakeConsole() override;

    const std::string& output() const;
    // What went to the standard error stream.
    const std::string& errors() const;
    void clearOutput();

    void init() override;
    void write(std::u16string_view text) override;
    void flush() override;
    int readUnit() override;
    void clearScreen() override;
    void waitForKey() override;
    void writeError(std::u16string_view text) override;
    // Only main ends the program; the game under a test never may, so this
    // stops the whole test program with a message.
    [[noreturn]] void exitProgram(int status, std::u16string_view lastWord) override;

private:
    void record(std::string_view bytes);

    std::string input_;
    std::size_t inputPos_ = 0;
    utf8::Decoder decoder_;
    std::string output_;
    std::string errors_;
};

}  // namespace tyurma::test
