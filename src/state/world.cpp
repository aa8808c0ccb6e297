/*
 * Takes ownership of the game's objects: each adopt overload passes its unique_ptr to keep, which
 * appends it to the vector for its type.
 */
#include "state/world.h"

namespace tyurma {

namespace {

template <typename T>
T* keep(std::vector<std::unique_ptr<T>>& owners, std::unique_ptr<T> object)
{
    // Read before the move, which leaves object empty.
    T* handle = object.get();
    // A growing vector moves the unique_ptrs, not the objects, so earlier handles stay valid.
    owners.push_back(std::move(object));
    return handle;
}

}  // namespace

World::World() = default;
World::~World() = default;

Room* World::adopt(std::unique_ptr<Room> room)
{
    return keep(rooms, std::move(room));
}

Creature* World::adopt(std::unique_ptr<Creature> creature)
{
    return keep(creatures, std::move(creature));
}

Weapon* World::adopt(std::unique_ptr<Weapon> weapon)
{
    return keep(weapons, std::move(weapon));
}

Item* World::adopt(std::unique_ptr<Item> item)
{
    return keep(items, std::move(item));
}

}  // namespace tyurma
