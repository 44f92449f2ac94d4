#pragma once
// The background behind the level map: two sheets of the same tile, drifting across each other
// forever, one sideways and one downwards, the first half transparent and the second fainter. Each
// sheet holds four tiles more than the covered area in each direction, so its drift never shows an
// edge.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace back_map {
constexpr const char* kSheet = "background.plist";
constexpr const char* kTileFrame = "spriteBackTile.png";
constexpr int kExtraTiles = 4;
constexpr float kDriftSeconds = 6.f;
struct Drift {
    uint8_t opacity;
    engine::Vec2 move;  // over kDriftSeconds, then back in one jump
};
constexpr Drift kSheets[2] = {{127, {128.f, 0.f}}, {51, {0.f, 64.f}}};
}  // namespace back_map

class BackMap : public engine::Node {
public:
    static BackMap* createWithPosition(engine::Vec2 position, int width, int height);
    bool init(engine::Vec2 position, int width, int height);

    /// Sheet 0 or 1 (null outside): the tiles are its children.
    engine::Node* sheet(int i) const { return i == 0 || i == 1 ? sheets_[i] : nullptr; }

private:
    engine::Node* sheets_[2] = {};
};
