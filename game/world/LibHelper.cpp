/*
 * Holds the current map and its geometry in one shared instance, through which tile and screen
 * positions are converted, and collects animation frames from the sprite-frame cache. The
 * conversions use the geometry stored by the last setMap, so a map must be set first for their
 * results to mean anything.
 */
#include "game/world/LibHelper.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

LibHelper* instance = nullptr;

}  // namespace

// Done by hand rather than with printf so that a pattern is never used as a format string.
std::string LibHelper::fillFrameNumber(const std::string& format, int number) {
    // Writing the bound as i + 1 < size keeps the look-ahead inside the string and avoids wrapping
    // below zero on an empty one. "run_%i.png" with 7 gives "run_7.png"; "%02d" does not match and
    // stays as it is.
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == '%' && (format[i + 1] == 'i' || format[i + 1] == 'd'))
            return format.substr(0, i) + std::to_string(number) + format.substr(i + 2);
    }
    return format;
}

LibHelper* LibHelper::getInstance() {
    if (!instance) instance = new LibHelper();
    return instance;
}

void LibHelper::destroyInstance() {
    // A later getInstance builds a new helper that has no map.
    delete instance;
    instance = nullptr;
}

void LibHelper::setMap(engine::TMXTiledMap* map) {
    if (!map) {
        setMap(nullptr, MapGeometry{});
        return;
    }
    setMap(map, MapGeometry::fromSizes(static_cast<int>(map->getMapSize().width),
                                       static_cast<int>(map->getMapSize().height), map->getTileSize().width,
                                       map->getTileSize().height));
}

void LibHelper::setMap(engine::Node* map, const MapGeometry& geometry) {
    map_ = map;
    geometry_ = geometry;
}

void LibHelper::clearMap(const engine::Node* map) {
    // A new map may be set before the old one is destroyed; the old one's late call must not wipe
    // the new one.
    if (map_ != map) return;
    map_ = nullptr;
    geometry_ = MapGeometry{};
}

engine::Vec2 LibHelper::tilePixelCoordinateFromTile(engine::Vec2 tile) const {
    return geometry_.tilePixelCoordinateFromTile(tile);
}

engine::Vec2 LibHelper::tileCoordinateFromPixel(float px, float py, float zoom) const {
    const engine::Vec2 mapPosition = map_ ? map_->getPosition() : engine::Vec2{};
    return geometry_.tileCoordinateFromPixel(px, py, zoom, mapPosition);
}

SpriteFrameList LibHelper::getAnimation(const std::string& format, int last, int first) const {
    SpriteFrameList frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Both ends are included: first 1 and last 3 ask for frames 1, 2 and 3. A last below first
    // gives an empty list.
    for (int i = first; i <= last; ++i) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(fillFrameNumber(format, i));
        if (frame) frames.emplace_back(frame);
    }
    return frames;
}

std::vector<engine::SpriteFrame*> LibHelper::framePointers(const SpriteFrameList& frames) {
    std::vector<engine::SpriteFrame*> pointers;
    pointers.reserve(frames.size());
    // These pointers hold no reference, so the frames must be kept alive elsewhere, for instance
    // by the list.
    for (const auto& frame : frames) pointers.push_back(frame.get());
    return pointers;
}
