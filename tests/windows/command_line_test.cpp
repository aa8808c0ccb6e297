#include "console/windows/record_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tyurma::windows {
namespace {

// The wide command line split as the C runtime splits it into the narrow
// arguments, so that the record's path is found in the same argument.
TEST(CommandLine, SplitsAsTheRuntimeDoes)
{
    const struct {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"tyurma.exe", {L"tyurma.exe"}},
        {L"\"C:\\Program Files\\tyurma.exe\" /transcript x.txt",
         {L"C:\\Program Files\\tyurma.exe", L"/transcript", L"x.txt"}},
        {L"tyurma  --transcript   \"с пробелом.txt\"  ", {L"tyurma", L"--transcript", L"с пробелом.txt"}},
        {L"tyurma --transcript=\"a b\\\\\"", {L"tyurma", L"--transcript=a b\\"}},
        {L"tyurma C:\\dir\\ \\\"q", {L"tyurma", L"C:\\dir\\", L"\"q"}},
        {L"tyurma a\\\\\\\"b", {L"tyurma", L"a\\\"b"}},
        {L"tyurma \"\"", {L"tyurma", L""}},
        {L"tyurma\targ", {L"tyurma", L"arg"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << "case " << index;
        ++index;
    }
}

}  // namespace
}  // namespace tyurma::windows
