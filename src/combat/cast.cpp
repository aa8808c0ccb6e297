/*
 * Creates the enemies and the player and hands them to the World, which keeps the objects while
 * raw pointers link them. The enemies come from a table whose rows say which World member receives
 * the creature and which roster row its weapon is copied from. world.fists has to exist first,
 * because every creature made here gets that same pointer.
 */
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

// The three guards share a name and differ only in their words and pistols.
const CastEntry cast[] = {
    {&World::zombieCellmate, u"Зомби-сокамерник",
     u"Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.",
     u"Мощный удар отбрасывает зомби к стене и он, кашляя кровью, сползает на пол. Он\n"
     u"больше не шевелится.",
     10, 2, 3, &roster::shiv},
    {&World::patrolGuard, u"Охранник",
     u"Тебя замечает обходящий коридор охранник. Он кричит: \"Halt,\nHaeftling!\" и хватается "
     u"за кобуру.",
     u"Охранник падает ничком, дёргается несколько раз в предсмертных судорогах\n"
     u"и замирает навсегда.",
     15, 4, 6, &roster::patrolParabellum},
    {&World::dozingGuard, u"Охранник",
     u"Прикорнувший на стуле охранник вскидывается, услышав твои шаги. Он\n"
     u"сразу же выхватывает пистолет.",
     u"Охранник падает на спину, раскинув руки. Из его рта вытекает струйка крови.", 15, 4, 6,
     &roster::parabellum},
    {&World::doorGuard, u"Охранник",
     u"Охранник, стоящий у двери, на мгновение теряется, увидев тебя, но\n"
     u"затем с криком бросается в атаку.",
     u"Охранник хрипит и падает на тебя. Ты отталкиваешь его от себя, ожидая подвоха.\n"
     u"Но никакого подвоха нет - враг уже мёртв.",
     15, 4, 6, &roster::parabellum},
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

void createPlayer(World& world, Room* startingCell)
{
    world.player = world.adopt(std::make_unique<Creature>(
        u"Торнвальд", u"Торнвальд готовится к бою.",
        u"Не выдержав ранений, Торнвальд, захлёбываясь кровью, падает на пол.",
        playerStartingHealth, 10, 10, world.fists, world.fists));
    world.player->room = startingCell;
}

}  // namespace tyurma
