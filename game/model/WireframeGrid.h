#pragma once
// The hexagon grid of the wireframe overlay, as plain data: which cells of a tile hold a hexagon and
// where, the order the grid lights up in, and the wandering highlight's walk. Every tile of the
// "wireframe" layer is 3 rows by 4 columns of cells: cell (3 * tile row + i, 4 * tile column + j).
// The overlay (WireframeLayer) puts a sprite on each cell and plays what this describes.

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Types.h"

namespace wireframe {
constexpr int kCellRows = 3;     // per tile
constexpr int kCellColumns = 4;  // per tile
constexpr int kFirstKind = 61;   // the four wireframe gids, 61..64
constexpr int kKindCount = 4;

/// Where the hexagon of cell (i, j) of a tile of kind `gid` sits from the tile sprite's position;
/// nothing when that kind has no hexagon there (or the gid is no wireframe kind).
std::optional<engine::Vec2> hexagonOffset(int gid, int i, int j);

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
};
}  // namespace wireframe

class WireframeGrid {
public:
    WireframeGrid(int rows, int columns);
    void addCell(wireframe::Cell cell);
    bool hasCell(wireframe::Cell cell) const;
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    /// The cells of the reveal's diagonal `d`, counted from the first cell of the last row: the cells
    /// with (last row - row) + column == d, from the bottom up.
    std::vector<wireframe::Cell> diagonal(int d) const;
    int diagonalCount() const { return rows_ + columns_ - 1; }

    /// The wandering highlight's walk: from a random cell of the lowest row that holds any, each
    /// step to a random neighbouring cell (up-left, up, up-right, left or right) not yet on the
    /// walk, until the top row holding cells is reached or no step is left. `pick(n)` chooses one
    /// of n choices (0 .. n - 1). Empty for a grid without cells.
    std::vector<wireframe::Cell> wanderingPath(const std::function<int(int)>& pick) const;

private:
    int rowOfCells(bool lowest) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<bool> cells_;
};
