#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks.h"
#include "combat/fight.h"
#include "combat/loot.h"
#include "game_fixture.h"
#include "world/scene.h"

namespace tyurma::test {
namespace {

TEST(NextRandom, StartsFromOneAndIsNeverSeeded)
{
    World world;
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        drawn.push_back(nextRandom(world.random));
    }
    EXPECT_EQ(drawn, expected);
}

TEST(AttackChoice, FollowsKindAndTheExactNameOfFangs)
{
    struct Case {
        const char16_t* name;
        WeaponKind kind;
        AttackRoutine attack;
    };
    const Case cases[] = {
        {u"клыки", bareHands, biteAttack},   {u"Клыки", bareHands, punchAttack},
        {u"клыки ", bareHands, punchAttack}, {u"клыкиии", bareHands, punchAttack},
        {u"кулаки", bareHands, punchAttack}, {u"клыки", blade, shivAttack},
        {u"заточка", blade, shivAttack},     {u"парабеллум", firearm, firearmAttack},
        {u"клыки", 3, firearmAttack},        {u"ружьё", 5, firearmAttack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeWeapon(c.name, u"", u"", 4, 0, false, c.kind)->attack, c.attack)
            << "kind " << c.kind;
    }
}

// Two fighters with numbers a test sets; the random source starts at 1, so
// the first draws are 41 and 18467.
class Attack : public ::testing::Test {
protected:
    Weapon fists{u"кулаки", u"", u"", 4, 0, false, bareHands, punchAttack};
    Weapon gun{u"парабеллум", u"", u"", 10, 10, false, firearm, firearmAttack};
    Weapon blade_{u"заточка", u"", u"", 6, 0, false, blade, shivAttack};
    Creature attacker{u"Торнвальд", u"", u"", 60, 10, 10, &fists, &fists};
    Creature defender{u"Охранник", u"", u"", 15, 4, 6, &fists, &fists};
    RandomSource random;
    FakeConsole console;

    // One attack from the first draws on a defender of 15, with the weapon in
    // the attacker's hand; what it wrote.
    std::string attackOnce(AttackRoutine attack, Weapon* weapon)
    {
        random = RandomSource{};
        console.clearOutput();
        attacker.currentWeapon = weapon;
        defender.health = 15;
        attack(random, attacker, defender);
        return console.output();
    }
};

TEST_F(Attack, MeleeHitsUnlessTheRollModuloTheSkillSpreadIsZero)
{
    struct Case {
        AttackRoutine attack;
        int attackerSkill;
        int defenderSkill;
        const char* line;
        int health;
    };
    // 41 % 8 = 1 hits; 41 % 41 = 0 misses; a spread below 2 never hits.
    const Case cases[] = {
        {punchAttack, 10, 2, "Торнвальд бьёт Охранника кулаком и наносит ему 3 единиц урона.\n", 12},
        {punchAttack, 43, 2, "Торнвальд пытается ударить Охранника, но тот блокирует удар.\n", 15},
        {punchAttack, 5, 4, "Торнвальд пытается ударить Охранника, но тот блокирует удар.\n", 15},
        {punchAttack, 4, 4, "Торнвальд пытается ударить Охранника, но тот блокирует удар.\n", 15},
        {punchAttack, 2, 10, "Торнвальд пытается ударить Охранника, но тот блокирует удар.\n", 15},
        {kickAttack, 10, 2, "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n", 12},
        {kickAttack, 43, 2, "Торнвальд пытается ударить Охранника ногой, но тот блокирует удар.\n",
         15},
        {biteAttack, 10, 2, "Торнвальд кусает Охранника и наносит ему 3 единиц урона.\n", 12},
        {biteAttack, 43, 2,
         "Торнвальд пытается укусить Охранника, но тот отбрасывает его от себя.\n", 15},
    };
    for (const Case& c : cases) {
        random = RandomSource{};
        console.clearOutput();
        attacker.skill = c.attackerSkill;
        defender.skill = c.defenderSkill;
        defender.health = 15;
        c.attack(random, attacker, defender);
        EXPECT_EQ(console.output(), c.line);
        EXPECT_EQ(defender.health, c.health);
        EXPECT_EQ(nextRandom(random), 6334) << "every attack draws exactly twice";
    }
}

TEST_F(Attack, DamageRollsFromHalfTheWeaponsDamage)
{
    // 18467 % 3 = 2: the shiv deals 3 + 2; the kick ignores the weapon in hand.
    attacker.currentWeapon = &blade_;
    shivAttack(random, attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника заточкой и наносит ему 5 единиц урона.\n");
    EXPECT_EQ(defender.health, 10);

    random = RandomSource{};
    attacker.currentWeapon = &gun;
    console.clearOutput();
    kickAttack(random, attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n");
    EXPECT_EQ(defender.health, 7);
}

// Fangs and fists of damage 10 roll 5 + 18467 % 5 = 7; the kick rolls
// 2 + 18467 % 2 = 3 whatever the attacker holds.
TEST_F(Attack, BiteAndPunchRollTheWeaponsDamageAndTheKickItsOwn)
{
    const auto fangs = makeWeapon(u"клыки", u"", u"", 10, 0, false, bareHands);
    const auto knuckles = makeWeapon(u"кастет", u"", u"", 10, 0, false, bareHands);
    const struct {
        AttackRoutine attack;
        Weapon* weapon;
        const char* line;
        int health;
    } cases[] = {
        {biteAttack, fangs.get(), "Торнвальд кусает Охранника и наносит ему 7 единиц урона.\n", 8},
        {fangs->attack, fangs.get(), "Торнвальд кусает Охранника и наносит ему 7 единиц урона.\n",
         8},
        {punchAttack, knuckles.get(),
         "Торнвальд бьёт Охранника кулаком и наносит ему 7 единиц урона.\n", 8},
        {knuckles->attack, knuckles.get(),
         "Торнвальд бьёт Охранника кулаком и наносит ему 7 единиц урона.\n", 8},
        {kickAttack, fangs.get(), "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n",
         12},
        {kickAttack, knuckles.get(),
         "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) + 1);
        EXPECT_EQ(attackOnce(c.attack, c.weapon), c.line);
        EXPECT_EQ(defender.health, c.health);
    }
}

// A weapon of damage 1 has a damage roll modulo 0 and a shooter without
// marksmanship a hit roll modulo 0 or less: both are taken modulo 1, so the
// damage is 0 and the shot misses, and nothing divides by zero.
TEST_F(Attack, ARollModuloLessThanOneIsTakenModuloOne)
{
    Weapon feeble{u"кастет", u"", u"", 1, 0, false, bareHands, punchAttack};
    Weapon dud{u"парабеллум", u"", u"", 1, 10, false, firearm, firearmAttack};
    const struct {
        AttackRoutine attack;
        Weapon* weapon;
        int marksmanship;
        const char* line;
    } cases[] = {
        {punchAttack, &feeble, 10, "Торнвальд бьёт Охранника кулаком и наносит ему 0 единиц урона.\n"},
        {firearmAttack, &dud, 10,
         "Торнвальд стреляет из парабеллума в Охранника и наносит ему 0 единиц урона.\n"},
        {firearmAttack, &gun, 0, "Торнвальд стреляет из парабеллума в Охранника, но промахивается.\n"},
        {firearmAttack, &gun, -5,
         "Торнвальд стреляет из парабеллума в Охранника, но промахивается.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) + 1);
        attacker.marksmanship = c.marksmanship;
        EXPECT_EQ(attackOnce(c.attack, c.weapon), c.line);
        EXPECT_EQ(defender.health, 15);
        EXPECT_EQ(nextRandom(random), 6334) << "every attack draws exactly twice";
    }
}

TEST_F(Attack, HealthMayFallBelowZeroAndTheFullDamageIsReported)
{
    attacker.currentWeapon = &gun;  // 5 + 18467 % 5 = 7
    defender.health = 2;
    firearmAttack(random, attacker, defender);
    EXPECT_EQ(console.output(),
              "Торнвальд стреляет из парабеллума в Охранника и наносит ему 7 единиц урона.\n");
    EXPECT_EQ(defender.health, -5);
}

TEST_F(Attack, FirearmSpendsCartridgesOnlyOnAHitAndNeverRefusesToFire)
{
    struct Case {
        int marksmanship;
        bool automatic;
        int ammo;
        const char* line;
        int ammoAfter;
    };
    const Case cases[] = {
        {10, false, 0,
         "Торнвальд стреляет из парабеллума в Охранника и наносит ему 7 единиц урона.\n", -1},
        {41, false, 0, "Торнвальд стреляет из парабеллума в Охранника, но промахивается.\n", 0},
        {10, true, 3,
         "Торнвальд выпускает очередь из парабеллума в Охранника и наносит ему 7 единиц урона.\n",
         -2},
        {41, true, 3,
         "Торнвальд выпускает очередь из парабеллума в Охранника, но промахивается.\n", 3},
    };
    for (const Case& c : cases) {
        random = RandomSource{};
        console.clearOutput();
        gun.automatic = c.automatic;
        gun.ammo = c.ammo;
        attacker.currentWeapon = &gun;
        attacker.marksmanship = c.marksmanship;
        attacker.skill = 0;  // skills play no part in shooting
        firearmAttack(random, attacker, defender);
        EXPECT_EQ(console.output(), c.line);
        EXPECT_EQ(gun.ammo, c.ammoAfter);
    }
}

// A fight in a room of the real floor, the player alone with the enemy there.
class Fight : public WorldTest {
protected:
    // Runs the fight of the room on the given input; true if the game ended.
    bool fightIn(Room* room, const std::string& input)
    {
        world->player->room = room;
        // The old console lets go of the console operations when destroyed,
        // so it must go before the new one takes them.
        console.reset();
        console = std::make_unique<FakeConsole>(input);
        try {
            EXPECT_EQ(fight(*world, *room->occupant), FightOutcome::enemyDied);
        } catch (const ProgramExit&) {
            return true;
        }
        return false;
    }

    std::string output() const { return console->output(); }

    std::unique_ptr<FakeConsole> console;
};

TEST_F(Fight, LosingEndsTheGameAfterTheDeathText)
{
    // A zombie that can hit: the player's punch misses at spread 1, the
    // zombie's shiv hits (6334 % 29 = 12) for 3 + 26500 % 3 = 4.
    world->zombieCellmate->skill = 30;
    world->player->health = 1;
    ASSERT_TRUE(fightIn(world->startingCell, "а\n"));
    EXPECT_EQ(output(),
              "Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.\n"
              "Торнвальд готовится к бою.\n" +
                  std::string(kWait) + kClear +
                  "Торнвальд: 1 ЕЗ\t\tЗомби-сокамерник: 10 ЕЗ\n"
                  "a) ударить кулаком\n"
                  "б) Ударить ногой\n"
                  "в) Сменить оружие\n"
                  "Торнвальд пытается ударить Зомби-сокамерника, но тот блокирует удар.\n"
                  "Зомби-сокамерник бьёт Торнвальда заточкой и наносит ему 4 единиц урона.\n" +
                  kWait + kWait + kClear +
                  "Не выдержав ранений, Торнвальд, захлёбываясь кровью, падает на пол.\n"
                  "Ты проиграл. Конец игры.\n" +
                  kWait);
    EXPECT_EQ(world->player->health, -3);
}

const std::string fistsMenu = "a) ударить кулаком\n"
                              "б) Ударить ногой\n"
                              "в) Сменить оружие\n";

TEST_F(Fight, AnEmptiedPistolFiresOnceMoreThenTheGuardFallsBackToHisFists)
{
    removeOccupant(world->startingCell);
    world->patrolParabellum->ammo = 0;
    // Kick (41 % 6 hits for 2 + 18467 % 2 = 3), the guard fires at zero
    // cartridges (6334 % 6 hits for 5 + 26500 % 5 = 5); kick (19169 % 6 hits
    // for 2 + 15724 % 2 = 2), the guard, now below zero, punches with spread
    // 1 and misses, without a word about the change.
    EXPECT_TRUE(fightIn(world->lowerCorridor3, "б\nб\n"));
    EXPECT_EQ(world->patrolParabellum->ammo, -1);
    EXPECT_EQ(world->patrolGuard->currentWeapon, world->fists);
    const std::string out = output();
    const std::size_t opened = out.find(kWait);
    ASSERT_NE(opened, std::string::npos);
    EXPECT_EQ(out.substr(opened + std::string(kWait).size()),
              std::string(kClear) + "Торнвальд: 60 ЕЗ\t\tОхранник: 15 ЕЗ\n" + fistsMenu +
                  "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n"
                  "Охранник стреляет из парабеллума в Торнвальда и наносит ему 5 единиц урона.\n" +
                  kWait + kClear + "Торнвальд: 55 ЕЗ\t\tОхранник: 12 ЕЗ\n" + fistsMenu +
                  "Торнвальд бьёт Охранника ногой и наносит ему 2 единиц урона.\n"
                  "Охранник пытается ударить Торнвальда, но тот блокирует удар.\n" +
                  kWait + kClear + "Торнвальд: 55 ЕЗ\t\tОхранник: 10 ЕЗ\n" + fistsMenu +
                  // The end of input at the menu ends the game with a line end.
                  "\n");
}

// Healing costs no turn: from the menu to the next turn's cleared screen
// there is the medkit's answer and its waits, and no reply of the enemy.
TEST_F(Fight, AMedkitFromTheMenuGivesTheEnemyNoTurn)
{
    const struct {
        int health;
        std::string answer;
        int healed;
        bool used;
    } cases[] = {
        {50, std::string("Ты восстановил 10 единиц здоровья.\n") + kWait, 60, true},
        {60, std::string("У тебя и так здоровье дай Бог каждому.\n") + kWait + kWait, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "health " << c.health);
        rebuild();
        removeOccupant(world->startingCell);
        Item* medkit = world->adopt(makeMedkit());
        world->player->items[0] = medkit;
        world->player->health = c.health;
        ASSERT_TRUE(fightIn(world->lowerCorridor3, "г\n"));
        const std::string out = output();
        const std::string menu = fistsMenu + "г) Использовать аптечку (1).\n";
        const std::size_t at = out.find(menu);
        ASSERT_NE(at, std::string::npos) << out;
        const std::size_t from = at + menu.size();
        const std::size_t next = out.find(kClear, out.find(kClear, from) + 1);
        ASSERT_NE(next, std::string::npos) << out;
        EXPECT_EQ(out.substr(from, next - from), kClear + c.answer);
        EXPECT_EQ(out.substr(next), std::string(kClear) + "Торнвальд: " + std::to_string(c.healed) +
                                        " ЕЗ\t\tОхранник: 15 ЕЗ\n" + fistsMenu +
                                        (c.used ? "" : "г) Использовать аптечку (1).\n") + "\n");
        EXPECT_EQ(world->player->health, c.healed);
        EXPECT_EQ(world->player->items[0], c.used ? nullptr : medkit);
    }
}

TEST_F(Fight, MenuCountsMedkitsAndUsesTheFirst)
{
    removeOccupant(world->startingCell);
    Item* first = world->adopt(makeMedkit());
    Item* second = world->adopt(makeMedkit());
    first->slotIndex = 1;
    second->slotIndex = 2;
    world->player->items[1] = first;
    world->player->items[2] = second;
    world->player->health = 50;
    world->player->weapons[firearm] = world->dozingParabellum;  // no label: only the count shows
    world->player->currentWeapon = world->dozingParabellum;
    ASSERT_TRUE(fightIn(world->lowerCorridor3, "г\n"));
    const std::string menu = "Торнвальд: 50 ЕЗ\t\tОхранник: 15 ЕЗ\n"
                             "a)  (10)\n"
                             "б) Ударить ногой\n"
                             "в) Сменить оружие\n"
                             "г) Использовать аптечку (2).\n";
    EXPECT_NE(output().find(menu + kClear + "Ты восстановил 10 единиц здоровья.\n" + kWait),
              std::string::npos);
    EXPECT_EQ(world->player->items[1], nullptr);
    EXPECT_EQ(world->player->items[2], second);
    EXPECT_NE(output().find("г) Использовать аптечку (1).\n"), std::string::npos);
}

// Before the first turn the player's death is tested first: a fight that
// opens with both sides down is lost. A won fight ends with its message and
// leaves the dead enemy in its room for the caller to loot.
TEST_F(Fight, TheOpeningEndsAFightWithASideAlreadyDown)
{
    const std::string opening = "Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.\n"
                                "Торнвальд готовится к бою.\n" +
                                std::string(kWait);
    const std::string defeat = opening + kWait + kClear +
                               "Не выдержав ранений, Торнвальд, захлёбываясь кровью, падает на "
                               "пол.\nТы проиграл. Конец игры.\n" +
                               kWait;
    const std::string victory = opening + kWait + kClear +
                                "Мощный удар отбрасывает зомби к стене и он, кашляя кровью, "
                                "сползает на пол. Он\nбольше не шевелится.\nТы выиграл бой.\n";
    const struct {
        int player;
        int enemy;
        bool ends;
        const std::string& output;
    } cases[] = {
        {0, 0, true, defeat},
        {0, 10, true, defeat},
        {-4, -4, true, defeat},
        {60, 0, false, victory},
        {1, -7, false, victory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << ", enemy " << c.enemy);
        rebuild();
        world->player->health = c.player;
        world->zombieCellmate->health = c.enemy;
        EXPECT_EQ(fightIn(world->startingCell, ""), c.ends);
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(world->startingCell->occupant, world->zombieCellmate);
        EXPECT_EQ(world->player->weapons[blade], nullptr);
    }
}

// A won fight in the middle of a scene: the spoils, the enemy gone from the
// World, a wait, the room drawn again with the corpse and its floor, and
// then the outer scene's floor lines once more.
class WonFight : public WorldTest {
protected:
    std::string sceneAfterWin(Room* room, Creature* enemy)
    {
        world->player->room = room;
        enemy->health = 0;
        FakeConsole console;
        showScene(*world);
        return console.output();
    }
};

TEST_F(WonFight, LootsTheCorpseAndDrawsTheRoomAgain)
{
    const std::string out = sceneAfterWin(world->startingCell, world->zombieCellmate);
    const std::string won = "больше не шевелится.\nТы выиграл бой.\n";
    const std::size_t at = out.find(won);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at + won.size(), std::string(kWait).size() + std::string(kClear).size()),
              std::string(kWait) + kClear);
    const std::string after = out.substr(at + won.size() + std::string(kWait).size() +
                                         std::string(kClear).size());
    EXPECT_EQ(after.substr(0, after.find(kClear)),
              std::string("Ты забрал с тела Зомби-сокамерника: заточка\n") + kWait);
    EXPECT_TRUE(after.ends_with("Текущее здоровье: 60\n\nКамера.\nЗдесь ты гнил последние три "
                                "недели.\nЗдесь лежит труп: Зомби-сокамерник\n"))
        << after;
    EXPECT_EQ(world->startingCell->occupant, nullptr);
    EXPECT_EQ(world->startingCell->corpseName, u"Зомби-сокамерник");
    EXPECT_EQ(world->zombieCellmate, nullptr);
    EXPECT_EQ(world->player->weapons[blade], world->shiv);
    EXPECT_EQ(world->creatures.size(), 4u);
}

TEST_F(WonFight, ShowsTheFloorOfTheRoomTwice)
{
    removeOccupant(world->startingCell);
    const std::string out = sceneAfterWin(world->upperCorridor3, world->doorGuard);
    EXPECT_TRUE(out.ends_with("Лампа на стене постоянно искрит и мигает.\n"
                              "Здесь лежит труп: Охранник\n"
                              "Здесь лежит аптечка.\n"
                              "Здесь лежит аптечка.\n"))
        << out;
    EXPECT_EQ(world->doorGuard, nullptr);
}

// Looting on prepared corpses: the player arrives with or without a pistol.
class Loot : public WorldTest {
protected:
    void prepare() override
    {
        removeOccupant(world->startingCell);
        world->player->room = world->lowerCorridor3;
        world->patrolGuard->health = 0;
    }

    std::string loot()
    {
        FakeConsole console;
        takeSpoils(*world->player, *world->patrolGuard);
        return console.output();
    }
};

TEST_F(Loot, TakesTheWeaponIntoAnEmptySlot)
{
    world->patrolParabellum->ammo = -1;
    EXPECT_EQ(loot(), "Ты забрал с тела Охранника: парабеллум\n");
    EXPECT_EQ(world->player->weapons[firearm], world->patrolParabellum);
    EXPECT_EQ(world->patrolParabellum->ammo, -1);
    EXPECT_EQ(world->player->currentWeapon, world->fists);
    EXPECT_EQ(world->patrolGuard->weapons[firearm], nullptr);
    EXPECT_EQ(world->patrolGuard->currentWeapon, nullptr);
    // The pistol now belongs to the player: destroying the guard keeps it.
    world->destroy(world->patrolGuard);
    EXPECT_EQ(world->player->weapons[firearm], world->patrolParabellum);
    EXPECT_EQ(world->patrolParabellum->ammo, -1);
}

TEST_F(Loot, PoursCartridgesIntoTheWeaponOfTheSameKind)
{
    struct Case {
        int theirs;
        int mine;
        const char* message;
        int after;
    };
    const Case cases[] = {
        {10, 3, "Ты забрал с тела Охранника 10 патронов для парабеллума\n", 13},
        {-1, 3, "Ты забрал с тела Охранника -1 патронов для парабеллума\n", 2},
        {0, 3, "", 3},
    };
    for (const Case& c : cases) {
        rebuild();
        world->player->weapons[firearm] = world->doorParabellum;
        world->doorParabellum->ammo = c.mine;
        world->patrolParabellum->ammo = c.theirs;
        EXPECT_EQ(loot(), c.message);
        EXPECT_EQ(world->doorParabellum->ammo, c.after);
        EXPECT_EQ(world->player->weapons[firearm], world->doorParabellum);
        // The emptied pistol goes with the guard.
        world->destroy(world->patrolGuard);
        EXPECT_EQ(world->patrolParabellum, nullptr);
        EXPECT_EQ(world->player->weapons[firearm], world->doorParabellum);
    }
}

TEST_F(Loot, LeavesAPistolGivenUpForTheFists)
{
    world->patrolGuard->currentWeapon = world->fists;
    EXPECT_EQ(loot(), "");
    EXPECT_EQ(world->player->weapons[firearm], nullptr);
}

}  // namespace
}  // namespace tyurma::test
