#pragma once

namespace tyurma {

// Builds the whole prison floor; every step relies on the ones before it.
void buildWorld();

// Shows the first scene (which opens with a fight) and then reads and carries
// out one command line after another until the game ends.
[[noreturn]] void runCommandLoop();

}  // namespace tyurma
