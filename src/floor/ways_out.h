#pragma once

#include <string>

#include "state/room.h"

namespace tyurma {

// The line that names the ways out of the room, for a player who cannot see
// the map: "Куда идти: " and each direction that has a passage, in the order
// of the walking words' table, by the first of its words, joined by ", ", a
// passage into a locked room marked " (дверь заперта)", and a full stop;
// "Идти некуда." where there is no passage. No line end.
std::u16string waysOut(const Room& room);

}  // namespace tyurma
