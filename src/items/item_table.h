#pragma once

#include <memory>
#include <string_view>

#include "state/item.h"

namespace tyurma {

struct World;

// One row of the things that can lie on a floor, from the content file.
struct ItemRow {
    const char16_t* name;
    const char16_t* keyword;
    const char16_t* description;
    const char16_t* floorText;
    ItemKind kind;
    UseRoutine use;
    const Weapon* weapon;  // a roster row when the item is a weapon lying there
};

// An item of the row's making, for the World's keeping.
std::unique_ptr<Item> makeItem(const ItemRow& row);

std::unique_ptr<Item> makeMedkit();

// Creates the items of the floors and lays each into the first empty item
// slot of its room; needs the rooms.
void buildItems(World& world);

// A line names an item when it holds the item's keyword or its name.
bool namesItem(std::u16string_view line, const Item& item);

// The player may carry several keys and several medkits; of any other kind,
// an item held already makes the take command speak of a duplicate.
bool maySeveralBeHeld(ItemKind kind);

}  // namespace tyurma
