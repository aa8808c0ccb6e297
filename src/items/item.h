#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tyurma {

struct Item;

// What using an item does; called with the item itself.
using UseRoutine = void (*)(Item& item);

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

extern Item* cellKey;
extern Item* cellMedkit;
extern Item* corridorMedkit;

Item* makeMedkit();

// Creates the key and the medkits and lays them into their rooms; needs the
// rooms.
void buildItems();

// Gives the key its use; right after buildItems.
void bindKeyRoutine();

void destroyItem(Item* item);

// A line names an item when it holds the item's keyword or its name.
bool namesItem(std::u16string_view line, const Item& item);

}  // namespace tyurma
