/*
 * Creates the weapons and gives each its attack routine when it is constructed. The fists are made
 * during static initialisation, while the other four pointers stay null until buildRoster fills
 * them from the table. Code that reads those four has to run after it.
 */
#include "combat/weapon.h"

#include <utility>

#include "combat/attacks.h"

namespace tyurma {

namespace {

// The name counts only for bareHands, where exactly "клыки" selects the bite. Any kind other than
// bareHands and blade is treated as a firearm.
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
    Weapon** handle;
    const char16_t* name;
    const char16_t* description;
    const char16_t* actionLabel;
    // A weapon hit costs half of this plus a roll below that half: 10 gives 5 plus 0 to 4, so 5 to
    // 9.
    std::int32_t damage;
    std::int32_t ammo;
    bool automatic;
    WeaponKind kind;
};

// Only the patrol guard's pistol carries a menu label: a pistol looted from
// the other two guards shows just its cartridge count.
const RosterEntry roster[] = {
    {&shiv, u"заточка", u"Эту заточку из ложки тайком от охранников сделал твой сокамерник.",
     u"Ударить заточкой", 6, 0, false, blade},
    {&patrolParabellum, u"парабеллум", u"Простой и надёжный пистолет.",
     u"Выстрелить из парабеллума", 10, 10, false, firearm},
    {&dozingParabellum, u"парабеллум", u"", u"", 10, 10, false, firearm},
    {&doorParabellum, u"парабеллум", u"", u"", 10, 10, false, firearm},
};

}  // namespace

// attackFor gets the members, since name_ has already been moved from. Members are initialised in
// the order of their declaration, so kind and name have to be declared before attack.
Weapon::Weapon(std::u16string name_, std::u16string description_, std::u16string actionLabel_,
               std::int32_t damage_, std::int32_t ammo_, bool automatic_, WeaponKind kind_)
    : name(std::move(name_)),
      description(std::move(description_)),
      actionLabel(std::move(actionLabel_)),
      damage(damage_),
      ammo(ammo_),
      automatic(automatic_),
      kind(kind_),
      attack(attackFor(kind, name))
{
}

Weapon* const fists = new Weapon(u"кулаки", u"Хороший способ лишить кого-нибудь зубов",
                                 u"ударить кулаком", 4, 0, false, bareHands);

Weapon* shiv = nullptr;
Weapon* patrolParabellum = nullptr;
Weapon* dozingParabellum = nullptr;
Weapon* doorParabellum = nullptr;

// Every call allocates new weapons and redirects the pointers; creatures built earlier keep the
// weapons they were given.
void buildRoster()
{
    for (const RosterEntry& w : roster) {
        *w.handle = new Weapon(w.name, w.description, w.actionLabel, w.damage, w.ammo,
                               w.automatic, w.kind);
    }
}

}  // namespace tyurma
