#include "floor/prison_floor.h"

#include <memory>

#include "state/world.h"

namespace tyurma {

std::u16string drawPlan(int markedLine, std::u16string_view markerLine)
{
    std::u16string picture;
    int lineNumber = 1;
    for (std::u16string_view line : levelPlan) {
        picture += lineNumber == markedLine ? markerLine : line;
        picture += u'\n';
        ++lineNumber;
    }
    return picture;
}

namespace {

using RoomHandle = Room* World::*;

struct RoomEntry {
    RoomHandle handle;
    const char16_t* name;
    const char16_t* description;
    int markedLine;  // 0: the room has no picture at all
    const char16_t* markerLine;
    bool locked;
};

// The full stops that some descriptions lack are missing in the game, too.
const RoomEntry rooms[] = {
#include "content/rooms.inc"
};

struct PassageEntry {
    RoomHandle room;
    RoomHandle north;
    RoomHandle south;
    RoomHandle east;
    RoomHandle west;
};

constexpr RoomHandle none = nullptr;

// Both halves of every passage are listed: nothing links them implicitly.
const PassageEntry passages[] = {
#include "content/passages.inc"
};

struct PlacementEntry {
    Creature* World::*enemy;
    RoomHandle room;
};

const PlacementEntry placements[] = {
#include "content/placements.inc"
};

Room* follow(World& world, RoomHandle handle)
{
    return handle ? world.*handle : nullptr;
}

}  // namespace

void buildRooms(World& world)
{
    for (const RoomEntry& r : rooms) {
        world.*r.handle = world.adopt(std::make_unique<Room>(
            r.name, r.description,
            r.markedLine == 0 ? std::u16string() : drawPlan(r.markedLine, r.markerLine)));
    }
    for (const PassageEntry& p : passages) {
        Room* room = world.*p.room;
        room->north = follow(world, p.north);
        room->south = follow(world, p.south);
        room->east = follow(world, p.east);
        room->west = follow(world, p.west);
    }
    for (const RoomEntry& r : rooms) {
        if (r.locked) {
            (world.*r.handle)->isOpen = false;
        }
    }
    for (const PlacementEntry& p : placements) {
        placeCreature(world.*p.enemy, world.*p.room);
    }
}

}  // namespace tyurma
