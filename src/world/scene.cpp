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
    writeLine(viewer.room->mapPicture);
    writeText(u"Текущее здоровье: ");
    writeNumber(viewer.health);
    endLine();
    endLine();
    writeLine(viewer.room->name);
    writeLine(viewer.room->description);
    if (viewer.room->occupant) {
        fight(viewer, *viewer.room->occupant);
    } else if (!viewer.room->corpseName.empty()) {
        writeText(u"Здесь лежит труп: ");
        writeLine(viewer.room->corpseName);
    }
    for (const Item* item : viewer.room->items) {
        if (item) {
            writeLine(item->floorText);
        }
    }
}

void answerUnderScene(std::u16string_view message)
{
    showScene(*player);
    writeLine(message);
}

}  // namespace tyurma
