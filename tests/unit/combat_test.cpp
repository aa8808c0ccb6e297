#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks.h"
#include "combat/fight.h"
#include "combat/loot.h"
#include "game_fixture.h"
#include "world/level.h"

namespace tyurma::test {
namespace {

TEST(NextRandom, StartsFromOneAndIsNeverSeeded)
{
    randomState = 1;
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    std::vector<int> drawn;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        drawn.push_back(nextRandom());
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
        EXPECT_EQ(Weapon(c.name, u"", u"", 4, 0, false, c.kind).attack, c.attack)
            << "kind " << c.kind;
    }
}

// Two fighters with numbers a test sets; the random source starts at 1, so
// the first draws are 41 and 18467.
class Attack : public ::testing::Test {
protected:
    void SetUp() override { randomState = 1; }

    Weapon gun{u"парабеллум", u"", u"", 10, 10, false, firearm};
    Weapon blade_{u"заточка", u"", u"", 6, 0, false, blade};
    Creature attacker{u"Торнвальд", u"", u"", 60, 10, 10, fists};
    Creature defender{u"Охранник", u"", u"", 15, 4, 6, fists};
    FakeConsole console;

    // One attack from the first draws on a defender of 15, with the weapon in
    // the attacker's hand; what it wrote.
    std::string attackOnce(AttackRoutine attack, Weapon* weapon)
    {
        randomState = 1;
        console.clearOutput();
        attacker.currentWeapon = weapon;
        defender.health = 15;
        attack(attacker, defender);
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
        randomState = 1;
        console.clearOutput();
        attacker.skill = c.attackerSkill;
        defender.skill = c.defenderSkill;
        defender.health = 15;
        c.attack(attacker, defender);
        EXPECT_EQ(console.output(), c.line);
        EXPECT_EQ(defender.health, c.health);
        EXPECT_EQ(nextRandom(), 6334) << "every attack draws exactly twice";
    }
}

TEST_F(Attack, DamageRollsFromHalfTheWeaponsDamage)
{
    // 18467 % 3 = 2: the shiv deals 3 + 2; the kick ignores the weapon in hand.
    attacker.currentWeapon = &blade_;
    shivAttack(attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника заточкой и наносит ему 5 единиц урона.\n");
    EXPECT_EQ(defender.health, 10);

    randomState = 1;
    attacker.currentWeapon = &gun;
    console.clearOutput();
    kickAttack(attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n");
    EXPECT_EQ(defender.health, 7);
}

// Fangs and fists of damage 10 roll 5 + 18467 % 5 = 7; the kick rolls
// 2 + 18467 % 2 = 3 whatever the attacker holds.
TEST_F(Attack, BiteAndPunchRollTheWeaponsDamageAndTheKickItsOwn)
{
    Weapon fangs{u"клыки", u"", u"", 10, 0, false, bareHands};
    Weapon knuckles{u"кастет", u"", u"", 10, 0, false, bareHands};
    const struct {
        AttackRoutine attack;
        Weapon* weapon;
        const char* line;
        int health;
    } cases[] = {
        {biteAttack, &fangs, "Торнвальд кусает Охранника и наносит ему 7 единиц урона.\n", 8},
        {fangs.attack, &fangs, "Торнвальд кусает Охранника и наносит ему 7 единиц урона.\n", 8},
        {punchAttack, &knuckles,
         "Торнвальд бьёт Охранника кулаком и наносит ему 7 единиц урона.\n", 8},
        {knuckles.attack, &knuckles,
         "Торнвальд бьёт Охранника кулаком и наносит ему 7 единиц урона.\n", 8},
        {kickAttack, &fangs, "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n", 12},
        {kickAttack, &knuckles, "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n",
         12},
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
    Weapon feeble{u"кастет", u"", u"", 1, 0, false, bareHands};
    Weapon dud{u"парабеллум", u"", u"", 1, 10, false, firearm};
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
        EXPECT_EQ(nextRandom(), 6334) << "every attack draws exactly twice";
    }
}

TEST_F(Attack, HealthMayFallBelowZeroAndTheFullDamageIsReported)
{
    attacker.currentWeapon = &gun;  // 5 + 18467 % 5 = 7
    defender.health = 2;
    firearmAttack(attacker, defender);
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
        randomState = 1;
        console.clearOutput();
        gun.automatic = c.automatic;
        gun.ammo = c.ammo;
        attacker.currentWeapon = &gun;
        attacker.marksmanship = c.marksmanship;
        attacker.skill = 0;  // skills play no part in shooting
        firearmAttack(attacker, defender);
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
        player->room = room;
        // The old console lets go of the console operations when destroyed,
        // so it must go before the new one takes them.
        console.reset();
        console = std::make_unique<FakeConsole>(input);
        try {
            fight(*player, *room->occupant);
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
    zombieCellmate->skill = 30;
    player->health = 1;
    ASSERT_TRUE(fightIn(startingCell, "а\n"));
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
    EXPECT_EQ(player->health, -3);
}

const std::string fistsMenu = "a) ударить кулаком\n"
                              "б) Ударить ногой\n"
                              "в) Сменить оружие\n";

TEST_F(Fight, AnEmptiedPistolFiresOnceMoreThenTheGuardFallsBackToHisFists)
{
    removeOccupant(startingCell);
    patrolParabellum->ammo = 0;
    // Kick (41 % 6 hits for 2 + 18467 % 2 = 3), the guard fires at zero
    // cartridges (6334 % 6 hits for 5 + 26500 % 5 = 5); kick (19169 % 6 hits
    // for 2 + 15724 % 2 = 2), the guard, now below zero, punches with spread
    // 1 and misses, without a word about the change.
    EXPECT_TRUE(fightIn(lowerCorridor3, "б\nб\n"));
    EXPECT_EQ(patrolParabellum->ammo, -1);
    EXPECT_EQ(patrolGuard->currentWeapon, fists);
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
        removeOccupant(startingCell);
        Item* medkit = makeMedkit();
        player->items[0] = medkit;
        player->health = c.health;
        ASSERT_TRUE(fightIn(lowerCorridor3, "г\n"));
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
        EXPECT_EQ(player->health, c.healed);
        EXPECT_EQ(player->items[0], c.used ? nullptr : medkit);
    }
}

TEST_F(Fight, MenuCountsMedkitsAndUsesTheFirst)
{
    removeOccupant(startingCell);
    Item* first = makeMedkit();
    Item* second = makeMedkit();
    first->slotIndex = 1;
    second->slotIndex = 2;
    player->items[1] = first;
    player->items[2] = second;
    player->health = 50;
    player->weapons[firearm] = dozingParabellum;  // no label: only the count shows
    player->currentWeapon = dozingParabellum;
    ASSERT_TRUE(fightIn(lowerCorridor3, "г\n"));
    const std::string menu = "Торнвальд: 50 ЕЗ\t\tОхранник: 15 ЕЗ\n"
                             "a)  (10)\n"
                             "б) Ударить ногой\n"
                             "в) Сменить оружие\n"
                             "г) Использовать аптечку (2).\n";
    EXPECT_NE(output().find(menu + kClear + "Ты восстановил 10 единиц здоровья.\n" + kWait),
              std::string::npos);
    EXPECT_EQ(player->items[1], nullptr);
    EXPECT_EQ(player->items[2], second);
    EXPECT_NE(output().find("г) Использовать аптечку (1).\n"), std::string::npos);
}

// Before the first turn the player's death is tested first: a fight that
// opens with both sides down is lost.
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
                                "сползает на пол. Он\nбольше не шевелится.\nТы выиграл бой.\n" +
                                kWait + kClear + "Ты забрал с тела Зомби-сокамерника: заточка\n" +
                                kWait + kClear;
    const struct {
        int player;
        int enemy;
        bool ends;
        const std::string& start;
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
        player->health = c.player;
        zombieCellmate->health = c.enemy;
        EXPECT_EQ(fightIn(startingCell, ""), c.ends);
        if (c.ends) {
            EXPECT_EQ(output(), c.start);
        } else {
            EXPECT_EQ(output().substr(0, c.start.size()), c.start);
            EXPECT_EQ(startingCell->occupant, nullptr);
        }
    }
}

TEST_F(Fight, AnEnemyAlreadyDeadIsBeatenAtOnce)
{
    zombieCellmate->health = 0;
    EXPECT_FALSE(fightIn(startingCell, ""));
    EXPECT_EQ(startingCell->occupant, nullptr);
    EXPECT_EQ(player->weapons[blade], shiv);
    EXPECT_EQ(output().rfind("Зомби издаёт рёв и бросается на тебя, вытянув вперёд руки.\n"
                             "Торнвальд готовится к бою.\n" +
                                 std::string(kWait) + kWait + kClear +
                                 "Мощный удар отбрасывает зомби к стене и он, кашляя кровью, "
                                 "сползает на пол. Он\nбольше не шевелится.\nТы выиграл бой.\n" +
                                 kWait + kClear + "Ты забрал с тела Зомби-сокамерника: заточка\n" +
                                 kWait + kClear,
                             0),
              0u);
}

// Looting on prepared corpses: the player arrives with or without a pistol.
class Loot : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        removeOccupant(startingCell);
        player->room = lowerCorridor3;
        patrolGuard->health = 0;
    }

    std::string loot()
    {
        FakeConsole console;
        lootCorpse(*player, *patrolGuard);
        const std::string& out = console.output();
        return out.substr(0, out.find(kWait));
    }
};

TEST_F(Loot, TakesTheWeaponIntoAnEmptySlot)
{
    patrolParabellum->ammo = -1;
    EXPECT_EQ(loot(), "Ты забрал с тела Охранника: парабеллум\n");
    EXPECT_EQ(player->weapons[firearm], patrolParabellum);
    EXPECT_EQ(patrolParabellum->ammo, -1);
    EXPECT_EQ(player->currentWeapon, fists);
    EXPECT_EQ(lowerCorridor3->occupant, nullptr);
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
        player->weapons[firearm] = doorParabellum;
        doorParabellum->ammo = c.mine;
        patrolParabellum->ammo = c.theirs;
        EXPECT_EQ(loot(), c.message);
        EXPECT_EQ(doorParabellum->ammo, c.after);
        EXPECT_EQ(player->weapons[firearm], doorParabellum);
    }
}

TEST_F(Loot, LeavesAPistolGivenUpForTheFists)
{
    patrolGuard->currentWeapon = fists;
    EXPECT_EQ(loot(), "");
    EXPECT_EQ(player->weapons[firearm], nullptr);
}

TEST_F(Loot, ShowsTheSceneWithTheCorpseAfterAWait)
{
    FakeConsole console;
    lootCorpse(*player, *patrolGuard);
    const std::string& out = console.output();
    const std::string tail = std::string(kWait) + kClear;
    ASSERT_NE(out.find(tail), std::string::npos);
    EXPECT_NE(out.find("Коридор.\nВоздух здесь гуляет по стенам\nЗдесь лежит труп: Охранник\n",
                       out.find(tail)),
              std::string::npos);
}

}  // namespace
}  // namespace tyurma::test
