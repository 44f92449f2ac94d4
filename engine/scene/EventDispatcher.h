#pragma once
// Single-touch and keyboard input. Touch listeners belong to nodes; a touch goes to the listeners of
// running nodes from the top-most in draw order down. A listener that returns true from onTouchBegan
// claims the touch and receives its moved/ended/cancelled events; a claiming listener that swallows
// stops the touch from reaching the listeners below it. Keyboard listeners of the running scene all
// receive every key. During a scene transition neither scene receives input.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

class Touch {
public:
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    int getID() const { return 0; }
    void setTouchInfo(Vec2 location) { previous_ = location_; location_ = location; }
    void start(Vec2 location) { start_ = previous_ = location_ = location; }

private:
    Vec2 location_, previous_, start_;
};

class EventListenerTouchOneByOne : public Ref {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
};

class EventListenerKeyboard : public Ref {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    /// Key names are SDL's ("Escape", "Left", "Up", "A", ...).
    std::function<void(const std::string& key)> onKeyPressed;
    std::function<void(const std::string& key)> onKeyReleased;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void removeEventListener(Ref* listener);
    /// Drops every listener of the node (called when a node is destroyed).
    void removeEventListenersForTarget(Node* node);
    void setEnabled(bool enabled) { enabled_ = enabled; }

    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();
    void keyPressed(const std::string& key) { dispatchKey(key, true); }
    void keyReleased(const std::string& key) { dispatchKey(key, false); }
    bool isTouchActive() const { return touchActive_; }

private:
    struct TouchEntry {
        EventListenerTouchOneByOne* listener;
        Node* node;
    };
    struct KeyEntry {
        EventListenerKeyboard* listener;
        Node* node;
    };
    std::vector<TouchEntry> listenersInDispatchOrder() const;
    void dispatchToClaimed(const std::function<void(EventListenerTouchOneByOne*)>& fn);
    void compact();
    void dispatchKey(const std::string& key, bool pressed);

    std::vector<TouchEntry> touchListeners_;
    std::vector<KeyEntry> keyListeners_;
    std::vector<EventListenerTouchOneByOne*> claimed_;
    Touch touch_;
    bool touchActive_ = false;
    bool enabled_ = true;
    int dispatching_ = 0;
};

}  // namespace engine
