// Runs the game on this console and writes down the console's code pages
// before and after it, and the game's exit status, so that a test can see
// that the game gave the code pages back, however it ended. Control events
// (Ctrl-C, Ctrl-Break) are meant for the game; the probe lives through them
// to report. The report goes to a file: the game clears the screen.
//
//   tyurma_codepage_probe REPORT GAME.exe

#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REPORT GAME.exe\n", argv[0]);
        return 2;
    }
    reportFile = std::fopen(argv[1], "w");
    if (reportFile == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    const char* game = argv[2];
    SetConsoleCtrlHandler(outliveControlEvents, TRUE);
    report("before");

    std::string commandLine = std::string("\"") + game + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", game, GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::fprintf(reportFile, "game status: %lu\n", status);
    report("after");
    return 0;
}
