#pragma once

#include <cstdint>
#include <string>

namespace tyurma {

struct Item;
struct World;

// What using an item does; called with the item itself.
using UseRoutine = void (*)(World& world, Item& item);

struct Item {
    Item(std::u16string name, std::u16string keyword, std::u16string description,
         std::u16string floorText);

    std::u16string name;
    std::u16string keyword;  // the stem by which a typed line names the item
    std::u16string description;
    std::u16string floorText;      // the scene's line while it lies on the floor
    std::int32_t slotIndex = 0;    // the player's slot holding it; 0 on a floor
    UseRoutine use = nullptr;
};

}  // namespace tyurma
