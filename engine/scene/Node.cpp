/*
 * Implements the scene tree: ownership of children, cached transforms, cascading colour and
 * opacity, and the enter and exit calls. Changes to geometry or z-order only set a dirty flag, and
 * the work is done when a transform is asked for or the children are sorted. Opacity and colour,
 * in contrast, are pushed down the subtree at once. Adding a child to a running node enters it
 * immediately, and removing a running child exits it before its parent link is cut. Actions,
 * schedules and input listeners live in the Director's managers under the node's address, so the
 * destructor has to unregister them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// One counter shared by all parents. A child that is removed and added again gets a higher number
// and so draws after its siblings of equal z.
unsigned g_nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

Node* Node::create() { return createObject<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children were retained by us; a node is only destroyed after the frame, so nothing runs on them now.
    for (Node* child : children_) {
        // A child that someone else still holds survives this node, so its link must not point at
        // freed memory.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::peekInstance();
    // Without a Director there are no managers to unregister from.
    if (!director) return;
    // The managers know this node by its address; entries left behind would be used after the node
    // is gone.
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getScheduler().unscheduleAll(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

// --- tree ------------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is ignored, not moved; it has to be removed from the old
    // parent first.
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the child is added, because on a running parent the add calls onEnter, which can
    // then already read the tag.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder);
}

// Links the child completely, with parent, z, arrival number and inherited colours, before onEnter
// runs, so that an override sees a finished tree.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = g_nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    child->updateDisplayedOpacity(displayedOpacity_);
    child->updateDisplayedColor(displayedColor_);
    // Under a parent that is not running, the child is entered later by the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // During removeAllChildren the list is already empty while parent_ is still set. A child that
    // removes itself from its exit handler ends here and is not released twice.
    if (it == children_.end()) return;
    children_.erase(it);
    detachChild(child, cleanup);
}

// Expects the child to be out of children_ already. The exit calls and cleanup run while parent_
// is still set, and the release comes last because it may give up the final reference.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // With cleanup false, actions and schedules stay registered, so the child can be added again
    // with them in place.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // Takes the whole list first, so handlers that add or remove children do not disturb the loop;
    // a child added by one of them stays in the new list.
    old.swap(children_);
    for (Node* child : old) detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first in the current list order wins, and sorting can change that
    // order.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
    for (Node* child : children_) {
        // A child's own name is tested before its subtree, and that subtree before the next
        // sibling. A match deep under the first child therefore beats a direct second child.
        if (child->name_ == name) return child;
        if (Node* found = child->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // Only the topmost ancestor is tested, so a subtree that is not attached to a scene yields
    // null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // Only marks the parent; its list keeps the old order until sortAllChildren runs. The arrival
    // number stays, so among equal z the child returns to its place by age.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortAllChildren() {
    if (!childrenDirty_) return;
    // For (z, arrival) pairs (0,5), (-1,7), (0,3) the result is (-1,7), (0,3), (0,5). Visiting
    // relies on negative z coming first.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- geometry --------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor is a fraction of the size, so a new size moves the anchor offset inside the
    // matrix.
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    transformDirty_ = true;
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    transformDirty_ = true;
}

// Rebuilds the cached matrix only when dirty. The members it reads are protected, so a subclass
// that writes them directly must call markTransformDirty.
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent <- translate(position) * rotate(clockwise) * skew * scale * translate(-anchor)
    float rad = -rotation_ * kDegToRad;  // clockwise on a y-up screen
    // A rotation of 90 gives cr = 0 and sr = -1, which turns the x axis to (0,-1), pointing down
    // on a y-up screen.
    float cr = std::cos(rad), sr = std::sin(rad);
    AffineTransform rotate{cr, sr, -sr, cr, 0.f, 0.f};
    AffineTransform skew{1.f, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1.f, 0.f, 0.f};
    AffineTransform scale{scaleX_, 0.f, 0.f, scaleY_, 0.f, 0.f};
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform toAnchor{1.f, 0.f, 0.f, 1.f, -anchor.x, -anchor.y};
    Vec2 origin = position_;
    // For size 100x50, anchor (0.5,0.5) and position (200,100), the lower-left corner normally
    // lands at (150,75). With the anchor ignored, origin becomes (250,125) and the corner lands on
    // (200,100), while rotation and scale still pivot on the centre.
    if (ignoreAnchor_) origin = origin + anchor;
    AffineTransform translate{1.f, 0.f, 0.f, 1.f, origin.x, origin.y};
    // Applied from right to left: the anchor moves to the origin first, so scale, skew and
    // rotation all turn about it, and the position comes last.
    transform_ = translate * rotate * skew * scale * toAnchor;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, up to the root. The product is not cached, so every
    // call walks the whole chain.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    // Covers this node's content only, not its children. Size 100x50 with anchor (0,0), scale 2
    // and position (10,20) gives a 200x100 box at (10,20).
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// --- appearance ------------------------------------------------------------------------------------

uint8_t Node::parentOpacity() const {
    // 255 is the neutral factor, used at the root or when this node does not inherit.
    return (parent_ && cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentColor() const { return (parent_ && cascadeColor_) ? parent_->displayedColor_ : Color3B::white(); }

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parentOpacity());
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parentColor());
}

void Node::updateDisplayedOpacity(uint8_t parent) {
    uint8_t inherited = cascadeOpacity_ ? parent : 255;
    // The product is computed as int, at most 65025, so it cannot overflow. 128 under a parent
    // displayed at 128 gives 16384 / 255 = 64, rounded down.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * inherited / 255);
    onDisplayedColorChanged();
    // Passes on the displayed value, not the own one, so each level multiplies in just its own
    // opacity. The cost grows with the size of the subtree.
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    Color3B inherited = cascadeColor_ ? parent : Color3B::white();
    // Each channel scales like opacity: 200 under a parent channel of 128 gives 25600 / 255 = 100.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * inherited.r / 255),
                              static_cast<uint8_t>(color_.g * inherited.g / 255),
                              static_cast<uint8_t>(color_.b * inherited.b / 255));
    onDisplayedColorChanged();
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director* director = Director::getInstance();
    director->getActionManager().addAction(action, this, director->getTotalFrames());
    return action;
}

// Unlike the calls by tag, this passes no target, so the action is looked up by its pointer alone.
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------------

void Node::scheduleUpdate() { Director::getInstance()->getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler().unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    Director::getInstance()->getScheduler().schedule(this, callback, key, interval, repeat, delay);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Interval 0 with no extra repeats means a single call once the delay has passed.
    Director::getInstance()->getScheduler().schedule(this, callback, key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(this, key);
}

void Node::update(float) {}

// --- lifecycle -------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are handled, so a child added from here on is entered by
    // insertChild. Overrides must call this base version, or the existing children are not
    // entered.
    running_ = true;
    // Children may be added or removed from inside onEnter: iterate over a snapshot of retained nodes.
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        // Skips a child that an earlier sibling removed, and one that is already running, which
        // would otherwise enter twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added by an exit handler is not entered under a node that is
    // leaving.
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->running_) child->onExit();
}

// Works through the subtree from the top down and leaves the tree links alone; the node itself
// stays usable afterwards.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (Node* child : children_) child->cleanup();
}

void Node::notifyVisibleSizeChanged() {
    onVisibleSizeChanged();
    // The children as they are after this node re-laid itself; each is held while its subtree runs, and
    // one that an earlier sibling's override removed is skipped.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->getParent() == this) child->notifyVisibleSizeChanged();
    }
    // Released only after the loop, because the parent check reads each child even if a sibling
    // has removed it.
    for (Node* child : children) child->release();
}

// --- drawing ---------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // An invisible node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // Must come before the split loops, which stop at the first child with z of 0 or more. With z
    // values -1, 0, 2 the node draws between the first and the second child.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
