#pragma once
// A clipping panel whose children live in an inner container that the finger moves along the scroll
// direction. The inner container is never smaller than the view; its position runs from
// (view - inner) (showing the top / right end) to 0 (showing the bottom / left end) on each axis.
//
// Dragging moves it with the finger (beyond the ends with resistance when bouncing is on); on release it
// bounces back inside its range, or keeps gliding for a moment with the release speed (inertia).
// jumpTo* moves at once; scrollTo*(time) glides there over `time` seconds on the fixed clock: called on
// frame f, the container reaches its target on the first frame where the elapsed time reaches `time`
// (frame f + 12 for 0.2 s), as for actions (engine/actions/Action.h).
//
// Children added to the scroll view go into the inner container; getChildren / getChildByName /
// getChildByTag called on a ScrollView look there too.

#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    /// A touch on a child that moves farther than this from where it began scrolls instead.
    static constexpr float kChildFocusCancelOffset = 12.f;
    /// Time to glide back inside the range after a release beyond an end.
    static constexpr float kBounceBackTime = 0.3f;
    /// How long a release keeps the container gliding, and how far (seconds of release speed).
    static constexpr float kInertiaTime = 0.5f;
    static constexpr float kInertiaDistanceFactor = 0.25f;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    Layout* getInnerContainer() const { return inner_; }
    /// Sizes the inner container (never below the view). The part of the content shown at the top
    /// (vertical) or left (horizontal) stays in place where the new range allows.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Places the inner container exactly (no clamping); reports CONTAINER_MOVED and SCROLLING.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    /// The lowest position of the inner container on each axis (view - inner, never above 0).
    Vec2 getMinContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// 0 = top, 100 = bottom.
    void jumpToPercentVertical(float percent);
    /// 0 = left, 100 = right.
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float time, bool attenuated = true);
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    bool isAutoScrolling() const { return autoScrolling_; }
    void stopAutoScroll();
    bool isScrolling() const { return dragging_; }

    void addEventListener(const ccScrollViewCallback& callback) { scrollCallback_ = callback; }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <typename T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    void dispatchScrollEvent(EventType event);
    /// Moves the inner container to `position` clamped into its range.
    void moveToClamped(Vec2 position);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    /// Brings the content up to date before the container is moved (a list lays its items out).
    virtual void ensureLayout() {}

private:
    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    Vec2 directionMask() const;
    Vec2 clampToRange(Vec2 position) const;
    bool isOutOfRange() const;
    void reportBoundariesReached(const Vec2& before, const Vec2& after);
    void finishAutoScroll();

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = true;
    bool inertia_ = true;
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressStart_, lastLocation_;
    Vec2 velocity_;  // units per second along the direction, from the last moves
    long lastMoveFrame_ = 0;

    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    bool autoIsBounce_ = false;
    Vec2 autoStart_, autoTarget_;
    double autoElapsed_ = 0.0;
    float autoTime_ = 0.f;
    long autoStartFrame_ = 0;

    ccScrollViewCallback scrollCallback_;
};

}  // namespace engine::ui
