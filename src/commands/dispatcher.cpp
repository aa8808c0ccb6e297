#include "commands/dispatcher.h"

#include "console/console.h"
#include "floor/movement.h"
#include "floor/scene.h"
#include "items/item_commands.h"
#include "items/item_use.h"
#include "text/keywords.h"

namespace tyurma {

namespace {

// The exit word ends the game after the handlers of the rows before it.
Progress exitGame(World&, const std::u16string&)
{
    return Progress{GameEnd::exitWord};
}

const char16_t* const helpLines[] = {
#include "content/help_lines.inc"
};

// The stems by which a line asks for the help.
const std::u16string_view helpWords[] = {
#include "content/help_words.inc"
};

// The prompt offers help; a line that ran no command and asks for it gets
// the commands instead of the plea to rephrase.
Progress answerUnknown(World& world, const std::u16string& line)
{
    if (!containsAny(line, helpWords)) {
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
#include "content/commands.inc"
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
    // "иди на север и возьми ключ" runs takeItem first and movePlayer second, because the table
    // and not the line sets the order.
    for (const Command& command : commandTable) {
        if (containsAny(line, command.stems)) {
            if (const Progress progress = command.handler(world, line); progress.over()) {
                return progress;
            }
            // Records that a row matched, not that its handler achieved anything.
            handled = true;
        }
    }
    if (!handled) {
        return answerUnknown(world, line);
    }
    return goesOn;
}

}  // namespace tyurma
