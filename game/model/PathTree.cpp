/*
 * Merges paths into a small fixed table with one row per step, where each entry names its parent
 * by index in the row above. addPath carries that index down from step to step through findOrAdd,
 * which reuses an entry for a tile already on the level. Readers walk the rows with entryCount and
 * entry, and segmentOf turns a parent and child pair into a direction and offset.
 */
#include "game/model/PathTree.h"

#include <algorithm>
#include <cmath>

namespace path_tree {

namespace {

// Where each kind of segment starts, from its parent node (indexed by Orientation).
constexpr engine::Vec2 kSegmentOffsets[4] = {{-14.f, 8.f}, {14.f, -6.f}, {12.f, 6.f}, {-12.f, -4.f}};

long long whole(float v) { return static_cast<long long>(std::trunc(v)); }

Segment segment(Orientation orientation) { return {orientation, kSegmentOffsets[orientation]}; }

}  // namespace

// Rows grow downwards: parent (4,2) and child (4,5) give kDown, while child (6,3) shares neither
// line and falls through to kRight.
Segment segmentTo(engine::Vec2 parent, engine::Vec2 child) {
    const long long px = whole(parent.x), py = whole(parent.y);
    const long long ex = whole(child.x), ey = whole(child.y);
    if (px == ex && py < ey) return segment(kDown);
    if (px == ex && py > ey) return segment(kUp);
    if (py == ey && ex < px) return segment(kLeft);
    return segment(kRight);  // a step right, the parent's own tile, or off both lines
}

}  // namespace path_tree

namespace {
const PathTree::Entry kUnusedEntry{};
}

void PathTree::addPath(const PATH_INFO& path) {
    int parent = path_tree::kNoEntry;
    const size_t steps = std::min(path.tiles.size(), static_cast<size_t>(path_tree::kLevels));
    for (size_t level = 0; level < steps; ++level) {
        const engine::Vec2 position = level < path.positions.size() ? path.positions[level] : engine::Vec2{};
        parent = findOrAdd(static_cast<int>(level), path.tiles[level], position, parent);
        if (parent == path_tree::kNoEntry) break;  // the level is full: the rest cannot hang anywhere
    }
    // Recorded even when the path was cut short. Paths with the same target each add it, so
    // endTiles_ can hold duplicates.
    if (!path.tiles.empty()) endTiles_.push_back(path.tiles.back());
}

int PathTree::findOrAdd(int level, const engine::Vec2& tile, const engine::Vec2& position, int parent) {
    auto& entries = levels_[static_cast<size_t>(level)];
    for (int i = 0; i < path_tree::kEntriesPerLevel; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        // A tile already on the level keeps the position and parent of the path that added it
        // first. Entries fill from the front, so the first unused one proves the tile is absent.
        if (e.used() && e.tile == tile) return i;
        if (!e.used()) {
            e = Entry{tile, position, parent};
            return i;
        }
    }
    return path_tree::kNoEntry;
}

void PathTree::clear() {
    for (auto& entries : levels_) entries.fill(Entry{});
    endTiles_.clear();
}

const PathTree::Entry& PathTree::entry(int level, int index) const {
    // Out-of-range reads get the shared unused entry, which lets hasChild ask below the last level
    // and find 0 entries.
    if (level < 0 || level >= path_tree::kLevels || index < 0 || index >= path_tree::kEntriesPerLevel)
        return kUnusedEntry;
    return levels_[static_cast<size_t>(level)][static_cast<size_t>(index)];
}

int PathTree::entryCount(int level) const {
    int count = 0;
    while (count < path_tree::kEntriesPerLevel && entry(level, count).used()) ++count;
    return count;
}

bool PathTree::hasChild(int level, int index) const {
    for (int i = 0; i < entryCount(level + 1); ++i)
        if (entry(level + 1, i).parent == index) return true;
    return false;
}

bool PathTree::isEndTile(engine::Vec2 tile) const {
    for (const engine::Vec2& end : endTiles_)
        if (end == tile) return true;
    return false;
}

// Meant for levels from 1 up, as the root has no parent entry to measure from.
path_tree::Segment PathTree::segmentOf(int level, int index) const {
    const Entry& child = entry(level, index);
    const Entry& parent = entry(level - 1, child.parent);
    return path_tree::segmentTo(parent.tile, child.tile);
}
