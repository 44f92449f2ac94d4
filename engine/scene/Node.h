#pragma once
// The scene graph's node. A parent owns its children (it holds one reference to each). Children draw in
// local z-order, then in order of arrival; children with negative z draw before their parent.
// Opacity and colour cascade: a node's displayed opacity/colour is its own times its parent's displayed one.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;

/// Visit-time state handed from parent to child.
struct VisitState {
    AffineTransform transform;  // node space -> design space
};

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- tree -------------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes and (with cleanup) stops the child's actions and schedules. The child is released;
    /// when that was its last reference it is destroyed at the end of the frame.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Depth-first search of the whole subtree (this node excluded), in child order.
    Node* findChildByNameRecursive(const std::string& name) const;
    template <typename T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    // --- identity ---------------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    // --- geometry ---------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    /// Scenes and layers ignore their anchor for positioning.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    /// Node space -> parent space.
    AffineTransform getNodeToParentTransform() const;
    /// Node space -> world (design) space.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance -------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; updateDisplayedOpacity(parentOpacity()); }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; updateDisplayedColor(parentColor()); }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- actions ----------------------------------------------------------------------------------
    /// Runs an action on this node; it takes its first step on the next frame.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------------------------------
    /// Calls update(dt) every frame, from the frame after this call.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Calls `callback` every `interval` seconds (0 = every frame) with `repeat` extra repeats
    /// (kRepeatForever for ever), after `delay`.
    void schedule(const std::function<void(float)>& callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    virtual void update(float dt);

    // --- lifecycle --------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and schedules of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// The window was resized and the Director's new visible size is in force. Nodes that are sized to
    /// the visible screen or placed against its edges re-lay themselves here; the default does nothing.
    virtual void onVisibleSizeChanged() {}
    /// Calls onVisibleSizeChanged on this node, then on its subtree, parents before children. Children
    /// an override adds are made at the new size already and are not called.
    void notifyVisibleSizeChanged();

    // --- drawing ----------------------------------------------------------------------------------
    /// Draws the subtree: children with z < 0, this node, the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node only, with its world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    /// Sorts children by (z, arrival) when needed; called before drawing and dispatch.
    void sortAllChildren();

    /// Free slot for the owner (not used by the engine).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// Placement rules that a layout pass applies to this node (see engine/ui/LayoutComponent.h); the node
    /// holds one reference to it.
    void setLayoutComponent(Ref* component) { layoutComponent_ = RefPtr<Ref>(component); }
    Ref* getLayoutComponent() const { return layoutComponent_.get(); }

    Node();

protected:
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    uint8_t parentOpacity() const;
    Color3B parentColor() const;
    /// Called when the displayed colour or opacity changed (sprites refresh their vertex colours).
    virtual void onDisplayedColorChanged() {}
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    int tag_ = -1;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;

    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;

    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    void* userData_ = nullptr;
    RefPtr<Ref> layoutComponent_;
};

}  // namespace engine
