#pragma once

namespace tyurma {

struct Creature;
struct World;

// How a fight ended. Only a won fight lets the game go on; after the other
// two nothing more may be written or read.
enum class FightOutcome {
    // "Ты выиграл бой." is on the screen; the dead enemy still stands in its
    // room, unlooted, and nothing has been waited for since.
    won,
    // The player's dying words are on the screen and the key after them has
    // been waited for.
    lost,
    // The input ended at the menu; one line end closes the menu's line.
    inputEnded,
};

// Fights the player against the enemy to the death of one side, or until
// nobody is left to answer the menu.
FightOutcome fight(World& world, Creature& enemy);

}  // namespace tyurma
