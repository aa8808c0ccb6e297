#pragma once

#include <array>
#include <string>

namespace tyurma {

struct Creature;
struct Item;

inline constexpr int roomItemSlotCount = 3;

struct Room {
    // Open, empty and without exits until the level links and fills it.
    Room(std::u16string name, std::u16string description, std::u16string mapPicture);

    std::u16string name;
    std::u16string description;
    std::u16string mapPicture;  // ends with a line end of its own, or is empty
    bool isOpen = true;         // a locked room refuses every way in, never the way out
    Creature* occupant = nullptr;  // the living enemy; its scene starts a fight
    std::u16string corpseName;     // set at placement, shown once the occupant is gone
    std::array<Item*, roomItemSlotCount> items{};
    Room* north = nullptr;
    Room* south = nullptr;
    Room* east = nullptr;
    Room* west = nullptr;
};

// Makes the creature the room's occupant and the name of the corpse it will
// leave there.
void placeCreature(Creature* creature, Room* room);

}  // namespace tyurma
