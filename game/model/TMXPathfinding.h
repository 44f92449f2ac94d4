#pragma once
// Route search between two node tiles of one node layer: A* over the layer's grid, four grid
// directions, unit steps, Manhattan estimate. Which of several routes a bot takes is decided by
// three details kept on purpose:
//  - ties of g + h go to the open record that entered the open list first;
//  - a tile already on the open list keeps its first record: cost and parent are never revised,
//    so a later, cheaper way to it is ignored and the route may be longer than the shortest one;
//  - the target is recognised when it is picked from the open list, not when it is first seen.
// The route lists only node tiles (gid <= lastNodeGid); path pieces are dropped.
// The open records wait in a heap ordered by g + h and then by the order they were opened, which is
// the first-opened-wins rule above; each cell remembers whether it is open or closed and its closed
// record, so a search costs n log n in the cells it meets instead of scanning lists.

#include <cstdint>
#include <unordered_map>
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

    /// The last route (also returned by `path`), and the closed records of the last search in the
    /// order they were closed (the record the search stopped on last, a second time when picked).
    const std::vector<engine::Vec2>& result() const { return result_; }
    const std::vector<PathNode>& closedList() const { return closedList_; }

private:
    /// An open record's place in the heap: the smallest g + h first, then the first opened.
    struct OpenEntry {
        int f;
        uint32_t order;  // index into opened_
    };
    /// What one search knows of a cell; valid while `search` is the current search's number.
    struct CellMark {
        uint32_t search = 0;
        bool closed = false;
        uint32_t closedIndex = 0;  // its record in closedList_, once closed
    };

    void startSearch();
    void findPath(PathNode current, engine::Vec2 to);
    void addOpenList(const PathNode& record, engine::Vec2 to);
    void addNodeOpenList(const PathNode& record, engine::Vec2 tile, engine::Vec2 to);
    /// Takes the open record with the smallest g + h, the first opened on ties; false when none is
    /// below kNoFValue.
    bool takeSmallestFValue(PathNode& picked);
    void close(const PathNode& record);
    /// What this search knows of a tile; null for a tile outside the layer met from a whole-numbered
    /// start (no such tile is walkable: only the start can be one).
    CellMark* markOf(engine::Vec2 tile);
    static bool laterInHeap(const OpenEntry& a, const OpenEntry& b);
    /// Index of the closed record on the parent tile of `record`; 0 (the start) when none is.
    size_t getParentIndex(const PathNode& record);
    void buildPath(engine::Vec2 from);

    const NodeLayer& layer_;
    int lastNodeGid_;
    int lastWalkableGid_;
    std::vector<PathNode> closedList_;
    std::vector<PathNode> opened_;  // every record opened by this search, in order
    std::vector<OpenEntry> open_;   // a heap over the records still open
    std::vector<CellMark> marks_;   // one per cell of the layer
    uint32_t searchNumber_ = 0;
    // A start off the whole numbers (an object placed between tiles) makes every tile of the search
    // share its fraction, and steps of 1 may round differently on the way back: such tiles are told
    // apart by their exact coordinates, as the route has always told them, in a map of their own.
    bool wholeTiles_ = true;
    std::unordered_map<uint64_t, CellMark> exactMarks_;
    std::vector<engine::Vec2> result_;
};
