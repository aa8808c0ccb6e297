/*
 * Tears the world down in two phases: it first gathers every room, creature, weapon and item it
 * can reach, then deletes them and nulls the handles. Gathering starts from the creatures set
 * aside, the room handles and the player, and follows each creature to its weapons and items.
 * Nothing is deleted until gathering ends, because the walk reads through these same objects.
 */
#include "world_teardown.h"

#include <set>

#include "combat/creature.h"
#include "combat/weapon.h"
#include "items/item.h"
#include "world/level.h"
#include "world/room.h"

namespace tyurma::test {

namespace {

// Sets, because a creature holds a weapon twice (slot and hand) and the
// fists are shared.
struct Reachable {
    std::set<Room*> rooms;
    std::set<Creature*> creatures;
    std::set<Weapon*> weapons;
    std::set<Item*> items;

    void addCreature(Creature* creature)
    {
        // A creature found twice, say set aside and still an occupant, fails the insert and is not
        // walked again.
        if (!creature || !creatures.insert(creature).second) {
            return;
        }
        for (Weapon* weapon : creature->weapons) {
            addWeapon(weapon);
        }
        addWeapon(creature->currentWeapon);
        for (Item* item : creature->items) {
            addItem(item);
        }
    }

    void addWeapon(Weapon* weapon)
    {
        // The fists are left out, so they outlive the teardown and their pointer stays set.
        if (weapon && weapon != fists) {
            weapons.insert(weapon);
        }
    }

    void addItem(Item* item)
    {
        if (item) {
            items.insert(item);
        }
    }
};

// Addresses of the handles, not their values, so the table sees the current rooms and can null the
// handles afterwards.
Room** const roomHandles[] = {
    &lowerCorridor1, &lowerCorridor2, &lowerCorridor3, &lowerCorridor4,
    &lockedCell,     &startingCell,   &darkCell,       &upperCorridor2,
    &upperCorridor1, &upperCorridor3, &tortureRoom,    &exitRoom,
};

}  // namespace

void destroyWorld(const std::vector<Creature*>& setAside)
{
    Reachable found;
    for (Creature* creature : setAside) {
        found.addCreature(creature);
    }
    for (Room** handle : roomHandles) {
        Room* room = *handle;
        if (!room) {
            continue;
        }
        found.rooms.insert(room);
        found.addCreature(room->occupant);
        for (Item* item : room->items) {
            found.addItem(item);
        }
    }
    found.addCreature(player);

    for (Item* item : found.items) {
        delete item;
    }
    for (Weapon* weapon : found.weapons) {
        delete weapon;
    }
    for (Creature* creature : found.creatures) {
        delete creature;
    }
    for (Room* room : found.rooms) {
        delete room;
    }

    // With the handles null, a repeated call with nothing set aside finds nothing to delete.
    for (Room** handle : roomHandles) {
        *handle = nullptr;
    }
    player = nullptr;
    zombieCellmate = patrolGuard = dozingGuard = doorGuard = nullptr;
    shiv = patrolParabellum = dozingParabellum = doorParabellum = nullptr;
    cellKey = cellMedkit = corridorMedkit = nullptr;
}

}  // namespace tyurma::test
