#pragma once

namespace tyurma {

struct Creature;
struct RandomSource;

// The next number of the game's random sequence, from 0 to 32767. Only the
// attack routines draw from it.
int nextRandom(RandomSource& random);

// Each routine draws exactly twice (hit roll, then damage roll, even on a
// miss), writes one line, and on a hit lowers the defender's health. A
// punch names the weapon in hand (by its instrumental) when it hits, a
// blade also when it misses; a bite names none.
void biteAttack(RandomSource& random, Creature& attacker, Creature& defender);
void punchAttack(RandomSource& random, Creature& attacker, Creature& defender);
void kickAttack(RandomSource& random, Creature& attacker, Creature& defender);  // belongs to no weapon
void bladeAttack(RandomSource& random, Creature& attacker, Creature& defender);
void firearmAttack(RandomSource& random, Creature& attacker, Creature& defender);

}  // namespace tyurma
