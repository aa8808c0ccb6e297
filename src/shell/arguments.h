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

// Answers an invocation other than play: the usage text or the name and
// version on standard output, or one line naming --help on standard error.
// Returns the exit status to end with.
int answerInvocation(Invocation invocation);

}  // namespace tyurma
