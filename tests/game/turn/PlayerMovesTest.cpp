// The map-free rules of the avatar's moves: taps, swipe reach and angles, keys, teleport pairs, and
// the background-music counter.

#include <gtest/gtest.h>

#include <vector>

#include "game/turn/MusicRule.h"
#include "game/model/PlayerMoves.h"

using engine::Vec2;
using namespace player_moves;

namespace {

/// A direction by its number, -1 for none.
int number(std::optional<Direction> direction) { return direction ? directionIndex(*direction) : -1; }

TEST(TapTarget, SelectsTheNeighbourOnOrAroundTheTappedTile) {
    struct Case {
        std::vector<Vec2> neighbours;  // in direction order, as the node graph gives them
        Vec2 touched;
        Vec2 expected;
    };
    const Case cases[] = {
        // Avatar at (10, 10), joined to (6, 10) and (10, 13).
        {{{6, 10}, {10, 13}}, {7, 10}, {6, 10}},   // next to the left neighbour
        {{{6, 10}, {10, 13}}, {6, 10}, {6, 10}},   // on it
        {{{6, 10}, {10, 13}}, {10, 12}, {10, 13}}, // next to the lower neighbour
        {{{6, 10}, {10, 13}}, {5, 11}, {6, 10}},   // a diagonal of the left one
        {{{6, 10}, {10, 13}}, {8, 10}, kNoTile},   // two tiles from both: nothing
        {{{6, 10}, {10, 13}}, {10, 10}, kNoTile},  // the avatar's own node
        // Neighbours (8, 10) (direction 0) and (10, 12) (direction 3): (9, 11) is next to both and
        // the earlier direction wins.
        {{{8, 10}, {10, 12}}, {9, 11}, {8, 10}},
        // A later neighbour's own tile that also lies next to an earlier neighbour goes to the earlier.
        {{{8, 10}, {9, 11}}, {9, 11}, {8, 10}},
        {{}, {3, 3}, kNoTile},  // no joined neighbour at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(tapTarget(c.neighbours, c.touched), c.expected) << c.touched.x << "," << c.touched.y;
}

TEST(TapTarget, CandidatesListSurroundingsBeforeTheNeighboursThemselves) {
    const std::vector<TapCandidate> candidates = tapCandidates({{6, 10}, {10, 13}});
    ASSERT_EQ(candidates.size(), 18u);
    EXPECT_EQ(candidates[0].tile, Vec2(5, 10));
    EXPECT_EQ(candidates[7].tile, Vec2(7, 11));
    EXPECT_EQ(candidates[8].tile, Vec2(9, 13));
    EXPECT_EQ(candidates[8].neighbour, 1);
    EXPECT_EQ(candidates[16].tile, Vec2(6, 10));
    EXPECT_EQ(candidates[17].tile, Vec2(10, 13));
}

TEST(Swipe, MustStartWithinTwoTilesOfTheAvatar) {
    const Vec2 avatar(10, 10);
    EXPECT_TRUE(swipeStartsNearAvatar({10, 10}, avatar));
    EXPECT_TRUE(swipeStartsNearAvatar({12, 8}, avatar));
    EXPECT_FALSE(swipeStartsNearAvatar({13, 10}, avatar));
    EXPECT_FALSE(swipeStartsNearAvatar({10, 7}, avatar));
}

TEST(Swipe, AngleSectorsGiveDirectionsWithExclusiveBounds) {
    struct Case {
        float degrees;
        int direction;
    };
    const Case cases[] = {
        {150.f, 0},   {140.f, -1},  {159.9f, 0},  {160.f, -1},  {-30.f, 1}, {-45.f, -1}, {-15.f, -1},
        {-150.f, 3},  {-140.f, -1}, {-160.f, -1}, {30.f, 2},    {15.f, -1}, {40.f, -1},  {45.f, -1},
        {0.f, -1},    {90.f, -1},   {180.f, -1},  {-90.f, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(number(swipeDirectionForAngle(c.degrees)), c.direction) << c.degrees;
}

TEST(Swipe, AngleIsMeasuredWithYUp) {
    EXPECT_FLOAT_EQ(GetAngleOfLineBetweenTwoPoints({0, 0}, {-10, 10}), 135.f);
    EXPECT_FLOAT_EQ(GetAngleOfLineBetweenTwoPoints({100, 100}, {110, 90}), -45.f);
    // A drag up and to the left at the isometric slope (2:1 tiles) lands in direction 0's sector.
    EXPECT_EQ(number(swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints({0, 0}, {-64, 32}))), 0);
    EXPECT_EQ(number(swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints({0, 0}, {64, -32}))), 1);
    EXPECT_EQ(number(swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints({0, 0}, {64, 32}))), 2);
    EXPECT_EQ(number(swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints({0, 0}, {-64, -32}))), 3);
}

TEST(Keys, ArrowsAndLettersMatchTheScreenDirections) {
    EXPECT_EQ(number(directionForKey("Left")), 0);
    EXPECT_EQ(number(directionForKey("A")), 0);
    EXPECT_EQ(number(directionForKey("Right")), 1);
    EXPECT_EQ(number(directionForKey("D")), 1);
    EXPECT_EQ(number(directionForKey("Up")), 2);
    EXPECT_EQ(number(directionForKey("W")), 2);
    EXPECT_EQ(number(directionForKey("Down")), 3);
    EXPECT_EQ(number(directionForKey("S")), 3);
    EXPECT_EQ(number(directionForKey("Escape")), -1);
    EXPECT_EQ(number(directionForKey("Space")), -1);
}

TEST(Teleports, PairInListOrderAndExtraPadsHaveNoPartner) {
    EXPECT_EQ(teleportPartner(0, 2), 1);
    EXPECT_EQ(teleportPartner(1, 2), 0);
    EXPECT_EQ(teleportPartner(2, 4), 3);
    EXPECT_EQ(teleportPartner(3, 4), 2);
    EXPECT_EQ(teleportPartner(2, 3), -1);  // the odd third pad
    EXPECT_EQ(teleportPartner(4, 6), -1);  // a fifth pad is never a source
    EXPECT_EQ(teleportPartner(0, 1), -1);
    EXPECT_EQ(teleportPartner(-1, 2), -1);
}

TEST(Music, FirstTrackStartsOnFrame101AndTheIndexMovesOnAtOnce) {
    MusicRule rule;
    for (int frame = 1; frame <= 100; ++frame) {
        const MusicRule::Step step = rule.update(false);
        ASSERT_FALSE(step.startTrack) << frame;
        ASSERT_FALSE(step.nextTrack) << frame;
    }
    const MusicRule::Step start = rule.update(false);
    EXPECT_TRUE(start.startTrack);
    EXPECT_TRUE(start.nextTrack);  // same frame: nothing was playing when it began
    EXPECT_EQ(rule.counter(), MusicRule::kCounterAfterTrack);
    EXPECT_FALSE(rule.musicPlaying());
}

TEST(Music, NextStartWaitsAtLeast251FramesAndForTheTrackToEnd) {
    MusicRule rule;
    while (!rule.update(false).startTrack) {
    }
    // The track plays for 600 frames: nothing starts meanwhile.
    for (int frame = 1; frame <= 600; ++frame) ASSERT_FALSE(rule.update(true).startTrack) << frame;
    // It has ended and more than 251 frames have passed: the next one starts at once.
    EXPECT_TRUE(rule.update(false).startTrack);

    // A track that ends at once: the next start comes 251 frames after the previous start.
    int frames = 0;
    while (!rule.update(false).startTrack) ++frames;
    EXPECT_EQ(frames + 1, 251);
}

}  // namespace
