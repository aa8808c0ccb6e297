#pragma once

#include <string_view>

namespace tyurma {

struct Creature;

// Clears the screen and draws the viewer's room. A room that still holds an
// enemy turns into a fight halfway through the drawing.
void showScene(Creature& viewer);

// A command that refuses answers under the player's freshly drawn scene.
void answerUnderScene(std::u16string_view message);

}  // namespace tyurma
