#include "floor/scene.h"

#include "combat/fight.h"
#include "combat/loot.h"
#include "console/console.h"
#include "floor/ways_out.h"
#include "state/leaving.h"
#include "state/world.h"

namespace tyurma {

namespace {

// After "Ты выиграл бой.": the spoils, the enemy gone from the game and its
// room, and the room drawn again with the corpse.
Progress lootCorpse(World& world, Creature& enemy)
{
    waitForKey();
    clearScreen();
    takeSpoils(*world.player, enemy);
    retireEnemy(enemy, world.fists);
    waitForKey();
    return showScene(world);
}

Progress afterFight(World& world, Creature& enemy, FightOutcome outcome)
{
    switch (outcome) {
    case FightOutcome::won:
        return lootCorpse(world, enemy);
    case FightOutcome::lost:
        return Progress{GameEnd::death};
    case FightOutcome::inputEnded:
        break;
    }
    return Progress{GameEnd::endOfInput};
}

}  // namespace

Progress showScene(World& world)
{
    // The room's fields are read afresh at every step: a fight in the middle
    // changes them, and its own redrawn scene stands above the item lines
    // that this one still writes.
    const Creature& viewer = *world.player;
    clearScreen();
    // Asked at every scene: the page's switch takes effect from the next.
    const bool plain = playsPlainText();
    const std::u16string exits = waysOut(*viewer.room);
    // A picture of walls is noise to a screen reader; the ways out it shows
    // are named in words below the description instead.
    if (!plain) {
        writeLine(viewer.room->mapPicture);
    }
    writeText(u"Текущее здоровье: ");
    writeNumber(viewer.health);
    endLine();
    endLine();
    writeLine(viewer.room->name);
    writeLine(viewer.room->description);
    if (plain) {
        writeLine(exits);
    }
    // Handed over where the description ends: a page that draws the map
    // names it with the line, and gives a screen reader the line there too.
    showWaysOut(exits);
    if (Creature* enemy = viewer.room->occupant) {
        if (const Progress progress = afterFight(world, *enemy, fight(world, *enemy)); progress.over()) {
            return progress;
        }
    } else if (!viewer.room->corpseName.empty()) {
        writeText(u"Здесь лежит труп: ");
        writeLine(viewer.room->corpseName);
    }
    for (const Item* item : viewer.room->items) {
        if (item) {
            writeLine(item->floorText);
        }
    }
    return goesOn;
}

Progress answerUnderScene(World& world, std::u16string_view message)
{
    if (const Progress progress = showScene(world); progress.over()) {
        return progress;
    }
    writeLine(message);
    return goesOn;
}

}  // namespace tyurma
