#pragma once
// Node layers drawn as text for the level tests: one string per row y, one character per column x.
//   N node (gid 1)   M node (gid 18, the last node gid)   . empty (0)
//   - path (19)      | path (20)     + path (21)          ! gid 22 (neither node nor walkable)
//   a b c d broken pieces of group 1 (26..29)   A B C D broken pieces of group 2 (31..34)
//   x gid 30 (a blocked piece of neither group)

#include <string>
#include <vector>

#include "game/model/NodeLayer.h"

inline int fixtureGid(char c) {
    switch (c) {
        case 'N': return 1;
        case 'M': return 18;
        case '-': return 19;
        case '|': return 20;
        case '+': return 21;
        case '!': return 22;
        case 'a': return 26;
        case 'b': return 27;
        case 'c': return 28;
        case 'd': return 29;
        case 'x': return 30;
        case 'A': return 31;
        case 'B': return 32;
        case 'C': return 33;
        case 'D': return 34;
        default: return 0;
    }
}

inline GridNodeLayer layerFromRows(const std::vector<std::string>& rows) {
    std::vector<std::vector<int>> gids;
    for (const std::string& row : rows) {
        gids.emplace_back();
        for (char c : row) gids.back().push_back(fixtureGid(c));
    }
    return GridNodeLayer(gids);
}

/// Tile lists read as "(x,y) (x,y) ..." so that a failing route prints readably.
inline std::string tilesText(const std::vector<engine::Vec2>& tiles) {
    std::string text;
    for (const engine::Vec2& t : tiles) {
        if (!text.empty()) text += ' ';
        text += '(' + std::to_string(static_cast<int>(t.x)) + ',' + std::to_string(static_cast<int>(t.y)) + ')';
    }
    return text;
}

/// A drawn node layer kept in memory: every non-empty cell starts visible; a cell's picture sits at
/// (100 x, 10 y) so that the tests can tell which cell an effect was placed at.
class GridDrawnLayer : public DrawnNodeLayer {
public:
    explicit GridDrawnLayer(const std::vector<std::string>& rows) : grid_(layerFromRows(rows)) {
        visible_.assign(static_cast<size_t>(grid_.width() * grid_.height()), true);
    }
    int width() const override { return grid_.width(); }
    int height() const override { return grid_.height(); }
    int gid(int x, int y) const override { return grid_.gid(x, y); }
    void setGid(int x, int y, int gid) override { grid_.setGid(x, y, gid); }
    void setTileVisible(int x, int y, bool visible) override {
        if (contains(x, y)) visible_[index(x, y)] = visible;
    }
    bool isTileVisible(int x, int y) const override {
        return contains(x, y) && gid(x, y) != 0 && visible_[index(x, y)];
    }
    engine::Vec2 tilePosition(int x, int y) const override {
        return {100.f * static_cast<float>(x), 10.f * static_cast<float>(y)};
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y * grid_.width() + x); }
    GridNodeLayer grid_;
    std::vector<bool> visible_;
};
