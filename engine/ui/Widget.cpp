/*
 * Gives a node touch handling, press states and image drawing helpers. Enabling touch registers a
 * listener whose callbacks lead to the onTouch methods; these update the highlight, offer the
 * event to the parent widget and then tell the widget's own callback. A parent can take over a
 * touch while it is offered, through cancelTouchFocus, and the release then counts as cancelled.
 * The looks for normal, pressed and disabled are chosen in refreshPressState and left to
 * subclasses to show.
 */
#include "engine/ui/Widget.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget* Widget::create() { return createObject<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The director may already be gone, in which case there is no dispatcher to leave; the
        // listener reference is still released.
        if (Director* director = Director::peekInstance()) director->getEventDispatcher().removeEventListener(listener_);
        listener_->release();
    }
}

// --- state ---------------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would register a second listener and lose the pointer to
    // the first.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher& dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (listener_) {
            dispatcher.removeEventListener(listener_);
            listener_->release();
            listener_ = nullptr;
        }
        // With the listener gone no release will arrive, so the pressed look has to end here.
        highlighted_ = false;
        refreshPressState();
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    // The widget outlives its registration: its destructor removes the listener.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered because the listener exists only while touch is enabled; a new one receives this
    // value.
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Written directly because setBright refreshes the look anyway, which avoids a needless change
    // to normal in between.
    if (!enabled) highlighted_ = false;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshPressState();
}

void Widget::refreshPressState() {
    // The disabled look wins over the pressed one, so a dimmed widget does not appear pressed.
    if (!bright_) onPressStateChangedToDisabled();
    else if (highlighted_) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

void Widget::setTouchMargins(float left, float bottom, float right, float top) {
    touchMargins_ = {left, bottom, right, top};
}

void Widget::ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }

// --- hit testing ---------------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    // A 100 by 40 widget with margins of 10 accepts points from (-10, -10) over an area of 120 by
    // 60.
    Rect area(-touchMargins_.left, -touchMargins_.bottom, s.width + touchMargins_.left + touchMargins_.right,
              s.height + touchMargins_.bottom + touchMargins_.top);
    return area.containsPoint(p);
}

// A touch must lie inside every clipping ancestor, so parts of a widget scrolled out of view
// cannot be pressed.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->getClippingRect().containsPoint(worldPoint))
            return false;
    }
    return true;
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    // Plain nodes in between are skipped, so a widget nested in ordinary nodes still finds its
    // enclosing widget.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

// --- touch phases --------------------------------------------------------------------------------------

void Widget::propagate(TouchEventType event, Touch* touch) {
    if (!propagate_) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, this, touch);
}

// Passes the event upwards with the original sender until an override keeps it, as ScrollView
// does, or no widget parent remains.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::cancelTouchFocus() {
    // The flag lasts until the touch ends or a new one begins, so later moves over the widget
    // cannot highlight it again.
    focusCancelled_ = true;
    setHighlighted(false);
}

void Widget::dispatchTouchEvent(TouchEventType event) {
    if (touchCallback_) {
        ccWidgetTouchCallback callback = touchCallback_;  // the callback may replace itself
        callback(this, event);
    }
}

void Widget::releaseUpEvent() {
    // The ENDED callback may remove the widget, yet the click callback below must still run on it.
    RefPtr<Widget> keep(this);
    dispatchTouchEvent(TouchEventType::ENDED);
    if (clickCallback_) {
        ccWidgetClickCallback callback = clickCallback_;
        callback(this);
    }
}

bool Widget::onTouchBegan(Touch* touch) {
    Vec2 location = touch->getLocation();
    if (!touchEnabled_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    // Tested after the cheap state checks, since these walk the ancestors and convert coordinates.
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    RefPtr<Widget> keep(this);
    touchBegan_ = location;
    focusCancelled_ = false;
    setHighlighted(true);
    // The parent hears of the press before the widget's own callback, so a scroll view has
    // recorded its start by then.
    propagate(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // Sliding off the widget removes the highlight and sliding back restores it, unless the focus
    // was cancelled.
    if (!focusCancelled_) setHighlighted(enabled_ && hitTest(touchMoved_));
    propagate(TouchEventType::MOVED, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // Evaluated after propagate, because the parent may cancel the focus there, and before the
    // highlight is cleared, because a click requires it.
    bool inside = highlighted_ && !focusCancelled_ && enabled_;
    setHighlighted(false);
    focusCancelled_ = false;
    if (inside) releaseUpEvent();
    else dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    focusCancelled_ = false;
    dispatchTouchEvent(TouchEventType::CANCELED);
}

// --- images --------------------------------------------------------------------------------------------

Sprite* Widget::createImageSprite(const std::string& name, TextureResType type) {
    // An empty name yields a sprite without an image instead of a failed lookup.
    if (name.empty()) return Sprite::create();
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

}  // namespace engine::ui

namespace engine::ui {

void Widget::drawImage(Sprite* image, Renderer& renderer, const AffineTransform& transform, const Size& box,
                       float zoom) {
    if (!image) return;
    const Size& own = image->getContentSize();
    // An image without area would cause a division by zero below.
    if (own.width <= 0.f || own.height <= 0.f) return;
    float sx = box.width / own.width * zoom, sy = box.height / own.height * zoom;
    // The offset keeps the zoomed image centered: a 50 wide image in a 100 wide box at zoom 1.1 is
    // scaled by 2.2 and shifted by -5, so it extends 5 beyond each side.
    AffineTransform fit{sx, 0.f, 0.f, sy, box.width * 0.5f * (1.f - zoom), box.height * 0.5f * (1.f - zoom)};
    image->draw(renderer, transform * fit);
}

// Copies the displayed color and opacity to a node outside the tree, such as the label in Text. It
// has to be called again whenever they change.
void Widget::syncDisplayedColor(Node* detached) const {
    if (!detached) return;
    detached->setColor(getDisplayedColor());
    detached->setOpacity(getDisplayedOpacity());
}

}  // namespace engine::ui
