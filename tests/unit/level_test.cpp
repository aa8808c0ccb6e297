/*
 * Compares the built prison floor with literal tables kept here: exits, map pictures, locks,
 * occupants, items and weapons. Each test reads the world its fixture holds and changes nothing,
 * so no test depends on another. Links are compared as pointers, which proves that rooms,
 * creatures and items refer to the very objects the world names and not to equal ones. Three of
 * the tests walk one shared list of rooms and expect null, empty or open for the rooms they do not
 * single out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "items/item_use.h"
#include "world/prison_floor.h"

namespace tyurma::test {
namespace {

class Level : public WorldTest {
protected:

    // Failure messages need a name from here, as the locked cell's own name and description are
    // empty.
    struct Named {
        Room* room;
        const char* name;
    };

    std::vector<Named> allRooms() const
    {
        return {{world->lowerCorridor1, "lowerCorridor1"}, {world->lowerCorridor2, "lowerCorridor2"},
                {world->lowerCorridor3, "lowerCorridor3"}, {world->lowerCorridor4, "lowerCorridor4"},
                {world->lockedCell, "lockedCell"},         {world->startingCell, "startingCell"},
                {world->darkCell, "darkCell"},             {world->upperCorridor2, "upperCorridor2"},
                {world->upperCorridor1, "upperCorridor1"}, {world->upperCorridor3, "upperCorridor3"},
                {world->tortureRoom, "tortureRoom"},       {world->exitRoom, "exitRoom"}};
    }
};

TEST_F(Level, PassagesLinkTheFloorAsDrawn)
{
    struct Links {
        Room* room;
        Room* north;
        Room* south;
        Room* east;
        Room* west;
    };
    // The locked cell is linked like any other room: its door is closed by isOpen, not by a
    // missing exit. The lower and upper corridors meet in one place, lowerCorridor4 going north to
    // upperCorridor2.
    const Links expected[] = {
        {world->lowerCorridor1, nullptr, nullptr, world->lowerCorridor2, nullptr},
        {world->lowerCorridor2, nullptr, world->lockedCell, world->lowerCorridor3, world->lowerCorridor1},
        {world->lowerCorridor3, nullptr, world->startingCell, world->lowerCorridor4, world->lowerCorridor2},
        {world->lowerCorridor4, world->upperCorridor2, world->darkCell, nullptr, world->lowerCorridor3},
        {world->lockedCell, world->lowerCorridor2, nullptr, nullptr, nullptr},
        {world->startingCell, world->lowerCorridor3, nullptr, nullptr, nullptr},
        {world->darkCell, world->lowerCorridor4, nullptr, nullptr, nullptr},
        {world->upperCorridor2, nullptr, world->lowerCorridor4, world->upperCorridor3, world->upperCorridor1},
        {world->upperCorridor1, nullptr, world->tortureRoom, world->upperCorridor2, nullptr},
        {world->upperCorridor3, nullptr, world->exitRoom, nullptr, world->upperCorridor2},
        {world->tortureRoom, world->upperCorridor1, nullptr, nullptr, nullptr},
        {world->exitRoom, world->upperCorridor3, nullptr, nullptr, nullptr},
    };
    for (const Links& l : expected) {
        SCOPED_TRACE(::testing::Message() << "row " << (&l - expected) + 1);
        EXPECT_EQ(l.room->north, l.north);
        EXPECT_EQ(l.room->south, l.south);
        EXPECT_EQ(l.room->east, l.east);
        EXPECT_EQ(l.room->west, l.west);
        // Every passage can be walked back.
        if (l.north) {
            // The neighbour is taken from the table, not from the room, so a null exit in the
            // built floor fails above without being followed here.
            EXPECT_EQ(l.north->south, l.room);
        }
        if (l.south) {
            EXPECT_EQ(l.south->north, l.room);
        }
        if (l.east) {
            EXPECT_EQ(l.east->west, l.room);
        }
        if (l.west) {
            EXPECT_EQ(l.west->east, l.room);
        }
    }
}

TEST_F(Level, PlanIsElevenLinesOf492CodeUnits)
{
    EXPECT_EQ(drawPlan(0, u"").size(), 492u);
    std::size_t total = 0;
    for (std::u16string_view line : levelPlan) {
        // The extra one is the line feed that ends each line of a drawn picture but is not stored
        // in levelPlan.
        total += line.size() + 1;
    }
    EXPECT_EQ(total, 492u);
    // Index 8 is the ninth line, the one marked for the starting and dark cells. Its 17 trailing
    // blanks count towards the 492. A line under 17 units would make the subtraction wrap and
    // substr throw.
    EXPECT_EQ(levelPlan[8].substr(levelPlan[8].size() - 17), std::u16string(17, u' '));
}

TEST_F(Level, EveryPictureIsThePlanWithOneMarkedLine)
{
    // markedLine counts from 1, and length is in UTF-16 code units with line feeds included.
    struct Picture {
        Room* room;
        std::size_t markedLine;
        std::size_t length;
    };
    // A length other than 492 means that the marked line is longer or shorter than the plan's:
    // lowerCorridor2 gains 10 units (502), lowerCorridor4 loses 4 (488). The locked cell has no
    // row because it has no picture.
    const Picture pictures[] = {
        {world->lowerCorridor1, 7, 496}, {world->lowerCorridor2, 7, 502}, {world->lowerCorridor3, 7, 492},
        {world->lowerCorridor4, 7, 488}, {world->startingCell, 9, 492},   {world->darkCell, 9, 492},
        {world->upperCorridor2, 2, 492}, {world->upperCorridor1, 2, 494}, {world->upperCorridor3, 2, 492},
        {world->tortureRoom, 4, 496},    {world->exitRoom, 5, 492},
    };
    const std::u16string marker = u"ТЫ ЗДЕСЬ";
    for (const Picture& p : pictures) {
        const std::u16string& picture = p.room->mapPicture;
        SCOPED_TRACE(::testing::Message() << "picture " << (&p - pictures) + 1);
        EXPECT_EQ(picture.size(), p.length);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(picture.back(), u'\n');
        const std::size_t first = picture.find(marker);
        ASSERT_NE(first, std::u16string::npos);
        EXPECT_EQ(picture.find(marker, first + 1), std::u16string::npos);

        std::vector<std::u16string> lines;
        std::size_t start = 0;
        // Only text closed by a line feed becomes a line; the check of the last character above
        // makes sure that nothing is left over.
        for (std::size_t end; (end = picture.find(u'\n', start)) != std::u16string::npos;
             start = end + 1) {
            lines.push_back(picture.substr(start, end - start));
        }
        ASSERT_EQ(lines.size(), levelPlan.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // markedLine 7 is index 6. On that line only the marker is looked for; the total
            // length above is what bounds the rest of it.
            if (i + 1 == p.markedLine) {
                EXPECT_NE(lines[i].find(marker), std::u16string::npos);
            } else {
                EXPECT_EQ(lines[i], levelPlan[i]) << "line " << i + 1;
            }
        }
    }
    EXPECT_TRUE(world->lockedCell->mapPicture.empty());
    EXPECT_TRUE(world->lockedCell->name.empty());
    EXPECT_TRUE(world->lockedCell->description.empty());
}

TEST_F(Level, OnlyTheWestCellIsLocked)
{
    for (const Named& r : allRooms()) {
        EXPECT_EQ(r.room->isOpen, r.room != world->lockedCell) << r.name;
    }
}

TEST_F(Level, EnemiesStandInTheirRoomsAndNameTheirCorpses)
{
    for (const Named& r : allRooms()) {
        // Rooms outside these four expect no occupant. The player is not counted as one, so the
        // starting cell names the cellmate although both stand there.
        Creature* expected = r.room == world->startingCell     ? world->zombieCellmate
                             : r.room == world->lowerCorridor3 ? world->patrolGuard
                             : r.room == world->upperCorridor1 ? world->dozingGuard
                             : r.room == world->upperCorridor3 ? world->doorGuard
                                                        : nullptr;
        EXPECT_EQ(r.room->occupant, expected) << r.name;
        if (expected) {
            EXPECT_EQ(expected->room, r.room) << r.name;
            EXPECT_EQ(r.room->corpseName, expected->name) << r.name;
        } else {
            EXPECT_TRUE(r.room->corpseName.empty()) << r.name;
        }
    }
    // The loop compares two built values, which would agree even if both were wrong, so two names
    // are pinned as literals.
    EXPECT_EQ(world->startingCell->corpseName, u"Зомби-сокамерник");
    EXPECT_EQ(world->upperCorridor3->corpseName, u"Охранник");
}

TEST_F(Level, ItemsLieInSlotZeroOfTheirRooms)
{
    for (const Named& r : allRooms()) {
        Item* expected = r.room == world->tortureRoom      ? world->cellKey
                         : r.room == world->darkCell       ? world->cellMedkit
                         : r.room == world->upperCorridor3 ? world->corridorMedkit
                                                    : nullptr;
        EXPECT_EQ(r.room->items[0], expected) << r.name;
        EXPECT_EQ(r.room->items[1], nullptr) << r.name;
        EXPECT_EQ(r.room->items[2], nullptr) << r.name;
    }
    EXPECT_EQ(world->cellKey->use, useKey);
    EXPECT_EQ(world->cellMedkit->use, useMedkit);
    EXPECT_EQ(world->corridorMedkit->use, useMedkit);
}

TEST_F(Level, CastIsArmedAsIssued)
{
    EXPECT_EQ(world->zombieCellmate->weapons[0], world->fists);
    EXPECT_EQ(world->zombieCellmate->weapons[1], world->shiv);
    EXPECT_EQ(world->zombieCellmate->currentWeapon, world->shiv);
    for (int slot = 2; slot < weaponSlotCount; ++slot) {
        EXPECT_EQ(world->zombieCellmate->weapons[slot], nullptr);
    }
    // Guards and pistols are paired by index, so both arrays must keep the same order.
    const Creature* guards[] = {world->patrolGuard, world->dozingGuard, world->doorGuard};
    Weapon* pistols[] = {world->patrolParabellum, world->dozingParabellum, world->doorParabellum};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(guards[i]->weapons[0], world->fists);
        // Slot 1, where the cellmate keeps his shiv, stays empty for a guard; the pistol goes to
        // slot 2.
        EXPECT_EQ(guards[i]->weapons[1], nullptr);
        EXPECT_EQ(guards[i]->weapons[2], pistols[i]);
        EXPECT_EQ(guards[i]->currentWeapon, pistols[i]);
        EXPECT_EQ(pistols[i]->ammo, 10);
    }
    // Pistols alike in ammo can still differ in text: the dozing guard's has no action label.
    EXPECT_EQ(world->patrolParabellum->actionLabel, u"Выстрелить из парабеллума");
    EXPECT_TRUE(world->dozingParabellum->actionLabel.empty());

    EXPECT_EQ(world->player->health, 60);
    EXPECT_EQ(world->player->room, world->startingCell);
    EXPECT_EQ(world->player->currentWeapon, world->fists);
    EXPECT_EQ(world->player->weapons[0], world->fists);
    for (int slot = 1; slot < weaponSlotCount; ++slot) {
        EXPECT_EQ(world->player->weapons[slot], nullptr);
    }
    for (Item* item : world->player->items) {
        EXPECT_EQ(item, nullptr);
    }
}

}  // namespace
}  // namespace tyurma::test
