#pragma once

// The roster: every weapon of the game, one row each, every fact a rule
// needs about it a field (see state/weapon.h). The cast arms an enemy by
// naming a row; each enemy gets a weapon of its own made from it.

#include <memory>

#include "combat/attacks.h"
#include "state/weapon.h"

namespace tyurma {

struct World;

namespace roster {

// Every creature holds the one pair of fists in slot 0.
inline const Weapon fists = {
    .name = u"кулаки",
    .instrumental = u"кулаком",
    .description = u"Хороший способ лишить кого-нибудь зубов",
    .actionLabel = u"ударить кулаком",
    .damage = 4,
    .kind = bareHands,
    .attack = punchAttack,
};

inline const Weapon shiv = {
    .name = u"заточка",
    .instrumental = u"заточкой",
    .description = u"Эту заточку из ложки тайком от охранников сделал твой сокамерник.",
    .actionLabel = u"Ударить заточкой",
    .damage = 6,
    .kind = blade,
    .attack = bladeAttack,
};

// Only the patrol guard's pistol carries words: one looted from another
// guard shows just its cartridge count in the menu.
inline const Weapon patrolParabellum = {
    .name = u"парабеллум",
    .instrumental = u"парабеллумом",
    .description = u"Простой и надёжный пистолет.",
    .actionLabel = u"Выстрелить из парабеллума",
    .damage = 10,
    .ammo = 10,
    .showsAmmo = true,
    .kind = firearm,
    .attack = firearmAttack,
};

inline const Weapon parabellum = {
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

}  // namespace roster

// A weapon of the row's making, for the World's keeping.
std::unique_ptr<Weapon> makeWeapon(const Weapon& row);

// The fists; made before anything else.
void makeFists(World& world);

}  // namespace tyurma
