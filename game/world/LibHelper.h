#pragma once
// The process-wide tile geometry helper: converts between tile coordinates of the current level's
// tile map and positions in the map's own space or on screen, and builds frame lists for
// animations. Every new level (and the network map) hands it its tile map; the pointer is not
// owning, and the level world clears it when its map goes.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/model/MapGeometry.h"

namespace engine {
class Node;
class SpriteFrame;
class TMXTiledMap;
}  // namespace engine

/// Sprite frames in animation order; each entry holds one reference to its frame.
using SpriteFrameList = std::vector<engine::RefPtr<engine::SpriteFrame>>;

class LibHelper {
public:
    static LibHelper* getInstance();
    static void destroyInstance();

    /// Remembers the current tile map and reads its size in tiles and its tile size.
    void setMap(engine::TMXTiledMap* map);
    /// Remembers any node standing in for a tile map: its position places the map on screen, `geometry` gives
    /// its size in tiles and its tile size.
    void setMap(engine::Node* map, const MapGeometry& geometry);
    /// Forgets the map if it is `map` (called when a map is destroyed, so no stale pointer stays).
    void clearMap(const engine::Node* map);
    engine::Node* getMap() const { return map_; }
    const MapGeometry& geometry() const { return geometry_; }

    /// The centre of a tile in the tile map's own space.
    engine::Vec2 tilePixelCoordinateFromTile(engine::Vec2 tile) const;
    /// The tile under a touch point (screen points) with the map drawn at scale `zoom` at its
    /// current position; clamped to the map.
    engine::Vec2 tileCoordinateFromPixel(float px, float py, float zoom) const;

    /// The frames named by `format` filled with i, for i = first .. last, from the sprite-frame
    /// cache. A frame the cache does not know is left out (the animation then shows fewer frames).
    SpriteFrameList getAnimation(const std::string& format, int last, int first) const;
    /// A frame or file name pattern with its first "%i" (or "%d") filled with `number`.
    static std::string fillFrameNumber(const std::string& format, int number);
    /// The plain frame pointers of a list, as engine::Animation takes them.
    static std::vector<engine::SpriteFrame*> framePointers(const SpriteFrameList& frames);

private:
    LibHelper() = default;

    engine::Node* map_ = nullptr;
    MapGeometry geometry_;
};
