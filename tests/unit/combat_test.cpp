#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks.h"
#include "combat/fight.h"
#include "combat/loot.h"
#include "combat/roster.h"
#include "console/console.h"
#include "floor/scene.h"
#include "game_fixture.h"
#include "state/leaving.h"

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

// Two fighters with numbers a test sets; the random source starts at 1, so
// the first draws are 41 and 18467.
class Attack : public ::testing::Test {
protected:
    Weapon fists{.name = u"кулаки", .instrumental = u"кулаком", .damage = 4, .kind = bareHands,
                 .attack = punchAttack};
    Weapon gun{.name = u"парабеллум", .damage = 10, .ammo = 10, .showsAmmo = true, .kind = firearm,
               .slot = 2, .attack = firearmAttack};
    Weapon blade_{.name = u"заточка", .instrumental = u"заточкой", .damage = 6, .kind = blade,
                  .slot = 1, .attack = bladeAttack};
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
    bladeAttack(random, attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника заточкой и наносит ему 5 единиц урона.\n");
    EXPECT_EQ(defender.health, 10);

    random = RandomSource{};
    attacker.currentWeapon = &gun;
    console.clearOutput();
    kickAttack(random, attacker, defender);
    EXPECT_EQ(console.output(), "Торнвальд бьёт Охранника ногой и наносит ему 3 единиц урона.\n");
    EXPECT_EQ(defender.health, 7);
}

// Fangs and knuckles of damage 10 roll 5 + 18467 % 5 = 7; the kick rolls
// 2 + 18467 % 2 = 3 whatever the attacker holds. A punch names the weapon in
// hand by its instrumental, a bite none.
TEST_F(Attack, BiteAndPunchRollTheWeaponsDamageAndTheKickItsOwn)
{
    Weapon fangs{.name = u"клыки", .damage = 10, .kind = bareHands, .attack = biteAttack};
    Weapon knuckles{.name = u"кастет", .instrumental = u"кастетом", .damage = 10, .kind = bareHands,
                    .attack = punchAttack};
    const struct {
        AttackRoutine attack;
        Weapon* weapon;
        const char* line;
        int health;
    } cases[] = {
        {biteAttack, &fangs, "Торнвальд кусает Охранника и наносит ему 7 единиц урона.\n", 8},
        {punchAttack, &knuckles, "Торнвальд бьёт Охранника кастетом и наносит ему 7 единиц урона.\n",
         8},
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
    Weapon feeble{.name = u"кастет", .instrumental = u"кулаком", .damage = 1, .kind = bareHands,
                  .attack = punchAttack};
    Weapon dud{.name = u"парабеллум", .damage = 1, .ammo = 10, .kind = firearm,
               .slot = 2, .attack = firearmAttack};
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
    // Runs the fight of the room on the given input.
    FightOutcome fightIn(Room* room, const std::string& input)
    {
        world->player->room = room;
        // The old console lets go of the console operations when destroyed,
        // so it must go before the new one takes them.
        console.reset();
        console = std::make_unique<FakeConsole>(input);
        return fight(*world, *room->occupant);
    }

    std::string output() const { return console->output(); }

    std::unique_ptr<FakeConsole> console;
};

TEST_F(Fight, IsLostAfterTheDeathTextAndTheKeyAfterIt)
{
    // A zombie that can hit: the player's punch misses at spread 1, the
    // zombie's shiv hits (6334 % 29 = 12) for 3 + 26500 % 3 = 4.
    world->zombieCellmate->skill = 30;
    world->player->health = 1;
    ASSERT_EQ(fightIn(world->startingCell, "а\nа\n"), FightOutcome::lost);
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
    // Nothing is read after the death: the second answer is still there.
    EXPECT_EQ(readChar(), u'а');
}

const std::string fistsMenu = "a) ударить кулаком\n"
                              "б) Ударить ногой\n"
                              "в) Сменить оружие\n";

TEST_F(Fight, AnEmptiedPistolFiresOnceMoreThenTheGuardFallsBackToHisFists)
{
    removeOccupant(world->startingCell);
    issued.patrolPistol->ammo = 0;
    // Kick (41 % 6 hits for 2 + 18467 % 2 = 3), the guard fires at zero
    // cartridges (6334 % 6 hits for 5 + 26500 % 5 = 5); kick (19169 % 6 hits
    // for 2 + 15724 % 2 = 2), the guard, now below zero, punches with spread
    // 1 and misses, without a word about the change.
    EXPECT_EQ(fightIn(world->lowerCorridor3, "б\nб\n"), FightOutcome::inputEnded);
    EXPECT_EQ(issued.patrolPistol->ammo, -1);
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
        ASSERT_EQ(fightIn(world->lowerCorridor3, "г\n"), FightOutcome::inputEnded);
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
    world->player->weapons[firearm] = issued.dozingPistol;  // no label: only the count shows
    world->player->currentWeapon = issued.dozingPistol;
    ASSERT_EQ(fightIn(world->lowerCorridor3, "г\n"), FightOutcome::inputEnded);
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

// A weapon the game does not have is one row: put into the player's hand it
// gets its own menu line and its own words in the attack. Against the
// patrol guard the first draw, 41, hits at a skill spread of 6 and misses
// at 41; a damage of 8 rolls 4 + 18467 % 4 = 7.
TEST_F(Fight, ANewWeaponIsOneRow)
{
    const struct {
        Weapon row;
        int skill;
        const char* menuLine;
        const char* attackLine;
    } cases[] = {
        {{.name = u"нож", .instrumental = u"ножом", .actionLabel = u"Ударить ножом", .damage = 8,
          .kind = blade, .slot = 3, .attack = bladeAttack},
         10, "a) Ударить ножом\n", "Торнвальд бьёт Охранника ножом и наносит ему 7 единиц урона.\n"},
        {{.name = u"нож", .instrumental = u"ножом", .actionLabel = u"Ударить ножом", .damage = 8,
          .kind = blade, .slot = 3, .attack = bladeAttack},
         45, "a) Ударить ножом\n", "Торнвальд пытается ударить Охранника ножом, но тот блокирует удар.\n"},
        {{.name = u"наган", .instrumental = u"наганом", .actionLabel = u"Выстрелить из нагана",
          .damage = 8, .ammo = 7, .showsAmmo = true, .kind = firearm, .slot = 4,
          .attack = firearmAttack},
         10, "a) Выстрелить из нагана (7)\n",
         "Торнвальд стреляет из нагана в Охранника и наносит ему 7 единиц урона.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuLine);
        rebuild();
        removeOccupant(world->startingCell);
        Weapon* weapon = world->adopt(makeWeapon(c.row));
        world->player->weapons[static_cast<std::size_t>(weapon->slot)] = weapon;
        world->player->currentWeapon = weapon;
        world->player->skill = c.skill;
        EXPECT_EQ(fightIn(world->lowerCorridor3, "а\n"), FightOutcome::inputEnded);
        const std::string menu = std::string("Торнвальд: 60 ЕЗ\t\tОхранник: 15 ЕЗ\n") + c.menuLine +
                                 "б) Ударить ногой\nв) Сменить оружие\n";
        EXPECT_NE(output().find(menu + c.attackLine + "Охранник стреляет"), std::string::npos)
            << output();
    }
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
        FightOutcome outcome;
        const std::string& output;
    } cases[] = {
        {0, 0, FightOutcome::lost, defeat},
        {0, 10, FightOutcome::lost, defeat},
        {-4, -4, FightOutcome::lost, defeat},
        {60, 0, FightOutcome::won, victory},
        {1, -7, FightOutcome::won, victory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << ", enemy " << c.enemy);
        rebuild();
        world->player->health = c.player;
        world->zombieCellmate->health = c.enemy;
        EXPECT_EQ(fightIn(world->startingCell, ""), c.outcome);
        EXPECT_EQ(output(), c.output);
        EXPECT_EQ(world->startingCell->occupant, world->zombieCellmate);
        EXPECT_EQ(world->player->weapons[blade], nullptr);
    }
}

// A won fight in the middle of a scene: the spoils, the enemy gone from the
// game (but not from the World), a wait, the room drawn again with the corpse and its floor, and
// then the outer scene's floor lines once more.
class WonFight : public WorldTest {
protected:
    std::string sceneAfterWin(Room* room, Creature* enemy)
    {
        world->player->room = room;
        enemy->health = 0;
        FakeConsole console;
        EXPECT_FALSE(showScene(*world).over());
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
    EXPECT_TRUE(world->zombieCellmate->retired);
    EXPECT_EQ(world->player->weapons[blade], issued.shiv);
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
    EXPECT_TRUE(world->doorGuard->retired);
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
    issued.patrolPistol->ammo = -1;
    EXPECT_EQ(loot(), "Ты забрал с тела Охранника: парабеллум\n");
    EXPECT_EQ(world->player->weapons[firearm], issued.patrolPistol);
    EXPECT_EQ(issued.patrolPistol->ammo, -1);
    EXPECT_EQ(world->player->currentWeapon, world->fists);
    EXPECT_EQ(world->patrolGuard->weapons[firearm], nullptr);
    EXPECT_EQ(world->patrolGuard->currentWeapon, nullptr);
    // The pistol now belongs to the player: the guard leaving keeps it.
    retireEnemy(*world->patrolGuard, world->fists);
    EXPECT_EQ(world->player->weapons[firearm], issued.patrolPistol);
    EXPECT_FALSE(issued.patrolPistol->retired);
    EXPECT_EQ(issued.patrolPistol->ammo, -1);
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
        world->player->weapons[firearm] = issued.doorPistol;
        issued.doorPistol->ammo = c.mine;
        issued.patrolPistol->ammo = c.theirs;
        EXPECT_EQ(loot(), c.message);
        EXPECT_EQ(issued.doorPistol->ammo, c.after);
        EXPECT_EQ(world->player->weapons[firearm], issued.doorPistol);
        // The cartridges moved: the emptied pistol goes with the guard.
        EXPECT_EQ(issued.patrolPistol->ammo, 0);
        retireEnemy(*world->patrolGuard, world->fists);
        EXPECT_TRUE(issued.patrolPistol->retired);
        EXPECT_FALSE(issued.doorPistol->retired);
        EXPECT_EQ(world->player->weapons[firearm], issued.doorPistol);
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
