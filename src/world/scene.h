#pragma once

#include <string_view>

namespace tyurma {

struct World;

// Clears the screen and draws the player's room. A room that still holds an
// enemy turns into a fight halfway through the drawing; a won fight ends in
// the looting of the corpse and a scene of its own, and then this one goes
// on with the floor's items.
void showScene(World& world);

// A command that refuses answers under the player's freshly drawn scene.
void answerUnderScene(World& world, std::u16string_view message);

}  // namespace tyurma
