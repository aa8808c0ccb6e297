// Writes a line into the record of a game and sends the console a Ctrl-C
// before anything would wait: what the record holds then is what the
// console's control handler writes of it while the game works.
//
//   tyurma_control_probe FILE

#include <windows.h>

#include "console/console.h"

int main(int argc, char* argv[])
{
    if (argc != 2 || !tyurma::keepRecord(tyurma::RecordPath{argv[1], 1, 0})) {
        return 2;
    }
    tyurma::initConsole();
    tyurma::writeLine(u"Слова, которых файл ещё не видел.");
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    // The handler's thread ends the process; the game's own flow never
    // goes on.
    Sleep(60000);
    return 3;
}
