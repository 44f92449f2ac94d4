/*
 * Lays out widgets in a row or column inside a scroll view's inner container. The list keeps its
 * own ordered, retained vector of items beside the container's children, and drops entries that
 * have left the container before using it. Changes to items or spacing force a layout, while visit
 * catches items that were resized on their own. Each layout sizes the container, places the items
 * and leaves a scroll event for a later frame. Touches passed up from items set the selected index
 * and reach the list listener.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::ui {

ListView* ListView::create() { return createObject<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

// The items' parent holds its own references; this gives back only those taken in
// insertCustomItem.
ListView::~ListView() {
    for (Widget* item : items_) item->release();
}

// --- items ---------------------------------------------------------------------------------------------

void ListView::pruneDetachedItems() const {
    // An item can leave the container without going through the list, for example by being removed
    // from its parent directly. The list's reference keeps it alive, so asking for its parent here
    // is still valid.
    Node* inner = getInnerContainer();
    // remove_if applies the predicate exactly once per element, so a detached item is released
    // once.
    auto gone = std::remove_if(items_.begin(), items_.end(), [inner](Widget* item) {
        if (item->getParent() == inner) return false;
        item->release();
        return true;
    });
    items_.erase(gone, items_.end());
}

const std::vector<Widget*>& ListView::getItems() const {
    pruneDetachedItems();
    return items_;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, ssize_t(getItems().size())); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item || item->getParent()) return;
    pruneDetachedItems();
    // Out-of-range positions are clamped: with three items, -1 inserts at 0 and 9 inserts at 3.
    size_t at = index < 0 ? 0 : std::min(size_t(index), items_.size());
    item->retain();
    items_.insert(items_.begin() + std::ptrdiff_t(at), item);
    // The child goes straight to the inner container, because the list's own addChild sends
    // widgets back to this method.
    getInnerContainer()->addChild(item);
    // Keeps the selection on the same item: with index 2 selected, inserting at 1 or 2 moves it to
    // 3.
    if (curSelectedIndex_ >= ssize_t(at)) ++curSelectedIndex_;
    forceDoLayout();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    // The entry leaves items_ before the child is detached, so a prune during removeChild cannot
    // release it a second time. The list's reference keeps the item alive until the release below.
    items_.erase(items_.begin() + index);
    if (curSelectedIndex_ == index) curSelectedIndex_ = -1;
    else if (curSelectedIndex_ > index) --curSelectedIndex_;
    getInnerContainer()->removeChild(item, true);
    item->release();
    forceDoLayout();
}

// On an empty list the index is -1, for which removeItem does nothing.
void ListView::removeLastItem() { removeItem(ssize_t(getItems().size()) - 1); }

void ListView::removeAllItems() {
    pruneDetachedItems();
    std::vector<Widget*> old;
    // Emptying items_ first means that code run by removeChild sees an empty list, not
    // half-removed entries.
    old.swap(items_);
    for (Widget* item : old) {
        getInnerContainer()->removeChild(item, true);
        item->release();
    }
    curSelectedIndex_ = -1;
    forceDoLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    const auto& items = getItems();
    if (index < 0 || size_t(index) >= items.size()) return nullptr;
    return items[size_t(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    const auto& items = getItems();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : ssize_t(it - items.begin());
}

// Children added directly are items (widgets) or plain decorations of the inner container.
void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

// A widget is appended as an item; its z order affects drawing only, not its place in the row.
// Other nodes skip the item vector and are never laid out.
void ListView::addChild(Node* child, int localZOrder) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        widget->setLocalZOrder(localZOrder);
        pushBackCustomItem(widget);
        return;
    }
    ScrollView::addChild(child, localZOrder);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void ListView::removeChild(Node* child, bool cleanup) {
    // A child that is not a widget casts to null, which items_ never holds, so it gets -1 and
    // takes the base path.
    ssize_t index = getIndex(dynamic_cast<Widget*>(child));
    if (index >= 0) {
        removeItem(index);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren(bool cleanup) {
    // Items go first so that the list's own references are given back; the base call then handles
    // the remaining children.
    removeAllItems();
    ScrollView::removeAllChildren(cleanup);
}

// --- layout --------------------------------------------------------------------------------------------

void ListView::setItemsMargin(float margin) {
    if (margin == margin_) return;
    margin_ = margin;
    forceDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    if (gravity == gravity_) return;
    gravity_ = gravity;
    forceDoLayout();
}

void ListView::setPadding(float left, float top, float right, float bottom) {
    padLeft_ = left;
    padTop_ = top;
    padRight_ = right;
    padBottom_ = bottom;
    forceDoLayout();
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    // itemSizesChanged does not look at the view's size, so a new layout has to be requested
    // explicitly.
    requestDoLayout();
    if (getInnerContainer()) doLayout();
}

// The size an item covers on screen, mirrored or not: width 100 at scale -0.5 gives 50.
Size ListView::itemExtent(const Widget* item) const {
    const Size& s = item->getContentSize();
    return {s.width * std::fabs(item->getScaleX()), s.height * std::fabs(item->getScaleY())};
}

bool ListView::itemSizesChanged() const {
    if (laidOutSizes_.size() != items_.size()) return true;
    for (size_t i = 0; i < items_.size(); ++i)
        if (itemExtent(items_[i]) != laidOutSizes_[i]) return true;
    return false;
}

// For changes that itemSizesChanged cannot detect, such as a new margin or the insertion and
// removal of equal-sized items.
void ListView::forceDoLayout() {
    layoutDirty_ = true;
    doLayout();
}

// Cheap to call each frame: it returns unless the flag is set or an item's extent differs from the
// last layout. Three items 40 high with margin 10 and top and bottom padding 5 ask for 120 + 20 +
// 10 = 150.
void ListView::doLayout() {
    pruneDetachedItems();
    if (!layoutDirty_ && !itemSizesChanged()) return;
    // Cleared before the container is resized, so a nested call does not start the same layout
    // again.
    layoutDirty_ = false;
    laidOutSizes_.resize(items_.size());
    bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0.f;
    for (size_t i = 0; i < items_.size(); ++i) {
        laidOutSizes_[i] = itemExtent(items_[i]);
        total += vertical ? laidOutSizes_[i].height : laidOutSizes_[i].width;
    }
    if (items_.size() > 1) total += margin_ * float(items_.size() - 1);
    const Size& view = getContentSize();
    Size inner = vertical ? Size(view.width, total + padTop_ + padBottom_) : Size(total + padLeft_ + padRight_, view.height);
    setInnerContainerSize(inner);
    // The size is read back because items hang from the container's actual top. If it is 200 high
    // with top padding 5, the three items above have their tops at 195, 145 and 95.
    const Size& laid = getInnerContainerSize();
    // Vertical lists run from the top down, horizontal ones from the left.
    float cursor = vertical ? laid.height - padTop_ : padLeft_;
    for (size_t i = 0; i < items_.size(); ++i) {
        placeItem(items_[i], cursor, laid);
        cursor += vertical ? -(laidOutSizes_[i].height + margin_) : laidOutSizes_[i].width + margin_;
    }
    reportLayoutNextFrame();
}

void ListView::reportLayoutNextFrame() {
    layoutReportPending_ = true;
    // Several layouts before the report share one scheduled call. While the list is not running
    // the flag stays set, and onEnter schedules the report.
    if (!isRunning() || isScheduled(kLayoutReportKey)) return;
    scheduleOnce(
        [this](float) {
            // Cleared before dispatch, so a layout triggered by a listener can mark a new report.
            layoutReportPending_ = false;
            dispatchScrollEvent(ScrollView::EventType::SCROLLING);
        },
        0.f, kLayoutReportKey);
}

void ListView::onEnter() {
    ScrollView::onEnter();
    if (layoutReportPending_) reportLayoutNextFrame();
}

// `along` is the item's top edge in a vertical list and its left edge in a horizontal one; gravity
// decides the other axis within the padding. The position set is that of the anchor: top 195,
// height 40 and anchor 0.5 give y = 195 - 40 + 20 = 175.
void ListView::placeItem(Widget* item, float along, const Size& inner) {
    Size extent = itemExtent(item);
    Vec2 anchor = item->getAnchorPoint();
    if (item->getScaleX() < 0.f) anchor.x = 1.f - anchor.x;  // a mirrored item's anchor sits on its other side
    if (item->getScaleY() < 0.f) anchor.y = 1.f - anchor.y;
    if (item->isIgnoreAnchorPointForPosition()) anchor = Vec2();
    Vec2 pos = item->getPosition();
    if (getDirection() != Direction::HORIZONTAL) {
        pos.y = along - extent.height + anchor.y * extent.height;
        float left = padLeft_, right = inner.width - padRight_;
        switch (gravity_) {
            case Gravity::LEFT: pos.x = left + anchor.x * extent.width; break;
            case Gravity::RIGHT: pos.x = right - (1.f - anchor.x) * extent.width; break;
            default: pos.x = (left + right - extent.width) * 0.5f + anchor.x * extent.width; break;
        }
    } else {
        pos.x = along + anchor.x * extent.width;
        float bottom = padBottom_, top = inner.height - padTop_;
        switch (gravity_) {
            case Gravity::BOTTOM: pos.y = bottom + anchor.y * extent.height; break;
            case Gravity::TOP: pos.y = top - (1.f - anchor.y) * extent.height; break;
            default: pos.y = (bottom + top - extent.height) * 0.5f + anchor.y * extent.height; break;
        }
    }
    item->setPosition(pos);
}

void ListView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Runs before drawing, so items resized since the last frame are already in place.
    doLayout();
    ScrollView::visit(renderer, parentTransform);
}

// --- selection -----------------------------------------------------------------------------------------

void ListView::selectedItemEvent(TouchEventType event) {
    if (!listCallback_) return;
    // The copy stays valid if the listener replaces or clears listCallback_ during the call.
    ccListViewCallback callback = listCallback_;
    callback(this, event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Listeners run below may remove the list or the sender, so both are held until the end.
    RefPtr<ListView> keep(this);
    RefPtr<Widget> keepSender(sender);
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!isTouchEnabled() || event == TouchEventType::MOVED || !sender) return;
    // The item is the sender's ancestor (or the sender) that sits directly in the inner container.
    for (Node* n = sender; n; n = n->getParent()) {
        if (n->getParent() != getInnerContainer()) continue;
        ssize_t index = getIndex(dynamic_cast<Widget*>(n));
        if (index < 0) return;
        curSelectedIndex_ = index;
        break;
    }
    // A sender that is not highlighted still updates the selected index but reports nothing.
    if (sender->isHighlighted()) selectedItemEvent(event);
}

}  // namespace engine::ui
