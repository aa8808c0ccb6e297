#pragma once

namespace tyurma {

struct Creature;

// The weapon dialogue of the fight menu: lists the six weapon slots and puts
// the weapon of the slot the user names into the creature's hand.
void chooseWeapon(Creature& creature);

// Hands the dead enemy's weapon in hand, or only its cartridges when the
// player holds a weapon in its slot already, to the player, and says so. A handed
// over weapon leaves the enemy's slot and hand; one whose cartridges were
// taken is left empty with the enemy, to leave the game with it.
void takeSpoils(Creature& hero, Creature& enemy);

}  // namespace tyurma
