#include "game/model/TMXPathfinding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

TMXPathfinding::TMXPathfinding(const NodeLayer& layer, int lastNodeGid, int lastWalkableGid)
    : layer_(layer), lastNodeGid_(lastNodeGid), lastWalkableGid_(lastWalkableGid) {}

int TMXPathfinding::manhattamDistance(engine::Vec2 a, engine::Vec2 b) {
    return truncatedSteps(b.x - a.x) + truncatedSteps(b.y - a.y);
}

std::vector<engine::Vec2> TMXPathfinding::path(engine::Vec2 from, engine::Vec2 to) {
    closedList_.clear();
    openList_.clear();
    result_.clear();

    PathNode start;
    start.g = -1;
    start.h = manhattamDistance(from, to);
    start.x = from.x;
    start.y = from.y;
    closedList_.push_back(start);

    findPath(start, to);
    buildPath(from);

    if (std::find(result_.begin(), result_.end(), to) == result_.end()) result_.assign(1, from);
    return result_;
}

void TMXPathfinding::findPath(PathNode current, engine::Vec2 to) {
    for (;;) {
        addOpenList(current, to);
        if (sameTile(current, to) || openList_.empty()) break;
        const int picked = smallFValue();
        // Only routes of kNoFValue steps or more leave nothing to pick: they count as no route.
        if (picked < 0) break;
        const PathNode next = openList_[static_cast<size_t>(picked)];
        removeOpenList({next.x, next.y});
        closedList_.push_back(next);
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
    if (!isPathTile(layer_.gidAt(tile)) || isInList(closedList_, tile)) return;
    // A tile already open keeps its first record: no revision of cost or parent.
    if (isInList(openList_, tile)) return;
    PathNode next;
    next.g = record.g + 1;
    next.h = manhattamDistance(tile, to);
    next.x = tile.x;
    next.y = tile.y;
    next.parentX = record.x;
    next.parentY = record.y;
    openList_.push_back(next);
}

int TMXPathfinding::smallFValue() const {
    int best = kNoFValue;
    int bestIndex = -1;
    for (size_t i = 0; i < openList_.size(); ++i) {
        const int f = openList_[i].g + openList_[i].h;
        if (f < best) {  // strictly smaller: the earlier record wins a tie
            best = f;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

void TMXPathfinding::removeOpenList(engine::Vec2 tile) {
    for (auto it = openList_.begin(); it != openList_.end(); ++it) {
        if (sameTile(*it, tile)) {
            openList_.erase(it);
            return;
        }
    }
}

bool TMXPathfinding::isInList(const std::vector<PathNode>& list, engine::Vec2 tile) {
    return std::any_of(list.begin(), list.end(),
                       [tile](const PathNode& record) { return sameTile(record, tile); });
}

size_t TMXPathfinding::getParentIndex(const PathNode& record) const {
    const engine::Vec2 parent{record.parentX, record.parentY};
    for (size_t i = 0; i < closedList_.size(); ++i)
        if (sameTile(closedList_[i], parent)) return i;
    return 0;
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
