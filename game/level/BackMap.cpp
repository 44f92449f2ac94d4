/*
 * Lays out two grids of one tile, each under its own parent node, and sets each parent moving in
 * an endless loop. After init no per-frame code is needed here, as the actions do the work.
 */
#include "game/level/BackMap.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

BackMap* BackMap::createWithPosition(engine::Vec2 position, int width, int height) {
    return engine::createObject<BackMap>(position, width, height);
}

// The tiles of a sheet drift together, so the sheet carries the drift for all of them.
bool BackMap::init(engine::Vec2 position, int width, int height) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(back_map::kSheet);
    for (int s = 0; s < 2; ++s) {
        const back_map::Drift& drift = back_map::kSheets[s];
        engine::Node* sheet = engine::Node::create();
        sheet->setPosition(position);
        // Lets the sheet's opacity reach its tiles, which are given none of their own.
        sheet->setCascadeOpacityEnabled(true);
        sheet->setOpacity(drift.opacity);
        addChild(sheet);
        sheets_[s] = sheet;
        // This tile is made first to measure the grid, then reused as the cell at (0, 0).
        engine::Sprite* first = engine::Sprite::createWithSpriteFrameName(back_map::kTileFrame);
        const engine::Size tile = first ? first->getContentSize() : engine::Size{};
        // Without a usable size the divisions below would fail, so the sheet stays empty and
        // still.
        if (tile.width <= 0.f || tile.height <= 0.f) continue;
        // The cast drops a partial tile and the extra ones make up for it: 1100 over a 128 wide
        // tile gives 8 + 4 = 12 columns.
        const int columns = int(float(width) / tile.width) + back_map::kExtraTiles;
        const int rows = int(float(height) / tile.height) + back_map::kExtraTiles;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                engine::Sprite* sprite = x == 0 && y == 0 ? first : engine::Sprite::createWithSpriteFrameName(back_map::kTileFrame);
                sprite->setAnchorPoint({0.f, 0.f});
                sprite->setPosition({float(x) * tile.width, float(y) * tile.height});
                sheet->addChild(sprite);
            }
        }
        // The second move takes no time and undoes the first exactly, so the offset does not build
        // up over the loops.
        sheet->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(back_map::kDriftSeconds, drift.move),
                                     engine::MoveBy::create(0.f, {-drift.move.x, -drift.move.y}))));
    }
    return true;
}
