#pragma once

#include <string>

#include "state/ending.h"

namespace tyurma {

struct Item;
struct World;

// Handler of the use command: uses the first held item the line names, or
// refuses under the scene an item without a use routine. No use ends the
// game, but a scene drawn for a refusal may (its fight).
Progress useItem(World& world, const std::u16string& line);

// Heals the player by up to 20, never above his starting health, and uses
// the medkit up; at full health it keeps the medkit.
void useMedkit(World& world, Item& medkit);

// Opens the locked cell from the corridor in front of it and uses the key up.
void useKey(World& world, Item& key);

}  // namespace tyurma
