#pragma once
// Placement of a node relative to its parent, applied by a layout pass (Helper::doLayout) so that a
// layout made for one screen height is right at every height. Horizontally a node is either pinned to
// the parent's left edge, its right edge, both (then its width stretches between the two margins), or
// placed at a percentage of the parent's width; vertically the same with bottom and top. Width and height
// may also be a percentage of the parent's. Edges and margins refer to the node's bounding box (content
// size times scale), whatever its anchor.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace engine::ui {

class LayoutComponent : public Ref {
public:
    enum class HorizontalEdge { None, Left, Right, Center };
    enum class VerticalEdge { None, Bottom, Top, Center };

    /// The node's component, created and attached when it has none.
    static LayoutComponent* bindLayoutComponent(Node* node);
    /// The node's component, or null.
    static LayoutComponent* getLayoutComponent(const Node* node);

    void setHorizontalEdge(HorizontalEdge edge) { hEdge_ = edge; }
    HorizontalEdge getHorizontalEdge() const { return hEdge_; }
    void setVerticalEdge(VerticalEdge edge) { vEdge_ = edge; }
    VerticalEdge getVerticalEdge() const { return vEdge_; }
    void setLeftMargin(float m) { left_ = m; }
    void setRightMargin(float m) { right_ = m; }
    void setTopMargin(float m) { top_ = m; }
    void setBottomMargin(float m) { bottom_ = m; }
    float getLeftMargin() const { return left_; }
    float getRightMargin() const { return right_; }
    float getTopMargin() const { return top_; }
    float getBottomMargin() const { return bottom_; }
    /// Width runs from the left margin to the right margin (needs both edges pinned).
    void setStretchWidthEnabled(bool on) { stretchWidth_ = on; }
    void setStretchHeightEnabled(bool on) { stretchHeight_ = on; }
    bool isStretchWidthEnabled() const { return stretchWidth_; }
    bool isStretchHeightEnabled() const { return stretchHeight_; }

    /// Anchor point placed at this fraction (0..1) of the parent's width / height plus `offset` units
    /// (used when not pinned).
    void setPositionPercentX(float p, float offset = 0.f) { percentX_ = p; offsetX_ = offset; usePercentX_ = true; }
    void setPositionPercentY(float p, float offset = 0.f) { percentY_ = p; offsetY_ = offset; usePercentY_ = true; }
    void setPositionPercentXEnabled(bool on) { usePercentX_ = on; }
    void setPositionPercentYEnabled(bool on) { usePercentY_ = on; }
    /// Width / height as a fraction (0..1) of the parent's plus `offset` units.
    void setPercentWidth(float p, float offset = 0.f) { percentWidth_ = p; offsetWidth_ = offset; usePercentWidth_ = true; }
    void setPercentHeight(float p, float offset = 0.f) {
        percentHeight_ = p;
        offsetHeight_ = offset;
        usePercentHeight_ = true;
    }
    void setPercentWidthEnabled(bool on) { usePercentWidth_ = on; }
    void setPercentHeightEnabled(bool on) { usePercentHeight_ = on; }

    /// Applies the rules to `owner` against its parent's current content size.
    void refreshLayout(Node* owner) const;
    bool init() { return true; }

private:
    HorizontalEdge hEdge_ = HorizontalEdge::None;
    VerticalEdge vEdge_ = VerticalEdge::None;
    float left_ = 0.f, right_ = 0.f, top_ = 0.f, bottom_ = 0.f;
    bool stretchWidth_ = false, stretchHeight_ = false;
    bool usePercentX_ = false, usePercentY_ = false;
    float percentX_ = 0.f, percentY_ = 0.f, offsetX_ = 0.f, offsetY_ = 0.f;
    bool usePercentWidth_ = false, usePercentHeight_ = false;
    float percentWidth_ = 0.f, percentHeight_ = 0.f, offsetWidth_ = 0.f, offsetHeight_ = 0.f;
};

class Helper {
public:
    /// The layout pass: applies the placement rules of every node below `root`, parents before their
    /// children, so that sizes flow down from `root`'s content size.
    static void doLayout(Node* root);
    /// Depth-first search by name below `root` (`root` included).
    static Node* seekNodeByName(Node* root, const std::string& name);
};

}  // namespace engine::ui
