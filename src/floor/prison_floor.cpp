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
};

// The full stops that some descriptions lack are missing in the game, too.
const RoomEntry rooms[] = {
    {&World::lowerCorridor1, u"Коридор.", u"Дальнейший путь блокирует решётка.", 7,
     u"|ТЫ ЗДЕСЬ\t                    |       |        |"},
    {&World::lowerCorridor2, u"Коридор.", u"Воздух здесь гуляет по стенам.", 7,
     u"|         ТЫ ЗДЕСЬ                  |       |        |"},
    {&World::lowerCorridor3, u"Коридор.", u"Воздух здесь гуляет по стенам", 7,
     u"|   \t\t   ТЫ ЗДЕСЬ         |       |        |"},
    {&World::lowerCorridor4, u"Коридор.", u"Здесь лестница, ведущая наверх", 7,
     u"|   \t\t   \t    ТЫ ЗДЕСЬ|       |        |"},
    {&World::lockedCell, u"", u"", 0, u""},
    {&World::startingCell, u"Камера.", u"Здесь ты гнил последние три недели.", 9,
     u"         |        |ТЫ ЗДЕСЬ|        |                 "},
    {&World::darkCell, u"Камера.", u"Здесь темно и сыро, как и в твоей камере.", 9,
     u"         |        |        |ТЫ ЗДЕСЬ|                 "},
    {&World::upperCorridor2, u"Коридор.", u"Здесь лестница, ведущая вниз.", 2,
     u"\t |      \t    ТЫ ЗДЕСЬ                 |"},
    {&World::upperCorridor1, u"Коридор.", u"Здесь чувствуется слабый запах крови...", 2,
     u"\t |ТЫ ЗДЕСЬ\t                             |"},
    {&World::upperCorridor3, u"Коридор.", u"Лампа на стене постоянно искрит и мигает.", 2,
     u"\t |      \t                     ТЫ ЗДЕСЬ|"},
    {&World::tortureRoom, u"Пыточная.",
     u"На полу видны плохо затёртые кровавые пятна. Вонь чувствуется даже в коридоре.", 4,
     u"\t |ТЫ ЗДЕСЬ|\t   |========+-------+\t     |"},
    {&World::exitRoom, u"Выход в другой корпус.", u"В глаза сразу бросается металлическая дверь.", 5,
     u"\t |\t  |\t   |========|\t    |ТЫ ЗДЕСЬ|"},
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
    {&World::lowerCorridor1, none, none, &World::lowerCorridor2, none},
    {&World::lowerCorridor2, none, &World::lockedCell, &World::lowerCorridor3, &World::lowerCorridor1},
    {&World::lowerCorridor3, none, &World::startingCell, &World::lowerCorridor4, &World::lowerCorridor2},
    {&World::lowerCorridor4, &World::upperCorridor2, &World::darkCell, none, &World::lowerCorridor3},
    {&World::lockedCell, &World::lowerCorridor2, none, none, none},
    {&World::startingCell, &World::lowerCorridor3, none, none, none},
    {&World::darkCell, &World::lowerCorridor4, none, none, none},
    {&World::upperCorridor2, none, &World::lowerCorridor4, &World::upperCorridor3, &World::upperCorridor1},
    {&World::upperCorridor1, none, &World::tortureRoom, &World::upperCorridor2, none},
    {&World::upperCorridor3, none, &World::exitRoom, none, &World::upperCorridor2},
    {&World::tortureRoom, &World::upperCorridor1, none, none, none},
    {&World::exitRoom, &World::upperCorridor3, none, none, none},
};

struct PlacementEntry {
    Creature* World::*enemy;
    RoomHandle room;
};

const PlacementEntry placements[] = {
    {&World::zombieCellmate, &World::startingCell},
    {&World::patrolGuard, &World::lowerCorridor3},
    {&World::dozingGuard, &World::upperCorridor1},
    {&World::doorGuard, &World::upperCorridor3},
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
    world.lockedCell->isOpen = false;
    for (const PlacementEntry& p : placements) {
        placeCreature(world.*p.enemy, world.*p.room);
    }
}

}  // namespace tyurma
