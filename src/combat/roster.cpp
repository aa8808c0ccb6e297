#include "combat/roster.h"

#include <utility>

#include "combat/attacks.h"
#include "state/world.h"

namespace tyurma {

namespace {

const Weapon fists = {
    .name = u"кулаки",
    .instrumental = u"кулаком",
    .description = u"Хороший способ лишить кого-нибудь зубов",
    .actionLabel = u"ударить кулаком",
    .damage = 4,
    .kind = bareHands,
    .attack = punchAttack,
};

// The guards' pistol, as the dozing and the door guard carry it: without
// words, so that one looted from them shows just its cartridge count.
const Weapon parabellum = {
    .name = u"парабеллум",
    .instrumental = u"парабеллумом",
    .description = u"",
    .actionLabel = u"",
    .damage = 10,
    .ammo = 10,
    .showsAmmo = true,
    .kind = firearm,
    .attack = firearmAttack,
};

// The same weapon with a description and a menu label of its own.
Weapon described(Weapon weapon, std::u16string description, std::u16string actionLabel)
{
    weapon.description = std::move(description);
    weapon.actionLabel = std::move(actionLabel);
    return weapon;
}

const RosterRow rows[] = {
    {&World::shiv,
     {.name = u"заточка",
      .instrumental = u"заточкой",
      .description = u"Эту заточку из ложки тайком от охранников сделал твой сокамерник.",
      .actionLabel = u"Ударить заточкой",
      .damage = 6,
      .kind = blade,
      .attack = bladeAttack}},
    {&World::patrolParabellum,
     described(parabellum, u"Простой и надёжный пистолет.", u"Выстрелить из парабеллума")},
    {&World::dozingParabellum, parabellum},
    {&World::doorParabellum, parabellum},
};

}  // namespace

std::span<const RosterRow> roster()
{
    return rows;
}

const Weapon& fistsRow()
{
    return fists;
}

std::unique_ptr<Weapon> makeWeapon(const Weapon& row)
{
    return std::make_unique<Weapon>(row);
}

void makeFists(World& world)
{
    world.fists = world.adopt(makeWeapon(fists));
}

void buildRoster(World& world)
{
    for (const RosterRow& row : rows) {
        world.*row.handle = world.adopt(makeWeapon(row.weapon));
    }
}

}  // namespace tyurma
