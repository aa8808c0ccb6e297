#pragma once

// The command line. Two options only tell about the program and never start
// the game; the others change how the game is played and combine in any
// order.

#include <cstddef>
#include <string>

namespace tyurma {

enum class Invocation {
    play,         // the game starts
    showHelp,     // --help, and /? on Windows
    showVersion,  // --version
    misuse,       // anything not understood
};

// What the command line asks for.
struct Arguments {
    Invocation invocation = Invocation::play;
    // --plain (/plain on Windows): plain text, for screen readers and
    // terminals that cannot clear.
    bool plainText = false;
    // --transcript FILE (/transcript FILE on Windows): where the record of
    // the game is appended; empty when no record is kept.
    std::string transcriptPath;
    // Where the path stands on the command line: the argument, and where in
    // it the path begins (after "--transcript=").
    int transcriptArgument = 0;
    std::size_t transcriptOffset = 0;
};

// Exit status of a command line that is not understood, as usual for
// command-line tools, and of a record file that cannot be opened; a game
// that ran ends with 0, or with 1 when its record broke off.
inline constexpr int misuseStatus = 2;

// Reads the command line as main receives it; argv[0] is the program's name.
// --plain and --transcript FILE (or --transcript=FILE) combine in any order,
// each given once; --help (or /? on Windows) and --version stand alone or
// beside --plain, which changes nothing of their answer. On Windows the
// options may be written with "/" too, in any case ("/PLAIN"). Anything
// else, an option twice, or a --transcript without its file, is misuse.
Arguments readArguments(int argc, const char* const argv[]);

// Writes one line naming the help (tyurma --help; tyurma.exe /? on Windows)
// to standard error and returns misuseStatus.
// It needs no initConsole: the console is left exactly as it was found, so
// there is nothing to put back on the way out.
int refuseArguments();

// Writes the usage text (showHelp) or the name and version (showVersion) to
// standard output; the program then ends with status 0. initConsole first.
void answerOption(Invocation option);

}  // namespace tyurma
