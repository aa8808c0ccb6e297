#pragma once

#include <memory>
#include <string_view>

#include "state/item.h"

namespace tyurma {

struct World;

std::unique_ptr<Item> makeMedkit();

// Creates the key and the medkits and lays them into their rooms; needs the
// rooms.
void buildItems(World& world);

// Gives the key its use; right after buildItems.
void bindKeyRoutine(World& world);

// A line names an item when it holds the item's keyword or its name.
bool namesItem(std::u16string_view line, const Item& item);

// The player may carry several keys and several medkits; of any other kind,
// an item held already makes the take command speak of a duplicate.
bool maySeveralBeHeld(ItemKind kind);

}  // namespace tyurma
