// The tree of target paths: shared first steps merge, the tree stops at six levels of three tiles,
// and each segment's orientation and start follow the step it draws.

#include <gtest/gtest.h>

#include <vector>

#include "game/model/PathTree.h"

using engine::Vec2;

namespace {

/// A path over `tiles`, each tile's map position made from it so that entries can be told apart.
PATH_INFO pathOver(const std::vector<Vec2>& tiles) {
    PATH_INFO path;
    path.tiles = tiles;
    for (const Vec2 t : tiles) path.positions.push_back({t.x * 100.f, t.y * 10.f});
    return path;
}

int usedEntries(const PathTree& tree) {
    int used = 0;
    for (int level = 0; level < path_tree::kLevels; ++level) used += tree.entryCount(level);
    return used;
}

TEST(PathTreeTest, PathsSharingTheirFirstStepsShareThoseEntries) {
    PathTree tree;
    tree.addPath(pathOver({{3, 3}, {6, 3}, {9, 3}, {9, 6}}));
    tree.addPath(pathOver({{3, 3}, {6, 3}, {9, 3}, {12, 3}}));

    // The root and the two shared steps once each, then one entry per branch.
    for (int level = 0; level < 3; ++level) EXPECT_EQ(tree.entryCount(level), 1) << level;
    ASSERT_EQ(tree.entryCount(3), 2);
    EXPECT_EQ(tree.entry(3, 0).tile, Vec2(9, 6));
    EXPECT_EQ(tree.entry(3, 1).tile, Vec2(12, 3));
    EXPECT_EQ(tree.entry(3, 1).parent, 0);
    EXPECT_EQ(tree.entry(2, 0).parent, 0);
    EXPECT_EQ(tree.entry(1, 0).position, Vec2(600, 30));
    EXPECT_TRUE(tree.hasChild(2, 0));
    EXPECT_FALSE(tree.hasChild(3, 0));

    EXPECT_EQ(tree.endTiles(), (std::vector<Vec2>{{9, 6}, {12, 3}}));
    EXPECT_TRUE(tree.isEndTile({9, 6}));
    EXPECT_FALSE(tree.isEndTile({9, 3}));
}

TEST(PathTreeTest, BranchesHangBelowTheEntryTheyLeftFrom) {
    PathTree tree;
    tree.addPath(pathOver({{3, 3}, {6, 3}, {6, 6}}));
    tree.addPath(pathOver({{3, 3}, {0, 3}, {0, 6}}));
    ASSERT_EQ(tree.entryCount(2), 2);
    EXPECT_EQ(tree.entry(2, 0).parent, 0);
    EXPECT_EQ(tree.entry(2, 1).parent, 1);  // below (0, 3), the second entry of level 1
    EXPECT_TRUE(tree.hasChild(1, 1));
}

TEST(PathTreeTest, PathsAreCutAtSixLevelsAndThreeTilesPerLevel) {
    PathTree tree;
    // Seven nodes: the seventh has no level to go to.
    tree.addPath(pathOver({{0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}, {15, 0}, {18, 0}}));
    EXPECT_EQ(tree.entryCount(5), 1);
    EXPECT_EQ(usedEntries(tree), 6);
    EXPECT_FALSE(tree.hasChild(5, 0));

    // Three more branches at level 1: the third fills it, the fourth distinct tile is dropped with
    // everything after it, and nothing of it lands in a lower level.
    tree.addPath(pathOver({{0, 0}, {0, 3}, {0, 6}}));
    tree.addPath(pathOver({{0, 0}, {0, -3}}));
    tree.addPath(pathOver({{0, 0}, {-3, 0}, {-3, 3}}));
    EXPECT_EQ(tree.entryCount(1), 3);
    EXPECT_EQ(tree.entry(1, 2).tile, Vec2(0, -3));
    EXPECT_EQ(tree.entryCount(2), 2);
    EXPECT_EQ(usedEntries(tree), 9);
    // A path whose first steps are stored still merges once a level is full.
    tree.addPath(pathOver({{0, 0}, {0, 3}, {3, 6}}));
    EXPECT_EQ(tree.entryCount(2), 3);
    EXPECT_EQ(tree.entry(2, 2).parent, 1);
}

TEST(PathTreeTest, ClearLeavesNoEntriesAndNoEndTiles) {
    PathTree tree;
    tree.addPath(pathOver({{3, 3}, {6, 3}}));
    tree.clear();
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(usedEntries(tree), 0);
    EXPECT_TRUE(tree.endTiles().empty());
    EXPECT_EQ(tree.entry(1, 0).parent, path_tree::kNoEntry);
    EXPECT_EQ(tree.entry(1, 0).position, Vec2(-1, -1));
}

TEST(PathTreeTest, SegmentOrientationAndStartFollowTheStep) {
    using namespace path_tree;
    const struct {
        Vec2 parent, child;
        int orientation;
        Vec2 offset;
    } cases[] = {
        {{6, 3}, {6, 6}, kDown, {-12, -4}},   // same column, child further down the rows
        {{6, 6}, {6, 3}, kUp, {12, 6}},       // same column, child up the rows
        {{6, 3}, {3, 3}, kLeft, {-14, 8}},    // same row, child to the left
        {{3, 3}, {6, 3}, kRight, {14, -6}},   // same row, child to the right
        {{3, 3}, {3, 3}, kRight, {14, -6}},   // the parent's own tile
        {{3.9f, 3}, {3.2f, 5}, kDown, {-12, -4}},  // tiles compare as whole numbers
        {{3, 3}, {6, 6}, kRight, {14, -6}},   // on neither line
    };
    for (const auto& c : cases) {
        const Segment s = segmentTo(c.parent, c.child);
        EXPECT_EQ(s.orientation, c.orientation) << c.child.x << "," << c.child.y;
        EXPECT_EQ(s.offset, c.offset) << c.child.x << "," << c.child.y;
    }
}

}  // namespace
