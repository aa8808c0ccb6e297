#include "app/arguments.h"

#include <string>
#include <string_view>

#include "console/console.h"

#ifndef TYURMA_VERSION
#error "the build passes the project's version as TYURMA_VERSION"
#endif

namespace tyurma {

namespace {

constexpr std::u16string_view usage[] = {
    u"Использование: tyurma [--plain] [--transcript ФАЙЛ]",
    u"               tyurma --help | --version",
    u"",
    u"Тюрьма - текстовая приключенческая игра на русском языке для консоли.",
    u"Без аргументов начинается игра. Команды набираются маленькими русскими",
    u"буквами и подтверждаются Enter; help в игре показывает справку,",
    u"а слово выход заканчивает игру.",
    u"",
    u"  --plain            простой текст: без очистки экрана и без карты;",
    u"                     под описанием комнаты строка \"Куда идти: ...\"",
    u"  --transcript ФАЙЛ  дописывать запись игры в конец ФАЙЛА",
    u"  --help             показать эту справку и выйти",
    u"  --version          показать название и версию игры и выйти",
    u"",
    u"Играть на слух (с программой чтения с экрана) или с брайлевским",
    u"дисплеем: в терминале tyurma --plain (терминал с TERM=dumb получает",
    u"простой текст и так), в Windows tyurma.exe /plain, на странице игры",
    u"кнопка \"Для чтения с экрана\". Страница хранит только положение этой",
    u"кнопки (в локальном хранилище браузера) и свою копию для игры без сети.",
};

// Windows programs take options written with "/", in any case, and answer
// "/?" with their help; elsewhere such a word is just an argument that is
// not understood. A refusal points to the help as it is asked for here.
#ifdef _WIN32
constexpr bool slashOptions = true;
constexpr std::u16string_view refusal = u"tyurma: непонятный аргумент командной строки; справка: tyurma.exe /?";
#else
constexpr bool slashOptions = false;
constexpr std::u16string_view refusal = u"tyurma: непонятный аргумент командной строки; справка: tyurma --help";
#endif

// The option's name without its "--" (or, on Windows, its "/", with its
// letters in lower case up to a "="), or an empty string for an argument
// that is no option.
std::string optionName(std::string_view argument)
{
    if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        return std::string(argument.substr(2));
    }
    if (slashOptions && argument.size() > 1 && argument[0] == '/') {
        std::string name(argument.substr(1));
        for (char& c : name) {
            if (c == '=') {
                break;
            }
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return name;
    }
    return {};
}

}  // namespace

Arguments readArguments(int argc, const char* const argv[])
{
    Arguments arguments;
    Arguments misuse;
    misuse.invocation = Invocation::misuse;
    bool transcriptGiven = false;
    bool plainGiven = false;
    int answers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        const std::string owned = optionName(argument);
        const std::string_view name(owned);
        if (argument == "--help" || (slashOptions && argument == "/?")) {
            arguments.invocation = Invocation::showHelp;
            ++answers;
        } else if (argument == "--version") {
            arguments.invocation = Invocation::showVersion;
            ++answers;
        } else if (name == "plain") {
            if (plainGiven) {
                return misuse;
            }
            plainGiven = true;
            arguments.plainText = true;
        } else if (name == "transcript" || name.substr(0, 11) == "transcript=") {
            if (transcriptGiven) {
                return misuse;
            }
            transcriptGiven = true;
            if (name == "transcript") {
                if (i + 1 >= argc) {
                    return misuse;
                }
                arguments.transcriptPath = argv[++i];
                arguments.transcriptArgument = i;
            } else {
                arguments.transcriptPath = std::string(name.substr(11));
                arguments.transcriptArgument = i;
                arguments.transcriptOffset = argument.size() - arguments.transcriptPath.size();
            }
            if (arguments.transcriptPath.empty()) {
                return misuse;
            }
        } else {
            return misuse;
        }
    }
    // An answer stands alone: it comes only with --plain, which does not
    // change it, and never with a second answer or a record to keep.
    if (answers > 1 || (answers == 1 && transcriptGiven)) {
        return misuse;
    }
    return arguments;
}

int refuseArguments()
{
    writeErrorLine(refusal);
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
