/*
 * Puts the same guard before each access to the tile map's layer: with a null layer or a cell
 * outside the grid, reads give gid 0, hidden or a default position, and writes do nothing.
 */
#include "game/world/TMXNodeLayer.h"

#include "engine/render/Sprite.h"

TMXNodeLayer::TMXNodeLayer(engine::TMXLayer* layer) : layer_(layer) {
    if (!layer_) return;
    layer_->retain();
    // The size is read once here; with a null layer both stay 0.
    width_ = static_cast<int>(layer_->getLayerSize().width);
    height_ = static_cast<int>(layer_->getLayerSize().height);
}

TMXNodeLayer::~TMXNodeLayer() {
    if (layer_) layer_->release();
}

int TMXNodeLayer::gid(int x, int y) const {
    if (!layer_ || !contains(x, y)) return 0;
    return static_cast<int>(layer_->getTileGIDAt(cell(x, y)));
}

void TMXNodeLayer::setGid(int x, int y, int gid) {
    if (!layer_ || !contains(x, y) || gid < 0) return;
    // The picture's visibility is the repair's business: a re-gidded tile keeps it.
    engine::Sprite* sprite = layer_->getTileAt(cell(x, y));
    // A cell without a sprite counts as visible, so a tile placed in an empty cell is shown.
    const bool visible = !sprite || sprite->isVisible();
    layer_->setTileGID(static_cast<uint32_t>(gid), cell(x, y));
    // The sprite is looked up again because the old pointer may not outlast the gid change.
    if (engine::Sprite* again = layer_->getTileAt(cell(x, y))) again->setVisible(visible);
}

void TMXNodeLayer::setTileVisible(int x, int y, bool visible) {
    if (!layer_ || !contains(x, y)) return;
    if (engine::Sprite* sprite = layer_->getTileAt(cell(x, y))) sprite->setVisible(visible);
}

bool TMXNodeLayer::isTileVisible(int x, int y) const {
    if (!layer_ || !contains(x, y)) return false;
    engine::Sprite* sprite = layer_->getTileAt(cell(x, y));
    return sprite && sprite->isVisible();
}

engine::Vec2 TMXNodeLayer::tilePosition(int x, int y) const {
    if (!layer_ || !contains(x, y)) return {};
    if (engine::Sprite* sprite = layer_->getTileAt(cell(x, y))) return sprite->getPosition();
    // An empty cell has no sprite to ask, so the layer works out the position.
    return layer_->getPositionAt(cell(x, y));
}
