#pragma once
// The target overlay of a bot function: the paths from the avatar's node to every bot the function
// can reach, merged into one tree (PathTree) and revealed level by level. The root node appears on
// the avatar's node; then each level's segments grow out of their parents together, and when the
// last of them is drawn the level's nodes appear, a target marker on each end node. The first node
// of the level with a branch below it hands on to the next level.
//
// Pools of 18 segments, 18 path nodes and 18 end nodes: entry k of the tree (level * 3 + index)
// draws with element k of each pool, so a full tree never runs short.

#include <array>
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/functions/LayoutEffect.h"
#include "game/model/BotsFile.h"
#include "game/model/PathTree.h"

class TargetMarker;

namespace path_fx {
constexpr const char* kSegmentLayout = "fxPath.csb";
constexpr const char* kNodeLayout = "fxPathNode.csb";
constexpr const char* kEndNodeLayout = "fxPathNodeEnd.csb";
constexpr const char* kNodeAppear = "animAppear";
/// The segments' appear animations by orientation (path_tree::Orientation).
constexpr const char* kSegmentAppear[4] = {"animAppearLeft", "animAppearRight", "animAppearUp", "animAppearDown"};
// Segments under the nodes, end nodes over path nodes, markers over all.
constexpr int kSegmentZ = 0;
constexpr int kNodeZ = 1;
constexpr int kEndNodeZ = 2;
constexpr int kMarkerZ = 3;
}  // namespace path_fx

class HighlightPath : public engine::Node {
public:
    static constexpr int kPoolSize = path_tree::kEntryCount;

    static HighlightPath* create();
    bool init() override;

    /// Merges a target's path (from the avatar's node) into the tree.
    void addPath(const PATH_INFO& path);
    /// Starts the reveal from the root.
    void showPath();
    /// Removes the drawing, every marker and the tree.
    void hidePath();
    void showMarker(engine::Vec2 pixel, engine::Vec2 tile);
    void hideMarker(engine::Vec2 tile);

    const PathTree& tree() const { return tree_; }
    /// The level being revealed (0 the root; 0 too when nothing is shown).
    int revealLevel() const { return level_; }
    TargetMarker* marker() const { return marker_; }
    engine::Node* segment(int k) const { return pool(segments_, k); }
    engine::Node* pathNode(int k) const { return pool(nodes_, k); }
    engine::Node* endNode(int k) const { return pool(endNodes_, k); }

private:
    using Pool = std::array<LayoutEffect, kPoolSize>;
    static engine::Node* pool(const Pool& effects, int k);
    static int slotOf(int level, int index) { return level * path_tree::kEntriesPerLevel + index; }

    void revealLevel(int level);
    void showLevelNodes(int level);
    void showNode(int level, int index, std::function<void()> atEnd);

    PathTree tree_;
    Pool segments_;
    Pool nodes_;
    Pool endNodes_;
    TargetMarker* marker_ = nullptr;  // child, tag target_marker::kTag
    int level_ = 0;
};
