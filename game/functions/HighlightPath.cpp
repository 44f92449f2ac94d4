/*
 * Draws the paths to a function's targets as a chain of animations, with no timer or update step.
 * Paths are first merged into the tree; showing then plays the root, and each stage's last-frame
 * callback starts the next: segments, then nodes, then the next level. Tree entries and pool
 * elements share one slot number, so level 2, index 1 uses element 7 of its pool. Markers can also
 * be shown alone, without a tree.
 */
#include "game/functions/HighlightPath.h"

#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/functions/TargetMarker.h"

HighlightPath* HighlightPath::create() { return engine::createObject<HighlightPath>(); }

bool HighlightPath::init() {
    if (!Node::init()) return false;
    for (int k = 0; k < kPoolSize; ++k) {
        segments_[size_t(k)].load(path_fx::kSegmentLayout, this, path_fx::kSegmentZ);
        nodes_[size_t(k)].load(path_fx::kNodeLayout, this, path_fx::kNodeZ);
        endNodes_[size_t(k)].load(path_fx::kEndNodeLayout, this, path_fx::kEndNodeZ);
    }
    // Later calls use the marker without a null check, so creation has to fail here if it is
    // missing.
    marker_ = TargetMarker::create();
    if (!marker_) return false;
    addChild(marker_, path_fx::kMarkerZ, target_marker::kTag);
    return true;
}

engine::Node* HighlightPath::pool(const Pool& effects, int k) {
    return k >= 0 && k < kPoolSize ? effects[size_t(k)].node() : nullptr;
}

void HighlightPath::addPath(const PATH_INFO& path) { tree_.addPath(path); }

void HighlightPath::showPath() {
    if (tree_.empty()) return;
    level_ = 0;
    const PathTree::Entry& root = tree_.entry(0, 0);
    // The root bypasses showNode, so it plays no node sound and gets no marker.
    nodes_[0].show(root.position + path_tree::kNodeOffset, path_fx::kNodeAppear, false, [this] { revealLevel(1); });
}

// Every segment of the level grows at once; the last one's end brings the level's nodes.
void HighlightPath::revealLevel(int level) {
    // An empty level, or one past the last, ends the chain and leaves level_ at the last level
    // drawn.
    const int count = level < path_tree::kLevels ? tree_.entryCount(level) : 0;
    if (count == 0) return;
    level_ = level;
    for (int i = 0; i < count; ++i) {
        const PathTree::Entry& entry = tree_.entry(level, i);
        const PathTree::Entry& parent = tree_.entry(level - 1, entry.parent);
        const path_tree::Segment segment = tree_.segmentOf(level, i);
        std::function<void()> atEnd;
        if (i == count - 1) atEnd = [this, level] { showLevelNodes(level); };
        segments_[size_t(slotOf(level, i))].show(parent.position + segment.offset,
                                                 path_fx::kSegmentAppear[segment.orientation], false,
                                                 std::move(atEnd));
    }
}

void HighlightPath::showLevelNodes(int level) {
    bool handedOn = false;
    for (int i = 0; i < tree_.entryCount(level); ++i) {
        std::function<void()> atEnd;
        // revealLevel draws the whole next level, so one node may start it: if entries 0 and 2
        // both have children, entry 0 carries the callback and entry 2 none.
        if (!handedOn && tree_.hasChild(level, i)) {
            handedOn = true;
            atEnd = [this, level] { revealLevel(level + 1); };
        }
        showNode(level, i, std::move(atEnd));
    }
}

void HighlightPath::showNode(int level, int index, std::function<void()> atEnd) {
    UserProfile::getInstance()->playSoundEffect(constants::kSoundPathNode);
    const PathTree::Entry& entry = tree_.entry(level, index);
    const engine::Vec2 position = entry.position + path_tree::kNodeOffset;
    // An end node still takes the callback, so a path running on through one target to another
    // keeps growing.
    if (tree_.isEndTile(entry.tile)) {
        endNodes_[size_t(slotOf(level, index))].show(position, path_fx::kNodeAppear, false, std::move(atEnd));
        marker_->showMarker(position, entry.tile);
    } else {
        nodes_[size_t(slotOf(level, index))].show(position, path_fx::kNodeAppear, false, std::move(atEnd));
    }
}

void HighlightPath::hidePath() {
    marker_->hideMarkers();
    tree_.clear();
    level_ = 0;
    for (Pool* effects : {&segments_, &nodes_, &endNodes_})
        for (LayoutEffect& effect : *effects) effect.hide();
}

void HighlightPath::showMarker(engine::Vec2 pixel, engine::Vec2 tile) { marker_->showMarker(pixel, tile); }

void HighlightPath::hideMarker(engine::Vec2 tile) { marker_->hideMarker(tile); }
