/*
 * Fills an item's texts and kind, moving the by-value strings in; slot index, use routine and
 * retired flag keep their defaults.
 */
#include "state/item.h"

#include <utility>

namespace tyurma {

Item::Item(std::u16string name_, std::u16string keyword_, std::u16string description_,
           std::u16string floorText_, ItemKind kind_)
    : name(std::move(name_)),
      keyword(std::move(keyword_)),
      description(std::move(description_)),
      floorText(std::move(floorText_)),
      kind(kind_)
{
}

}  // namespace tyurma
