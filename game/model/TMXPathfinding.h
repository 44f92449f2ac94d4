#pragma once
// Route search between two node tiles of one node layer: A* over the layer's grid, four grid
// directions, unit steps, Manhattan estimate. Which of several routes a bot takes is decided by
// three details kept on purpose:
//  - ties of g + h go to the open record that entered the open list first;
//  - a tile already on the open list keeps its first record: cost and parent are never revised,
//    so a later, cheaper way to it is ignored and the route may be longer than the shortest one;
//  - the target is recognised when it is picked from the open list, not when it is first seen.
// The route lists only node tiles (gid <= lastNodeGid); path pieces are dropped.

#include <vector>

#include "engine/base/Types.h"
#include "game/model/NodeLayer.h"

/// One search record.
struct PathNode {
    int g = 0;  // steps from the start (the start itself has -1)
    int h = 0;  // Manhattan distance to the target
    float x = 0.f;
    float y = 0.f;
    float parentX = 0.f;  // tile this record was reached from ((0, 0) for the start)
    float parentY = 0.f;
};

class TMXPathfinding {
public:
    /// A g + h of this value or more is never picked, which bounds usable routes.
    static constexpr int kNoFValue = 9999;

    /// The layer is not owned and must outlive the search. Walkable: 0 < gid <= lastWalkableGid.
    TMXPathfinding(const NodeLayer& layer, int lastNodeGid, int lastWalkableGid);

    /// `from` first, then the node tiles met along the route, ending with `to`; `from` alone when no
    /// route reaches `to`. Never empty. Blocks, bots and the other floor are not considered.
    std::vector<engine::Vec2> path(engine::Vec2 from, engine::Vec2 to);

    /// |trunc(b.x - a.x)| + |trunc(b.y - a.y)|.
    static int manhattamDistance(engine::Vec2 a, engine::Vec2 b);

    /// Walkable test: 0 < gid <= lastWalkableGid (nodes and path pieces).
    bool isPathTile(int gid) const { return gid > 0 && gid <= lastWalkableGid_; }

    /// The last route (also returned by `path`), and the lists of the last search, in insertion order.
    const std::vector<engine::Vec2>& result() const { return result_; }
    const std::vector<PathNode>& closedList() const { return closedList_; }
    const std::vector<PathNode>& openList() const { return openList_; }

private:
    void findPath(PathNode current, engine::Vec2 to);
    void addOpenList(const PathNode& record, engine::Vec2 to);
    void addNodeOpenList(const PathNode& record, engine::Vec2 tile, engine::Vec2 to);
    /// Index of the open record with the smallest g + h, the first one on ties; -1 when none is
    /// below kNoFValue.
    int smallFValue() const;
    void removeOpenList(engine::Vec2 tile);
    static bool isInList(const std::vector<PathNode>& list, engine::Vec2 tile);
    /// Index of the first closed record on the parent tile of `record`; 0 (the start) when none is.
    size_t getParentIndex(const PathNode& record) const;
    void buildPath(engine::Vec2 from);

    const NodeLayer& layer_;
    int lastNodeGid_;
    int lastWalkableGid_;
    std::vector<PathNode> closedList_;
    std::vector<PathNode> openList_;
    std::vector<engine::Vec2> result_;
};
