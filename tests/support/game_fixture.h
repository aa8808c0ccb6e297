#pragma once

// Fixtures that put the game into a prepared state: either the whole prison
// floor as the game builds it, or a bare room with nothing but what a test
// lays into it. Each test gets a World of its own, which frees everything
// in it when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "combat/roster.h"
#include "fake_console.h"
#include "items/item_table.h"
#include "state/world.h"

namespace tyurma::test {

// A World as the game builds it.
inline std::unique_ptr<World> builtWorld()
{
    auto world = std::make_unique<World>();
    buildWorld(*world);
    return world;
}

// The weapons the enemies were issued, each made for its carrier, to be
// found again once they changed hands.
struct IssuedWeapons {
    Weapon* shiv;
    Weapon* patrolPistol;
    Weapon* dozingPistol;
    Weapon* doorPistol;
};

inline IssuedWeapons issuedWeapons(const World& w)
{
    return {w.zombieCellmate->currentWeapon, w.patrolGuard->currentWeapon,
            w.dozingGuard->currentWeapon, w.doorGuard->currentWeapon};
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }

    // What a fixture changes on the floor before each test.
    virtual void prepare() {}

    // A fresh floor within one test, prepared again.
    void rebuild()
    {
        world = builtWorld();
        issued = issuedWeapons(*world);
        prepare();
    }

    // Takes the enemy out of the way without a fight; it stays in the World.
    static void removeOccupant(Room* room) { room->occupant = nullptr; }

    std::unique_ptr<World> world = builtWorld();
    IssuedWeapons issued = issuedWeapons(*world);
};

// The floor with its enemies gone, so that no walk turns into a fight.
class FloorWithoutEnemiesTest : public WorldTest {
protected:
    void prepare() override
    {
        for (const auto& room : world->rooms) {
            removeOccupant(room.get());
        }
    }
};

// The player alone in a room with empty texts, so that a scene is short:
// the cleared screen, an empty line for the picture, the health line, an
// empty line, and two empty lines for the name and description.
class BareRoomTest : public ::testing::Test {
protected:
    BareRoomTest()
    {
        makeFists(world);
        room = world.adopt(std::make_unique<Room>(u"", u"", u""));
        player = world.player = world.adopt(std::make_unique<Creature>(
            u"Торнвальд", u"Торнвальд готовится к бою.", u"конец", 60, 10, 10, world.fists,
            world.fists));
        player->room = room;
    }

    // An item that the World keeps.
    Item* add(std::unique_ptr<Item> item) { return world.adopt(std::move(item)); }

    static std::string scene(const std::string& floorLines = "", int health = 60)
    {
        return std::string(kClear) + "\nТекущее здоровье: " + std::to_string(health) + "\n\n\n\n" +
               floorLines;
    }

    World world;
    Room* room = nullptr;
    Creature* player = nullptr;
};

}  // namespace tyurma::test
