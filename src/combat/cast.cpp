#include "combat/cast.h"

#include <memory>

#include "combat/roster.h"
#include "state/world.h"

namespace tyurma {

namespace {

struct CastEntry {
    // A pointer to member names the slot without a World at hand, so one constant table serves
    // whichever World is passed in.
    Creature* World::*handle;
    const char16_t* name;
    const char16_t* introText;
    const char16_t* deathText;
    std::int32_t health;
    // A melee hit depends on the lead over the defender: the player's 10 against the zombie's 2
    // gives 8, so one draw in eight misses. A lead of 1 or less never hits.
    std::int32_t skill;
    std::int32_t marksmanship;
    const Weapon* weapon;  // its row of the roster
};

// The enemies, in the content file's order; the floor places them.
const CastEntry cast[] = {
#include "content/cast.inc"
};

struct PlayerEntry {
    const char16_t* name;
    const char16_t* introText;
    const char16_t* deathText;
    std::int32_t health;
    std::int32_t skill;
    std::int32_t marksmanship;
    const Weapon* weapon;
    Room* World::*room;  // where he starts
};

const PlayerEntry playerRow = {
#include "content/player_row.inc"
};

}  // namespace

// The weapon is copied before the creature that points to it is made. Two guards name the same
// row, yet shots fired by one leave the other's cartridges alone.
void buildCast(World& world)
{
    for (const CastEntry& c : cast) {
        Weapon* weapon = world.adopt(makeWeapon(*c.weapon));
        world.*c.handle = world.adopt(std::make_unique<Creature>(
            c.name, c.introText, c.deathText, c.health, c.skill, c.marksmanship, weapon, world.fists));
    }
}

void createPlayer(World& world)
{
    const PlayerEntry& p = playerRow;
    // The fists are the one pair every creature shares, not a weapon of his own.
    Weapon* weapon = p.weapon == &roster::fists ? world.fists : world.adopt(makeWeapon(*p.weapon));
    world.player = world.adopt(std::make_unique<Creature>(
        p.name, p.introText, p.deathText, p.health, p.skill, p.marksmanship, weapon, world.fists));
    world.player->room = world.*p.room;
}

}  // namespace tyurma
