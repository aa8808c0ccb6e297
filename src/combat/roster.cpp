#include "combat/roster.h"

#include <utility>

#include "combat/attacks.h"
#include "state/world.h"

namespace tyurma {

namespace {

// Fangs bite, other bare hands punch, a blade stabs, anything else fires.
AttackRoutine attackFor(WeaponKind kind, const std::u16string& name)
{
    if (kind == bareHands) {
        return name == u"клыки" ? biteAttack : punchAttack;
    }
    if (kind == blade) {
        return shivAttack;
    }
    return firearmAttack;
}

struct RosterEntry {
    Weapon* World::*handle;
    const char16_t* name;
    const char16_t* description;
    const char16_t* actionLabel;
    std::int32_t damage;
    std::int32_t ammo;
    bool automatic;
    WeaponKind kind;
};

// Only the patrol guard's pistol carries a menu label: a pistol looted from
// the other two guards shows just its cartridge count.
const RosterEntry roster[] = {
    {&World::shiv, u"заточка", u"Эту заточку из ложки тайком от охранников сделал твой сокамерник.",
     u"Ударить заточкой", 6, 0, false, blade},
    {&World::patrolParabellum, u"парабеллум", u"Простой и надёжный пистолет.",
     u"Выстрелить из парабеллума", 10, 10, false, firearm},
    {&World::dozingParabellum, u"парабеллум", u"", u"", 10, 10, false, firearm},
    {&World::doorParabellum, u"парабеллум", u"", u"", 10, 10, false, firearm},
};

}  // namespace

std::unique_ptr<Weapon> makeWeapon(std::u16string name, std::u16string description,
                                   std::u16string actionLabel, std::int32_t damage,
                                   std::int32_t ammo, bool automatic, WeaponKind kind)
{
    const AttackRoutine attack = attackFor(kind, name);
    return std::make_unique<Weapon>(std::move(name), std::move(description),
                                    std::move(actionLabel), damage, ammo, automatic, kind, attack);
}

void makeFists(World& world)
{
    world.fists = world.adopt(makeWeapon(u"кулаки", u"Хороший способ лишить кого-нибудь зубов",
                                         u"ударить кулаком", 4, 0, false, bareHands));
}

void buildRoster(World& world)
{
    for (const RosterEntry& w : roster) {
        world.*w.handle = world.adopt(
            makeWeapon(w.name, w.description, w.actionLabel, w.damage, w.ammo, w.automatic, w.kind));
    }
}

}  // namespace tyurma
