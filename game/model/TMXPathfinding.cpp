#include "game/model/TMXPathfinding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool sameTile(const PathNode& record, engine::Vec2 tile) {
    return record.x == tile.x && record.y == tile.y;
}

// Differences of tiles read from data files may be huge or NaN; they saturate instead of
// overflowing the conversion.
int truncatedSteps(float difference) {
    constexpr float kLimit = 1e8f;
    if (!(difference == difference)) return 0;
    const float bounded = std::max(-kLimit, std::min(kLimit, difference));
    return std::abs(static_cast<int>(bounded));
}

}  // namespace

namespace {

bool wholeNumber(float value) { return std::isfinite(value) && std::floor(value) == value; }

/// A tile's exact coordinates as one key (+0 and -0 are one tile, as they compare).
uint64_t exactKey(engine::Vec2 tile) {
    const float x = tile.x == 0.f ? 0.f : tile.x;
    const float y = tile.y == 0.f ? 0.f : tile.y;
    uint32_t bx = 0, by = 0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return (uint64_t(bx) << 32) | by;
}

}  // namespace

TMXPathfinding::TMXPathfinding(const NodeLayer& layer, int lastNodeGid, int lastWalkableGid)
    : layer_(layer), lastNodeGid_(lastNodeGid), lastWalkableGid_(lastWalkableGid) {}

int TMXPathfinding::manhattamDistance(engine::Vec2 a, engine::Vec2 b) {
    return truncatedSteps(b.x - a.x) + truncatedSteps(b.y - a.y);
}

std::vector<engine::Vec2> TMXPathfinding::path(engine::Vec2 from, engine::Vec2 to) {
    startSearch();
    wholeTiles_ = wholeNumber(from.x) && wholeNumber(from.y);

    PathNode start;
    start.g = -1;
    start.h = manhattamDistance(from, to);
    start.x = from.x;
    start.y = from.y;
    close(start);

    findPath(start, to);
    buildPath(from);

    if (std::find(result_.begin(), result_.end(), to) == result_.end()) result_.assign(1, from);
    return result_;
}

void TMXPathfinding::startSearch() {
    closedList_.clear();
    opened_.clear();
    open_.clear();
    result_.clear();
    exactMarks_.clear();
    const size_t cells = size_t(std::max(0, layer_.width())) * size_t(std::max(0, layer_.height()));
    if (marks_.size() != cells) marks_.assign(cells, CellMark{});
    // A new number makes every cell unseen without touching them; on wrapping round, clear them once.
    if (++searchNumber_ == 0) {
        marks_.assign(cells, CellMark{});
        searchNumber_ = 1;
    }
}

void TMXPathfinding::findPath(PathNode current, engine::Vec2 to) {
    for (;;) {
        addOpenList(current, to);
        if (sameTile(current, to) || open_.empty()) break;
        PathNode next;
        // Only routes of kNoFValue steps or more leave nothing to pick: they count as no route.
        if (!takeSmallestFValue(next)) break;
        close(next);
        current = next;
    }
    // The record the search stopped on ends the closed list (a second copy when it was picked),
    // so that the route is walked back from it.
    closedList_.push_back(current);
}

void TMXPathfinding::addOpenList(const PathNode& record, engine::Vec2 to) {
    const float x = record.x;
    const float y = record.y;
    if (x - 1.f >= 0.f) addNodeOpenList(record, {x - 1.f, y}, to);
    if (x + 1.f < static_cast<float>(layer_.width())) addNodeOpenList(record, {x + 1.f, y}, to);
    if (y - 1.f >= 0.f) addNodeOpenList(record, {x, y - 1.f}, to);
    if (y + 1.f < static_cast<float>(layer_.height())) addNodeOpenList(record, {x, y + 1.f}, to);
}

void TMXPathfinding::addNodeOpenList(const PathNode& record, engine::Vec2 tile, engine::Vec2 to) {
    if (!isPathTile(layer_.gidAt(tile))) return;
    // A walkable tile lies inside the layer. A tile already open keeps its first record: no
    // revision of cost or parent; a closed one is done.
    CellMark& cell = *markOf(tile);
    if (cell.search == searchNumber_) return;
    cell.search = searchNumber_;
    cell.closed = false;
    PathNode next;
    next.g = record.g + 1;
    next.h = manhattamDistance(tile, to);
    next.x = tile.x;
    next.y = tile.y;
    next.parentX = record.x;
    next.parentY = record.y;
    open_.push_back({next.g + next.h, uint32_t(opened_.size())});
    opened_.push_back(next);
    std::push_heap(open_.begin(), open_.end(), laterInHeap);
}

bool TMXPathfinding::takeSmallestFValue(PathNode& picked) {
    if (open_.front().f >= kNoFValue) return false;
    std::pop_heap(open_.begin(), open_.end(), laterInHeap);
    picked = opened_[open_.back().order];
    open_.pop_back();
    return true;
}

void TMXPathfinding::close(const PathNode& record) {
    if (CellMark* cell = markOf({record.x, record.y})) {
        cell->search = searchNumber_;
        cell->closed = true;
        cell->closedIndex = uint32_t(closedList_.size());
    }
    closedList_.push_back(record);
}

TMXPathfinding::CellMark* TMXPathfinding::markOf(engine::Vec2 tile) {
    if (!wholeTiles_) return &exactMarks_[exactKey(tile)];
    if (!layer_.containsTile(tile)) return nullptr;
    return &marks_[size_t(static_cast<int>(tile.y)) * size_t(layer_.width()) + size_t(static_cast<int>(tile.x))];
}

bool TMXPathfinding::laterInHeap(const OpenEntry& a, const OpenEntry& b) {
    return a.f != b.f ? a.f > b.f : a.order > b.order;
}

size_t TMXPathfinding::getParentIndex(const PathNode& record) {
    const CellMark* cell = markOf({record.parentX, record.parentY});
    // A tile is closed once; the start's parent, and any tile never closed, lead to the start.
    if (!cell || cell->search != searchNumber_ || !cell->closed) return 0;
    return cell->closedIndex;
}

void TMXPathfinding::buildPath(engine::Vec2 from) {
    std::vector<engine::Vec2> walkedBack;
    const PathNode* record = &closedList_.back();
    while (!sameTile(*record, from)) {
        walkedBack.push_back({record->x, record->y});
        record = &closedList_[getParentIndex(*record)];
    }
    result_.push_back(from);
    for (auto it = walkedBack.rbegin(); it != walkedBack.rend(); ++it)
        if (layer_.gidAt(*it) <= lastNodeGid_) result_.push_back(*it);
}
