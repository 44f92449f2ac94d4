// The wireframe's hexagon grid: the offset table of the four wireframe kinds, the diagonal order of
// the reveal, and the wandering highlight's walk up the grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/model/WireframeGrid.h"

using engine::Vec2;
using wireframe::Cell;

namespace {

// A cell counts when `hexagonOffset` returns a value at all, so the hexagon at offset (0, 0) is
// counted like the others.
int hexagonsOfKind(int gid) {
    int count = 0;
    for (int i = 0; i < wireframe::kCellRows; ++i)
        for (int j = 0; j < wireframe::kCellColumns; ++j) count += wireframe::hexagonOffset(gid, i, j) ? 1 : 0;
    return count;
}

TEST(WireframeGridTest, EachKindHoldsItsHexagonsAtTheTablesOffsets) {
    EXPECT_EQ(hexagonsOfKind(61), 12);
    EXPECT_EQ(hexagonsOfKind(62), 10);
    EXPECT_EQ(hexagonsOfKind(63), 6);
    EXPECT_EQ(hexagonsOfKind(64), 3);
    // Ids on both sides of the range 61 to 64 must yield no hexagon in any cell.
    for (int gid : {0, 60, 65, 19}) EXPECT_EQ(hexagonsOfKind(gid), 0) << gid;

    // An offset depends on the cell, not the kind: (1, 3) gives (60, 6) for both 62 and 64. One
    // row further adds (16, -8), so (2, 3) lies at (76, -2).
    const struct {
        int gid, i, j;
        std::optional<Vec2> offset;
    } cases[] = {
        {61, 0, 0, Vec2(0, 0)},    {61, 1, 0, Vec2(16, -8)},  {61, 2, 3, Vec2(76, -2)},
        {62, 1, 0, std::nullopt},  {62, 1, 3, Vec2(60, 6)},   {63, 0, 1, std::nullopt},
        {63, 2, 2, Vec2(56, -4)},  {64, 1, 3, Vec2(60, 6)},   {64, 2, 0, Vec2(32, -16)},
        {64, 0, 3, std::nullopt},  {61, 3, 0, std::nullopt},  {61, 0, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wireframe::hexagonOffset(c.gid, c.i, c.j), c.offset) << c.gid << " (" << c.i << ", " << c.j << ")";
    }
}

// Cells share a diagonal when column - row + 2 is equal: (2, 2) and (0, 0) both give 2, and (0, 3)
// gives 5, the last of 3 + 4 - 1 diagonals. Within one, the lower row comes first.
TEST(WireframeGridTest, DiagonalsStartFromTheFirstCellOfTheLastRow) {
    WireframeGrid grid(3, 4);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            if (!(row == 1 && column == 1)) grid.addCell({row, column});
    EXPECT_EQ(grid.diagonalCount(), 6);
    EXPECT_EQ(grid.diagonal(0), (std::vector<Cell>{{2, 0}}));
    EXPECT_EQ(grid.diagonal(2), (std::vector<Cell>{{2, 2}, {0, 0}}));  // (1, 1) holds no hexagon
    EXPECT_EQ(grid.diagonal(5), (std::vector<Cell>{{0, 3}}));
    size_t total = 0;
    for (int d = 0; d < grid.diagonalCount(); ++d) total += grid.diagonal(d).size();
    EXPECT_EQ(total, 11u);  // every cell once
}

TEST(WireframeGridTest, TheWanderingWalkClimbsToTheTopWithoutVisitingACellTwice) {
    WireframeGrid grid(6, 5);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column) grid.addCell({row, column});
    for (int seed = 0; seed < 5; ++seed) {
        int draw = seed;
        // The counter is captured by reference, so successive draws rotate through the choices and
        // each seed gives a repeatable walk.
        const std::vector<Cell> path = grid.wanderingPath([&draw](int n) { return draw++ % n; });
        // Stops the test here on an empty path, since `front()` and `back()` need an element.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().row, 5);
        EXPECT_EQ(path.back().row, 0);
        // A step may go sideways or climb one row, shifting at most one column, but never descend.
        for (size_t k = 1; k < path.size(); ++k) {
            EXPECT_LE(path[k].row, path[k - 1].row);
            EXPECT_GE(path[k].row, path[k - 1].row - 1);
            EXPECT_LE(std::abs(path[k].column - path[k - 1].column), 1);
            EXPECT_EQ(std::count(path.begin(), path.end(), path[k]), 1);
        }
    }
}

TEST(WireframeGridTest, TheWalkStopsWhereNoStepIsLeft) {
    WireframeGrid grid(4, 6);
    grid.addCell({3, 4});
    grid.addCell({3, 5});
    grid.addCell({0, 0});  // the top row, out of reach
    // Drawing 0 starts at (3, 4) and moves sideways to (3, 5). Row 2 is empty and (3, 4) is
    // already visited, so the walk ends below the top.
    const std::vector<Cell> path = grid.wanderingPath([](int) { return 0; });
    EXPECT_EQ(path, (std::vector<Cell>{{3, 4}, {3, 5}}));
    // A grid without cells offers no start and gives an empty path.
    EXPECT_TRUE(WireframeGrid(3, 3).wanderingPath([](int) { return 0; }).empty());
}

}  // namespace
