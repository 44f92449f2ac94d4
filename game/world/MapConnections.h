#pragma once
// The node graph of one floor as a scene node: answers the turn engine's questions about nodes,
// paths and blocks (the rules live in NodeGraph), and draws the repair of broken paths: the
// broken pieces' pictures are hidden, the broken-path effects play over them (MapConnectionAnimate)
// and, when the first effect ends, the pieces become path tiles and are shown again.
//
// In a level the graph is the level model's, over the model's own copy of the layer's gids; the
// drawn layer only shows it, and takes the repaired gids when a repair completes. Made on its own
// (a network map, a test) the graph is its own, over the drawn layer itself.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "game/model/NodeGraph.h"
#include "game/model/NodeLayer.h"

class MapConnectionAnimate;
namespace engine {
class TMXLayer;
}

class MapConnections : public engine::Node {
public:
    /// A graph over a node layer of the tile map, or over any drawn node layer (owned by the
    /// graph). In levels: node gids 1..18, walkable gids up to 21. Null without a layer.
    static MapConnections* createWithInfo(engine::TMXLayer* layer, int firstNodeGid, int lastNodeGid,
                                          int lastWalkableGid);
    static MapConnections* createWithInfo(std::unique_ptr<DrawnNodeLayer> layer, int firstNodeGid, int lastNodeGid,
                                          int lastWalkableGid);
    bool initWithInfo(std::unique_ptr<DrawnNodeLayer> layer, int firstNodeGid, int lastNodeGid, int lastWalkableGid);
    /// A view of a graph kept elsewhere (the level model's, which must outlive this node), drawn on
    /// `pictures`. Null without pictures.
    static MapConnections* createWithGraph(NodeGraph& graph, std::unique_ptr<DrawnNodeLayer> pictures);
    static MapConnections* createWithGraph(NodeGraph& graph, engine::TMXLayer* pictures);

    // --- tile kinds -------------------------------------------------------------------------
    bool isNodeTile(int gid) const { return graph_->isNodeTile(gid); }
    static bool isPathTile(int gid) { return NodeGraph::isPathTile(gid); }
    static bool blockedPathGid(int gid) { return NodeGraph::blockedPathGid(gid); }
    bool isBlockedPath(int gid) const { return graph_->isBlockedPath(gid); }
    int gid(engine::Vec2 tile) const { return graph_->gid(tile); }
    bool tileNode(engine::Vec2 tile) const { return graph_->tileNode(tile); }
    /// Shows or hides the picture of a tile; tiles outside the layer are left alone.
    void setTileVisible(engine::Vec2 tile, bool visible);

    // --- connections ------------------------------------------------------------------------
    NODE_CONNECTION nodeConnection(engine::Vec2 tile) const { return graph_->nodeConnection(tile); }
    std::vector<engine::Vec2> neighbours(engine::Vec2 tile) const { return graph_->neighbours(tile); }
    std::vector<engine::Vec2> neighbours(engine::Vec2 tile, int limit) const { return graph_->neighbours(tile, limit); }
    std::vector<engine::Vec2> tilesInDirection(engine::Vec2 tile, Direction direction, int count) const {
        return graph_->tilesInDirection(tile, direction, count);
    }
    std::vector<engine::Vec2> tilesInDirectionConnected(engine::Vec2 tile, Direction direction, int count) const {
        return graph_->tilesInDirectionConnected(tile, direction, count);
    }
    int distanceNode(engine::Vec2 tile, Direction direction) const { return graph_->distanceNode(tile, direction); }
    std::vector<engine::Vec2> path(engine::Vec2 from, engine::Vec2 to) { return graph_->path(from, to); }
    bool pathBlocked(engine::Vec2 from, engine::Vec2 to) const { return graph_->pathBlocked(from, to); }

    // --- blocks -----------------------------------------------------------------------------
    void blockTile(engine::Vec2 tile, int turns) { graph_->blockTile(tile, turns); }
    void unblockTile(engine::Vec2 tile) { graph_->unblockTile(tile); }
    bool tileBlocked(engine::Vec2 tile) const { return graph_->tileBlocked(tile); }
    void turn() { graph_->turn(); }
    const std::vector<BLOCK_TILE>& blockedTiles() const { return graph_->blockedTiles(); }

    // --- repair of broken paths -------------------------------------------------------------
    /// Starts the repair of the broken pieces of a group (1 or 2); `callback` runs once, when the
    /// pieces have become path tiles and the connections are rebuilt.
    void reconnect(int group, std::function<void()> callback);
    /// Draws the start of one piece's repair: the effect over it, or its picture hidden.
    void reconnectBlockedTileAnimation(int gid, engine::Vec2 tile);
    /// Plays a broken-path effect over a tile (mirrored when `flipped`) and hides its picture. The
    /// first effect of a repair ends the repair.
    void animatePath(engine::Vec2 tile, bool flipped);
    /// Rewrites one broken piece into the path tile it becomes.
    void reconnectBlockedTile(int gid, engine::Vec2 tile) { graph_->reconnectBlockedTile(gid, tile); }
    /// Completes the repair: pieces become path tiles and are shown, connections are rebuilt, the
    /// repair's callback runs.
    void calculateReconnection();
    /// The end of the effect that ends the repair.
    void onConnectionAnimationEnd();
    bool repairAnimating() const { return graph_->repairAnimating(); }

    NodeGraph& graph() { return *graph_; }
    const NodeGraph& graph() const { return *graph_; }
    DrawnNodeLayer& layer() { return *layer_; }
    MapConnectionAnimate* animationLayer() const { return animate_; }

private:
    void drawRepairPiece(const REPAIR_PIECE& piece);
    void showEffect(engine::Vec2 tile, bool flipped, bool endsRepair);
    void hidePiece(engine::Vec2 tile);
    void showHiddenPieces();
    void finishRepair();
    bool attach(std::unique_ptr<DrawnNodeLayer> layer);

    std::unique_ptr<DrawnNodeLayer> layer_;
    std::unique_ptr<NodeGraph> ownGraph_;  // when the graph is this node's own
    std::function<void()> repairDone_;     // the repair's callback, until its picture is over
    NodeGraph* graph_ = nullptr;
    MapConnectionAnimate* animate_ = nullptr;  // child
    std::vector<engine::Vec2> hiddenPieces_;    // pictures hidden by the repair in progress
};
