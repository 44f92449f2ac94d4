#pragma once
// Widgets: nodes that take touches. A touch-enabled widget claims a touch that begins inside its hit area
// (its content box grown by the touch margins, cut by every clipping ancestor) while it and its
// ancestors are visible and it is enabled. It is highlighted while the finger stays inside and reports
// began / moved / ended / cancelled to its touch callback; a release inside is also a click.
//
// Containers see the touches of their descendants first-hand: each phase is offered to the nearest
// widget ancestor through interceptTouchEvent, which lets a scroll view take over a touch that moves
// beyond a small threshold (the child then ends as cancelled and does not click) and lets a list view
// report item selection.

#include <functional>
#include <string>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// Where an image name is looked up: a file through FileUtils, or a frame of the sprite-frame cache.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

struct Margin {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
};

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TextureResType = ui::TextureResType;
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- touch ------------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A claiming widget that swallows keeps the touch from the listeners below it (default: true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    /// Offer this widget's touches to its widget ancestors (default: true).
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }
    /// A disabled widget takes no touches. Enabling or disabling also sets brightness to match.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// A widget that is not bright shows its disabled look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// Pressed look; set while a touch is held inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Grows the hit area beyond the content box by these amounts (design units, in node space).
    void setTouchMargins(float left, float bottom, float right, float top);
    const Margin& getTouchMargins() const { return touchMargins_; }

    /// True when the world point lies in the content box grown by the touch margins.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when every clipping ancestor contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    /// The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    /// Called with each touch phase of a descendant (`sender`); the default hands it further up.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    /// A container took this widget's current touch over: it is no longer highlighted and its end is
    /// reported as cancelled.
    void cancelTouchFocus();

    // The listener's handlers (public so that containers and tests can drive a widget directly).
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    /// When true (the default for image-backed widgets) the content size follows the image.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }

    /// Resolves `name` as a file or a frame (an empty sprite when it is missing).
    static Sprite* createImageSprite(const std::string& name, TextureResType type);

protected:
    /// Refreshes the look after a change of bright / highlighted / enabled.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// The owner of a click (a check box toggles itself here before its callbacks run).
    virtual void releaseUpEvent();
    void refreshPressState();
    /// Draws an image that is not in the tree, stretched over `box` of this widget's node space and scaled
    /// by `zoom` about the box centre.
    static void drawImage(Sprite* image, Renderer& renderer, const AffineTransform& transform, const Size& box,
                          float zoom = 1.f);
    /// Gives a node that is not in the tree (an image or title) this widget's displayed colour and opacity.
    void syncDisplayedColor(Node* detached) const;
    void dispatchTouchEvent(TouchEventType event);
    bool isVisibleInTree() const;

    bool ignoreSize_ = true;

private:
    void propagate(TouchEventType event, Touch* touch);

    EventListenerTouchOneByOne* listener_ = nullptr;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool focusCancelled_ = false;
    Margin touchMargins_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
};

}  // namespace engine::ui
