#include "combat/attacks.h"

#include <algorithm>
#include <string_view>

#include "combat/creature.h"
#include "combat/weapon.h"
#include "shell/console.h"

namespace tyurma {

int nextRandom()
{
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

namespace {

// A modulus below 1 would divide by zero; no weapon or creature of the game
// has one, and made-up data gets the smallest sane value instead of a crash.
int roll(std::int32_t modulus)
{
    return nextRandom() % std::max<std::int32_t>(modulus, 1);
}

bool meleeHitRoll(const Creature& attacker, const Creature& defender)
{
    // Widened so that extreme skills cannot overflow the difference.
    const std::int64_t spread = std::int64_t{attacker.skill} - defender.skill;
    return roll(static_cast<std::int32_t>(std::clamp<std::int64_t>(spread, 1, INT32_MAX))) != 0;
}

std::int32_t weaponDamageRoll(const Creature& attacker)
{
    const std::int32_t half = attacker.currentWeapon->damage / 2;
    return half + roll(half);
}

void hitLine(const Creature& attacker, std::u16string_view verb, const Creature& defender,
             std::u16string_view how, std::int32_t damage)
{
    writeText(attacker.name);
    writeText(verb);
    writeText(defender.name);
    writeText(how);
    writeNumber(damage);
    writeText(u" единиц урона.");
    endLine();
}

void missLine(const Creature& attacker, std::u16string_view verb, const Creature& defender,
              std::u16string_view rest)
{
    writeText(attacker.name);
    writeText(verb);
    writeText(defender.name);
    writeText(rest);
    endLine();
}

struct MeleeWords {
    std::u16string_view hitVerb;
    std::u16string_view hitHow;
    std::u16string_view missVerb;
    std::u16string_view missRest;
};

void melee(Creature& attacker, Creature& defender, bool hit, std::int32_t damage,
           const MeleeWords& words)
{
    if (hit) {
        hitLine(attacker, words.hitVerb, defender, words.hitHow, damage);
        defender.health -= damage;
    } else {
        missLine(attacker, words.missVerb, defender, words.missRest);
    }
}

}  // namespace

void biteAttack(Creature& attacker, Creature& defender)
{
    const bool hit = meleeHitRoll(attacker, defender);
    const std::int32_t damage = weaponDamageRoll(attacker);
    melee(attacker, defender, hit, damage,
          {u" кусает ", u"а и наносит ему ", u" пытается укусить ",
           u"а, но тот обрасывает его от себя."});
}

void punchAttack(Creature& attacker, Creature& defender)
{
    const bool hit = meleeHitRoll(attacker, defender);
    const std::int32_t damage = weaponDamageRoll(attacker);
    melee(attacker, defender, hit, damage,
          {u" бьёт ", u"а кулаком и наносит ему ", u" пытается ударить ",
           u"а, но тот блокирует удар."});
}

void kickAttack(Creature& attacker, Creature& defender)
{
    const bool hit = meleeHitRoll(attacker, defender);
    const std::int32_t damage = 2 + roll(2);
    melee(attacker, defender, hit, damage,
          {u" бьёт ", u"а ногой и наносит ему ", u" пытается ударить ",
           u"а ногой, но тот блокирует удар."});
}

void shivAttack(Creature& attacker, Creature& defender)
{
    const bool hit = meleeHitRoll(attacker, defender);
    const std::int32_t damage = weaponDamageRoll(attacker);
    melee(attacker, defender, hit, damage,
          {u" бьёт ", u"а заточкой и наносит ему ", u" пытается ударить ",
           u"а заточкой, но тот блокирует удар."});
}

void firearmAttack(Creature& attacker, Creature& defender)
{
    Weapon& gun = *attacker.currentWeapon;
    const bool hit = roll(attacker.marksmanship) != 0;
    const std::int32_t damage = weaponDamageRoll(attacker);
    const std::u16string_view verb = gun.automatic ? u" выпускает очередь из " : u" стреляет из ";
    const std::int32_t cost = gun.automatic ? 5 : 1;

    writeText(attacker.name);
    writeText(verb);
    writeText(gun.name);
    writeText(u"а в ");
    writeText(defender.name);
    if (hit) {
        writeText(u"а и наносит ему ");
        writeNumber(damage);
        writeText(u" единиц урона.");
        endLine();
        defender.health -= damage;
        gun.ammo -= cost;
    } else {
        writeText(u"а, но промахивается.");
        endLine();
    }
}

}  // namespace tyurma
