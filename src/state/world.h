#pragma once

// Everything the game knows, in one object: the rooms and their passages,
// the cast, the weapons and the items, the player and the random source.
// The World owns every object it holds; the named members and the pointers
// between objects are handles that own nothing. Nothing is freed while the
// game runs: an object leaves the game by a change of state (see
// state/leaving.h), and its memory goes when the World goes, so that no
// handle can ever dangle.

#include <cstdint>
#include <memory>
#include <vector>

#include "state/creature.h"
#include "state/item.h"
#include "state/room.h"
#include "state/weapon.h"

namespace tyurma {

// The game's one source of chance: never seeded, so the same typed input
// plays every fight of a run out the same way.
struct RandomSource {
    std::uint32_t state = 1;
};

struct World {
    // An empty world: nothing but the random source at its start. buildWorld
    // fills it as the game starts; a test may lay in only what it needs.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes the object into the World's keeping; the result is a handle.
    Room* adopt(std::unique_ptr<Room> room);
    Creature* adopt(std::unique_ptr<Creature> creature);
    Weapon* adopt(std::unique_ptr<Weapon> weapon);
    Item* adopt(std::unique_ptr<Item> item);

    // Shared by every creature in weapon slot 0; made before anything else
    // of the game and never retired.
    Weapon* fists = nullptr;
    // The other weapons have no names here: each is made for the enemy
    // that carries it, and found through its slots.

    Creature* player = nullptr;

    // A handle for every enemy, room and item that the content file names:
    // world.startingCell, world.zombieCellmate, world.cellKey, ...
#include "content/world_handles.inc"

    RandomSource random;

    // What the World keeps; everything else refers into these.
    std::vector<std::unique_ptr<Room>> rooms;
    std::vector<std::unique_ptr<Creature>> creatures;
    std::vector<std::unique_ptr<Weapon>> weapons;
    std::vector<std::unique_ptr<Item>> items;
};

}  // namespace tyurma
