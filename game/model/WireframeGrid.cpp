/*
 * Records which cells of a grid carry a hexagon, in one row-major vector of flags, and derives the
 * reveal's diagonals and the highlight's walk from it. hasCell() is false outside the grid, and
 * diagonal() and wanderingPath() rely on this to probe coordinates without checks of their own.
 * Rows count downwards, so the lowest row has the greatest index.
 */
#include "game/model/WireframeGrid.h"

#include <algorithm>

namespace wireframe {

namespace {

// Offsets by kind, then row i, then column j; a missing hexagon is marked by kNone.
constexpr float kNone = 1e9f;
constexpr engine::Vec2 kOffsets[kKindCount][kCellRows][kCellColumns] = {
    {{{0, 0}, {20, 2}, {24, 12}, {44, 14}},
     {{16, -8}, {36, -6}, {40, 4}, {60, 6}},
     {{32, -16}, {52, -14}, {56, -4}, {76, -2}}},
    {{{0, 0}, {20, 2}, {24, 12}, {44, 14}},
     {{kNone, 0}, {36, -6}, {kNone, 0}, {60, 6}},
     {{32, -16}, {52, -14}, {56, -4}, {76, -2}}},
    {{{0, 0}, {kNone, 0}, {24, 12}, {44, 14}},
     {{16, -8}, {kNone, 0}, {kNone, 0}, {kNone, 0}},
     {{32, -16}, {kNone, 0}, {56, -4}, {kNone, 0}}},
    {{{0, 0}, {kNone, 0}, {kNone, 0}, {kNone, 0}},
     {{kNone, 0}, {kNone, 0}, {kNone, 0}, {60, 6}},
     {{32, -16}, {kNone, 0}, {kNone, 0}, {kNone, 0}}},
};

}  // namespace

// The table is entered at gid - 61. Gid 62 with i = 1 gives nothing for j = 0, where x is kNone,
// and (36, -6) for j = 1.
std::optional<engine::Vec2> hexagonOffset(int gid, int i, int j) {
    const int kind = gid - kFirstKind;
    if (kind < 0 || kind >= kKindCount || i < 0 || i >= kCellRows || j < 0 || j >= kCellColumns) return std::nullopt;
    const engine::Vec2 offset = kOffsets[kind][i][j];
    if (offset.x == kNone) return std::nullopt;
    return offset;
}

}  // namespace wireframe

using wireframe::Cell;

// cells_ is sized from the clamped members, which works because rows_ and columns_ are declared
// before it.
WireframeGrid::WireframeGrid(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)), cells_(size_t(rows_) * size_t(columns_), false) {}

void WireframeGrid::addCell(Cell cell) {
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) return;
    cells_[size_t(cell.row) * size_t(columns_) + size_t(cell.column)] = true;
}

bool WireframeGrid::hasCell(Cell cell) const {
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) return false;
    return cells_[size_t(cell.row) * size_t(columns_) + size_t(cell.column)];
}

// In a grid of 3 rows and 4 columns, d = 2 visits (2, 2), (1, 1) and (0, 0). For a large d the
// first columns lie past the right edge and hasCell() drops them; a negative d gives an empty
// list.
std::vector<Cell> WireframeGrid::diagonal(int d) const {
    std::vector<Cell> cells;
    for (int up = 0; up <= d && up < rows_; ++up) {
        const Cell cell{rows_ - 1 - up, d - up};
        if (hasCell(cell)) cells.push_back(cell);
    }
    return cells;
}

// The lowest (or the highest) row that holds a cell; -1 without cells.
int WireframeGrid::rowOfCells(bool lowest) const {
    for (int k = 0; k < rows_; ++k) {
        const int row = lowest ? rows_ - 1 - k : k;
        for (int column = 0; column < columns_; ++column)
            if (hasCell({row, column})) return row;
    }
    return -1;
}

std::vector<Cell> WireframeGrid::wanderingPath(const std::function<int(int)>& pick) const {
    std::vector<Cell> path;
    const int bottom = rowOfCells(true), top = rowOfCells(false);
    if (bottom < 0) return path;
    std::vector<Cell> choices;
    for (int column = 0; column < columns_; ++column)
        if (hasCell({bottom, column})) choices.push_back({bottom, column});
    // rowOfCells() found a cell in this row, so choices is not empty here; the clamp keeps an
    // out-of-range pick from indexing past it.
    path.push_back(choices[size_t(std::clamp(pick(int(choices.size())), 0, int(choices.size()) - 1))]);
    while (path.back().row > top) {
        const Cell at = path.back();
        choices.clear();
        const Cell around[] = {{at.row - 1, at.column - 1}, {at.row - 1, at.column}, {at.row - 1, at.column + 1},
                               {at.row, at.column - 1},     {at.row, at.column + 1}};
        // No step leads down and no cell is visited twice, so the walk must end; in a dead end it
        // does so below the top row.
        for (const Cell& next : around)
            if (hasCell(next) && std::find(path.begin(), path.end(), next) == path.end()) choices.push_back(next);
        if (choices.empty()) break;
        path.push_back(choices[size_t(std::clamp(pick(int(choices.size())), 0, int(choices.size()) - 1))]);
    }
    return path;
}
