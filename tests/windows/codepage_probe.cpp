// Runs the game on this console and writes down the console's code pages
// and window title before and after it, every title the window had while the
// game ran, and the game's exit status, so that a test can see that the game
// titled the window and gave the code pages and the title back, however it
// ended. The probe titles the window itself first, so that a title given
// back is told from one never changed. Control events (Ctrl-C, Ctrl-Break)
// are meant for the game; the probe lives through them to report. The
// report goes to a file: the game clears the screen. The game gets the
// probe's standard streams, so that it can be started with one of them
// redirected to a file and the console still its window.
//
//   tyurma_codepage_probe REPORT GAME.exe [ARGUMENT...]

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

BOOL WINAPI outliveControlEvents(DWORD)
{
    return TRUE;
}

std::FILE* reportFile = nullptr;

void report(const char* when)
{
    std::fprintf(reportFile, "%s: input %u, output %u\n", when, GetConsoleCP(), GetConsoleOutputCP());
    std::fflush(reportFile);
}

// The window's title in UTF-8.
std::string consoleTitle()
{
    wchar_t title[1024] = {};
    const DWORD length = GetConsoleTitleW(title, 1024);
    char bytes[4096] = {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, title, static_cast<int>(length), bytes, sizeof bytes - 1, nullptr, nullptr);
    return std::string(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
}

void reportTitle(const char* when, const std::string& title)
{
    std::fprintf(reportFile, "title %s: %s\n", when, title.c_str());
    std::fflush(reportFile);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REPORT GAME.exe [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    reportFile = std::fopen(argv[1], "w");
    if (reportFile == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    const char* game = argv[2];
    SetConsoleCtrlHandler(outliveControlEvents, TRUE);
    SetConsoleTitleW(L"tyurma probe");
    report("before");
    reportTitle("before", consoleTitle());

    std::string commandLine = std::string("\"") + game + "\"";
    // The game's own arguments, none of which holds a space or a quote.
    for (int i = 3; i < argc; ++i) {
        commandLine += std::string(" ") + argv[i];
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // A console child finds the console by itself; a stream redirected to a
    // file is handed over only when given, and then all three are.
    BOOL inherit = FALSE;
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD stream : streams) {
        DWORD mode = 0;
        const HANDLE handle = GetStdHandle(stream);
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr && !GetConsoleMode(handle, &mode)) {
            inherit = TRUE;
        }
    }
    if (inherit) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        }
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, inherit, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", game, GetLastError());
        return 2;
    }
    // Every title the window shows while the game runs, once each.
    std::vector<std::string> seen;
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
        const std::string now = consoleTitle();
        bool known = false;
        for (const std::string& title : seen) {
            known = known || title == now;
        }
        if (!known) {
            seen.push_back(now);
            reportTitle("during", now);
        }
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::fprintf(reportFile, "game status: %lu\n", status);
    report("after");
    reportTitle("after", consoleTitle());
    return 0;
}
