#include "items/item_table.h"

#include "combat/roster.h"
#include "items/item_use.h"
#include "state/world.h"
#include "text/keywords.h"

namespace tyurma {

namespace {

// The things that can lie on a floor: itemRows::key, itemRows::medkit, ...
namespace itemRows {
#include "content/items.inc"
}  // namespace itemRows

struct FloorItemEntry {
    Item* World::*handle;
    const ItemRow* row;
    Room* World::*room;
};

// In the order they are made and laid down.
const FloorItemEntry floorItems[] = {
#include "content/floor_items.inc"
};

}  // namespace

std::unique_ptr<Item> makeItem(const ItemRow& row)
{
    auto item = std::make_unique<Item>(row.name, row.keyword, row.description, row.floorText, row.kind);
    item->use = row.use;
    item->weapon = row.weapon;
    return item;
}

std::unique_ptr<Item> makeMedkit()
{
    return makeItem(itemRows::medkit);
}

void buildItems(World& world)
{
    for (const FloorItemEntry& f : floorItems) {
        Item* item = world.*f.handle = world.adopt(makeItem(*f.row));
        for (Item*& slot : (world.*f.room)->items) {
            if (!slot) {
                slot = item;
                break;
            }
        }
    }
}

bool namesItem(std::u16string_view line, const Item& item)
{
    return containsAny(line, {item.keyword, item.name});
}

bool maySeveralBeHeld(ItemKind kind)
{
    // takeItem() asks this before refusing a duplicate, so a second medkit can be picked up while
    // one is held.
    return kind == ItemKind::key || kind == ItemKind::medkit;
}

}  // namespace tyurma
