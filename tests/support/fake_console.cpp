#include "fake_console.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tyurma::test {

FakeConsole::FakeConsole(std::string inputUtf8)
    : input_(std::move(inputUtf8)),
      decoder_([this] {
          return inputPos_ < input_.size() ? static_cast<unsigned char>(input_[inputPos_++]) : -1;
      })
{
    useConsoleDevice(this);
}

FakeConsole::~FakeConsole()
{
    useConsoleDevice(nullptr);
}

const std::string& FakeConsole::output() const
{
    return output_;
}

const std::string& FakeConsole::errors() const
{
    return errors_;
}

void FakeConsole::clearOutput()
{
    output_.clear();
}

void FakeConsole::init() {}

void FakeConsole::record(std::string_view bytes)
{
    if (output_.size() + bytes.size() > maxOutput) {
        throw RunawayOutput{};
    }
    output_ += bytes;
}

void FakeConsole::write(std::u16string_view text)
{
    // Encoded in place; what goes past the limit is taken back before the
    // throw, so the record never holds more than maxOutput bytes.
    const std::size_t before = output_.size();
    utf8::append(output_, text);
    if (output_.size() > maxOutput) {
        output_.resize(before);
        throw RunawayOutput{};
    }
}

void FakeConsole::flush() {}

int FakeConsole::readUnit()
{
    return decoder_.next();
}

void FakeConsole::clearScreen()
{
    record(kClear);
}

// Input from a file is not a keyboard: the real game shows the notice and
// goes on without reading, so nothing is read here either.
void FakeConsole::waitForKey()
{
    record(kWait);
}

void FakeConsole::writeError(std::u16string_view text)
{
    utf8::append(errors_, text);
}

void FakeConsole::exitProgram(int, std::u16string_view)
{
    std::fputs("fake console: the game ended the program itself instead of returning\n", stderr);
    std::abort();
}

}  // namespace tyurma::test
