#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tyurma {

struct World;

// The plan of the floor, one entry a line, without line ends; the tabs and
// trailing blanks are part of the drawing.
inline constexpr auto levelPlan = std::to_array<std::u16string_view>({
#include "content/plan.inc"
});

// The plan with line `markedLine` (counted from 1) replaced by `markerLine`,
// every line followed by a line end.
std::u16string drawPlan(int markedLine, std::u16string_view markerLine);

// Creates and links the rooms of the prison floor, locks the rooms the
// content file locks and places the enemies; needs the cast.
void buildRooms(World& world);

}  // namespace tyurma
