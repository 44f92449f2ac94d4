#pragma once
// The rules of one floor's node graph: node tiles joined by straight runs of path tiles, the
// temporary blocks of the block function, and the repair of broken paths. No drawing: the level
// model keeps one NodeGraph per floor; the scene node MapConnections forwards these operations to it
// one to one and draws what the repair reports (the broken-path effects and the hidden or re-shown
// tile pictures).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/LevelTypes.h"
#include "game/model/NodeGids.h"
#include "game/model/NodeLayer.h"
#include "game/model/TMXPathfinding.h"

/// For each direction (by its number), the number of tiles to the next node along a straight line,
/// or 0 when no path leaves the node that way.
struct NODE_CONNECTION {
    int32_t distance[kDirectionCount] = {0, 0, 0, 0};
};

/// A tile blocked by the block function and the turns the block still lasts.
struct BLOCK_TILE {
    float x = 0.f;
    float y = 0.f;
    int32_t turns = 0;
};

/// How a broken-path piece's picture changes when its repair starts.
enum class RepairPicture {
    Effect,          // hide the tile and play the broken-path effect over it
    MirroredEffect,  // the same, effect flipped horizontally
    Hidden,          // hide the tile only
};

struct REPAIR_PIECE {
    engine::Vec2 tile;
    int gid = 0;
    RepairPicture picture = RepairPicture::Hidden;
    /// The effect of this piece, when it reaches its end, completes the repair
    /// (`onConnectionAnimationEnd`). At most one piece of a repair carries it.
    bool endsRepair = false;
};

class NodeGraph {
public:
    /// Builds the connection table at once. The layer is not owned and must outlive the graph;
    /// repairs rewrite its gids.
    NodeGraph(NodeLayer& layer, int firstNodeGid, int lastNodeGid, int lastWalkableGid);

    // --- tile kinds -------------------------------------------------------------------------
    bool isNodeTile(int gid) const { return gid >= firstNodeGid_ && gid <= lastNodeGid_; }
    static bool isPathTile(int gid) { return gid >= NodeGids::kFirstPath && gid <= NodeGids::kLastPath; }
    static bool blockedPathGid(int gid) {
        return gid >= NodeGids::kFirstBlocked && gid <= NodeGids::kLastBlocked;
    }
    /// Whether the gid is one of the four of the current reconnection group (26..29 for group 1,
    /// 31..34 for any other group, including before the first repair).
    bool isBlockedPath(int gid) const;
    int gid(engine::Vec2 tile) const { return layer_.gidAt(tile); }
    bool tileNode(engine::Vec2 tile) const { return isNodeTile(gid(tile)); }

    // --- connections ------------------------------------------------------------------------
    /// The connection entry of a tile; all 0 for tiles that are not nodes or lie outside.
    NODE_CONNECTION nodeConnection(engine::Vec2 tile) const;
    /// The nodes joined to a node tile, in direction order; empty for other tiles.
    std::vector<engine::Vec2> neighbours(engine::Vec2 tile) const;
    /// Every node tile of the layer in scan order (y outer, x inner). The limit is not consulted:
    /// callers judge the reach themselves.
    std::vector<engine::Vec2> neighbours(engine::Vec2 tile, int limit) const;
    /// Node tiles met walking from the tile (excluded) in the direction to the edge, nearest first,
    /// at most `count` of them (all of them when count <= 0), joined or not.
    std::vector<engine::Vec2> tilesInDirection(engine::Vec2 tile, Direction direction, int count) const;
    /// The chain of joined nodes in the direction, at most `count`, never the starting tile.
    std::vector<engine::Vec2> tilesInDirectionConnected(engine::Vec2 tile, Direction direction, int count) const;
    /// Steps from the tile to the next node tile in the direction, or the tiles up to the edge
    /// when no node comes first. The tiles walked over are not inspected.
    int distanceNode(engine::Vec2 tile, Direction direction) const;
    /// The route of the path search between two node tiles (both ends included).
    std::vector<engine::Vec2> path(engine::Vec2 from, engine::Vec2 to);
    /// Whether the tile next to `from`, one step towards `to` (along x when the x coordinates
    /// differ, else along y), holds a blocked path piece.
    bool pathBlocked(engine::Vec2 from, engine::Vec2 to) const;
    /// Rebuilds the connection table from the layer.
    void findConnections();

    // --- blocks -----------------------------------------------------------------------------
    void blockTile(engine::Vec2 tile, int turns);
    /// Removes the first record of the tile, if any.
    void unblockTile(engine::Vec2 tile);
    bool tileBlocked(engine::Vec2 tile) const;
    /// Once per bots' turn: each record with turns left loses one; records at 0 are removed.
    /// Records with negative turns stay until unblocked.
    void turn();
    const std::vector<BLOCK_TILE>& blockedTiles() const { return blocks_; }

    // --- repair of broken paths -------------------------------------------------------------
    /// Starts the repair of the broken pieces of a group (1, or 2 for any other value) and
    /// returns, in scan order, the pieces whose pictures change. The repair completes when the
    /// effect that ends it is over (onConnectionAnimationEnd); when no piece starts such an effect
    /// (the group has no effect pieces on this layer) it completes at once, before returning, and
    /// the list is empty. Whoever shows the repair hears of its end from repairAnimating().
    std::vector<REPAIR_PIECE> reconnect(int group);
    /// The picture change of one piece of the group being repaired.
    REPAIR_PIECE reconnectBlockedTileAnimation(int gid, engine::Vec2 tile);
    /// Marks an effect as running; true when this effect is the one that ends the repair.
    bool animatePath();
    /// The end of the effect that ends the repair: completes it. Returns the repaired tiles, whose
    /// pictures are shown again.
    std::vector<engine::Vec2> onConnectionAnimationEnd();
    /// Every piece of the group becomes a path tile and the table is rebuilt. Returns the repaired
    /// tiles.
    std::vector<engine::Vec2> calculateReconnection();
    /// Rewrites one broken piece into the path tile it becomes.
    void reconnectBlockedTile(int gid, engine::Vec2 tile);
    int reconnectionGroup() const { return group_; }
    /// Grows each time a tile of the layer is rewritten: routes found before may have changed.
    unsigned version() const { return version_; }
    bool repairAnimating() const { return repairState_ == RepairState::Animating; }
    /// The groups whose repair is complete: bit 0 group 1, bit 1 group 2.
    unsigned repairedGroups() const { return repaired_; }
    /// Returns to an earlier moment of the level (a solver revisits the states it has found): the
    /// blocks as they were, and the repairs — when they differ from the graph's, the pieces are put
    /// back from `pristine` (the layer's gids, row by row, as the level was built) and each repaired
    /// group is repaired again.
    void restore(const std::vector<BLOCK_TILE>& blocks, unsigned repaired, const std::vector<int>& pristine);

    int width() const { return layer_.width(); }
    int height() const { return layer_.height(); }
    int firstNodeGid() const { return firstNodeGid_; }
    int lastNodeGid() const { return lastNodeGid_; }

private:
    enum class RepairState { Idle, Animating };

    NODE_CONNECTION nodeConnections(engine::Vec2 node) const;
    int groupFirstGid() const;
    size_t cellIndex(int x, int y) const;

    NodeLayer& layer_;
    int firstNodeGid_;
    int lastNodeGid_;
    TMXPathfinding pathfinding_;
    std::vector<NODE_CONNECTION> connections_;
    std::vector<BLOCK_TILE> blocks_;
    int group_ = 0;
    RepairState repairState_ = RepairState::Idle;
    unsigned version_ = 0;
    unsigned repaired_ = 0;
};
