#pragma once

#include <cstdint>
#include <string>

namespace tyurma {

struct Creature;
struct RandomSource;

// One blow or one shot of the attacker against the defender, with the
// game's one source of chance.
using AttackRoutine = void (*)(RandomSource& random, Creature& attacker, Creature& defender);

// The kind of a weapon is also the index of the creature's weapon slot that
// holds it.
using WeaponKind = std::int32_t;
inline constexpr WeaponKind bareHands = 0;  // fists, fangs
inline constexpr WeaponKind blade = 1;
inline constexpr WeaponKind firearm = 2;

struct Weapon {
    // The attack routine follows from kind and name (see makeWeapon) and is
    // never changed.
    Weapon(std::u16string name, std::u16string description, std::u16string actionLabel,
           std::int32_t damage, std::int32_t ammo, bool automatic, WeaponKind kind,
           AttackRoutine attack);

    std::u16string name;         // masculine, ends in a consonant: messages append "а"
    std::u16string description;  // flavour only, never shown
    std::u16string actionLabel;  // first option of the fight menu while in hand
    std::int32_t damage;         // a hit deals damage/2 plus a roll below damage/2
    std::int32_t ammo;           // may fall below zero
    bool automatic;              // bursts of five instead of single shots
    WeaponKind kind;
    AttackRoutine attack;
};

}  // namespace tyurma
