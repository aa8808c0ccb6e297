#pragma once

namespace tyurma {

struct Creature;
struct World;

// How a fight that returns has ended. A lost fight does not return: the
// player's dying words end the game.
enum class FightOutcome {
    // "Ты выиграл бой." is on the screen; the dead enemy still stands in its
    // room, unlooted, and nothing has been waited for since.
    enemyDied,
};

// Fights the player against the enemy to the death of one side.
FightOutcome fight(World& world, Creature& enemy);

}  // namespace tyurma
