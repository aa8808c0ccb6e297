#pragma once

// The command line. The game itself takes no arguments; the two options only
// tell about the program and never start the game.

namespace tyurma {

enum class Invocation {
    play,         // no argument: the game starts
    showHelp,     // --help, and /? on Windows
    showVersion,  // --version
    misuse,       // anything else
};

// Exit status of a command line that is not understood, as usual for
// command-line tools; a game that ran always ends with 0.
inline constexpr int misuseStatus = 2;

// Reads the command line as main receives it; argv[0] is the program's name.
// Exactly one argument, --help (or /? on Windows) or --version, is an
// option; every other argument, or more than one, is misuse.
Invocation readArguments(int argc, const char* const argv[]);

// Writes one line naming --help to standard error and returns misuseStatus.
// It needs no initConsole: the console is left exactly as it was found, so
// there is nothing to put back on the way out.
int refuseArguments();

// Writes the usage text (showHelp) or the name and version (showVersion) to
// standard output; the program then ends with status 0. initConsole first.
void answerOption(Invocation option);

}  // namespace tyurma
