#pragma once

#include <string>

namespace tyurma {

// Handlers of the item commands; each gets the whole typed line and finds the
// item it names there. Only taking redraws the scene.
void takeItem(const std::u16string& line);
void dropItem(const std::u16string& line);
void lookAtItem(const std::u16string& line);

}  // namespace tyurma
