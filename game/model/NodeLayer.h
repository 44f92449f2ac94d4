#pragma once
// One node layer of a tile map, seen as a grid of gids. The node graph and the path search read
// and rewrite gids through this interface only, so they run without a renderer; the tile map's
// layer is adapted to it, and GridNodeLayer keeps the gids in memory.

#include <vector>

#include "engine/base/Types.h"

class NodeLayer {
public:
    virtual ~NodeLayer() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// The gid at (x, y); 0 outside the layer.
    virtual int gid(int x, int y) const = 0;
    /// Writes the gid at (x, y); does nothing outside the layer.
    virtual void setGid(int x, int y, int gid) = 0;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

    /// Whether a tile coordinate lies on the layer. Checked on the floats before any conversion so
    /// that coordinates from data files (huge, NaN) are simply outside.
    bool containsTile(engine::Vec2 tile) const {
        return tile.x >= 0.f && tile.y >= 0.f && tile.x < static_cast<float>(width()) &&
               tile.y < static_cast<float>(height());
    }
    /// The gid under a tile coordinate (truncated to its cell); 0 outside the layer.
    int gidAt(engine::Vec2 tile) const {
        if (!containsTile(tile)) return 0;
        return gid(static_cast<int>(tile.x), static_cast<int>(tile.y));
    }
    void setGidAt(engine::Vec2 tile, int value) {
        if (!containsTile(tile)) return;
        setGid(static_cast<int>(tile.x), static_cast<int>(tile.y), value);
    }
};

/// A node layer held in memory, row by row (index y * width + x).
class GridNodeLayer : public NodeLayer {
public:
    GridNodeLayer(int width, int height)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          gids_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

    /// rows[y][x] is the gid at (x, y); the layer is as wide as the longest row, short rows are
    /// padded with empty cells.
    explicit GridNodeLayer(const std::vector<std::vector<int>>& rows)
        : GridNodeLayer(longestRow(rows), static_cast<int>(rows.size())) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) setGid(x, y, rows[y][x]);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    int gid(int x, int y) const override { return contains(x, y) ? gids_[index(x, y)] : 0; }
    void setGid(int x, int y, int gid) override {
        if (contains(x, y)) gids_[index(x, y)] = gid;
    }

private:
    static int longestRow(const std::vector<std::vector<int>>& rows) {
        size_t longest = 0;
        for (const auto& row : rows) longest = row.size() > longest ? row.size() : longest;
        return static_cast<int>(longest);
    }
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_;
    int height_;
    std::vector<int> gids_;
};

/// A node layer that is drawn: each cell has a picture that can be hidden, at a position in the
/// tile map's own space. The node graph's scene node hides and re-shows broken pieces through it
/// and places the broken-path effects at their pictures.
class DrawnNodeLayer : public NodeLayer {
public:
    virtual void setTileVisible(int x, int y, bool visible) = 0;
    /// Whether the cell's picture is shown; false for empty cells and outside the layer.
    virtual bool isTileVisible(int x, int y) const = 0;
    /// The position of the cell's picture in the tile map's space.
    virtual engine::Vec2 tilePosition(int x, int y) const = 0;
};
