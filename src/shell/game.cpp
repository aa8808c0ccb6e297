/*
 * Sets up the game's world, then shows the player's scene and hands typed lines to the dispatcher
 * one at a time.
 */
#include "shell/game.h"

#include <string>

#include "combat/creature.h"
#include "combat/weapon.h"
#include "commands/dispatcher.h"
#include "items/item.h"
#include "shell/console.h"
#include "world/level.h"
#include "world/scene.h"

namespace tyurma {

void buildWorld()
{
    buildRoster();
    buildCast();
    buildRooms();
    buildItems();
    bindKeyRoutine();
    createPlayer(startingCell);
}

void runCommandLoop()
{
    showScene(*player);
    // The loop has no exit of its own, so the process has to end inside one of the calls.
    for (;;) {
        std::u16string line;
        writeText(u"Введи команду (help для справки)------> ");
        if (!readLine(line)) {
            // Nobody is left to type a command.
            endLine();
            endProgram();
        }
        endLine();
        dispatchCommand(line);
    }
}

}  // namespace tyurma
