#pragma once

namespace tyurma {

struct Creature;

// Fights to the death of one side. Returns once the enemy is dead and looted
// (the enemy no longer exists then); the player's death ends the program.
void fight(Creature& hero, Creature& enemy);

}  // namespace tyurma
