/*
 * Creates the key and two medkits on the heap, holds them in global pointers and lays each into
 * the first slot of its room. The room pointers must be set before buildItems(), and
 * bindKeyRoutine() must follow it because it goes through `cellKey`.
 */
#include "items/item.h"

#include <utility>

#include "commands/keywords.h"
#include "items/item_use.h"
#include "world/level.h"
#include "world/room.h"

namespace tyurma {

Item::Item(std::u16string name_, std::u16string keyword_, std::u16string description_,
           std::u16string floorText_)
    : name(std::move(name_)),
      keyword(std::move(keyword_)),
      description(std::move(description_)),
      floorText(std::move(floorText_))
{
}

Item* cellKey = nullptr;
Item* cellMedkit = nullptr;
Item* corridorMedkit = nullptr;

Item* makeMedkit()
{
    Item* medkit = new Item(u"аптечка", u"аптечк", u"Здесь эта вещь ценнее денег.",
                            u"Здесь лежит аптечка.");
    // A medkit can be used from the start, while the key's routine stays null until
    // bindKeyRoutine().
    medkit->use = useMedkit;
    return medkit;
}

void buildItems()
{
    cellKey = new Item(u"жёлтый ключ", u"ключ", u"На брелке надпись: \"Камера №1\".",
                       u"Здесь лежит ключ.");
    cellMedkit = makeMedkit();
    corridorMedkit = makeMedkit();

    tortureRoom->items[0] = cellKey;
    darkCell->items[0] = cellMedkit;
    upperCorridor3->items[0] = corridorMedkit;
}

void bindKeyRoutine()
{
    cellKey->use = useKey;
}

void destroyItem(Item* item)
{
    // Slots and globals that point to the item are not reset here.
    delete item;
}

bool namesItem(std::u16string_view line, const Item& item)
{
    // The stem catches inflected forms: "аптечку" holds "аптечк" but not "аптечка".
    return containsAny(line, item.keyword, item.name);
}

}  // namespace tyurma
