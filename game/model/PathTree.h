#pragma once
// The tree of a bot function's target paths, rooted at the avatar's node: the drawing data behind
// the target overlay. Paths are merged tile by tile, so paths that share their first steps share
// their entries and draw those segments once. The tree holds at most six levels (path steps, the
// root included) of three distinct tiles each; a path is stored as far as it fits and the rest of it
// is dropped (its target can still be touched, it is only not drawn there).
//
// No drawing here: the overlay plays what the tree and segmentTo() describe.

#include <array>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/BotsFile.h"

namespace path_tree {
constexpr int kLevels = 6;
constexpr int kEntriesPerLevel = 3;
constexpr int kEntryCount = kLevels * kEntriesPerLevel;
constexpr int kNoEntry = -1;

/// The four ways a segment leaves its parent node on screen, as the segment's appear animations
/// are numbered.
enum Orientation : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

struct Segment {
    int orientation = kRight;
    engine::Vec2 offset;  // from the parent node's map position
};

/// The segment from the node on `parent` to the node on `child` (tiles compared as whole numbers):
/// along the same column it runs up (child above in rows) or down, along the same row left or
/// right. A child on the parent's own tile, or on neither line, is drawn like a step to the right.
Segment segmentTo(engine::Vec2 parent, engine::Vec2 child);

/// Path and end nodes sit this far from their tile's map position.
constexpr engine::Vec2 kNodeOffset{0.f, 1.f};
}  // namespace path_tree

class PathTree {
public:
    struct Entry {
        engine::Vec2 tile{-1.f, -1.f};
        engine::Vec2 position{-1.f, -1.f};  // map position of the tile's centre
        int parent = path_tree::kNoEntry;   // index of the parent's entry in the level above
        bool used() const { return tile.x >= 0.f; }
    };

    /// Merges a path (tiles from the avatar's node on, with their map positions) into the tree and
    /// records its last tile as an end tile.
    void addPath(const PATH_INFO& path);
    /// Every entry unused, no end tiles.
    void clear();

    const Entry& entry(int level, int index) const;
    /// Used entries of a level (entries fill from the first, so they are 0 .. count - 1).
    int entryCount(int level) const;
    /// Whether any entry of `level + 1` hangs below this entry.
    bool hasChild(int level, int index) const;
    bool isEndTile(engine::Vec2 tile) const;
    const std::vector<engine::Vec2>& endTiles() const { return endTiles_; }
    bool empty() const { return !entry(0, 0).used(); }

    /// The segment that joins an entry below the root to its parent.
    path_tree::Segment segmentOf(int level, int index) const;

private:
    int findOrAdd(int level, const engine::Vec2& tile, const engine::Vec2& position, int parent);

    std::array<std::array<Entry, path_tree::kEntriesPerLevel>, path_tree::kLevels> levels_{};
    std::vector<engine::Vec2> endTiles_;
};
