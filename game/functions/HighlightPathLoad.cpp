/*
 * Draws one path step by step: addPathLoad stores it and makes enough effects, showPathLoad shows
 * the first node, and revealStep then calls itself from each segment's last frame until the tiles
 * run out. addPathLoad must come before showPathLoad, which does nothing on an empty path.
 */
#include "game/functions/HighlightPathLoad.h"

#include "game/functions/HighlightPath.h"
#include "game/model/PathTree.h"

HighlightPathLoad* HighlightPathLoad::create() { return engine::createObject<HighlightPathLoad>(); }

bool HighlightPathLoad::init() { return Node::init(); }

void HighlightPathLoad::grow(Pool& pool, size_t size, const char* layout, int z) {
    // The pool never shrinks, so shorter paths reuse what is there. Effects are held by pointer
    // because LayoutEffect can be neither copied nor moved when the vector grows.
    while (pool.size() < size) {
        pool.push_back(std::make_unique<LayoutEffect>());
        pool.back()->load(layout, this, z);
    }
}

void HighlightPathLoad::addPathLoad(const PATH_INFO& path) {
    // Clears the earlier drawing, whose extra nodes a shorter path would otherwise leave visible.
    hidePathLoad();
    path_ = path;
    free_ = false;
    grow(nodes_, path_.tiles.size(), path_fx::kNodeLayout, path_fx::kNodeZ);
    // Four tiles need three segments. The empty path is handled apart, since size() - 1 would wrap
    // round to a huge unsigned number.
    grow(segments_, path_.tiles.empty() ? 0 : path_.tiles.size() - 1, path_fx::kSegmentLayout, path_fx::kSegmentZ);
}

engine::Vec2 HighlightPathLoad::positionOf(size_t k) const {
    return k < path_.positions.size() ? path_.positions[k] : engine::Vec2{};
}

void HighlightPathLoad::showPathLoad() {
    if (path_.tiles.empty()) return;
    nodes_[0]->show(positionOf(0) + path_tree::kNodeOffset, path_fx::kNodeAppear, false);
    revealStep(1);
}

// Segment k - 1 grows towards tile k; at its end node k appears and the next segment starts.
void HighlightPathLoad::revealStep(size_t k) {
    if (k >= path_.tiles.size()) return;
    const path_tree::Segment segment = path_tree::segmentTo(path_.tiles[k - 1], path_.tiles[k]);
    segments_[k - 1]->show(positionOf(k - 1) + segment.offset, path_fx::kSegmentAppear[segment.orientation], false,
                           [this, k] {
                               nodes_[k]->show(positionOf(k) + path_tree::kNodeOffset, path_fx::kNodeAppear, false);
                               revealStep(k + 1);
                           });
}

void HighlightPathLoad::hidePathLoad() {
    // Hiding drops the pending callbacks, so a reveal under way cannot go on with the emptied
    // path.
    for (Pool* pool : {&nodes_, &segments_})
        for (const std::unique_ptr<LayoutEffect>& effect : *pool) effect->hide();
    path_ = PATH_INFO{};
    free_ = true;
}

engine::Node* HighlightPathLoad::pathNode(size_t k) const { return k < nodes_.size() ? nodes_[k]->node() : nullptr; }

engine::Node* HighlightPathLoad::segment(size_t k) const {
    return k < segments_.size() ? segments_[k]->node() : nullptr;
}
