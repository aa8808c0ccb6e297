#pragma once

// Keeps a Windows console on code page 866 while the game runs, and gives it
// back its own code pages afterwards. A console on any other code page shows
// the game's bytes as the wrong letters and hands typed Cyrillic over as "?",
// so the game could not be played on it. Only the Windows backend uses this;
// it holds no Windows types, so that its rules can be tested with stand-ins
// for the console calls.

#include <atomic>

namespace tyurma::windows {

// The code page of every byte the game reads and writes.
inline constexpr unsigned gameCodePage = 866;

// The console calls the keeper makes. A getter yields 0 when there is no
// console; a setter reports whether the console took the code page.
struct CodePageCalls {
    unsigned (*getInput)();
    unsigned (*getOutput)();
    bool (*setInput)(unsigned codePage);
    bool (*setOutput)(unsigned codePage);
};

class CodePageKeeper {
public:
    explicit CodePageKeeper(CodePageCalls calls) : calls_(calls) {}

    CodePageKeeper(const CodePageKeeper&) = delete;
    CodePageKeeper& operator=(const CodePageKeeper&) = delete;

    // Switches each direction that the game talks to a console through to
    // the game's code page, when the console is on another one. The input
    // code page decides how typed keys become bytes, the output code page how
    // written bytes become letters; a redirected side needs neither.
    void switchToGame(bool readsConsole, bool writesConsole)
    {
        if (readsConsole) {
            take(calls_.getInput, calls_.setInput, savedInput_);
        }
        if (writesConsole) {
            take(calls_.getOutput, calls_.setOutput, savedOutput_);
        }
    }

    // Puts back what switchToGame changed. It may run on any thread (the
    // console's control handler has its own), at the same time as another
    // call and any number of times. Every call sets the console back itself:
    // when the main thread and the handler both end the process, either may
    // be cut off by the other's exit, so neither may leave the setting to
    // the other. Setting the same code page twice is harmless.
    void restore()
    {
        giveBack(calls_.setInput, savedInput_);
        giveBack(calls_.setOutput, savedOutput_);
    }

private:
    using Getter = unsigned (*)();
    using Setter = bool (*)(unsigned);

    static void take(Getter get, Setter set, std::atomic<unsigned>& saved)
    {
        const unsigned current = get();
        // 0: no console after all; already 866: nothing to change or undo.
        if (current == 0 || current == gameCodePage) {
            return;
        }
        // Remembered before the change, so that a control event arriving
        // right after it still finds what to restore.
        saved.store(current);
        if (!set(gameCodePage)) {
            saved.store(0);
        }
    }

    static void giveBack(Setter set, std::atomic<unsigned>& saved)
    {
        const unsigned previous = saved.load();
        if (previous != 0) {
            set(previous);
        }
    }

    CodePageCalls calls_;
    std::atomic<unsigned> savedInput_{0};
    std::atomic<unsigned> savedOutput_{0};
};

}  // namespace tyurma::windows
