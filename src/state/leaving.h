#pragma once

// How an object leaves the game without being freed. It is flagged retired
// and taken out of every room, slot and hand through which the game could
// still reach it; the World keeps its memory until the World goes, so a
// pointer that a rule still holds stays valid.

namespace tyurma {

struct Creature;
struct Item;
struct Weapon;

// The looted enemy leaves its room, whose corpse name stays, and takes with
// it the weapons it still carries: the looting has already handed over what
// the player took. The fists, which every creature shares, stay in the game.
void retireEnemy(Creature& enemy, const Weapon* sharedFists);

// The used item leaves every slot of its holder that holds it, whatever its
// slot index says.
void retireItem(Item& item, Creature& holder);

}  // namespace tyurma
