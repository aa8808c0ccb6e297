#pragma once

// The game frees nothing at its end; tests that play one game after another
// in one process free the last one first, so that leak checkers see only
// real leaks of the game.

#include <vector>

namespace tyurma {
struct Creature;
}

namespace tyurma::test {

// Frees every object of the world that the game can still reach: the rooms,
// what lies in them, the enemies still alive, the player and everything he
// carries. Objects the game destroyed during play are not touched again,
// whatever the program-wide handles still point at; those handles are
// cleared. `setAside` names living creatures a test took out of their rooms.
void destroyWorld(const std::vector<Creature*>& setAside = {});

}  // namespace tyurma::test
