/*
 * Builds a transparent sprite for each wireframe hexagon and animates them through two independent
 * chains of actions. The reveal hangs on the hexagons: one fade in each diagonal starts the next
 * diagonal. The walk hangs on the layer itself, as a timer that moves the highlight on. Both take
 * their cells from grid_, which addHexagons() fills together with hexagons_, so a cell of the grid
 * has its sprite. resetHexagons() cuts both chains, and showing and hiding each begin with it.
 */
#include "game/level/WireframeLayer.h"

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/tilemap/TMXLayer.h"
#include "game/world/LibHelper.h"

using wireframe::Cell;

WireframeLayer* WireframeLayer::createWithLayer(engine::TMXLayer* layer) {
    if (!layer) return nullptr;
    return engine::createObject<WireframeLayer>(layer);
}

bool WireframeLayer::init(engine::TMXLayer* layer) {
    if (!Node::init()) return false;
    // The tile layer is hidden but still needed: addHexagons() reads its tile ids and positions.
    layer->setVisible(false);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(wireframe_fx::kSheet);
    const SpriteFrameList animation =
        LibHelper::getInstance()->getAnimation(wireframe_fx::kFrameFormat, wireframe_fx::kFrames, 1);
    if (!animation.empty()) restFrame_ = animation.front();
    highlight_ = engine::Animation::createWithSpriteFrames(LibHelper::framePointers(animation),
                                                           wireframe_fx::kFrameSeconds);
    // The pointer is kept beyond init(), so it needs its own reference, which the destructor gives
    // back.
    if (highlight_) highlight_->retain();

    const engine::Size tiles = layer->getLayerSize();
    grid_ = WireframeGrid(int(tiles.height) * wireframe::kCellRows, int(tiles.width) * wireframe::kCellColumns);
    // One entry per cell, null until a hexagon is made; the grid must have its size first.
    hexagons_.assign(size_t(grid_.rows()) * size_t(grid_.columns()), nullptr);
    for (int y = 0; y < int(tiles.height); ++y)
        for (int x = 0; x < int(tiles.width); ++x) addHexagons(layer, x, y);
    return true;
}

WireframeLayer::~WireframeLayer() {
    if (highlight_) highlight_->release();
}

void WireframeLayer::addHexagons(engine::TMXLayer* layer, int tileX, int tileY) {
    const engine::Vec2 tile{float(tileX), float(tileY)};
    const int gid = int(layer->getTileGIDAt(tile));
    engine::Sprite* tileSprite = nullptr;
    for (int i = 0; i < wireframe::kCellRows; ++i) {
        for (int j = 0; j < wireframe::kCellColumns; ++j) {
            const auto offset = wireframe::hexagonOffset(gid, i, j);
            // Without a rest frame no cell is added, and the grid stays empty.
            if (!offset || !restFrame_) continue;
            // Fetched once per tile, and only when a hexagon needs its position.
            if (!tileSprite) tileSprite = layer->getTileAt(tile);
            if (!tileSprite) return;
            const Cell cell{wireframe::kCellRows * tileY + i, wireframe::kCellColumns * tileX + j};
            engine::Sprite* hex = engine::Sprite::createWithSpriteFrame(restFrame_.get());
            hex->setAnchorPoint({0.f, 0.f});
            hex->setOpacity(0);
            hex->setPosition(tileSprite->getPosition() + *offset);
            addChild(hex);
            grid_.addCell(cell);
            // Row after row: with 8 columns, row 2 and column 3 is entry 19.
            hexagons_[size_t(cell.row) * size_t(grid_.columns()) + size_t(cell.column)] = hex;
        }
    }
}

engine::Sprite* WireframeLayer::hexagon(Cell cell) const {
    if (!grid_.hasCell(cell)) return nullptr;
    return hexagons_[size_t(cell.row) * size_t(grid_.columns()) + size_t(cell.column)];
}

int WireframeLayer::hexagonCount() const {
    int count = 0;
    for (const engine::Sprite* hex : hexagons_) count += hex ? 1 : 0;
    return count;
}

void WireframeLayer::resetHexagons() {
    // Ends the walk's timer, which belongs to the layer. The hexagons' own actions, the reveal's
    // callback among them, are stopped one by one below. Opacity is left alone, so that hiding can
    // fade from it.
    stopAllActions();
    for (engine::Sprite* hex : hexagons_) {
        if (!hex) continue;
        hex->stopAllActions();
        hex->setSpriteFrame(restFrame_.get());
    }
}

void WireframeLayer::showWireframe() {
    resetHexagons();
    for (engine::Sprite* hex : hexagons_)
        if (hex) hex->setOpacity(0);
    revealFrom(0);
    startWalk();
}

// Lights the first diagonal from `diagonal` on that holds hexagons; its first hexagon's fade hands
// on to the next one.
void WireframeLayer::revealFrom(int diagonal) {
    for (int d = diagonal; d < grid_.diagonalCount(); ++d) {
        const std::vector<Cell> cells = grid_.diagonal(d);
        // An empty diagonal has no fade to hand on, so it is passed over in this loop; waiting on
        // it would end the reveal. If diagonals 0 and 1 are empty, diagonal 2 lights first and
        // then calls for 3.
        if (cells.empty()) continue;
        for (size_t k = 0; k < cells.size(); ++k) {
            engine::FiniteTimeAction* fade =
                engine::FadeTo::create(wireframe_fx::kRevealFadeSeconds, wireframe_fx::kShownOpacity);
            // Only one hexagon carries the callback; otherwise each of them would start the next
            // diagonal again.
            if (k == 0) fade = engine::Sequence::create(fade, engine::CallFunc::create([this, d] { revealFrom(d + 1); }));
            hexagon(cells[k])->runAction(fade);
        }
        return;
    }
}

void WireframeLayer::startWalk() {
    walk_ = grid_.wanderingPath([](int n) { return engine::Random::instance().uniformInt(0, n - 1); });
    // An empty walk starts no timer, so a grid without a path does not loop.
    if (!walk_.empty()) highlightStep(0);
}

void WireframeLayer::highlightStep(size_t k) {
    if (k >= walk_.size()) {
        startWalk();
        return;
    }
    if (highlight_) hexagon(walk_[k])->runAction(engine::Animate::create(highlight_));
    // The next step comes after 0.2 s while 33 frames of 0.02 s last 0.66 s, so about three
    // hexagons shimmer at once, like a tail.
    runAction(engine::Sequence::create(engine::DelayTime::create(wireframe_fx::kHighlightStepSeconds),
                                       engine::CallFunc::create([this, k] { highlightStep(k + 1); })));
}

// Every hexagon back to its first frame and faded out from wherever the reveal had brought it.
void WireframeLayer::hideWireframe() {
    resetHexagons();
    walk_.clear();
    for (engine::Sprite* hex : hexagons_)
        if (hex) hex->runAction(engine::FadeTo::create(wireframe_fx::kHideFadeSeconds, 0));
}
