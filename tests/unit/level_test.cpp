#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/creature.h"
#include "combat/weapon.h"
#include "items/item.h"
#include "items/item_use.h"
#include "shell/game.h"
#include "world/level.h"
#include "world/room.h"
#include "world_teardown.h"

namespace tyurma {
namespace {

class Level : public ::testing::Test {
protected:
    void SetUp() override { buildWorld(); }
    void TearDown() override { test::destroyWorld(); }

    struct Named {
        Room* room;
        const char* name;
    };

    static std::vector<Named> allRooms()
    {
        return {{lowerCorridor1, "lowerCorridor1"}, {lowerCorridor2, "lowerCorridor2"},
                {lowerCorridor3, "lowerCorridor3"}, {lowerCorridor4, "lowerCorridor4"},
                {lockedCell, "lockedCell"},         {startingCell, "startingCell"},
                {darkCell, "darkCell"},             {upperCorridor2, "upperCorridor2"},
                {upperCorridor1, "upperCorridor1"}, {upperCorridor3, "upperCorridor3"},
                {tortureRoom, "tortureRoom"},       {exitRoom, "exitRoom"}};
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
    const Links expected[] = {
        {lowerCorridor1, nullptr, nullptr, lowerCorridor2, nullptr},
        {lowerCorridor2, nullptr, lockedCell, lowerCorridor3, lowerCorridor1},
        {lowerCorridor3, nullptr, startingCell, lowerCorridor4, lowerCorridor2},
        {lowerCorridor4, upperCorridor2, darkCell, nullptr, lowerCorridor3},
        {lockedCell, lowerCorridor2, nullptr, nullptr, nullptr},
        {startingCell, lowerCorridor3, nullptr, nullptr, nullptr},
        {darkCell, lowerCorridor4, nullptr, nullptr, nullptr},
        {upperCorridor2, nullptr, lowerCorridor4, upperCorridor3, upperCorridor1},
        {upperCorridor1, nullptr, tortureRoom, upperCorridor2, nullptr},
        {upperCorridor3, nullptr, exitRoom, nullptr, upperCorridor2},
        {tortureRoom, upperCorridor1, nullptr, nullptr, nullptr},
        {exitRoom, upperCorridor3, nullptr, nullptr, nullptr},
    };
    for (const Links& l : expected) {
        SCOPED_TRACE(::testing::Message() << "row " << (&l - expected) + 1);
        EXPECT_EQ(l.room->north, l.north);
        EXPECT_EQ(l.room->south, l.south);
        EXPECT_EQ(l.room->east, l.east);
        EXPECT_EQ(l.room->west, l.west);
        // Every passage can be walked back.
        if (l.north) {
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
        total += line.size() + 1;
    }
    EXPECT_EQ(total, 492u);
    EXPECT_EQ(levelPlan[8].substr(levelPlan[8].size() - 17), std::u16string(17, u' '));
}

TEST_F(Level, EveryPictureIsThePlanWithOneMarkedLine)
{
    struct Picture {
        Room* room;
        std::size_t markedLine;
        std::size_t length;
    };
    const Picture pictures[] = {
        {lowerCorridor1, 7, 496}, {lowerCorridor2, 7, 502}, {lowerCorridor3, 7, 492},
        {lowerCorridor4, 7, 488}, {startingCell, 9, 492},   {darkCell, 9, 492},
        {upperCorridor2, 2, 492}, {upperCorridor1, 2, 494}, {upperCorridor3, 2, 492},
        {tortureRoom, 4, 496},    {exitRoom, 5, 492},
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
        for (std::size_t end; (end = picture.find(u'\n', start)) != std::u16string::npos;
             start = end + 1) {
            lines.push_back(picture.substr(start, end - start));
        }
        ASSERT_EQ(lines.size(), levelPlan.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i + 1 == p.markedLine) {
                EXPECT_NE(lines[i].find(marker), std::u16string::npos);
            } else {
                EXPECT_EQ(lines[i], levelPlan[i]) << "line " << i + 1;
            }
        }
    }
    EXPECT_TRUE(lockedCell->mapPicture.empty());
    EXPECT_TRUE(lockedCell->name.empty());
    EXPECT_TRUE(lockedCell->description.empty());
}

TEST_F(Level, OnlyTheWestCellIsLocked)
{
    for (const Named& r : allRooms()) {
        EXPECT_EQ(r.room->isOpen, r.room != lockedCell) << r.name;
    }
}

TEST_F(Level, EnemiesStandInTheirRoomsAndNameTheirCorpses)
{
    for (const Named& r : allRooms()) {
        Creature* expected = r.room == startingCell     ? zombieCellmate
                             : r.room == lowerCorridor3 ? patrolGuard
                             : r.room == upperCorridor1 ? dozingGuard
                             : r.room == upperCorridor3 ? doorGuard
                                                        : nullptr;
        EXPECT_EQ(r.room->occupant, expected) << r.name;
        if (expected) {
            EXPECT_EQ(expected->room, r.room) << r.name;
            EXPECT_EQ(r.room->corpseName, expected->name) << r.name;
        } else {
            EXPECT_TRUE(r.room->corpseName.empty()) << r.name;
        }
    }
    EXPECT_EQ(startingCell->corpseName, u"Зомби-сокамерник");
    EXPECT_EQ(upperCorridor3->corpseName, u"Охранник");
}

TEST_F(Level, ItemsLieInSlotZeroOfTheirRooms)
{
    for (const Named& r : allRooms()) {
        Item* expected = r.room == tortureRoom      ? cellKey
                         : r.room == darkCell       ? cellMedkit
                         : r.room == upperCorridor3 ? corridorMedkit
                                                    : nullptr;
        EXPECT_EQ(r.room->items[0], expected) << r.name;
        EXPECT_EQ(r.room->items[1], nullptr) << r.name;
        EXPECT_EQ(r.room->items[2], nullptr) << r.name;
    }
    EXPECT_EQ(cellKey->use, useKey);
    EXPECT_EQ(cellMedkit->use, useMedkit);
    EXPECT_EQ(corridorMedkit->use, useMedkit);
}

TEST_F(Level, CastIsArmedAsIssued)
{
    EXPECT_EQ(zombieCellmate->weapons[0], fists);
    EXPECT_EQ(zombieCellmate->weapons[1], shiv);
    EXPECT_EQ(zombieCellmate->currentWeapon, shiv);
    for (int slot = 2; slot < weaponSlotCount; ++slot) {
        EXPECT_EQ(zombieCellmate->weapons[slot], nullptr);
    }
    const Creature* guards[] = {patrolGuard, dozingGuard, doorGuard};
    Weapon* pistols[] = {patrolParabellum, dozingParabellum, doorParabellum};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(guards[i]->weapons[0], fists);
        EXPECT_EQ(guards[i]->weapons[1], nullptr);
        EXPECT_EQ(guards[i]->weapons[2], pistols[i]);
        EXPECT_EQ(guards[i]->currentWeapon, pistols[i]);
        EXPECT_EQ(pistols[i]->ammo, 10);
    }
    EXPECT_EQ(patrolParabellum->actionLabel, u"Выстрелить из парабеллума");
    EXPECT_TRUE(dozingParabellum->actionLabel.empty());

    EXPECT_EQ(player->health, 60);
    EXPECT_EQ(player->room, startingCell);
    EXPECT_EQ(player->currentWeapon, fists);
    EXPECT_EQ(player->weapons[0], fists);
    for (int slot = 1; slot < weaponSlotCount; ++slot) {
        EXPECT_EQ(player->weapons[slot], nullptr);
    }
    for (Item* item : player->items) {
        EXPECT_EQ(item, nullptr);
    }
}

}  // namespace
}  // namespace tyurma
