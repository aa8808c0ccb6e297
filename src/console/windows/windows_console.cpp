// The console on Windows: the C runtime's wide-character standard streams in
// text mode under the locale ".866", so that the runtime turns UTF-16 into
// code page 866 bytes and line feeds into CR LF on the way out, and back on
// the way in; "cls" and "PAUSE" come from the command interpreter, but in
// plain text (/plain), which clears nothing and waits for a key of its own
// with the game's own notice.
//
// The additions: a console on another code page than 866 is switched to it
// while the game runs, its window is titled with the game's name, and both
// are given back on every way out (see console_codepage.h). The bytes stay
// the same whether the streams are a console, a file or a pipe.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console/codepage.h"
#include "console/console.h"
#include "console/device.h"
#include "console/windows/record_file.h"

namespace tyurma {

namespace {

unsigned getInputCodePage()
{
    return GetConsoleCP();
}

unsigned getOutputCodePage()
{
    return GetConsoleOutputCP();
}

bool setInputCodePage(unsigned codePage)
{
    return SetConsoleCP(codePage) != 0;
}

bool setOutputCodePage(unsigned codePage)
{
    return SetConsoleOutputCP(codePage) != 0;
}

windows::CodePageKeeper codePages({getInputCodePage, getOutputCodePage, setInputCodePage, setOutputCodePage});

int getTitle(wchar_t* buffer, unsigned size)
{
    // An empty title also yields 0, but leaves the last error alone.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetConsoleTitleW(buffer, size);
    if (length == 0 && GetLastError() != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<int>(length);
}

bool setTitle(const wchar_t* title)
{
    return SetConsoleTitleW(title) != 0;
}

windows::TitleKeeper title({getTitle, setTitle});

// Everything the game changed on the console, put back.
void restoreConsole()
{
    codePages.restore();
    title.restore();
}

void writeErrorText(std::u16string_view text);

// Ctrl-C, Ctrl-Break, closing the window, logging off and shutting down all
// end the game here, on a thread of their own. The record of the game is
// written to its end, the console is given its code pages and its title
// back, and a record that broke off is told, as at the game's own end;
// FALSE lets the next handler, in the end the system's own, end the process
// as it always would.
BOOL WINAPI restoreOnControlEvent(DWORD)
{
    const std::u16string lastWord = windows::writeRecordOnControlEvent();
    restoreConsole();
    if (!lastWord.empty()) {
        writeErrorText(lastWord);
    }
    return FALSE;
}

// Keys that are held with another or switch a mode, and are no key press
// of their own, as PAUSE takes them.
bool isModifierKey(WORD key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

// One key press read from the console itself: the key going down, not its
// release, and not a modifier alone. The console's own line input never
// sees it, and whatever the runtime has already read of a line stays where
// it is. Ctrl-C does not come here: the console hands it to the control
// handler.
void readOneKeyPress()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        INPUT_RECORD event{};
        DWORD read = 0;
        if (ReadConsoleInputW(input, &event, 1, &read) == 0 || read == 0) {
            return;
        }
        if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown &&
            !isModifierKey(event.Event.KeyEvent.wVirtualKeyCode)) {
            return;
        }
    }
}

bool isConsole(DWORD whichHandle)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(whichHandle), &mode) != 0;
}

// Called before init() too, so it relies on no locale: a console gets
// the text as UTF-16 whatever its code page, and a file or a pipe gets
// code page 866 with CR LF, as the game's other output would be.
void writeErrorText(std::u16string_view text)
{
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors == nullptr || errors == INVALID_HANDLE_VALUE) {
        return;
    }
    std::wstring wide;
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            wide.push_back(L'\r');
        }
        wide.push_back(static_cast<wchar_t>(unit));
    }
    const int length = static_cast<int>(wide.size());
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(errors, &mode) != 0) {
        WriteConsoleW(errors, wide.data(), static_cast<DWORD>(length), &written, nullptr);
        return;
    }
    const int size = WideCharToMultiByte(windows::gameCodePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(windows::gameCodePage, 0, wide.data(), length, bytes.data(), size, nullptr, nullptr);
    WriteFile(errors, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

class WindowsConsole final : public ConsoleDevice {
public:
    void init() override
    {
        std::setlocale(LC_ALL, ".866");
        // Text mode converts through the locale's code page; the wide
        // "Unicode" modes would write UTF-16 instead.
        _setmode(_fileno(stdout), _O_TEXT);
        _setmode(_fileno(stdin), _O_TEXT);
        // Every read, key wait, cleared screen and the end flush; in
        // between, whole scenes go out in one piece rather than a write per
        // character.
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);

        readsConsole_ = isConsole(STD_INPUT_HANDLE);
        const bool writesConsole = isConsole(STD_OUTPUT_HANDLE);
        echoesToConsole_ = readsConsole_ && writesConsole;
        // The handler is in place before anything changes, so that nothing
        // is left changed by an event that comes in between.
        SetConsoleCtrlHandler(restoreOnControlEvent, TRUE);
        codePages.switchToGame(readsConsole_, writesConsole);
        if (readsConsole_ || writesConsole) {
            title.switchToGame();
        }
    }

    void write(std::u16string_view text) override
    {
        // wchar_t is one UTF-16 code unit on Windows.
        for (const char16_t unit : text) {
            std::fputwc(static_cast<wchar_t>(unit), stdout);
        }
    }

    void flush() override
    {
        std::fflush(stdout);
    }

    // In plain text the console's echo of a command's Enter ends the line.
    bool echoedLineEnd() override { return echoesToConsole_ && plainText(); }

    int readUnit() override
    {
        if (inputEnded_) {
            return endOfInput;
        }
        const std::wint_t unit = std::fgetwc(stdin);
        // Code page 866 has no character that becomes 0xFFFF, the value of
        // WEOF here, so every unit read is a real one.
        if (unit == WEOF) {
            inputEnded_ = true;
            return endOfInput;
        }
        return static_cast<int>(unit);
    }

    void writeError(std::u16string_view text) override
    {
        writeErrorText(text);
    }

    // Never called in plain text (--plain, /plain), which starts no "cls".
    void clearScreen() override
    {
        flush();
        std::system("cls");
    }

    void waitForKey() override
    {
        flush();
        if (readsConsole_ && !plainText()) {
            std::system("PAUSE");
            return;
        }
        // In plain text PAUSE would speak in the system's language and leave
        // its line open; a screen reader hears the game's own notice
        // instead, and the next text starts a line of its own. From
        // redirected input PAUSE would read a byte that belongs to the game;
        // there is no key to wait for anyway.
        write(keyWaitNotice);
        flush();
        if (readsConsole_) {
            readOneKeyPress();
        }
        write(u"\n");
        flush();
    }

    [[noreturn]] void exitProgram(int status, std::u16string_view lastWord) override
    {
        flush();
        restoreConsole();
        if (!lastWord.empty()) {
            writeError(lastWord);
        }
        std::exit(status);
    }

private:
    bool readsConsole_ = false;
    bool echoesToConsole_ = false;
    bool inputEnded_ = false;
};

}  // namespace

ConsoleDevice& platformConsole()
{
    static WindowsConsole console;
    return console;
}

}  // namespace tyurma
