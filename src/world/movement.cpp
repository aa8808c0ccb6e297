#include "world/movement.h"

#include "text/keywords.h"
#include "state/world.h"
#include "world/scene.h"

namespace tyurma {

// Words match inside longer ones: "северо-восток" holds both "север" and "восток", so it tries
// north, then east.
const std::array<Direction, 4> directions = {{
    {{u"север", u"верх", u"вперёд", u"вперед"}, &Room::north},
    {{u"юг", u"вниз", u"назад"}, &Room::south},
    {{u"восток", u"право"}, &Room::east},
    {{u"запад", u"лево"}, &Room::west},
}};

void movePlayer(World& world, const std::u16string& line)
{
    bool directionNamed = false;
    for (const Direction& direction : directions) {
        if (containsAny(line, direction.words)) {
            directionNamed = true;
            // The room is read afresh: an earlier direction may have moved
            // the player.
            tryExit(world, world.player->room->*direction.exit);
        }
    }
    if (!directionNamed) {
        answerUnderScene(world, u"Не знаю я такого направления для ходьбы.");
    }
}

void tryExit(World& world, Room* target)
{
    if (!target) {
        answerUnderScene(world, u"Дальше некуда идти.");
        return;
    }
    // Only the lock of the room being entered counts.
    if (!target->isOpen) {
        answerUnderScene(world, u"Не могу - дверь заперта.");
        return;
    }
    world.player->room = target;
    showScene(world);
}

}  // namespace tyurma
