#include "combat/attacks.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "state/creature.h"
#include "state/weapon.h"
#include "state/world.h"

namespace tyurma {

int nextRandom(RandomSource& random)
{
    random.state = random.state * 214013u + 2531011u;
    return static_cast<int>((random.state >> 16) & 0x7FFFu);
}

namespace {

// A modulus below 1 would divide by zero; no weapon or creature of the game
// has one, and made-up data gets the smallest sane value instead of a crash.
int roll(RandomSource& random, std::int32_t modulus)
{
    return nextRandom(random) % std::max<std::int32_t>(modulus, 1);
}

bool meleeHitRoll(RandomSource& random, const Creature& attacker, const Creature& defender)
{
    // Widened so that extreme skills cannot overflow the difference.
    const std::int64_t spread = std::int64_t{attacker.skill} - defender.skill;
    return roll(random, static_cast<std::int32_t>(std::clamp<std::int64_t>(spread, 1, INT32_MAX))) != 0;
}

std::int32_t weaponDamageRoll(RandomSource& random, const Creature& attacker)
{
    const std::int32_t half = attacker.currentWeapon->damage / 2;
    return half + roll(random, half);
}

// The words of a melee attack around the two names. An instrument, when
// there is one, stands after the defender's name; the miss names it only
// when missInstrument says so.
struct MeleeWords {
    std::u16string_view hitVerb;   // before the defender's name
    std::u16string_view hitHow;    // between the name (or the instrument) and the damage
    std::u16string_view missVerb;  // before the defender's name
    std::u16string_view missRest;  // after it (or after the instrument)
    std::u16string_view instrument = {};
    bool missInstrument = false;
};

// Both rolls are made before anything is said; a miss throws the damage
// roll away.
void strike(Creature& attacker, Creature& defender, bool hit, std::int32_t damage,
            const MeleeWords& words)
{
    writeText(attacker.name);
    writeText(hit ? words.hitVerb : words.missVerb);
    writeText(defender.name);
    writeText(u"а");
    if (!words.instrument.empty() && (hit || words.missInstrument)) {
        writeText(u" ");
        writeText(words.instrument);
    }
    if (hit) {
        writeText(words.hitHow);
        writeNumber(damage);
        writeText(u" единиц урона.");
    } else {
        writeText(words.missRest);
    }
    endLine();
    if (hit) {
        defender.health -= damage;
    }
}

void weaponStrike(RandomSource& random, Creature& attacker, Creature& defender, const MeleeWords& words)
{
    const bool hit = meleeHitRoll(random, attacker, defender);
    const std::int32_t damage = weaponDamageRoll(random, attacker);
    strike(attacker, defender, hit, damage, words);
}

}  // namespace

void biteAttack(RandomSource& random, Creature& attacker, Creature& defender)
{
    weaponStrike(random, attacker, defender,
                 {u" кусает ", u" и наносит ему ", u" пытается укусить ",
                  u", но тот отбрасывает его от себя."});
}

void punchAttack(RandomSource& random, Creature& attacker, Creature& defender)
{
    weaponStrike(random, attacker, defender,
                 {u" бьёт ", u" и наносит ему ", u" пытается ударить ", u", но тот блокирует удар.",
                  attacker.currentWeapon->instrumental, false});
}

void kickAttack(RandomSource& random, Creature& attacker, Creature& defender)
{
    // The legs hurt the same whatever the hands hold.
    const bool hit = meleeHitRoll(random, attacker, defender);
    const std::int32_t damage = 2 + roll(random, 2);
    strike(attacker, defender, hit, damage,
           {u" бьёт ", u" и наносит ему ", u" пытается ударить ", u", но тот блокирует удар.",
            u"ногой", true});
}

void bladeAttack(RandomSource& random, Creature& attacker, Creature& defender)
{
    weaponStrike(random, attacker, defender,
                 {u" бьёт ", u" и наносит ему ", u" пытается ударить ", u", но тот блокирует удар.",
                  attacker.currentWeapon->instrumental, true});
}

void firearmAttack(RandomSource& random, Creature& attacker, Creature& defender)
{
    Weapon& gun = *attacker.currentWeapon;
    const bool hit = roll(random, attacker.marksmanship) != 0;
    const std::int32_t damage = weaponDamageRoll(random, attacker);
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
        writeLine(u" единиц урона.");
        defender.health -= damage;
        gun.ammo -= cost;
    } else {
        writeLine(u"а, но промахивается.");
    }
}

}  // namespace tyurma
