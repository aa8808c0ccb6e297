/*
 * Sorts the command line into one of four outcomes and prints the answers that need no game. main
 * asks readArguments first: misuse goes to refuseArguments and standard error, an option to
 * answerOption and standard output. Nothing is kept between the calls.
 */
#include "app/arguments.h"

#include <string_view>

#include "console/console.h"

#ifndef TYURMA_VERSION
#error "the build passes the project's version as TYURMA_VERSION"
#endif

namespace tyurma {

namespace {

constexpr std::u16string_view usage[] = {
    u"Использование: tyurma [--help | --version]",
    u"",
    u"Тюрьма - текстовая приключенческая игра на русском языке для консоли.",
    u"Без аргументов начинается игра. Команды набираются маленькими русскими",
    u"буквами и подтверждаются Enter; help в игре показывает справку,",
    u"а слово выход заканчивает игру.",
    u"",
    u"  --help     показать эту справку и выйти",
    u"  --version  показать название и версию игры и выйти",
};

// Windows programs answer "/?" with their help; elsewhere it is just an
// argument that is not understood.
#ifdef _WIN32
constexpr bool slashQuestionAsksForHelp = true;
#else
constexpr bool slashQuestionAsksForHelp = false;
#endif

}  // namespace

Invocation readArguments(int argc, const char* const argv[])
{
    // An argc of 0, which the language allows, also starts the game, and argv is not read.
    if (argc <= 1) {
        return Invocation::play;
    }
    if (argc == 2) {
        const std::string_view argument(argv[1]);
        // The whole argument has to match, case included: --Help or --help=x ends up as misuse.
        if (argument == "--help" || (slashQuestionAsksForHelp && argument == "/?")) {
            return Invocation::showHelp;
        }
        if (argument == "--version") {
            return Invocation::showVersion;
        }
    }
    return Invocation::misuse;
}

int refuseArguments()
{
    writeErrorLine(u"tyurma: непонятный аргумент командной строки; справка: tyurma --help");
    return misuseStatus;
}

void answerOption(Invocation option)
{
    if (option == Invocation::showVersion) {
        // The two literals are joined at compile time, so TYURMA_VERSION has to expand to a string
        // literal, quotes included.
        writeLine(u"tyurma " TYURMA_VERSION);
    } else {
        for (const std::u16string_view line : usage) {
            writeLine(line);
        }
    }
}

}  // namespace tyurma
