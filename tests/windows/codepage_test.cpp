#include "console/codepage.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tyurma::windows {
namespace {

// A stand-in console: its two code pages, whether it takes a new one, and
// every change made to it, as "in 866" or "out 437".
struct FakeConsole {
    unsigned input = 0;
    unsigned output = 0;
    bool refuses = false;
    std::vector<std::string> changes;
};

FakeConsole fake;

void resetFake(unsigned input, unsigned output, bool refuses = false)
{
    fake = FakeConsole{};
    fake.input = input;
    fake.output = output;
    fake.refuses = refuses;
}

CodePageCalls fakeCalls()
{
    return {
        [] { return fake.input; },
        [] { return fake.output; },
        [](unsigned cp) {
            if (fake.refuses) {
                return false;
            }
            fake.input = cp;
            fake.changes.push_back("in " + std::to_string(cp));
            return true;
        },
        [](unsigned cp) {
            if (fake.refuses) {
                return false;
            }
            fake.output = cp;
            fake.changes.push_back("out " + std::to_string(cp));
            return true;
        },
    };
}

struct Case {
    const char* what;
    unsigned input, output;
    bool readsConsole, writesConsole;
    std::vector<std::string> whileRunning;  // changes made by switchToGame
    std::vector<std::string> onTheWayOut;   // changes made by restore
};

TEST(CodePageKeeper, SwitchesOnlyWhatTheGameTalksToAndPutsItBack)
{
    const Case cases[] = {
        {"an English console", 437, 437, true, true, {"in 866", "out 866"}, {"in 437", "out 437"}},
        {"a UTF-8 console", 65001, 65001, true, true, {"in 866", "out 866"}, {"in 65001", "out 65001"}},
        {"a Russian console", 866, 866, true, true, {}, {}},
        {"input on 866 already", 866, 1251, true, true, {"out 866"}, {"out 1251"}},
        {"output redirected", 437, 437, true, false, {"in 866"}, {"in 437"}},
        {"input redirected", 437, 437, false, true, {"out 866"}, {"out 437"}},
        {"both redirected", 437, 437, false, false, {}, {}},
        {"no console at all", 0, 0, true, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFake(c.input, c.output);
        CodePageKeeper keeper(fakeCalls());

        keeper.switchToGame(c.readsConsole, c.writesConsole);
        EXPECT_EQ(fake.changes, c.whileRunning);
        fake.changes.clear();

        keeper.restore();
        EXPECT_EQ(fake.changes, c.onTheWayOut);
        EXPECT_EQ(fake.input, c.input);
        EXPECT_EQ(fake.output, c.output);

        // A second way out (the control handler after the exit word) sets
        // the same pages again and nothing else.
        fake.changes.clear();
        keeper.restore();
        EXPECT_EQ(fake.changes, c.onTheWayOut);
        EXPECT_EQ(fake.input, c.input);
        EXPECT_EQ(fake.output, c.output);
    }
}

TEST(CodePageKeeper, ARefusedCodePageIsNotUndone)
{
    resetFake(437, 437, true);
    CodePageKeeper keeper(fakeCalls());
    keeper.switchToGame(true, true);
    // The console took nothing, so what it is on now is the user's own.
    fake.refuses = false;
    fake.input = 850;
    keeper.restore();
    EXPECT_TRUE(fake.changes.empty());
    EXPECT_EQ(fake.input, 850u);
}

TEST(CodePageKeeper, RestoreBeforeAnySwitchChangesNothing)
{
    resetFake(437, 437);
    CodePageKeeper keeper(fakeCalls());
    keeper.restore();
    EXPECT_TRUE(fake.changes.empty());
}

// The control handler restores on its own thread while the main thread may
// be on its way out too, and either may be cut off by the other's exit: each
// restore must set the console back itself, not trust another to do it.
TEST(CodePageKeeper, EveryRacingRestoreSetsTheConsoleBack)
{
    std::atomic<int> inputRestores{0};
    static std::atomic<int>* counter = nullptr;
    counter = &inputRestores;
    const CodePageCalls counting{
        [] { return 437u; },
        [] { return 866u; },
        [](unsigned cp) {
            if (cp != gameCodePage) {
                counter->fetch_add(1);
            }
            return true;
        },
        [](unsigned) { return true; },
    };
    for (int round = 0; round < 200; ++round) {
        CodePageKeeper keeper(counting);
        keeper.switchToGame(true, true);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                keeper.restore();
            });
        }
        go.store(true);
        for (auto& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(inputRestores.load(), 200 * 4);
}

// A stand-in window title: whether there is a console, the title, whether
// the console takes a new one, and every title set, in order.
struct FakeTitle {
    bool console = true;
    std::wstring title;
    bool refuses = false;
    std::vector<std::wstring> set;
};

FakeTitle fakeTitle;

TitleCalls fakeTitleCalls()
{
    return {
        [](wchar_t* buffer, unsigned size) {
            if (!fakeTitle.console) {
                return -1;
            }
            const std::wstring cut = fakeTitle.title.substr(0, size - 1);
            std::copy(cut.begin(), cut.end(), buffer);
            buffer[cut.size()] = L'\0';
            return static_cast<int>(cut.size());
        },
        [](const wchar_t* title) {
            if (fakeTitle.refuses) {
                return false;
            }
            fakeTitle.title = title;
            fakeTitle.set.push_back(title);
            return true;
        },
    };
}

TEST(TitleKeeper, TitlesTheWindowAndGivesItsTitleBack)
{
    const struct {
        const char* what;
        bool console;
        std::wstring title;
        bool refuses;
        std::vector<std::wstring> whileRunning;
        std::vector<std::wstring> onTheWayOut;
    } cases[] = {
        {"a titled window", true, L"C:\\Windows\\system32\\cmd.exe", false, {L"Тюрьма"}, {L"C:\\Windows\\system32\\cmd.exe"}},
        {"an empty title", true, L"", false, {L"Тюрьма"}, {L""}},
        {"no console", false, L"", false, {}, {}},
        {"a console that keeps its title", true, L"cmd", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakeTitle = FakeTitle{c.console, c.title, c.refuses, {}};
        TitleKeeper keeper(fakeTitleCalls());
        keeper.switchToGame();
        EXPECT_EQ(fakeTitle.set, c.whileRunning);
        fakeTitle.set.clear();
        keeper.restore();
        EXPECT_EQ(fakeTitle.set, c.onTheWayOut);
        // Every further way out sets the same title again.
        fakeTitle.set.clear();
        keeper.restore();
        EXPECT_EQ(fakeTitle.set, c.onTheWayOut);
        EXPECT_EQ(fakeTitle.title, c.title);
    }
}

TEST(TitleKeeper, ALongTitleComesBackAsFarAsItFits)
{
    const std::wstring longTitle(3000, L'x');
    fakeTitle = FakeTitle{true, longTitle, false, {}};
    TitleKeeper keeper(fakeTitleCalls());
    keeper.switchToGame();
    keeper.restore();
    EXPECT_EQ(fakeTitle.title, longTitle.substr(0, TitleKeeper::maxTitle - 1));
}

TEST(TitleKeeper, RestoreBeforeAnySwitchChangesNothing)
{
    fakeTitle = FakeTitle{true, L"cmd", false, {}};
    TitleKeeper keeper(fakeTitleCalls());
    keeper.restore();
    EXPECT_TRUE(fakeTitle.set.empty());
}

}  // namespace
}  // namespace tyurma::windows
