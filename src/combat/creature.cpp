/*
 * Builds the creatures and publishes them through global pointers, which stay null until buildCast
 * and createPlayer have run. The constructor files the given weapon under its kind, puts it in
 * hand and adds the shared fists. buildCast takes the enemies' weapons from other global pointers,
 * so buildRoster has to run before it.
 */
#include "combat/creature.h"

#include <utility>

#include "combat/weapon.h"

namespace tyurma {

Creature::Creature(std::u16string name_, std::u16string introText_, std::u16string deathText_,
                   std::int32_t health_, std::int32_t skill_, std::int32_t marksmanship_,
                   Weapon* weapon)
    : name(std::move(name_)),
      introText(std::move(introText_)),
      deathText(std::move(deathText_)),
      health(health_),
      skill(skill_),
      marksmanship(marksmanship_)
{
    // The kind doubles as the slot index; at() throws std::out_of_range for a kind beyond the
    // slots.
    weapons.at(static_cast<std::size_t>(weapon->kind)) = weapon;
    currentWeapon = weapon;
    // Slot 0 is written last, so it holds the shared fists whatever was passed in. Another weapon
    // of kind bareHands would be in hand but in no slot.
    weapons[bareHands] = fists;
}

Creature* zombieCellmate = nullptr;
Creature* patrolGuard = nullptr;
Creature* dozingGuard = nullptr;
Creature* doorGuard = nullptr;
Creature* player = nullptr;

namespace {

struct CastEntry {
    Creature** handle;
    const char16_t* name;
    const char16_t* introText;
    const char16_t* deathText;
    std::int32_t health;
    std::int32_t skill;
    std::int32_t marksmanship;
    // The address of the global pointer, not its value: the pointer is still null when the table
    // is set up and is read only in buildCast.
    Weapon** weapon;
};

// The three guards share a name and differ only in their words and pistols.
const CastEntry cast[] = {
    {&zombieCellmate, u"Зомби-сокамерник",
     u"Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.",
     u"Мощный удар отбрасывает зомби к стене и он, кашляя кровью, сползает на пол. Он\n"
     u"больше не шевелится.",
     10, 2, 3, &shiv},
    {&patrolGuard, u"Охранник",
     u"Тебя замечает обходящий коридор охранник. Он кричит: \"Halt,\nHaeftling!\" и хватается "
     u"за кобуру.",
     u"Охранник падает ничком, дёргается несколько раз в предсмертных судорогах\n"
     u"и замирает навсегда.",
     15, 4, 6, &patrolParabellum},
    {&dozingGuard, u"Охранник",
     u"Прикорнувший на стуле охранник вскидывается, услышав твои шаги. Он\n"
     u"сразу же выхватывает пистолет.",
     u"Охранник падает на спину, раскинув руки. Из его рта вытекает струйка крови.", 15, 4, 6,
     &dozingParabellum},
    {&doorGuard, u"Охранник",
     u"Охранник, стоящий у двери, на мгновение теряется, увидев тебя, но\n"
     u"затем с криком бросается в атаку.",
     u"Охранник хрипит и падает на тебя. Ты отталкиваешь его от себя, ожидая подвоха.\n"
     u"Но никакого подвоха нет - враг уже мёртв.",
     15, 4, 6, &doorParabellum},
};

}  // namespace

// Each weapon pointer is dereferenced here and then used by the constructor, so a null one would
// break the first creature built from it.
void buildCast()
{
    for (const CastEntry& c : cast) {
        *c.handle = new Creature(c.name, c.introText, c.deathText, c.health, c.skill,
                                 c.marksmanship, *c.weapon);
    }
}

// Passing the fists as the weapon fills slot 0 twice with the same pointer and leaves the other
// slots untouched. Needs no roster, only the fists.
void createPlayer(Room* startingCell)
{
    player = new Creature(u"Торнвальд", u"Торнвальд готовится к бою.",
                          u"Не выдержав ранений, Торнвальд, захлёбываясь кровью, падает на пол.",
                          playerStartingHealth, 10, 10, fists);
    player->room = startingCell;
}

}  // namespace tyurma
