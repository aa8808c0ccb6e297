// Nothing leaves the game by being freed: a looted enemy, the weapons it
// still carried and a used item are retired, taken out of every room, slot
// and hand, and their memory stays the World's until the World goes.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "combat/fight.h"
#include "floor/scene.h"
#include "game_fixture.h"
#include "items/item_use.h"

namespace tyurma::test {
namespace {

// Every object the game can still reach from its rooms, from the creatures
// still in it and from the slots and hands of every creature, a retired one
// too: what a rule could still act on.
struct Reachable {
    std::set<const Creature*> creatures;
    std::set<const Weapon*> weapons;
    std::set<const Item*> items;
};

Reachable reachable(const World& w)
{
    Reachable r;
    for (const auto& room : w.rooms) {
        if (room->occupant) {
            r.creatures.insert(room->occupant);
        }
        for (const Item* item : room->items) {
            if (item) {
                r.items.insert(item);
            }
        }
    }
    for (const auto& creature : w.creatures) {
        if (!creature->retired) {
            r.creatures.insert(creature.get());
        }
        for (const Weapon* weapon : creature->weapons) {
            if (weapon) {
                r.weapons.insert(weapon);
            }
        }
        if (creature->currentWeapon) {
            r.weapons.insert(creature->currentWeapon);
        }
        for (const Item* item : creature->items) {
            if (item) {
                r.items.insert(item);
            }
        }
    }
    return r;
}

// No reachable object is retired, and every retired one still lies in the
// World's keeping (so it is valid memory: the sanitizers would see a read
// of a freed one).
void expectRetiredOnesUnreachable(const World& w)
{
    const Reachable r = reachable(w);
    for (const Creature* c : r.creatures) {
        EXPECT_FALSE(c->retired) << "a room reaches a retired creature";
    }
    for (const Weapon* weapon : r.weapons) {
        EXPECT_FALSE(weapon->retired) << "a slot or hand reaches a retired weapon";
    }
    for (const Item* item : r.items) {
        EXPECT_FALSE(item->retired) << "a slot reaches a retired item";
    }
}

std::size_t owned(const World& w)
{
    return w.rooms.size() + w.creatures.size() + w.weapons.size() + w.items.size();
}

// Each way of leaving played through the game's own rules, then the state
// looked at: what left is flagged, nothing reaches it, the World still has
// it, and its fields still read as they were.
using Leaving = WorldTest;

TEST_F(Leaving, EveryWayOutRetiresWithoutFreeing)
{
    struct Case {
        const char* what;
        std::function<void(World&)> play;
        std::function<void(World&)> check;
    };
    // A won fight in the room: the enemy is already down.
    const auto winIn = [](World& w, Room* room) {
        w.player->room = room;
        room->occupant->health = 0;
        FakeConsole console;
        EXPECT_FALSE(showScene(w).over());
    };
    const Case cases[] = {
        {"the looted cellmate, whose shiv the player took",
         [&](World& w) { winIn(w, w.startingCell); },
         [this](World& w) {
             EXPECT_TRUE(w.zombieCellmate->retired);
             EXPECT_EQ(w.zombieCellmate->name, u"Зомби-сокамерник");
             EXPECT_EQ(w.startingCell->occupant, nullptr);
             EXPECT_EQ(w.startingCell->corpseName, u"Зомби-сокамерник");
             EXPECT_FALSE(issued.shiv->retired);
             EXPECT_EQ(w.player->weapons[blade], issued.shiv);
         }},
        {"a guard whose cartridges were poured into the player's pistol",
         [&](World& w) {
             w.startingCell->occupant = nullptr;
             w.player->weapons[firearm] = issued.doorPistol;
             winIn(w, w.lowerCorridor3);
         },
         [this](World& w) {
             EXPECT_TRUE(w.patrolGuard->retired);
             EXPECT_TRUE(issued.patrolPistol->retired);
             EXPECT_EQ(issued.patrolPistol->ammo, 0);
             EXPECT_EQ(issued.patrolPistol->name, u"парабеллум");
             EXPECT_EQ(issued.doorPistol->ammo, 20);
             EXPECT_FALSE(issued.doorPistol->retired);
             EXPECT_FALSE(w.fists->retired);
         }},
        {"a guard who fell back to his fists, his pistol still in its slot",
         [&](World& w) {
             w.startingCell->occupant = nullptr;
             w.patrolGuard->currentWeapon = w.fists;
             winIn(w, w.lowerCorridor3);
         },
         [this](World& w) {
             EXPECT_TRUE(issued.patrolPistol->retired);
             EXPECT_EQ(w.player->weapons[firearm], nullptr);
             EXPECT_FALSE(w.fists->retired);
             EXPECT_EQ(w.player->weapons[bareHands], w.fists);
         }},
        {"a medkit used from the inventory",
         [](World& w) {
             w.darkCell->items[0] = nullptr;
             w.player->items[2] = w.cellMedkit;
             w.player->health = 30;
             FakeConsole console;
             EXPECT_FALSE(useItem(w, u"используй аптечку").over());
         },
         [](World& w) {
             EXPECT_TRUE(w.cellMedkit->retired);
             EXPECT_EQ(w.cellMedkit->name, u"аптечка");
             EXPECT_EQ(w.player->items[2], nullptr);
             EXPECT_EQ(w.player->health, 50);
         }},
        {"a medkit used from the fight menu",
         [](World& w) {
             w.startingCell->occupant = nullptr;
             w.player->room = w.lowerCorridor3;
             w.upperCorridor3->items[0] = nullptr;
             w.player->items[0] = w.corridorMedkit;
             w.player->health = 50;
             FakeConsole console("г\n");
             EXPECT_EQ(fight(w, *w.patrolGuard), FightOutcome::inputEnded);
         },
         [](World& w) {
             EXPECT_TRUE(w.corridorMedkit->retired);
             EXPECT_EQ(w.player->items[0], nullptr);
             EXPECT_EQ(w.player->health, 60);
         }},
        {"the key, thrown away after opening the west cell",
         [](World& w) {
             w.tortureRoom->items[0] = nullptr;
             w.player->items[1] = w.cellKey;
             w.player->room = w.lowerCorridor2;
             FakeConsole console;
             EXPECT_FALSE(useItem(w, u"используй ключ").over());
         },
         [](World& w) {
             EXPECT_TRUE(w.cellKey->retired);
             EXPECT_EQ(w.cellKey->keyword, u"ключ");
             EXPECT_EQ(w.player->items[1], nullptr);
             EXPECT_TRUE(w.lockedCell->isOpen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        const std::size_t before = owned(*world);
        c.play(*world);
        c.check(*world);
        expectRetiredOnesUnreachable(*world);
        EXPECT_EQ(owned(*world), before);
    }
}

}  // namespace
}  // namespace tyurma::test
