#include "floor/movement.h"

#include "floor/scene.h"
#include "state/world.h"
#include "text/keywords.h"

namespace tyurma {

const std::array<Direction, 4> directions = {{
#include "content/directions.inc"
}};

Progress movePlayer(World& world, const std::u16string& line)
{
    bool directionNamed = false;
    for (const Direction& direction : directions) {
        if (containsAny(line, direction.words)) {
            directionNamed = true;
            // The room is read afresh: an earlier direction may have moved
            // the player.
            if (const Progress progress = tryExit(world, world.player->room->*direction.exit);
                progress.over()) {
                return progress;
            }
        }
    }
    if (!directionNamed) {
        return answerUnderScene(world, u"Не знаю я такого направления для ходьбы.");
    }
    return goesOn;
}

Progress tryExit(World& world, Room* target)
{
    if (!target) {
        return answerUnderScene(world, u"Дальше некуда идти.");
    }
    // Only the lock of the room being entered counts.
    if (!target->isOpen) {
        return answerUnderScene(world, u"Не могу - дверь заперта.");
    }
    world.player->room = target;
    return showScene(world);
}

}  // namespace tyurma
