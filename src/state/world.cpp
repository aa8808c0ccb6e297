#include "state/world.h"

#include <algorithm>
#include <type_traits>

namespace tyurma {

namespace {

template <typename T>
T* keep(std::vector<std::unique_ptr<T>>& owners, std::unique_ptr<T> object)
{
    T* handle = object.get();
    owners.push_back(std::move(object));
    return handle;
}

template <typename T>
void release(std::vector<std::unique_ptr<T>>& owners, const T* object)
{
    const auto owner = std::find_if(owners.begin(), owners.end(),
                                    [object](const std::unique_ptr<T>& o) { return o.get() == object; });
    if (owner != owners.end()) {
        owners.erase(owner);
    }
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

namespace {

// Empties every handle of the World that points at the object.
template <typename T>
void forget(World& world, const T* object)
{
    world.forEachHandle([object](auto*& handle) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(handle)>, T*>) {
            if (handle == object) {
                handle = nullptr;
            }
        }
    });
}

}  // namespace

void World::destroy(Creature* creature)
{
    if (!creature) {
        return;
    }
    std::vector<Weapon*> carried(creature->weapons.begin(), creature->weapons.end());
    carried.push_back(creature->currentWeapon);
    std::sort(carried.begin(), carried.end());
    carried.erase(std::unique(carried.begin(), carried.end()), carried.end());
    forget(*this, creature);
    release(creatures, creature);
    // What nobody else holds goes with its owner.
    for (Weapon* weapon : carried) {
        if (!weapon || weapon == fists) {
            continue;
        }
        bool held = false;
        for (const auto& other : creatures) {
            held = held || other->currentWeapon == weapon ||
                   std::find(other->weapons.begin(), other->weapons.end(), weapon) !=
                       other->weapons.end();
        }
        if (!held) {
            destroy(weapon);
        }
    }
}

void World::destroy(Weapon* weapon)
{
    if (!weapon || weapon == fists) {
        return;
    }
    forget(*this, weapon);
    release(weapons, weapon);
}

void World::destroy(Item* item)
{
    if (!item) {
        return;
    }
    forget(*this, item);
    release(items, item);
}

}  // namespace tyurma
