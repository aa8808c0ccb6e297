#include "commands/dispatcher.h"

#include "text/keywords.h"
#include "items/item_commands.h"
#include "items/item_use.h"
#include "console/console.h"
#include "floor/movement.h"
#include "floor/scene.h"

namespace tyurma {

namespace {

// The exit word ends the game after the handlers of the rows before it.
Progress exitGame(World&, const std::u16string&)
{
    return Progress{GameEnd::exitWord};
}

const char16_t* const helpLines[] = {
    u"Команды пишутся маленькими буквами:",
    u"  иди на север, на юг, на восток, на запад - пойти в ту сторону;",
    u"    понимаются и слова вверх, вниз, вперёд, назад, налево, направо;",
    u"  возьми, брось, осмотри ПРЕДМЕТ - взять, бросить или осмотреть вещь;",
    u"  используй ПРЕДМЕТ - применить аптечку или ключ;",
    u"  выход - закончить игру.",
    u"В бою выбирай действие буквой а, б, в или г и нажимай Enter.",
};

// The prompt offers help; a line that ran no command and asks for it gets
// the commands instead of the plea to rephrase.
Progress answerUnknown(World& world, const std::u16string& line)
{
    if (!containsAny(line, {u"help", u"справк", u"помощ"})) {
        return answerUnderScene(world, u"Не могу понять команду. Перефразируй её.");
    }
    if (const Progress progress = showScene(world); progress.over()) {
        return progress;
    }
    for (const char16_t* text : helpLines) {
        writeLine(text);
    }
    return goesOn;
}

const Command commandRows[] = {
    {{u"возьми", u"бери"}, takeItem},
    {{u"брос"}, dropItem},
    {{u"смотр", u"гляд"}, lookAtItem},
    {{u"иди"}, movePlayer},
    {{u"польз", u"примени"}, useItem},
    {{u"выход", u"выйди"}, exitGame},
};

}  // namespace

const std::span<const Command> commandTable{commandRows};

std::span<const char16_t* const> helpText()
{
    return helpLines;
}

Progress dispatchCommand(World& world, const std::u16string& line)
{
    bool handled = false;
    for (const Command& command : commandTable) {
        if (containsAny(line, command.stems)) {
            if (const Progress progress = command.handler(world, line); progress.over()) {
                return progress;
            }
            handled = true;
        }
    }
    if (!handled) {
        return answerUnknown(world, line);
    }
    return goesOn;
}

}  // namespace tyurma
