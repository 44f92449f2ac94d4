#pragma once
// The drawing of one path as it loads: the route a pinged bot will walk, revealed from its first
// tile, one segment after another, each node appearing when the segment that reaches it is drawn.
// The level keeps a pool of these; one is free until addPathLoad and again after hidePathLoad.
// Segments and nodes are the target overlay's (HighlightPath) and follow the same orientation rule;
// the drawing grows its pools to the longest path it was given.

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/functions/LayoutEffect.h"
#include "game/model/BotsFile.h"

class HighlightPathLoad : public engine::Node {
public:
    static HighlightPathLoad* create();
    bool init() override;

    /// Takes the path (tiles and their map positions) and marks the drawing busy.
    void addPathLoad(const PATH_INFO& path);
    void showPathLoad();
    /// Hides everything and frees the drawing.
    void hidePathLoad();
    /// Free for another path.
    bool enabled() const { return free_; }

    const PATH_INFO& path() const { return path_; }
    /// Node k stands on tile k of the path; segment k leads from tile k to tile k + 1 (null
    /// beyond what was built).
    engine::Node* pathNode(size_t k) const;
    engine::Node* segment(size_t k) const;

private:
    using Pool = std::vector<std::unique_ptr<LayoutEffect>>;
    void grow(Pool& pool, size_t size, const char* layout, int z);
    void revealStep(size_t k);
    engine::Vec2 positionOf(size_t k) const;

    PATH_INFO path_;
    Pool nodes_;
    Pool segments_;
    bool free_ = true;
};
