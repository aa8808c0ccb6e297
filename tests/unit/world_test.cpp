#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace tyurma::test {
namespace {

// Every pointer the World holds to a creature, a weapon or an item, spelled
// out here field by field rather than taken from the World, so that a
// handle the World forgets to clear shows.
std::vector<const void*> everyHandle(const World& w)
{
    std::vector<const void*> handles = {
        w.fists,       w.shiv,        w.patrolParabellum, w.dozingParabellum, w.doorParabellum,
        w.zombieCellmate, w.patrolGuard, w.dozingGuard,   w.doorGuard,        w.player,
        w.cellKey,     w.cellMedkit,  w.corridorMedkit,
    };
    for (const auto& room : w.rooms) {
        handles.push_back(room->occupant);
        handles.insert(handles.end(), room->items.begin(), room->items.end());
    }
    for (const auto& creature : w.creatures) {
        handles.insert(handles.end(), creature->weapons.begin(), creature->weapons.end());
        handles.push_back(creature->currentWeapon);
        handles.insert(handles.end(), creature->items.begin(), creature->items.end());
    }
    return handles;
}

std::size_t owned(const World& w)
{
    return w.rooms.size() + w.creatures.size() + w.weapons.size() + w.items.size();
}

// Destroys the object and returns where it was, to look for afterwards.
template <typename T>
const void* destroyed(World& w, T* object)
{
    w.destroy(object);
    return object;
}

using Destroy = WorldTest;

// Each object is first given every kind of handle the game can give it.
TEST_F(Destroy, LeavesNoHandleToTheDestroyedObject)
{
    struct Case {
        const char* what;
        std::function<const void*(World&)> destroy;
        std::size_t freed;  // objects that leave the World with it
    };
    const Case cases[] = {
        {"an enemy in its room, with its shiv",
         [](World& w) { return destroyed(w, w.zombieCellmate); }, 2},
        {"a guard whose pistol the player took",
         [](World& w) {
             Creature* guard = w.patrolGuard;
             w.player->weapons[firearm] = guard->currentWeapon;
             guard->weapons[firearm] = guard->currentWeapon = nullptr;
             return destroyed(w, guard);
         },
         1},
        {"a medkit held by the player",
         [](World& w) {
             Item* medkit = w.cellMedkit;
             w.darkCell->items[0] = nullptr;
             w.player->items[1] = medkit;
             medkit->slotIndex = 1;
             return destroyed(w, medkit);
         },
         1},
        {"a key lying on a floor", [](World& w) { return destroyed(w, w.cellKey); }, 1},
        {"a pistol in two hands and two slots",
         [](World& w) {
             Weapon* pistol = w.doorParabellum;
             w.player->weapons[firearm] = w.player->currentWeapon = pistol;
             return destroyed(w, pistol);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        const std::size_t before = owned(*world);
        const void* gone = c.destroy(*world);
        const std::vector<const void*> handles = everyHandle(*world);
        EXPECT_EQ(std::count(handles.begin(), handles.end(), gone), 0);
        EXPECT_EQ(owned(*world), before - c.freed);
    }
}

TEST_F(Destroy, KeepsTheFistsAndWhatOthersStillHold)
{
    // The zombie holds the patrol guard's pistol in a slot, as a guard that
    // gave it up for its fists would.
    world->zombieCellmate->weapons[firearm] = world->patrolParabellum;
    world->destroy(world->zombieCellmate);
    EXPECT_EQ(world->shiv, nullptr);
    EXPECT_NE(world->patrolParabellum, nullptr);
    EXPECT_EQ(world->patrolGuard->currentWeapon, world->patrolParabellum);
    world->destroy(world->fists);
    ASSERT_NE(world->fists, nullptr);
    EXPECT_EQ(world->player->weapons[bareHands], world->fists);
}

}  // namespace
}  // namespace tyurma::test
