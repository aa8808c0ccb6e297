#include "floor/ways_out.h"

#include "floor/movement.h"

namespace tyurma {

std::u16string waysOut(const Room& room)
{
    // The words are the walk command's own, so that the line names each
    // way as the player would type it. No word of a command stands in it:
    // a listener types back what he heard, and "выход" anywhere in a line
    // ends the game.
    std::u16string named;
    for (const Direction& direction : directions) {
        const Room* target = room.*direction.exit;
        if (!target) {
            continue;
        }
        if (!named.empty()) {
            named += u", ";
        }
        named += direction.words.front();
        if (!target->isOpen) {
            named += u" (дверь заперта)";
        }
    }
    if (named.empty()) {
        return u"Идти некуда.";
    }
    return u"Куда идти: " + named + u".";
}

}  // namespace tyurma
