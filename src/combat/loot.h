#pragma once

namespace tyurma {

struct Creature;

// The weapon dialogue of the fight menu: lists the six weapon slots and puts
// the weapon of the slot the user names into the creature's hand.
void chooseWeapon(Creature& creature);

// The end of a won fight: hands the enemy's weapon, or only its cartridges,
// to the player, destroys the enemy, frees its room and shows the scene.
void lootCorpse(Creature& hero, Creature& enemy);

}  // namespace tyurma
