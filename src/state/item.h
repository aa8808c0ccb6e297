#pragma once

#include <cstdint>
#include <string>

namespace tyurma {

struct Item;
struct Weapon;
struct World;

// What using an item does; called with the item itself.
using UseRoutine = void (*)(World& world, Item& item);

// What the rules know an item to be. The player may carry several keys or
// medkits at once; of any other kind, taking a second one is a duplicate.
enum class ItemKind { other, key, medkit };

struct Item {
    Item(std::u16string name, std::u16string keyword, std::u16string description,
         std::u16string floorText, ItemKind kind);

    std::u16string name;
    std::u16string keyword;  // the stem by which a typed line names the item
    std::u16string description;
    std::u16string floorText;      // the scene's line while it lies on the floor
    ItemKind kind;
    std::int32_t slotIndex = 0;    // the player's slot holding it; 0 on a floor
    UseRoutine use = nullptr;
    // A weapon lying on a floor: taking the item arms the player with a
    // weapon made from this row, in the row's slot, and the item is gone.
    const Weapon* weapon = nullptr;
    // Used up: no slot holds it any more, and the World keeps its memory to
    // the end.
    bool retired = false;
};

}  // namespace tyurma
