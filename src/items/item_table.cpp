/*
 * Builds the key and two medkits, hands each to the World through adopt(), and keeps plain
 * pointers to them in the World and in the rooms' first slots. The three rooms must exist before
 * buildItems(), and the key before bindKeyRoutine().
 */
#include "items/item_table.h"

#include "text/keywords.h"
#include "items/item_use.h"
#include "state/world.h"

namespace tyurma {

std::unique_ptr<Item> makeMedkit()
{
    auto medkit = std::make_unique<Item>(u"аптечка", u"аптечк", u"Здесь эта вещь ценнее денег.",
                                         u"Здесь лежит аптечка.", ItemKind::medkit);
    medkit->use = useMedkit;
    return medkit;
}

void buildItems(World& world)
{
    world.cellKey = world.adopt(std::make_unique<Item>(
        u"жёлтый ключ", u"ключ", u"На брелке надпись: \"Камера №1\".", u"Здесь лежит ключ.",
        ItemKind::key));
    world.cellMedkit = world.adopt(makeMedkit());
    world.corridorMedkit = world.adopt(makeMedkit());

    world.tortureRoom->items[0] = world.cellKey;
    world.darkCell->items[0] = world.cellMedkit;
    world.upperCorridor3->items[0] = world.corridorMedkit;
}

void bindKeyRoutine(World& world)
{
    // Until this runs the key has no routine from here, unlike the medkits, which get theirs when
    // made.
    world.cellKey->use = useKey;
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
