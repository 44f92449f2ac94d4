#pragma once
// A scroll view that lines its items up: top to bottom (vertical) or left to right (horizontal), with a
// margin between items, each item aligned across the list by the gravity. The inner container is sized
// to hold every item (never below the view). A touch on an item (or on a widget inside it) selects it:
// ON_SELECTED_ITEM_START when the touch begins, ON_SELECTED_ITEM_END when it is released on the item
// without having turned into a scroll; getCurSelectedIndex is the item touched last.
//
// Every layout pass is also reported as one SCROLLING event on the frame after it (or after the list
// enters the scene), whether or not the inner container moved: screens build a list, then the widgets
// that follow it (a scroll bar ignores exactly that first report), and only then does the list's layout
// reach them.

#include <sys/types.h>

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    bool init() override;
    ~ListView() override;

    void pushBackCustomItem(Widget* item);
    /// Inserts before `index` (at the end when index >= the item count).
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<Widget*>& getItems() const;
    /// Null when out of range.
    Widget* getItem(ssize_t index) const;
    /// -1 when the item is not in the list.
    ssize_t getIndex(Widget* item) const;
    /// -1 until an item has been touched.
    ssize_t getCurSelectedIndex() const { return curSelectedIndex_; }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    /// Space kept free inside the inner container around the items.
    void setPadding(float left, float top, float right, float bottom);

    /// Lays the items out now when anything changed (it also happens before drawing and scrolling).
    void doLayout();
    void forceDoLayout();
    void requestDoLayout() { layoutDirty_ = true; }

    using ScrollView::addEventListener;
    void addEventListener(const ccListViewCallback& callback) { listCallback_ = callback; }

    // Children added directly become items when they are widgets.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    void ensureLayout() override { doLayout(); }

private:
    bool itemSizesChanged() const;
    Size itemExtent(const Widget* item) const;
    void placeItem(Widget* item, float along, const Size& inner);
    void selectedItemEvent(TouchEventType event);
    /// Sends the SCROLLING event of a layout pass on the next frame (once, however many passes ran).
    void reportLayoutNextFrame();
    static constexpr const char* kLayoutReportKey = "listViewLayoutReport";

    void pruneDetachedItems() const;

    // Each item is also a child of the inner container; the list holds one reference of its own, so an
    // item taken out of the container by other means is dropped at the next look instead of dangling.
    mutable std::vector<Widget*> items_;
    std::vector<Size> laidOutSizes_;
    float margin_ = 0.f;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    float padLeft_ = 0.f, padTop_ = 0.f, padRight_ = 0.f, padBottom_ = 0.f;
    bool layoutDirty_ = true;
    bool layoutReportPending_ = false;
    ssize_t curSelectedIndex_ = -1;
    ccListViewCallback listCallback_;
};

}  // namespace engine::ui
