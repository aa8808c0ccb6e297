#pragma once

// The command line. The game itself takes no arguments; the two options only
// tell about the program and never start the game.

namespace tyurma {

enum class Invocation {
    play,         // no argument: the game starts
    showHelp,     // --help
    showVersion,  // --version
    misuse,       // anything else
};

// Exit status of a command line that is not understood, as usual for
// command-line tools; a game that ran always ends with 0.
inline constexpr int misuseStatus = 2;

// Reads the command line as main receives it; argv[0] is the program's name.
// Exactly one argument, --help or --version, is an option; every other
// argument, or more than one, is misuse.
Invocation readArguments(int argc, const char* const argv[]);

// Answers an invocation other than play. The usage text or the name and
// version go to standard output, and the program ends with status 0 there
// and then. For misuse one line naming --help goes to standard error, and
// the exit status to end with is returned.
int answerInvocation(Invocation invocation);

}  // namespace tyurma
