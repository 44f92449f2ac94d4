/*
 * Scrolls an inner container behind a clipped view, moved by touches, immediate jumps or timed
 * glides. Touches arrive through the view's own onTouch methods or through interceptTouchEvent
 * from a widget inside it, and both routes end in handlePress, handleMove and handleRelease.
 * Container moves pass through setInnerContainerPosition, which reports them to the scroll
 * callback. A glide is only a start, a target and an elapsed time that update advances each frame,
 * so a press or a jump ends it by clearing one flag. Work that depends on the scroll range calls
 * ensureLayout first, because the range follows from the container's size.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine::ui {

namespace {
// Dragging beyond an end moves the content by this share of the finger's motion.
constexpr float kOverscrollResistance = 0.5f;
// Releases slower than this (units per second) do not glide.
constexpr float kMinInertiaSpeed = 60.f;
// A release more than this many frames after the last move does not glide.
constexpr long kInertiaMaxIdleFrames = 3;

long currentFrame() { return Director::getInstance()->getTotalFrames(); }
}  // namespace

ScrollView* ScrollView::create() { return createObject<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    // This reference is separate from the one the parent takes, so the pointer stays valid until
    // the destructor releases it.
    inner_->retain();
    // The class's own addChild forwards to inner_, so attaching the container itself has to go
    // through Node.
    Node::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    if (inner_) inner_->release();
}

// --- inner container -----------------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// A view 100 high over content 300 high gives -200. Content no larger than the view gives 0, which
// leaves no room to scroll.
Vec2 ScrollView::getMinContainerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampToRange(Vec2 p) const {
    Vec2 lo = getMinContainerPosition();
    // std::clamp requires the low bound not to exceed the high one; the minimum is never above 0,
    // so this holds.
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

bool ScrollView::isOutOfRange() const { return clampToRange(getInnerContainerPosition()) != getInnerContainerPosition(); }

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // inner_ is null until init creates it, so an earlier size reaches only the panel. Later,
    // setting the container's own size again raises it to the new view size where needed and
    // clamps its position.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

// The y axis points up, so growing the content would shift its top unless y is corrected. With a
// view of 100 and content of 300 at y = -200, aboveTop is 0; growing to 500 gives y = 100 + 0 -
// 500 = -400, still the top. If the corrected position differs from the old one, the usual scroll
// events fire.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size old = inner_->getContentSize();
    Vec2 pos = inner_->getPosition();
    float aboveTop = pos.y + old.height - view.height;  // how far the content's top lies above the view's
    Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    inner_->setContentSize(grown);
    setInnerContainerPosition(clampToRange(Vec2(pos.x, view.height + aboveTop - grown.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    Vec2 before = inner_->getPosition();
    // An unchanged position sends no events at all, so setting the same place repeatedly is
    // silent.
    if (position == before) return;
    // A handler may drop the last outside reference to the view, and the boundary checks below
    // still need it.
    RefPtr<ScrollView> keep(this);
    inner_->setPosition(position);
    dispatchScrollEvent(EventType::CONTAINER_MOVED);
    dispatchScrollEvent(EventType::SCROLLING);
    reportBoundariesReached(before, position);
}

// Reports an end only when the move crosses onto it from inside. With a minimum of -200, going
// from -190 to -205 sends SCROLL_TO_TOP, while -205 to -210 sends nothing more. Both positions are
// passed in because a handler of the earlier events may already have moved the container again.
void ScrollView::reportBoundariesReached(const Vec2& before, const Vec2& after) {
    Vec2 lo = getMinContainerPosition();
    if (after.y <= lo.y && before.y > lo.y) dispatchScrollEvent(EventType::SCROLL_TO_TOP);
    if (after.y >= 0.f && before.y < 0.f) dispatchScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (after.x >= 0.f && before.x < 0.f) dispatchScrollEvent(EventType::SCROLL_TO_LEFT);
    if (after.x <= lo.x && before.x > lo.x) dispatchScrollEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::dispatchScrollEvent(EventType event) {
    if (!scrollCallback_) return;
    ccScrollViewCallback callback = scrollCallback_;  // the handler may replace itself
    callback(this, event);
}

void ScrollView::moveToClamped(Vec2 position) { setInnerContainerPosition(clampToRange(position)); }

// --- jumps and glides ----------------------------------------------------------------------------------

void ScrollView::jumpToTop() {
    // The minimum position read below depends on the laid-out content, so a pending layout must
    // run first.
    ensureLayout();
    stopAutoScroll();
    moveToClamped(Vec2(getInnerContainerPosition().x, getMinContainerPosition().y));
}

void ScrollView::jumpToBottom() {
    ensureLayout();
    stopAutoScroll();
    moveToClamped(Vec2(getInnerContainerPosition().x, 0.f));
}

void ScrollView::jumpToLeft() {
    ensureLayout();
    stopAutoScroll();
    moveToClamped(Vec2(0.f, getInnerContainerPosition().y));
}

void ScrollView::jumpToRight() {
    ensureLayout();
    stopAutoScroll();
    moveToClamped(Vec2(getMinContainerPosition().x, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentVertical(float percent) {
    ensureLayout();
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Vertical percentages run against the axis: with a minimum of -200, 25 percent gives -150 and
    // 100 percent gives 0.
    moveToClamped(Vec2(getInnerContainerPosition().x, getMinContainerPosition().y * (1.f - p)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    ensureLayout();
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Horizontally the start is at 0, so with a minimum of -200, 25 percent gives -50.
    moveToClamped(Vec2(getMinContainerPosition().x * p, getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0.f, time, attenuated); }

void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100.f, time, attenuated); }

void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0.f, time, attenuated); }

void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100.f, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    ensureLayout();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll(Vec2(getInnerContainerPosition().x, getMinContainerPosition().y * (1.f - p)), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    ensureLayout();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll(Vec2(getMinContainerPosition().x * p, getInnerContainerPosition().y), time, attenuated);
}

// Replaces any running glide without sending AUTOSCROLL_ENDED for it. The target is clamped first,
// so a glide cannot end outside the range that holds at this moment.
void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    Vec2 goal = clampToRange(target);
    // No glide exists in this case, so the move happens at once and AUTOSCROLL_ENDED is not sent.
    if (time <= 0.f) {
        stopAutoScroll();
        setInnerContainerPosition(goal);
        return;
    }
    autoStart_ = getInnerContainerPosition();
    autoTarget_ = goal;
    autoTime_ = time;
    autoElapsed_ = 0.0;
    autoAttenuated_ = attenuated;
    autoIsBounce_ = false;
    autoStartFrame_ = currentFrame();
    autoScrolling_ = true;
}

// Interrupting is silent; AUTOSCROLL_ENDED comes only from a glide that runs to its end.
void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::finishAutoScroll() {
    // Cleared before the event, so a glide started by the handler is not cancelled on return.
    autoScrolling_ = false;
    dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Glides advance only in update, so one that is running when the view leaves the scene pauses
    // and continues from the same elapsed time after it enters again.
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    Layout::onExit();
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    // A glide started during frame f takes its first step on frame f + 1, like an action.
    if (currentFrame() == autoStartFrame_) return;
    RefPtr<ScrollView> keep(this);
    autoElapsed_ += dt;
    // The epsilon absorbs rounding in the summed frame times, which could otherwise cost one extra
    // frame.
    bool done = autoElapsed_ + kTimeEpsilon >= autoTime_;
    float t = done ? 1.f : float(autoElapsed_ / autoTime_);
    // Attenuated glides slow down towards the end (cubic ease-out).
    float eased = autoAttenuated_ ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    // The last step uses the target itself, so no rounding error remains. Before that, an
    // attenuated glide at half its time has covered 1 - 0.5 * 0.5 * 0.5 = 0.875 of the distance.
    setInnerContainerPosition(done ? autoTarget_ : autoStart_ + (autoTarget_ - autoStart_) * eased);
    if (done) finishAutoScroll();
}

// --- touches -------------------------------------------------------------------------------------------

Vec2 ScrollView::directionMask() const {
    switch (direction_) {
        case Direction::VERTICAL: return {0.f, 1.f};
        case Direction::HORIZONTAL: return {1.f, 0.f};
        case Direction::BOTH: return {1.f, 1.f};
        case Direction::NONE: break;
    }
    // With NONE the mask cancels all motion, so handleMove never starts a drag.
    return {0.f, 0.f};
}

// Catches a running glide where it stands and resets the drag state. The velocity starts at zero
// so that nothing from an earlier touch feeds into this one.
void ScrollView::handlePress(Touch* touch) {
    ensureLayout();
    stopAutoScroll();
    pressed_ = true;
    dragging_ = false;
    pressStart_ = lastLocation_ = touch->getLocation();
    velocity_ = Vec2();
    lastMoveFrame_ = currentFrame();
}

void ScrollView::handleMove(Touch* touch) {
    if (!pressed_) return;
    Vec2 mask = directionMask();
    Vec2 location = touch->getLocation();
    Vec2 delta((location.x - lastLocation_.x) * mask.x, (location.y - lastLocation_.y) * mask.y);
    lastLocation_ = location;
    // Motion across the scroll direction leaves a zero delta, so it neither starts a drag nor
    // refreshes the time of the last move.
    if (delta == Vec2()) return;
    RefPtr<ScrollView> keep(this);
    if (!dragging_) {
        dragging_ = true;
        dispatchScrollEvent(EventType::SCROLLING_BEGAN);
    }
    long frame = currentFrame();
    // Several moves can arrive within one frame; the floor of 1 prevents a division by zero.
    long frames = std::max(1L, frame - lastMoveFrame_);
    // Frames are converted at 60 per second: 10 units over 2 frames make 300 units per second.
    Vec2 speed = delta * (60.f / float(frames));
    // Averaging with the previous value smooths uneven moves. After a longer pause the old
    // velocity says nothing about the current motion and is dropped.
    velocity_ = frames > kInertiaMaxIdleFrames ? speed : (velocity_ + speed) * 0.5f;
    lastMoveFrame_ = frame;

    Vec2 pos = getInnerContainerPosition();
    Vec2 inRange = clampToRange(pos);
    // Moving further beyond an end meets resistance.
    if ((pos.x - inRange.x) * delta.x > 0.f) delta.x *= kOverscrollResistance;
    // The product is positive only when the container is beyond an end and moving further out, so
    // dragging it back inside follows the finger fully.
    if ((pos.y - inRange.y) * delta.y > 0.f) delta.y *= kOverscrollResistance;
    Vec2 next = pos + delta;
    if (!bounce_) next = clampToRange(next);
    else {
        // Stepping over an end from inside the range also meets resistance for the part beyond it.
        Vec2 clamped = clampToRange(next);
        // Skipped when the move began outside, since the delta was already reduced then. From y =
        // -10 a move of 30 reaches 20; the clamped value is 0, so the container stops at 10.
        if (inRange == pos) next = clamped + (next - clamped) * kOverscrollResistance;
    }
    setInnerContainerPosition(next);
}

void ScrollView::handleRelease(Touch*) {
    // Makes a second release, or one without a press, harmless.
    if (!pressed_) return;
    RefPtr<ScrollView> keep(this);
    pressed_ = false;
    bool dragged = dragging_;
    if (dragging_) {
        // Cleared before the event so that isScrolling is already false in the handler; the local
        // copy keeps the answer for the inertia check.
        dragging_ = false;
        dispatchScrollEvent(EventType::SCROLLING_ENDED);
    }
    // Read after SCROLLING_ENDED, because its handler may have moved the container.
    Vec2 pos = getInnerContainerPosition();
    if (isOutOfRange()) {
        Vec2 goal = clampToRange(pos);
        // Beyond the top end the container sits below its range; beyond the left end, right of it.
        if (goal.y > pos.y) dispatchScrollEvent(EventType::BOUNCE_TOP);
        if (goal.y < pos.y) dispatchScrollEvent(EventType::BOUNCE_BOTTOM);
        if (goal.x < pos.x) dispatchScrollEvent(EventType::BOUNCE_LEFT);
        if (goal.x > pos.x) dispatchScrollEvent(EventType::BOUNCE_RIGHT);
        // This does not depend on dragging: a plain tap during a bounce stops the glide beyond the
        // end, and its release sends the container back.
        startAutoScroll(goal, kBounceBackTime, true);
        autoIsBounce_ = true;
        return;
    }
    bool fresh = currentFrame() - lastMoveFrame_ <= kInertiaMaxIdleFrames;
    if (inertia_ && dragged && fresh && velocity_.length() >= kMinInertiaSpeed) {
        // A release at 400 units per second aims 100 units further on, cut short at the end of the
        // range.
        Vec2 goal = clampToRange(pos + velocity_ * kInertiaDistanceFactor);
        if (goal != pos) startAutoScroll(goal, kInertiaTime, true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch) {
    bool claimed = Layout::onTouchBegan(touch);
    // A touch the widget refused never sets pressed_, so later moves and releases for it do
    // nothing.
    if (claimed) handlePress(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
    Layout::onTouchEnded(touch);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    // A cancelled touch counts as a release; otherwise a container dragged beyond an end would
    // stay there.
    handleRelease(touch);
}

// Handles touches that began on a widget inside the view. While enabled it does not pass them
// further up, so of two nested scroll views the inner one takes the touch; while disabled it
// leaves them to its ancestors.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
        case TouchEventType::BEGAN:
            handlePress(touch);
            break;
        case TouchEventType::MOVED: {
            Vec2 mask = directionMask();
            Vec2 moved = touch->getLocation() - pressStart_;
            // Only motion along the scroll direction counts: in a vertical view, a move of 30
            // sideways and 5 up measures 5, and the child keeps the touch.
            float along = Vec2(moved.x * mask.x, moved.y * mask.y).length();
            if (!dragging_ && along <= kChildFocusCancelOffset) break;
            // The touch becomes a scroll: the child lets go of it.
            if (sender) sender->cancelTouchFocus();
            // The last location is still the press point when the threshold is first passed, so
            // the first step includes the distance held back until then.
            handleMove(touch);
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease(touch);
            break;
    }
}

// --- children ------------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { inner_->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Removing the container would leave the view without a place for its children, so the request
    // is ignored.
    if (!child || child == inner_) return;
    if (child->getParent() == inner_) inner_->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}

// Empties the container but keeps it, with its size and position unchanged.
void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }
size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

}  // namespace engine::ui
