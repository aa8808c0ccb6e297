#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tyurma {

struct Weapon;
struct Item;
struct Room;

inline constexpr int weaponSlotCount = 6;
inline constexpr int itemSlotCount = 3;

// The player or an enemy.
struct Creature {
    // The weapon goes into its slot and into the hand; the fists then take
    // slot 0 in every case.
    Creature(std::u16string name, std::u16string introText, std::u16string deathText,
             std::int32_t health, std::int32_t skill, std::int32_t marksmanship, Weapon* weapon,
             Weapon* fists);

    std::u16string name;  // masculine, ends in a consonant: messages append "а"
    std::u16string introText;
    std::u16string deathText;
    std::int32_t health;        // dead below 1
    std::int32_t skill;         // melee
    std::int32_t marksmanship;  // firearms
    std::array<Weapon*, weaponSlotCount> weapons{};  // indexed by each weapon's slot
    Weapon* currentWeapon = nullptr;
    std::array<Item*, itemSlotCount> items{};
    Room* room = nullptr;  // kept when it leaves the game: the corpse lies there
    // Looted and gone: no room has it as its occupant, it carries nothing,
    // and the World keeps its memory to the end.
    bool retired = false;
};

// The player's health at the start, which is also the most a medkit
// restores him to.
#include "content/player.inc"

}  // namespace tyurma
