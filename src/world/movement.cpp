#include "world/movement.h"

#include "combat/creature.h"
#include "commands/keywords.h"
#include "world/room.h"
#include "world/scene.h"

namespace tyurma {

void movePlayer(const std::u16string& line)
{
    bool directionNamed = false;
    if (containsAny(line, u"север", u"верх", u"вперёд", u"вперед")) {
        directionNamed = true;
        tryExit(player->room->north);
    }
    if (containsAny(line, u"юг", u"вниз", u"назад")) {
        directionNamed = true;
        tryExit(player->room->south);
    }
    if (containsAny(line, u"восток", u"право")) {
        directionNamed = true;
        tryExit(player->room->east);
    }
    if (containsAny(line, u"запад", u"лево")) {
        tryExit(player->room->west);
    } else if (!directionNamed) {
        answerUnderScene(u"Не знаю я такого направления для ходьбы.");
    }
}

void tryExit(Room* target)
{
    if (!target) {
        answerUnderScene(u"Дальше некуда идти.");
        return;
    }
    // Only the lock of the room being entered counts.
    if (!target->isOpen) {
        answerUnderScene(u"Не могу - дверь заперта.");
        return;
    }
    player->room = target;
    showScene(*player);
}

}  // namespace tyurma
