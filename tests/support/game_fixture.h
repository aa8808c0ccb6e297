#pragma once

// Fixtures that put the game into a prepared state: either the whole prison
// floor as the game builds it, or a bare room with nothing but what a test
// lays into it. The random source is rewound either way.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/attacks.h"
#include "combat/creature.h"
#include "combat/weapon.h"
#include "fake_console.h"
#include "items/item.h"
#include "shell/game.h"
#include "world/room.h"
#include "world_teardown.h"

namespace tyurma::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        randomState = 1;
        buildWorld();
    }

    void TearDown() override { destroyWorld(std::exchange(setAside_, {})); }

    // A fresh floor within one test.
    void rebuild()
    {
        TearDown();
        SetUp();
    }

    // Takes the enemy out of the way without a fight.
    void removeOccupant(Room* room)
    {
        setAside_.push_back(room->occupant);
        room->occupant = nullptr;
    }

private:
    std::vector<Creature*> setAside_;
};

// The player alone in a room with empty texts, so that a scene is short:
// the cleared screen, an empty line for the picture, the health line, an
// empty line, and two empty lines for the name and description.
class BareRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        randomState = 1;
        room = new Room(u"", u"", u"");
        player = new Creature(u"Торнвальд", u"Торнвальд готовится к бою.", u"конец", 60, 10, 10,
                              fists);
        player->room = room;
    }

    // Frees what the test laid into the slots, too.
    void TearDown() override
    {
        std::set<Item*> items(room->items.begin(), room->items.end());
        items.insert(player->items.begin(), player->items.end());
        for (Item* item : items) {
            delete item;
        }
        delete player;
        player = nullptr;
        delete room;
    }

    static std::string scene(const std::string& floorLines = "", int health = 60)
    {
        return std::string(kClear) + "\nТекущее здоровье: " + std::to_string(health) + "\n\n\n\n" +
               floorLines;
    }

    Room* room = nullptr;
};

}  // namespace tyurma::test
