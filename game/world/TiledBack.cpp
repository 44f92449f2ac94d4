/*
 * Builds the whole grid of sprites once, during init, as children of the node.
 */
#include "game/world/TiledBack.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

TiledBack* TiledBack::createWithPosition(engine::Vec2 position, int width, int height, const std::string& frame) {
    return engine::createObject<TiledBack>(position, width, height, frame);
}

bool TiledBack::init(engine::Vec2 position, int width, int height, const std::string& frame) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(tiled_back::kSheet);
    engine::SpriteFrame* picture = cache->getSpriteFrameByName(frame);
    // Returns before the position is set, yet still counts as success, so the caller gets a node.
    if (!picture) return true;  // an unknown frame: an empty background
    setPosition(position);
    const engine::Size tile = engine::Sprite::createWithSpriteFrame(picture)->getContentSize();
    // Keeps the divisions below from dividing by zero.
    if (tile.width <= 0.f || tile.height <= 0.f) return true;
    // The cast drops a partial tile and the extras make up for it: width 100 with 32-wide tiles
    // gives 3 + 2 = 5 columns, 160 across.
    const int columns = int(float(width) / tile.width) + tiled_back::kExtraTiles;
    const int rows = int(float(height) / tile.height) + tiled_back::kExtraTiles;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(picture);
            // Anchored at the bottom-left, tile (0, 0) starts exactly at the node's origin.
            sprite->setAnchorPoint({0.f, 0.f});
            sprite->setPosition({float(x) * tile.width, float(y) * tile.height});
            addChild(sprite);
        }
    }
    return true;
}
