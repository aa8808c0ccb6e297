// The key parser over bytes that arrive in bursts, as a terminal sends
// them: each case lists the bursts, with a pause between two of them that is
// longer than the parser waits for the rest of a key.

#include "console/posix/key_parser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tyurma::posix {
namespace {

// Hands out the bursts' bytes; a byte of the next burst only to a wait
// without a limit, as the pause before it outlasts any patience.
class Bursts {
public:
    explicit Bursts(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}

    int next(int patienceMs)
    {
        while (burst_ < bursts_.size() && at_ == bursts_[burst_].size()) {
            if (patienceMs >= 0) {
                return -1;
            }
            ++burst_;
            at_ = 0;
        }
        if (burst_ == bursts_.size()) {
            return -1;
        }
        return static_cast<unsigned char>(bursts_[burst_][at_++]);
    }

    // What the parser never read.
    std::string unread() const
    {
        std::string rest;
        for (std::size_t i = burst_; i < bursts_.size(); ++i) {
            rest += i == burst_ ? bursts_[i].substr(at_) : bursts_[i];
        }
        return rest;
    }

private:
    std::vector<std::string> bursts_;
    std::size_t burst_ = 0;
    std::size_t at_ = 0;
};

struct KeyCase {
    const char* name;
    std::vector<std::string> bursts;
    std::string key;
    // The key and what follows it, read or not, give back all the bytes.
    std::string after;
};

class KeyPressTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyPressTest, TakesOneKeyAndLeavesTheRest)
{
    const KeyCase& c = GetParam();
    Bursts bursts(c.bursts);
    const KeyPress press = readKeyPress([&bursts](int patienceMs) { return bursts.next(patienceMs); });
    EXPECT_EQ(press.bytes, c.key);
    EXPECT_EQ(press.following + bursts.unread(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTest,
    testing::Values(
        KeyCase{"LatinLetter", {"qx"}, "q", "x"},
        KeyCase{"CyrillicLetter", {"жё"}, "ж", "ё"},
        KeyCase{"Enter", {"\r\r"}, "\r", "\r"},
        KeyCase{"ThreeBytes", {"\xE2\x84\x96z"}, "\xE2\x84\x96", "z"},
        KeyCase{"BeyondTheBmp", {"\xF0\x9F\x98\x80z"}, "\xF0\x9F\x98\x80", "z"},
        KeyCase{"CharacterSplitAcrossBursts", {"\xD0", "\xB6"}, "\xD0", "\xB6"},
        KeyCase{"LeadCutShortByALetter", {"\xD0" "ab"}, "\xD0", "ab"},
        KeyCase{"OverlongSecondByteBeginsTheNext", {"\xE0\x80z"}, "\xE0", "\x80z"},
        KeyCase{"StrayByte", {"\xFFz"}, "\xFF", "z"},
        KeyCase{"LoneEsc", {"\x1b", "x"}, "\x1b", "x"},
        KeyCase{"AltWithALetter", {"\x1bxy"}, "\x1bx", "y"},
        KeyCase{"AltWithACyrillicLetter", {"\x1bжy"}, "\x1bж", "y"},
        KeyCase{"AltWithEnter", {"\x1b\rz"}, "\x1b\r", "z"},
        KeyCase{"ArrowUp", {"\x1b[Ax"}, "\x1b[A", "x"},
        KeyCase{"CtrlArrow", {"\x1b[1;5Cx"}, "\x1b[1;5C", "x"},
        KeyCase{"FunctionKeyWithANumber", {"\x1b[15~x"}, "\x1b[15~", "x"},
        KeyCase{"ShiftFunctionKeyOfTheLinuxConsole", {"\x1b[25~x"}, "\x1b[25~", "x"},
        KeyCase{"BracketedPasteStart", {"\x1b[200~paste"}, "\x1b[200~", "paste"},
        KeyCase{"BracketedPasteEnd", {"\x1b[201~x"}, "\x1b[201~", "x"},
        KeyCase{"Ss3", {"\x1bOPx"}, "\x1bOP", "x"},
        KeyCase{"Ss3WithAModifier", {"\x1bO5Px"}, "\x1bO5P", "x"},
        KeyCase{"LinuxConsoleF1", {"\x1b[[Ax"}, "\x1b[[A", "x"},
        KeyCase{"AltWithAnArrow", {"\x1b\x1b[Dx"}, "\x1b\x1b[D", "x"},
        KeyCase{"SequenceCutShortByALetter", {"\x1b[1;", "x"}, "\x1b[1;", "x"},
        KeyCase{"SequenceBrokenByAControl", {"\x1b[1\rx"}, "\x1b[1", "\rx"},
        KeyCase{"EndlessDigitsAreCutOff",
                {"\x1b[" + std::string(40, '1')},
                "\x1b[" + std::string(32, '1'),
                std::string(8, '1')},
        KeyCase{"NothingAtAll", {}, "", ""}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(EscapeSequence, TellsSpecialKeysFromCharacters)
{
    for (const char* key : {"\x1b[A", "\x1bOP", "\x1b[200~", "\x1b\x1b[D", "\x1b[[A"}) {
        EXPECT_TRUE(isEscapeSequence(key)) << key + 1;
    }
    for (const char* key : {"x", "\x1b", "\x1bx", "\x1b[", "\x1b\x1b", "ж"}) {
        EXPECT_FALSE(isEscapeSequence(key)) << key;
    }
}

}  // namespace
}  // namespace tyurma::posix
