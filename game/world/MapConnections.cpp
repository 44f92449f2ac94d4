/*
 * Draws the repairs that a NodeGraph works out, on a layer of tile pictures. reconnect keeps the
 * caller's callback and draws the pieces the graph returns, hiding their pictures and playing
 * effects where asked. When the effect marked endsRepair ends, the graph is updated, then
 * finishRepair copies the new gids to the pictures, shows them and runs the callback. The graph is
 * either owned, through initWithInfo, or borrowed, through createWithGraph, and must be set before
 * the methods that ask it anything.
 */
#include "game/world/MapConnections.h"

#include <utility>

#include "game/world/MapConnectionAnimate.h"
#include "game/world/TMXNodeLayer.h"

namespace {

// The cast drops the fraction toward zero, so -0.5 becomes cell 0; callers therefore test
// containsTile on the tile itself first.
int cellX(engine::Vec2 tile) { return static_cast<int>(tile.x); }
int cellY(engine::Vec2 tile) { return static_cast<int>(tile.y); }

}  // namespace

MapConnections* MapConnections::createWithInfo(engine::TMXLayer* layer, int firstNodeGid, int lastNodeGid,
                                               int lastWalkableGid) {
    // Tested before wrapping, since a wrapper around a null layer would itself be non-null and
    // pass the check in attach.
    if (!layer) return nullptr;
    return createWithInfo(std::make_unique<TMXNodeLayer>(layer), firstNodeGid, lastNodeGid, lastWalkableGid);
}

MapConnections* MapConnections::createWithInfo(std::unique_ptr<DrawnNodeLayer> layer, int firstNodeGid,
                                               int lastNodeGid, int lastWalkableGid) {
    auto* graph = new MapConnections();
    if (!graph->initWithInfo(std::move(layer), firstNodeGid, lastNodeGid, lastWalkableGid)) {
        delete graph;
        return nullptr;
    }
    // Reached once init has succeeded; a failed object is deleted directly and must not be in the
    // autorelease pool as well.
    graph->autorelease();
    return graph;
}

bool MapConnections::initWithInfo(std::unique_ptr<DrawnNodeLayer> layer, int firstNodeGid, int lastNodeGid,
                                  int lastWalkableGid) {
    if (!attach(std::move(layer))) return false;
    // The graph is built over the layer this node owns, so attach has to fill layer_ first.
    // Members are destroyed in reverse order of declaration, which ends the graph before its
    // layer.
    ownGraph_ = std::make_unique<NodeGraph>(*layer_, firstNodeGid, lastNodeGid, lastWalkableGid);
    graph_ = ownGraph_.get();
    return true;
}

MapConnections* MapConnections::createWithGraph(NodeGraph& graph, engine::TMXLayer* pictures) {
    if (!pictures) return nullptr;
    return createWithGraph(graph, std::make_unique<TMXNodeLayer>(pictures));
}

MapConnections* MapConnections::createWithGraph(NodeGraph& graph, std::unique_ptr<DrawnNodeLayer> pictures) {
    auto* view = new MapConnections();
    if (!view->attach(std::move(pictures))) {
        delete view;
        return nullptr;
    }
    // ownGraph_ stays empty, so destroying the view leaves the graph alone.
    view->graph_ = &graph;
    view->autorelease();
    return view;
}

bool MapConnections::attach(std::unique_ptr<DrawnNodeLayer> layer) {
    if (!layer || !engine::Node::init()) return false;
    layer_ = std::move(layer);
    animate_ = MapConnectionAnimate::create();
    if (!animate_) return false;
    addChild(animate_);
    return true;
}

void MapConnections::setTileVisible(engine::Vec2 tile, bool visible) {
    if (!layer_->containsTile(tile)) return;
    layer_->setTileVisible(cellX(tile), cellY(tile), visible);
}

void MapConnections::hidePiece(engine::Vec2 tile) {
    setTileVisible(tile, false);
    // Recorded even for a tile outside the layer; showHiddenPieces skips those.
    hiddenPieces_.push_back(tile);
}

// The hidden pieces are the repaired ones: their pictures take the gids the graph gave them (a
// no-op when the graph works on the drawn layer itself) and are shown again.
void MapConnections::showHiddenPieces() {
    std::vector<engine::Vec2> tiles = std::move(hiddenPieces_);
    hiddenPieces_.clear();
    for (const engine::Vec2& tile : tiles) {
        if (!layer_->containsTile(tile)) continue;
        const int x = cellX(tile), y = cellY(tile);
        if (layer_->gid(x, y) != graph_->gid(tile)) layer_->setGid(x, y, graph_->gid(tile));
        setTileVisible(tile, true);
    }
}

// The graph holds the rule of the repair; the callback that waits for its picture is kept here.
void MapConnections::reconnect(int group, std::function<void()> callback) {
    repairDone_ = std::move(callback);
    for (const REPAIR_PIECE& piece : graph_->reconnect(group)) drawRepairPiece(piece);
    // When the graph reports no animation there is no effect end to wait for, so the callback can
    // run before this method returns.
    if (!graph_->repairAnimating()) finishRepair();
}

// The pieces hidden during the repair are shown again once they are path tiles, before the caller
// hears of it. The callback is taken out first: it may start the next repair.
void MapConnections::finishRepair() {
    showHiddenPieces();
    std::function<void()> done = std::move(repairDone_);
    // A later finish, such as an effect ending after calculateReconnection, then finds no callback
    // to run twice.
    repairDone_ = nullptr;
    if (done) done();
}

void MapConnections::drawRepairPiece(const REPAIR_PIECE& piece) {
    switch (piece.picture) {
        case RepairPicture::Effect:
            showEffect(piece.tile, false, piece.endsRepair);
            break;
        case RepairPicture::MirroredEffect:
            showEffect(piece.tile, true, piece.endsRepair);
            break;
        case RepairPicture::Hidden:
            // A hidden piece has no effect whose end could be awaited, so endsRepair is not looked
            // at here.
            hidePiece(piece.tile);
            break;
    }
}

void MapConnections::reconnectBlockedTileAnimation(int gid, engine::Vec2 tile) {
    drawRepairPiece(graph_->reconnectBlockedTileAnimation(gid, tile));
}

void MapConnections::animatePath(engine::Vec2 tile, bool flipped) { showEffect(tile, flipped, graph_->animatePath()); }

void MapConnections::showEffect(engine::Vec2 tile, bool flipped, bool endsRepair) {
    // A tile outside the layer has no picture to measure from; its effect still plays, from a
    // default position, so that it can end the repair.
    const engine::Vec2 position =
        layer_->containsTile(tile) ? layer_->tilePosition(cellX(tile), cellY(tile)) : engine::Vec2{};
    std::function<void()> onEnd;
    if (endsRepair) onEnd = [this] { onConnectionAnimationEnd(); };
    animate_->showPath(position, flipped, std::move(onEnd));
    hidePiece(tile);
}

void MapConnections::onConnectionAnimationEnd() {
    // The graph goes first: finishRepair reads the repaired gids from it.
    graph_->onConnectionAnimationEnd();
    finishRepair();
}

void MapConnections::calculateReconnection() {
    graph_->calculateReconnection();
    finishRepair();
}
