#include "world/scene.h"

#include "combat/creature.h"
#include "combat/fight.h"
#include "items/item.h"
#include "shell/console.h"
#include "world/room.h"

namespace tyurma {

void showScene(Creature& viewer)
{
    // The room's fields are read afresh at every step: a fight in the middle
    // changes them, and its own redrawn scene stands above the item lines
    // that this one still writes.
    clearScreen();
    writeText(viewer.room->mapPicture);
    endLine();
    writeText(u"Текущее здоровье: ");
    writeNumber(viewer.health);
    endLine();
    endLine();
    writeText(viewer.room->name);
    endLine();
    writeText(viewer.room->description);
    endLine();
    if (viewer.room->occupant) {
        fight(viewer, *viewer.room->occupant);
    } else if (!viewer.room->corpseName.empty()) {
        writeText(u"Здесь лежит труп: ");
        writeText(viewer.room->corpseName);
        endLine();
    }
    for (const Item* item : viewer.room->items) {
        if (item) {
            writeText(item->floorText);
            endLine();
        }
    }
}

}  // namespace tyurma
