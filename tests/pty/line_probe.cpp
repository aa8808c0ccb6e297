// A stand-in for the game's command loop: it writes the game's prompt, reads
// a line and reports it. A line "wait" is followed by a key wait, a line
// "menu" by a fight menu's letter, so that a test can see what the line
// editor does around them.

#include <string>

#include "console/console.h"

int main()
{
    using namespace tyurma;
    initConsole();
    writeLine(u"Камера.");
    for (;;) {
        writeText(u"Введи команду (help для справки)------> ");
        std::u16string line;
        if (!readLine(line)) {
            endLine();
            writeLine(u"end of input");
            endProgram();
        }
        endLine();
        writeText(u"line [");
        writeText(line);
        writeLine(u"]");
        if (line == u"wait") {
            waitForKey();
        } else if (line == u"menu") {
            writeLine(u"а) Ударить");
            const int letter = readChar();
            skipChar();
            writeText(u"letter ");
            writeNumber(letter);
            endLine();
        }
    }
}
