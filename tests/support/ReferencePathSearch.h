/*
 * Finds a route between two tiles by growing a closed list from the start, one picked record at a
 * time, then walking parent coordinates back from the last pick. The three member lists are
 * working space that path() clears first, so one object can answer many queries in turn. The layer
 * is held by reference and must outlive the object.
 */
#pragma once
// The route search as it was first written, with open and closed lists scanned from the front: the
// reference the heap-ordered search must agree with, route for route. Same rules: ties of g + h go
// to the record opened first, an open record keeps its first cost and parent, the target counts
// when it is picked, routes of kNoFValue steps or more are none, only node tiles are listed.

#include <algorithm>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/NodeLayer.h"
#include "game/model/TMXPathfinding.h"

class ReferencePathSearch {
public:
    ReferencePathSearch(const NodeLayer& layer, int lastNodeGid, int lastWalkableGid)
        : layer_(layer), lastNodeGid_(lastNodeGid), lastWalkableGid_(lastWalkableGid) {}

    std::vector<engine::Vec2> path(engine::Vec2 from, engine::Vec2 to) {
        closed_.clear();
        open_.clear();
        result_.clear();
        PathNode start;
        // One below zero, so the first neighbours cost 0 and a tile n steps along a route has g =
        // n - 1.
        start.g = -1;
        start.h = TMXPathfinding::manhattamDistance(from, to);
        start.x = from.x;
        start.y = from.y;
        closed_.push_back(start);
        PathNode current = start;
        for (;;) {
            addNeighbours(current, to);
            if (same(current, to) || open_.empty()) break;
            const int picked = smallest();
            if (picked < 0) break;
            const PathNode next = open_[size_t(picked)];
            // Erasing in place keeps the rest in opening order, which the tie rule in smallest()
            // relies on.
            open_.erase(open_.begin() + picked);
            closed_.push_back(next);
            current = next;
        }
        // The last pick is already closed; this second copy just puts it at the back, where the
        // walk starts. parentIndex() takes the first match, so the duplicate does no harm.
        closed_.push_back(current);
        std::vector<engine::Vec2> back;
        const PathNode* record = &closed_.back();
        while (!same(*record, from)) {
            back.push_back({record->x, record->y});
            record = &closed_[parentIndex(*record)];
        }
        result_.push_back(from);
        // With lastNodeGid 18, a row of gids 1, 19, 19, 1 searched from (0,0) to (3,0) gives (0,0)
        // (3,0): the path tiles are walked but not listed.
        for (auto it = back.rbegin(); it != back.rend(); ++it)
            if (layer_.gidAt(*it) <= lastNodeGid_) result_.push_back(*it);
        // A search that ran dry, or a target that is no node, leaves `to` out, and the answer
        // shrinks to the start alone.
        if (std::find(result_.begin(), result_.end(), to) == result_.end()) result_.assign(1, from);
        return result_;
    }

private:
    static bool same(const PathNode& record, engine::Vec2 tile) { return record.x == tile.x && record.y == tile.y; }
    static bool listed(const std::vector<PathNode>& list, engine::Vec2 tile) {
        return std::any_of(list.begin(), list.end(), [tile](const PathNode& r) { return same(r, tile); });
    }
    // The order left, right, y - 1, y + 1 decides which of several equally cheap routes wins, so
    // changing it changes results.
    void addNeighbours(const PathNode& record, engine::Vec2 to) {
        const float x = record.x, y = record.y;
        if (x - 1.f >= 0.f) add(record, {x - 1.f, y}, to);
        if (x + 1.f < float(layer_.width())) add(record, {x + 1.f, y}, to);
        if (y - 1.f >= 0.f) add(record, {x, y - 1.f}, to);
        if (y + 1.f < float(layer_.height())) add(record, {x, y + 1.f}, to);
    }
    void add(const PathNode& record, engine::Vec2 tile, engine::Vec2 to) {
        const int gid = layer_.gidAt(tile);
        // Each tile is opened at most once, which also guarantees that the search ends.
        if (gid <= 0 || gid > lastWalkableGid_ || listed(closed_, tile) || listed(open_, tile)) return;
        PathNode next;
        next.g = record.g + 1;
        next.h = TMXPathfinding::manhattamDistance(tile, to);
        next.x = tile.x;
        next.y = tile.y;
        next.parentX = record.x;
        next.parentY = record.y;
        open_.push_back(next);
    }
    int smallest() const {
        int best = TMXPathfinding::kNoFValue, index = -1;
        for (size_t i = 0; i < open_.size(); ++i)
            if (open_[i].g + open_[i].h < best) {
                best = open_[i].g + open_[i].h;
                index = int(i);
            }
        return index;
    }
    size_t parentIndex(const PathNode& record) const {
        for (size_t i = 0; i < closed_.size(); ++i)
            if (same(closed_[i], {record.parentX, record.parentY})) return i;
        return 0;
    }

    const NodeLayer& layer_;
    int lastNodeGid_, lastWalkableGid_;
    std::vector<PathNode> closed_, open_;
    std::vector<engine::Vec2> result_;
};
