#include "commands/dispatcher.h"

#include "combat/creature.h"
#include "commands/keywords.h"
#include "items/item_commands.h"
#include "items/item_use.h"
#include "shell/console.h"
#include "world/movement.h"
#include "world/scene.h"

namespace tyurma {

namespace {

const char16_t* const helpText[] = {
    u"Команды пишутся маленькими буквами:",
    u"  иди на север, на юг, на восток, на запад - пойти в ту сторону;",
    u"    понимаются и слова вверх, вниз, вперёд, назад, налево, направо;",
    u"  возьми, брось, осмотри ПРЕДМЕТ - взять, бросить или осмотреть вещь;",
    u"  используй ПРЕДМЕТ - применить аптечку или ключ;",
    u"  выход - закончить игру.",
    u"В бою выбирай действие буквой а, б, в или г и нажимай Enter.",
};

void showHelp()
{
    for (const char16_t* line : helpText) {
        writeLine(line);
    }
}

}  // namespace

void dispatchCommand(const std::u16string& line)
{
    bool handled = false;
    if (containsAny(line, u"возьми", u"бери")) {
        takeItem(line);
        handled = true;
    }
    if (containsWord(line, u"брос")) {
        dropItem(line);
        handled = true;
    }
    if (containsAny(line, u"смотр", u"гляд")) {
        lookAtItem(line);
        handled = true;
    }
    if (containsWord(line, u"иди")) {
        movePlayer(line);
        handled = true;
    }
    if (containsAny(line, u"польз", u"примени")) {
        useItem(line);
        handled = true;
    }
    if (containsAny(line, u"выход", u"выйди")) {
        endProgram();
    }
    if (handled) {
        return;
    }
    if (containsAny(line, u"help", u"справк", u"помощ")) {
        showScene(*player);
        showHelp();
    } else {
        answerUnderScene(u"Не могу понять команду. Перефразируй её.");
    }
}

}  // namespace tyurma
