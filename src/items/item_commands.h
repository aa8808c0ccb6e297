#pragma once

#include <string>

#include "state/ending.h"

namespace tyurma {

struct World;

// Handlers of the item commands; each gets the whole typed line and finds the
// item it names there. Only taking redraws the scene, and so only taking
// can end the game.
Progress takeItem(World& world, const std::u16string& line);
Progress dropItem(World& world, const std::u16string& line);
Progress lookAtItem(World& world, const std::u16string& line);

}  // namespace tyurma
