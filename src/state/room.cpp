/*
 * Sets up a room's texts and links a creature and its room in both directions.
 */
#include "state/room.h"

#include <utility>

#include "state/creature.h"

namespace tyurma {

Room::Room(std::u16string name_, std::u16string description_, std::u16string mapPicture_)
    : name(std::move(name_)), description(std::move(description_)), mapPicture(std::move(mapPicture_))
{
}

void placeCreature(Creature* creature, Room* room)
{
    room->occupant = creature;
    creature->room = room;
    // A copy, so the name outlasts retireEnemy clearing the occupant.
    room->corpseName = creature->name;
}

}  // namespace tyurma
