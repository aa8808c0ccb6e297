#pragma once

#include "state/ending.h"

namespace tyurma {

struct World;

// Builds the whole prison floor into an empty World; every step relies on
// the ones before it.
void buildWorld(World& world);

// Shows the first scene (which opens with a fight) and then reads and carries
// out one command line after another until the game ends, and says how it
// ended. Nothing is written or read after that; ending the program is the
// caller's.
[[nodiscard]] GameEnd runCommandLoop(World& world);

}  // namespace tyurma
