#pragma once

// Keeps a Windows console on code page 866, and its window titled with the
// game's name, while the game runs, and gives it back its own code pages and
// title afterwards. A console on any other code page shows the game's bytes
// as the wrong letters and hands typed Cyrillic over as "?", so the game
// could not be played on it. Only the Windows backend uses this; it holds no
// Windows types, so that its rules can be tested with stand-ins for the
// console calls.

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

// The console window's title while the game runs.
inline constexpr const wchar_t* gameTitle = L"Тюрьма";

// The console calls the title keeper makes. getTitle copies the title, cut
// to fit and ended by a null, into the buffer of the size given, and yields
// its length, or -1 when there is no console; setTitle reports whether the
// console took the title.
struct TitleCalls {
    int (*getTitle)(wchar_t* buffer, unsigned size);
    bool (*setTitle)(const wchar_t* title);
};

// Gives the console window the game's title while the game runs and its
// own title back afterwards, on the same terms as the code pages above: the
// title is remembered before it is changed, and restore may run on any
// thread, at the same time as another call and any number of times.
class TitleKeeper {
public:
    static constexpr unsigned maxTitle = 1024;

    explicit TitleKeeper(TitleCalls calls) : calls_(calls) {}

    TitleKeeper(const TitleKeeper&) = delete;
    TitleKeeper& operator=(const TitleKeeper&) = delete;

    void switchToGame()
    {
        if (saved_.load()) {
            return;
        }
        if (calls_.getTitle(savedTitle_, maxTitle) < 0) {
            return;
        }
        savedTitle_[maxTitle - 1] = L'\0';
        saved_.store(true);
        if (!calls_.setTitle(gameTitle)) {
            saved_.store(false);
        }
    }

    void restore()
    {
        if (saved_.load()) {
            calls_.setTitle(savedTitle_);
        }
    }

private:
    TitleCalls calls_;
    // Written once, before saved_ says it holds the title; read only after.
    wchar_t savedTitle_[maxTitle] = {};
    std::atomic<bool> saved_{false};
};

}  // namespace tyurma::windows
