/*
 * Routes a single touch and the keyboard to listeners attached to scene nodes. touchBegan offers
 * the touch to listeners from the top-most node down; those that accept go into claimed_, and the
 * later moved, ended and cancelled events go to that list alone. Each list entry holds one
 * reference to its listener. A handler may add or remove listeners, so every dispatch walks a
 * retained copy, and a removal during it only nulls the slot; compact erases such slots once
 * dispatching_ is back to 0.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The object comes back autoreleased, so a caller that neither registers nor retains it must not
// keep the pointer.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

// A listener that is registered and also claims the touch holds one reference through each list,
// so both lists have to be released.
EventDispatcher::~EventDispatcher() {
    for (TouchEntry& e : touchListeners_)
        if (e.listener) e.listener->release();
    for (KeyEntry& e : keyListeners_)
        if (e.listener) e.listener->release();
    for (auto* l : claimed_) if (l) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node) return;
    // This reference keeps the listener alive while registered. The node is stored as a bare
    // pointer without a reference, which is why Node's destructor has its entries removed.
    listener->retain();
    touchListeners_.push_back({listener, node});
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node) return;
    listener->retain();
    keyListeners_.push_back({listener, node});
}

// Compares addresses in all three lists, so one call serves both listener types. A listener that
// had claimed the current touch loses the claim as well and gets no ended or cancelled event for
// it.
void EventDispatcher::removeEventListener(Ref* listener) {
    for (TouchEntry& e : touchListeners_)
        if (e.listener && e.listener == listener) {
            e.listener->release();
            e.listener = nullptr;
        }
    for (KeyEntry& e : keyListeners_)
        if (e.listener && e.listener == listener) {
            e.listener->release();
            e.listener = nullptr;
        }
    for (auto*& l : claimed_)
        if (l && l == listener) {
            l->release();
            l = nullptr;
        }
    if (!dispatching_) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (const TouchEntry& e : touchListeners_) any = any || (e.node == node && e.listener);
    for (const KeyEntry& e : keyListeners_) any = any || (e.node == node && e.listener);
    if (!any) return;  // most nodes have no listener: no compaction for them
    for (TouchEntry& e : touchListeners_)
        if (e.node == node && e.listener) {
            // The claim has its own reference and would outlive the entry; dropping it here stops
            // later touch events from reaching a listener whose node is going away.
            for (auto*& l : claimed_)
                if (l == e.listener) {
                    l->release();
                    l = nullptr;
                }
            e.listener->release();
            e.listener = nullptr;
        }
    for (KeyEntry& e : keyListeners_)
        if (e.node == node && e.listener) {
            e.listener->release();
            e.listener = nullptr;
        }
    if (!dispatching_) compact();
}

// Erases the nulled slots. Callers run it only with dispatching_ at 0, so code that scans the
// lists must expect null listeners until then.
void EventDispatcher::compact() {
    touchListeners_.erase(std::remove_if(touchListeners_.begin(), touchListeners_.end(),
                                         [](const TouchEntry& e) { return !e.listener; }),
                          touchListeners_.end());
    keyListeners_.erase(
        std::remove_if(keyListeners_.begin(), keyListeners_.end(), [](const KeyEntry& e) { return !e.listener; }),
        keyListeners_.end());
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), nullptr), claimed_.end());
}

namespace {
// Collects nodes in draw order (children with z < 0, the node, the rest).
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
    // A z-order changed since the last draw is not sorted in yet, and the split below needs the
    // negative children in front. The order must stay the same as in Node::visit, or touches would
    // not match what is on screen.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}
}  // namespace

// Walks the running scene rather than the listener list, so a listener on a node outside that
// scene is left out. Node pointers from the entries serve only as map keys and are not
// dereferenced here.
std::vector<EventDispatcher::TouchEntry> EventDispatcher::listenersInDispatchOrder() const {
    std::vector<TouchEntry> ordered;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || touchListeners_.empty()) return ordered;
    std::unordered_map<const Node*, std::vector<size_t>> byNode;
    for (size_t i = 0; i < touchListeners_.size(); ++i)
        if (touchListeners_[i].listener) byNode[touchListeners_[i].node].push_back(i);
    std::vector<Node*> nodes;
    collectInDrawOrder(scene, nodes);
    // Top-most first: the reverse of draw order; on one node, the listener added last first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto found = byNode.find(*it);
        if (found == byNode.end() || !(*it)->isRunning()) continue;
        for (auto li = found->second.rbegin(); li != found->second.rend(); ++li) ordered.push_back(touchListeners_[*li]);
    }
    return ordered;
}

void EventDispatcher::touchBegan(Vec2 location) {
    if (!enabled_) return;
    // A new touch while one is active cancels the old one. This comes before touch_ is restarted,
    // so the cancelled handlers still see the old touch's positions.
    if (touchActive_) touchCancelled();
    touch_.start(location);
    touchActive_ = true;
    ++dispatching_;
    std::vector<TouchEntry> ordered = listenersInDispatchOrder();
    // Holds the listeners across the loop: a handler may remove one that is still waiting its
    // turn, and its pointer is read again below.
    for (TouchEntry& e : ordered) e.listener->retain();
    for (TouchEntry& e : ordered) {
        EventListenerTouchOneByOne* l = e.listener;
        // An earlier handler may have removed this listener. One added during the loop is not in
        // the copy and first takes part in the next touch.
        bool stillRegistered = std::any_of(touchListeners_.begin(), touchListeners_.end(),
                                           [&](const TouchEntry& t) { return t.listener == l; });
        if (!stillRegistered || !l->isEnabled() || !l->onTouchBegan) continue;
        if (l->onTouchBegan(&touch_)) {
            // The claim takes a reference of its own, given back when the touch ends, is cancelled
            // or the listener is removed.
            l->retain();
            claimed_.push_back(l);
            if (l->isSwallowTouches()) break;
        }
    }
    for (TouchEntry& e : ordered) e.listener->release();
    --dispatching_;
    if (!dispatching_) compact();
}

// Calls fn on a copy of the claims. Before each call it checks that the claim still stands, since
// an earlier handler may have removed the listener, and that the listener is enabled.
void EventDispatcher::dispatchToClaimed(const std::function<void(EventListenerTouchOneByOne*)>& fn) {
    ++dispatching_;
    std::vector<EventListenerTouchOneByOne*> claimed = claimed_;
    for (auto* l : claimed) if (l) l->retain();
    for (auto* l : claimed)
        if (l && std::find(claimed_.begin(), claimed_.end(), l) != claimed_.end() && l->isEnabled()) fn(l);
    for (auto* l : claimed) if (l) l->release();
    --dispatching_;
    // Dispatches can nest: a moved handler that leads to touchCancelled takes the counter from 1
    // to 2 and back to 1, and only the outer dispatch compacts.
    if (!dispatching_) compact();
}

void EventDispatcher::touchMoved(Vec2 location) {
    // Tests touchActive_ and not enabled_, so a touch that began before input was disabled still
    // gets its moved and ended events.
    if (!touchActive_) return;
    touch_.setTouchInfo(location);
    dispatchToClaimed([this](EventListenerTouchOneByOne* l) {
        if (l->onTouchMoved) l->onTouchMoved(&touch_);
    });
}

void EventDispatcher::touchEnded(Vec2 location) {
    if (!touchActive_) return;
    touch_.setTouchInfo(location);
    dispatchToClaimed([this](EventListenerTouchOneByOne* l) {
        if (l->onTouchEnded) l->onTouchEnded(&touch_);
    });
    // Slots can still be null here when this call runs inside another dispatch, because compaction
    // has been put off.
    for (auto* l : claimed_) if (l) l->release();
    claimed_.clear();
    touchActive_ = false;
}

void EventDispatcher::touchCancelled() {
    if (!touchActive_) return;
    dispatchToClaimed([this](EventListenerTouchOneByOne* l) {
        if (l->onTouchCancelled) l->onTouchCancelled(&touch_);
    });
    for (auto* l : claimed_) if (l) l->release();
    claimed_.clear();
    touchActive_ = false;
}

void EventDispatcher::dispatchKey(const std::string& key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<KeyEntry> entries = keyListeners_;
    for (KeyEntry& e : entries) if (e.listener) e.listener->retain();
    // Keys go to the running scene only: during a transition both scenes run, and neither should act.
    Scene* running = Director::getInstance()->getRunningScene();
    for (KeyEntry& e : entries) {
        // The listener is tested first: an entry nulled during a dispatch may still carry the
        // address of a node that no longer exists.
        if (!e.listener || !e.node->isRunning() || !e.listener->isEnabled() || e.node->getScene() != running) continue;
        bool still = std::any_of(keyListeners_.begin(), keyListeners_.end(),
                                 [&](const KeyEntry& k) { return k.listener == e.listener; });
        auto& handler = pressed ? e.listener->onKeyPressed : e.listener->onKeyReleased;
        if (still && handler) handler(key);
    }
    for (KeyEntry& e : entries) if (e.listener) e.listener->release();
    --dispatching_;
    if (!dispatching_) compact();
}

}  // namespace engine
