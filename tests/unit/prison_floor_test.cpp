// The prison floor as the game builds it from its tables, checked for what
// must hold of any floor: every passage can be walked back, every room can
// be reached, and every picture is the plan with one line marking the room.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "floor/movement.h"
#include "floor/prison_floor.h"
#include "game_fixture.h"

namespace tyurma::test {
namespace {

using Level = WorldTest;

// The exit that leads back the way an exit came: north and south, east and
// west.
Room* Room::*opposite(Room* Room::*exit)
{
    if (exit == &Room::north) {
        return &Room::south;
    }
    if (exit == &Room::south) {
        return &Room::north;
    }
    return exit == &Room::east ? &Room::west : &Room::east;
}

TEST_F(Level, EveryPassageLeadsBothWays)
{
    std::size_t passages = 0;
    for (const auto& room : world->rooms) {
        for (const Direction& direction : directions) {
            if (Room* to = room.get()->*direction.exit) {
                ++passages;
                EXPECT_EQ(to->*opposite(direction.exit), room.get())
                    << utf8::encode(room->description) << " -> " << utf8::encode(direction.words.front());
            }
        }
    }
    EXPECT_GT(passages, 0u);
}

// Through open and locked doors alike, from the player's cell.
TEST_F(Level, EveryRoomCanBeReachedFromTheStartingCell)
{
    std::set<const Room*> seen = {world->player->room};
    std::vector<const Room*> next = {world->player->room};
    while (!next.empty()) {
        const Room* room = next.back();
        next.pop_back();
        for (const Direction& direction : directions) {
            const Room* to = room->*direction.exit;
            if (to && seen.insert(to).second) {
                next.push_back(to);
            }
        }
    }
    for (const auto& room : world->rooms) {
        EXPECT_TRUE(seen.count(room.get())) << utf8::encode(room->description);
    }
}

std::vector<std::u16string> linesOf(const std::u16string& picture)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = picture.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
        lines.push_back(picture.substr(start, end - start));
    }
    EXPECT_EQ(start, picture.size()) << "the picture ends with a line end";
    return lines;
}

// A line as the terminal shows it: every tab drawn out in blanks to the next
// multiple of eight columns.
std::u16string drawnOut(std::u16string_view line)
{
    std::u16string drawn;
    for (char16_t c : line) {
        if (c == u'\t') {
            drawn.append(8 - drawn.size() % 8, u' ');
        } else {
            drawn += c;
        }
    }
    return drawn;
}

// A room either has no picture at all or the whole plan with exactly one
// marker, on a line that differs from the plan's, every other line as drawn.
// The marker is written over the blanks of its line: drawn out, the whole
// line is the plan's, column for column, but for the marker's eight.
TEST_F(Level, EveryPictureIsThePlanWithOneMarkedLine)
{
    const std::u16string marker = u"ТЫ ЗДЕСЬ";
    std::size_t pictures = 0;
    for (const auto& room : world->rooms) {
        const std::u16string& picture = room->mapPicture;
        if (picture.empty()) {
            continue;
        }
        ++pictures;
        SCOPED_TRACE(utf8::encode(room->description));
        const std::size_t first = picture.find(marker);
        ASSERT_NE(first, std::u16string::npos);
        EXPECT_EQ(picture.find(marker, first + 1), std::u16string::npos);
        const std::vector<std::u16string> lines = linesOf(picture);
        ASSERT_EQ(lines.size(), levelPlan.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == levelPlan[i]) {
                continue;
            }
            ++changed;
            const std::u16string drawn = drawnOut(lines[i]);
            const std::size_t column = drawn.find(marker);
            ASSERT_NE(column, std::u16string::npos) << "line " << i + 1;
            std::u16string expected = drawnOut(levelPlan[i]);
            ASSERT_LE(column + marker.size(), expected.size()) << "line " << i + 1;
            EXPECT_EQ(expected.substr(column, marker.size()), std::u16string(marker.size(), u' '))
                << "line " << i + 1 << ": the marker stands on a wall";
            expected.replace(column, marker.size(), marker);
            EXPECT_EQ(utf8::encode(drawn), utf8::encode(expected)) << "line " << i + 1;
        }
        EXPECT_EQ(changed, 1u);
    }
    // Only the locked cell, which nobody sees before it opens, goes without.
    EXPECT_EQ(pictures, world->rooms.size() - 1);
    EXPECT_TRUE(world->lockedCell->mapPicture.empty());
}

// Two rooms never share a picture: the marker tells them apart.
TEST_F(Level, NoTwoPicturesAreAlike)
{
    std::set<std::u16string> seen;
    for (const auto& room : world->rooms) {
        if (!room->mapPicture.empty()) {
            EXPECT_TRUE(seen.insert(room->mapPicture).second) << utf8::encode(room->description);
        }
    }
}

}  // namespace
}  // namespace tyurma::test
