#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tyurma {

struct Room;

// The prison floor: a lower corridor of four squares above three cells,
// stairs up to an upper corridor of three squares, the torture room below
// its west end and the exit room below its east end.
extern Room* lowerCorridor1;
extern Room* lowerCorridor2;  // in front of the locked cell
extern Room* lowerCorridor3;
extern Room* lowerCorridor4;  // foot of the stairs
extern Room* lockedCell;
extern Room* startingCell;
extern Room* darkCell;
extern Room* upperCorridor2;  // head of the stairs
extern Room* upperCorridor1;
extern Room* upperCorridor3;
extern Room* tortureRoom;
extern Room* exitRoom;

// The plan of the floor, one entry a line, without line ends.
extern const std::array<std::u16string_view, 11> levelPlan;

// The plan with line `markedLine` (counted from 1) replaced by `markerLine`,
// every line followed by a line end.
std::u16string drawPlan(int markedLine, std::u16string_view markerLine);

// Creates and links the rooms, locks the west cell and places the enemies;
// needs the cast.
void buildRooms();

}  // namespace tyurma
