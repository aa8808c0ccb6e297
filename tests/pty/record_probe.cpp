// Writes a line into the record of a game and is ended by a signal before
// anything would wait: what the record holds then is what a signal that
// comes while the game works leaves of it.
//
//   tyurma_record_probe FILE SIGNAL

#include <csignal>
#include <cstdlib>
#include <string>

#include "console/console.h"

int main(int argc, char* argv[])
{
    if (argc != 3 || !tyurma::keepRecord(tyurma::RecordPath{argv[1]})) {
        return 2;
    }
    tyurma::initConsole();
    tyurma::writeLine(u"Слова, которых файл ещё не видел.");
    std::raise(std::atoi(argv[2]));
    return 3;
}
