#pragma once

namespace tyurma {

struct Creature;

// Clears the screen and draws the viewer's room. A room that still holds an
// enemy turns into a fight halfway through the drawing.
void showScene(Creature& viewer);

}  // namespace tyurma
