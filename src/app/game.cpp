#include "app/game.h"

#include <string>

#include "combat/cast.h"
#include "combat/roster.h"
#include "commands/dispatcher.h"
#include "console/console.h"
#include "floor/prison_floor.h"
#include "floor/scene.h"
#include "items/item_table.h"
#include "state/world.h"

namespace tyurma {

void buildWorld(World& world)
{
    makeFists(world);
    buildCast(world);
    buildRooms(world);
    buildItems(world);
    createPlayer(world);
}

GameEnd runCommandLoop(World& world)
{
    Progress progress = showScene(world);
    while (!progress.over()) {
        std::u16string line;
        // A screen reader reads a run of hyphens before ">" out sign by
        // sign; the arrow is for the eye.
        writeText(playsPlainText() ? u"Введи команду (help для справки): " : u"Введи команду (help для справки)------> ");
        if (!readLine(line)) {
            // Nobody is left to type a command.
            endLine();
            return GameEnd::endOfInput;
        }
        endLine();
        progress = dispatchCommand(world, line);
    }
    return *progress.end;
}

}  // namespace tyurma
