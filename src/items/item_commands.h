#pragma once

#include <string>

namespace tyurma {

struct World;

// Handlers of the item commands; each gets the whole typed line and finds the
// item it names there. Only taking redraws the scene.
void takeItem(World& world, const std::u16string& line);
void dropItem(World& world, const std::u16string& line);
void lookAtItem(World& world, const std::u16string& line);

}  // namespace tyurma
