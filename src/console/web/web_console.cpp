// The console in a web page, for the WebAssembly build. The page's script
// hands the module an object `page` that shows text and collects what the
// player types; a read or a key wait suspends the game (ASYNCIFY) until the
// page has a line or a key press for it, and the browser stays responsive
// meanwhile.

#include <cstdlib>
#include <string>

#include <emscripten.h>

#include "console/device.h"

namespace tyurma {

namespace {

// The text goes over as UTF-16 code units exactly as the game made them;
// String.fromCharCode keeps even a lone surrogate, where a decoder would
// replace it. Chunks keep the argument list of one call short.
EM_JS(void, pageWrite, (const char16_t* text, int length), {
    const units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
    let s = "";
    for (let i = 0; i < units.length; i += 8192) {
        s += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    }
    Module["page"]["write"](s);
});

// A page has no standard error; the browser's console is where a developer
// would look for such a line.
EM_JS(void, pageWriteError, (const char16_t* text, int length), {
    console.error(String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});

// The page's switch for screen readers. A page without it plays as before.
EM_JS(int, pagePlainText, (), {
    const page = Module["page"];
    return typeof page["plainText"] === 'function' && page["plainText"]() ? 1 : 0;
});

// The ways-out line of the scene, which the page gives its map as a name.
EM_JS(void, pageExits, (const char16_t* text, int length), {
    const page = Module["page"];
    if (typeof page["exits"] === 'function') {
        page["exits"](String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
    }
});

EM_JS(void, pageClear, (), {
    Module["page"]["clear"]();
});

// A code unit of a line the page has already handed over, or -1 when none is
// left.
EM_JS(int, pageTakeUnit, (), {
    return Module["page"]["takeUnit"]();
});

// Whether the line asked for next is a command at the prompt, which the
// page keeps in its history, or the answer to a question, which it does not.
EM_JS(void, pageReadPurpose, (int command), {
    Module["page"]["readPurpose"](command !== 0);
});

EM_ASYNC_JS(void, pageAwaitLine, (), {
    await Module["page"]["awaitLine"]();
});

EM_ASYNC_JS(void, pageAwaitKey, (), {
    await Module["page"]["awaitKey"]();
});

// The page says the game is over and offers a new one, which is a fresh
// instance of the module; this one stays suspended for good and is dropped.
EM_ASYNC_JS(void, pageEnd, (), {
    Module["page"]["end"]();
    await new Promise(() => {});
});

class WebConsole final : public ConsoleDevice {
public:
    void init() override {}

    void write(std::u16string_view text) override
    {
        pending_.append(text);
    }

    void flush() override
    {
        if (!pending_.empty()) {
            pageWrite(pending_.data(), static_cast<int>(pending_.size()));
            pending_.clear();
        }
    }

    void prepareRead(ReadPurpose purpose) override
    {
        flush();
        pageReadPurpose(purpose == ReadPurpose::command ? 1 : 0);
    }

    // A page's input never ends: the player can always type another line.
    int readUnit() override
    {
        for (;;) {
            const int unit = pageTakeUnit();
            if (unit >= 0) {
                return unit;
            }
            flush();
            pageAwaitLine();
        }
    }

    void writeError(std::u16string_view text) override
    {
        const std::u16string line(text);
        pageWriteError(line.c_str(), static_cast<int>(line.size()));
    }

    // The player can turn it on and off while the game goes on.
    bool plainText() override { return plainChosen() || pagePlainText() != 0; }

    // The scene so far goes first, so that the page knows where the line
    // stands in it.
    void showWaysOut(std::u16string_view text) override
    {
        flush();
        const std::u16string line(text);
        pageExits(line.c_str(), static_cast<int>(line.size()));
    }

    void clearScreen() override
    {
        flush();
        pageClear();
    }

    // The key press goes to the wait alone; lines typed before it stay
    // queued for the reads that follow.
    void waitForKey() override
    {
        write(keyWaitNotice);
        flush();
        pageAwaitKey();
        write(u"\n");
        flush();
    }

    // The page keeps no file, so it has no last word of its own; one would
    // go where a developer looks.
    [[noreturn]] void exitProgram(int status, std::u16string_view lastWord) override
    {
        static_cast<void>(status);
        if (!lastWord.empty()) {
            writeError(lastWord);
        }
        flush();
        pageEnd();
        // pageEnd never comes back.
        std::abort();
    }

private:
    std::u16string pending_;
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static WebConsole console;
    return console;
}

}  // namespace tyurma
