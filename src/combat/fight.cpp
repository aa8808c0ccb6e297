#include "combat/fight.h"

#include "combat/attacks.h"
#include "combat/loot.h"
#include "console/console.h"
#include "state/world.h"

namespace tyurma {

namespace {

// The last words of the game: whoever ran the fight ends it without
// another word.
FightOutcome defeat(Creature& hero)
{
    waitForKey();
    clearScreen();
    writeText(hero.deathText);
    writeLine(u"\nТы проиграл. Конец игры.");
    waitForKey();
    return FightOutcome::lost;
}

void announceVictory(const Creature& enemy)
{
    waitForKey();
    clearScreen();
    writeText(enemy.deathText);
    writeLine(u"\nТы выиграл бой.");
}

// A fight lasts while both sides stand.
bool isOver(const Creature& hero, const Creature& enemy)
{
    return hero.health < 1 || enemy.health < 1;
}

// The player's death is looked at first: when both are down, he has lost.
FightOutcome finish(Creature& hero, const Creature& enemy)
{
    if (hero.health < 1) {
        return defeat(hero);
    }
    announceVictory(enemy);
    return FightOutcome::won;
}

void enemyReply(RandomSource& random, Creature& enemy, Creature& hero)
{
    if (enemy.health < 1) {
        return;
    }
    // An emptied pistol still fires at exactly zero; below zero the enemy
    // falls back to its fists without a word.
    if (enemy.currentWeapon->ammo < 0) {
        enemy.currentWeapon = enemy.weapons[fistsSlot];
    }
    enemy.currentWeapon->attack(random, enemy, hero);
    waitForKey();
}

void showStatus(const Creature& hero, const Creature& enemy)
{
    writeText(hero.name);
    writeText(u": ");
    writeNumber(hero.health);
    writeText(u" ЕЗ\t\t");
    writeText(enemy.name);
    writeText(u": ");
    writeNumber(enemy.health);
    writeLine(u" ЕЗ");
}

struct Medkits {
    int count = 0;
    Item* first = nullptr;
};

Medkits findMedkits(const Creature& hero)
{
    Medkits found;
    for (Item* item : hero.items) {
        if (item && item->kind == ItemKind::medkit) {
            if (!found.first) {
                found.first = item;
            }
            ++found.count;
        }
    }
    return found;
}

// The first option is labelled with the Latin letter a, unlike the others;
// in plain text with the Cyrillic one the fight takes, since a screen
// reader names a Latin letter in English and a listener types back what he
// heard.
void showMenu(const Creature& hero, const Medkits& medkits)
{
    const Weapon& weapon = *hero.currentWeapon;
    writeText(playsPlainText() ? u"а) " : u"a) ");
    writeText(weapon.actionLabel);
    if (weapon.showsAmmo) {
        writeText(u" (");
        writeNumber(weapon.ammo);
        writeText(u")");
    }
    endLine();
    writeLine(u"б) Ударить ногой");
    writeLine(u"в) Сменить оружие");
    if (medkits.count > 0) {
        writeText(u"г) Использовать аптечку (");
        writeNumber(medkits.count);
        writeLine(u").");
    }
}

}  // namespace

FightOutcome fight(World& world, Creature& enemy)
{
    Creature& hero = *world.player;
    writeLine(enemy.introText);
    writeLine(hero.introText);
    waitForKey();

    while (!isOver(hero, enemy)) {
        clearScreen();
        showStatus(hero, enemy);
        const Medkits medkits = findMedkits(hero);
        showMenu(hero, medkits);

        const int choice = readChar();
        switch (choice) {
        case endOfInput:
            // Nobody is left to answer the menu.
            endLine();
            return FightOutcome::inputEnded;
        case u'а':
            hero.currentWeapon->attack(world.random, hero, enemy);
            enemyReply(world.random, enemy, hero);
            break;
        case u'б':
            kickAttack(world.random, hero, enemy);
            enemyReply(world.random, enemy, hero);
            break;
        case u'в':
            chooseWeapon(hero);
            break;
        case u'г':
            if (medkits.count > 0) {
                medkits.first->use(world, *medkits.first);
            } else {
                writeLine(u"У тебя нет аптечек.");
            }
            break;
        default:
            writeLine(u"Такой команды нет. Нажми Enter.");
            waitForKey();
            break;
        }
        skipChar();
    }
    return finish(hero, enemy);
}

}  // namespace tyurma
