#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tyurma {

struct World;

// The plan of the floor, one entry a line, without line ends.
inline constexpr std::array<std::u16string_view, 11> levelPlan = {
    // The tabs and trailing blanks are part of the drawing.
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

// The plan with line `markedLine` (counted from 1) replaced by `markerLine`,
// every line followed by a line end.
std::u16string drawPlan(int markedLine, std::u16string_view markerLine);

// Creates and links the rooms of the prison floor, locks the west cell and
// places the enemies; needs the cast.
void buildRooms(World& world);

}  // namespace tyurma
