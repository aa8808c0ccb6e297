#pragma once

#include <string_view>

#include "state/ending.h"

namespace tyurma {

struct World;

// Clears the screen and draws the player's room. A room that still holds an
// enemy turns into a fight halfway through the drawing; a won fight ends in
// the looting of the corpse and a scene of its own, and then this one goes
// on with the floor's items. A lost fight, or one the input ran out in,
// ends the drawing and the game. In plain text there is no map, and the
// ways out are named in a line under the description; the console is handed
// that line with every scene.
Progress showScene(World& world);

// A command that refuses answers under the player's freshly drawn scene.
Progress answerUnderScene(World& world, std::u16string_view message);

}  // namespace tyurma
