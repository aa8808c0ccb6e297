#pragma once

#include <cstdint>
#include <string>

namespace tyurma {

struct Creature;
struct RandomSource;

// One blow or one shot of the attacker against the defender, with the
// game's one source of chance.
using AttackRoutine = void (*)(RandomSource& random, Creature& attacker, Creature& defender);

// What sort of weapon it is (bare hands, blade, firearm): the content file
// names the kinds and the weapon slots each may go into, and refuses a
// weapon whose slot its kind does not fit.
using WeaponKind = std::int32_t;
#include "content/weapon_kinds.inc"

// The index of the creature's weapon slot that holds the weapon: the slot
// the weapon dialogue names it by, and the one a looted weapon goes into.
using WeaponSlot = std::int32_t;
inline constexpr WeaponSlot fistsSlot = 0;

// Everything a rule needs to know about a weapon is one of these fields:
// no rule looks at its name for anything but printing it.
struct Weapon {
    std::u16string name{};          // masculine, ends in a consonant: messages append "а"
    std::u16string instrumental{};  // "заточкой": what the attack texts hit with
    std::u16string description{};   // flavour only, never shown
    std::u16string actionLabel{};   // first option of the fight menu while in hand
    std::int32_t damage = 0;      // a hit deals damage/2 plus a roll below damage/2
    std::int32_t ammo = 0;        // may fall below zero
    bool automatic = false;       // bursts of five instead of single shots
    bool showsAmmo = false;       // the fight menu puts the cartridges after the label
    WeaponKind kind = bareHands;
    WeaponSlot slot = fistsSlot;
    AttackRoutine attack = nullptr;
    // Left the game with the enemy that carried it; no slot or hand holds
    // it any more, and the World keeps its memory to the end.
    bool retired = false;
};

}  // namespace tyurma
