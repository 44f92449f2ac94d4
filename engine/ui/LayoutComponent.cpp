/*
 * Computes a node's size and position from its parent's content size. The component hangs on the
 * node and stores only rules; refreshLayout first settles the size, then places the anchor point
 * using that size. Helper::doLayout runs this down the tree, so a parent's new size is known
 * before its children are measured against it.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    if (LayoutComponent* existing = getLayoutComponent(node)) return existing;
    LayoutComponent* component = createObject<LayoutComponent>();
    node->setLayoutComponent(component);
    return component;
}

LayoutComponent* LayoutComponent::getLayoutComponent(const Node* node) {
    return node ? dynamic_cast<LayoutComponent*>(node->getLayoutComponent()) : nullptr;
}

namespace {

// One axis: the node's extent along it, its anchor fraction (mirrored when the scale is negative) and the
// parent's extent.
struct Axis {
    float parent;
    float scale;
    float anchor;
};

// Returns the anchor's coordinate on one axis. With parent 800, size 100, scale 1, anchor 0.5 and
// margins of 20, edge 1 gives 20 + 50 = 70, edge 2 gives 800 - 20 - 50 = 730 and edge 3 gives 350
// + 50 = 400. Unpinned, 25 percent plus offset 10 gives 210; without a percentage the current
// value stays.
float place(int edge, float nearMargin, float farMargin, bool usePercent, float percent, float offset,
            float size, const Axis& a, float current) {
    float extent = size * a.scale;
    // The numbers are the values of HorizontalEdge and VerticalEdge cast to int, so both enums
    // must keep the order none, near, far, centre.
    switch (edge) {
        case 1: return nearMargin + a.anchor * extent;                   // left / bottom
        case 2: return a.parent - farMargin - (1.f - a.anchor) * extent;  // right / top
        case 3: return (a.parent - extent) * 0.5f + a.anchor * extent;   // centred
        default: break;
    }
    return usePercent ? a.parent * percent + offset : current;
}

}  // namespace

void LayoutComponent::refreshLayout(Node* owner) const {
    Node* parent = owner ? owner->getParent() : nullptr;
    if (!parent) return;
    Size p = parent->getContentSize();
    Size size = owner->getContentSize();
    // A percentage wins over stretching when both are on, and oversized margins or negative
    // offsets stop at zero.
    if (usePercentWidth_) size.width = std::max(0.f, p.width * percentWidth_ + offsetWidth_);
    else if (stretchWidth_) size.width = std::max(0.f, p.width - left_ - right_);
    if (usePercentHeight_) size.height = std::max(0.f, p.height * percentHeight_ + offsetHeight_);
    else if (stretchHeight_) size.height = std::max(0.f, p.height - top_ - bottom_);
    if (size != owner->getContentSize()) owner->setContentSize(size);

    Vec2 anchor = owner->getAnchorPoint();
    if (owner->isIgnoreAnchorPointForPosition()) anchor = Vec2();
    float sx = owner->getScaleX(), sy = owner->getScaleY();
    // A negative scale flips the node about its anchor, so a left fraction of 0.25 becomes 0.75 of
    // the mirrored box.
    Axis ax{p.width, std::fabs(sx), sx < 0.f ? 1.f - anchor.x : anchor.x};
    Axis ay{p.height, std::fabs(sy), sy < 0.f ? 1.f - anchor.y : anchor.y};
    Vec2 pos = owner->getPosition();
    pos.x = place(int(hEdge_), left_, right_, usePercentX_, percentX_, offsetX_, size.width, ax, pos.x);
    pos.y = place(int(vEdge_), bottom_, top_, usePercentY_, percentY_, offsetY_, size.height, ay, pos.y);
    owner->setPosition(pos);
}

void Helper::doLayout(Node* root) {
    if (!root) return;
    // A scroll view answers getChildren with its inner container's children; the container itself is
    // sized by the view, so walk the plain node tree.
    const std::vector<Node*>& children = root->Node::getChildren();
    // Iterating a copy keeps the loop valid if a size or position change alters the child list.
    std::vector<Node*> snapshot(children.begin(), children.end());
    for (Node* child : snapshot) {
        if (LayoutComponent* c = LayoutComponent::getLayoutComponent(child)) c->refreshLayout(child);
        doLayout(child);
    }
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->findChildByNameRecursive(name);
}

}  // namespace engine::ui
