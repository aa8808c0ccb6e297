/*
 * Builds the floor at run time from three constant tables: the rooms, the exits between them, and
 * where the enemies stand. The tables hold addresses of the global room and creature pointers, not
 * their values, so they can be laid down before any of those objects exists. buildRooms fills the
 * room globals from the first table and only then follows the addresses in the other two. A room
 * with a marked line also gets its own finished copy of the plan, in which drawPlan has swapped
 * that line for one showing the player's place.
 */
#include "world/level.h"

#include "combat/creature.h"
#include "world/room.h"

namespace tyurma {

// These stay null until buildRooms runs. The tables below refer to them by address, so a new room
// needs a variable here as well as its rows there.
Room* lowerCorridor1 = nullptr;
Room* lowerCorridor2 = nullptr;
Room* lowerCorridor3 = nullptr;
Room* lowerCorridor4 = nullptr;
Room* lockedCell = nullptr;
Room* startingCell = nullptr;
Room* darkCell = nullptr;
Room* upperCorridor2 = nullptr;
Room* upperCorridor1 = nullptr;
Room* upperCorridor3 = nullptr;
Room* tortureRoom = nullptr;
Room* exitRoom = nullptr;

// The tabs and trailing blanks are part of the drawing.
const std::array<std::u16string_view, 11> levelPlan = {
    u"\t +-------------------------------------------+",
    u"\t |      \t                             |",
    u"\t +---  ---+--------+        \t\t     |",
    u"\t | \t  |\t   |========+-------+\t     |",
    u"\t |\t  |\t   |========|\t    |        |",
    u"+--------------------------+        |\t    |        |",
    u"|   \t\t                    |       |        |",
    u"+------------__-------  ---+---  ---+\t    +---  ---+",
    u"         |        |        |        |                 ",
    u"\t |\t  |\t   |\t    |                 ",
    u"\t +--------+--------+--------+                 ",
};

// A markedLine outside 1 to 11 matches no line and gives the plan unmarked. For 9, eight plan
// lines are followed by the marker line and the last two plan lines.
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

struct RoomEntry {
    Room** handle;
    const char16_t* name;
    const char16_t* description;
    int markedLine;  // 0: the room has no picture at all
    // Replaces the whole plan line, so the walls and tabs of the other rooms on that line have to
    // be repeated in it.
    const char16_t* markerLine;
};

// The full stops that some descriptions lack are missing in the game, too.
const RoomEntry rooms[] = {
    {&lowerCorridor1, u"Коридор.", u"Дальнейший путь блокирует решётка.", 7,
     u"|ТЫ ЗДЕСЬ\t                    |       |        |"},
    {&lowerCorridor2, u"Коридор.", u"Воздух здесь гуляет по стенам.", 7,
     u"|         ТЫ ЗДЕСЬ                  |       |        |"},
    {&lowerCorridor3, u"Коридор.", u"Воздух здесь гуляет по стенам", 7,
     u"|   \t\t   ТЫ ЗДЕСЬ         |       |        |"},
    {&lowerCorridor4, u"Коридор.", u"Здесь лестница, ведущая наверх", 7,
     u"|   \t\t   \t    ТЫ ЗДЕСЬ|       |        |"},
    {&lockedCell, u"", u"", 0, u""},
    {&startingCell, u"Камера.", u"Здесь ты гнил последние три недели.", 9,
     u"         |        |ТЫ ЗДЕСЬ|        |                 "},
    {&darkCell, u"Камера.", u"Здесь темно и сыро, как и в твоей камере.", 9,
     u"         |        |        |ТЫ ЗДЕСЬ|                 "},
    {&upperCorridor2, u"Коридор.", u"Здесь лестница, ведущая вниз.", 2,
     u"\t |      \t    ТЫ ЗДЕСЬ                 |"},
    {&upperCorridor1, u"Коридор.", u"Здесь чувствуется слабый запах крови...", 2,
     u"\t |ТЫ ЗДЕСЬ\t                             |"},
    {&upperCorridor3, u"Коридор.", u"Лампа на стене постоянно искрит и мигает.", 2,
     u"\t |      \t                     ТЫ ЗДЕСЬ|"},
    {&tortureRoom, u"Пыточная.",
     u"На полу видны плохо затёртые кровавые пятна. Вонь чувствуется даже в коридоре.", 4,
     u"\t |ТЫ ЗДЕСЬ|\t   |========+-------+\t     |"},
    {&exitRoom, u"Выход в другой корпус.", u"В глаза сразу бросается металлическая дверь.", 5,
     u"\t |\t  |\t   |========|\t    |ТЫ ЗДЕСЬ|"},
};

// One row sets all four exits of a room, so a room listed twice would keep only its last row.
struct PassageEntry {
    Room** room;
    Room** north;
    Room** south;
    Room** east;
    Room** west;
};

Room** const none = nullptr;

// Both halves of every passage are listed: nothing links them implicitly.
const PassageEntry passages[] = {
    {&lowerCorridor1, none, none, &lowerCorridor2, none},
    {&lowerCorridor2, none, &lockedCell, &lowerCorridor3, &lowerCorridor1},
    {&lowerCorridor3, none, &startingCell, &lowerCorridor4, &lowerCorridor2},
    {&lowerCorridor4, &upperCorridor2, &darkCell, none, &lowerCorridor3},
    {&lockedCell, &lowerCorridor2, none, none, none},
    {&startingCell, &lowerCorridor3, none, none, none},
    {&darkCell, &lowerCorridor4, none, none, none},
    {&upperCorridor2, none, &lowerCorridor4, &upperCorridor3, &upperCorridor1},
    {&upperCorridor1, none, &tortureRoom, &upperCorridor2, none},
    {&upperCorridor3, none, &exitRoom, none, &upperCorridor2},
    {&tortureRoom, &upperCorridor1, none, none, none},
    {&exitRoom, &upperCorridor3, none, none, none},
};

struct PlacementEntry {
    Creature** enemy;
    Room** room;
};

const PlacementEntry placements[] = {
    {&zombieCellmate, &startingCell},
    {&patrolGuard, &lowerCorridor3},
    {&dozingGuard, &upperCorridor1},
    {&doorGuard, &upperCorridor3},
};

// Reads the global at the time of the call, hence only after the rooms exist: earlier, a real exit
// would come out null, the same as none.
Room* follow(Room** handle)
{
    return handle ? *handle : nullptr;
}

}  // namespace

void buildRooms()
{
    // Zero is tested here because drawPlan would answer it with the whole unmarked plan, not with
    // an empty picture.
    for (const RoomEntry& r : rooms) {
        *r.handle = new Room(r.name, r.description,
                             r.markedLine == 0 ? std::u16string() : drawPlan(r.markedLine, r.markerLine));
    }
    for (const PassageEntry& p : passages) {
        Room* room = *p.room;
        room->north = follow(p.north);
        room->south = follow(p.south);
        room->east = follow(p.east);
        room->west = follow(p.west);
    }
    // tryExit reads this flag on the room being entered, so the step south from lowerCorridor2 is
    // refused although the link is there.
    lockedCell->isOpen = false;
    for (const PlacementEntry& p : placements) {
        placeCreature(*p.enemy, *p.room);
    }
}

}  // namespace tyurma
