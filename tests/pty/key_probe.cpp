// A stand-in for the game around one key wait: it takes a character before
// the wait and reads lines after it, and reports what it got, so that a test
// can see whether the key press touched the input the game reads.

#include <string>

#include "console/console.h"

int main()
{
    using namespace tyurma;
    initConsole();
    const int first = readChar();
    waitForKey();
    std::u16string rest;
    readLine(rest);
    writeText(u"first ");
    writeNumber(first);
    writeText(u", rest [");
    writeText(rest);
    writeText(u"]");
    endLine();
    std::u16string next;
    readLine(next);
    writeText(u"next [");
    writeText(next);
    writeText(u"]");
    endLine();
    endProgram();
}
