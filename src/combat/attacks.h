#pragma once

#include <cstdint>

namespace tyurma {

struct Creature;

// The game's one source of chance: never seeded, so the same typed input
// plays every fight of a run out the same way. Only the attack routines
// draw from it.
inline std::uint32_t randomState = 1;

// A number from 0 to 32767.
int nextRandom();

// Each routine draws exactly twice (hit roll, then damage roll, even on a
// miss), writes one line, and on a hit lowers the defender's health.
void biteAttack(Creature& attacker, Creature& defender);
void punchAttack(Creature& attacker, Creature& defender);
void kickAttack(Creature& attacker, Creature& defender);  // belongs to no weapon
void shivAttack(Creature& attacker, Creature& defender);
void firearmAttack(Creature& attacker, Creature& defender);

}  // namespace tyurma
