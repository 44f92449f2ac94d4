/*
 * Keeps the actions of each node and steps them once a frame. Elements sit in a vector in the
 * order nodes first got an action, and a map gives each node its position there. Removal leaves a
 * null slot or a null target instead of erasing, because update may be walking the same vectors at
 * that moment. compact later erases these holes and rebuilds the map, and the dirty flag tells it
 * whether there is anything to do.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (Element& e : elements_)
        for (Action*& a : e.actions) releaseSlot(a);
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

// The slot is nulled before stop and release run, so a removal nested inside either of them finds
// a hole and cannot release the action twice. The slot reference is not used after that point,
// since nested calls may move the vector it refers to.
void ActionManager::releaseSlot(Action*& slot) {
    if (!slot) return;
    Action* action = slot;
    slot = nullptr;
    dirty_ = true;
    action->stop();
    action->release();
}

void ActionManager::addAction(Action* action, Node* target, long frame) {
    if (!action || !target) return;
    action->retain();
    action->setStartFrame(frame);
    Element* e = find(target);
    if (!e) {
        index_[target] = elements_.size();
        elements_.push_back({target, {}});
        e = &elements_.back();
    }
    // Stored before it starts, so that code reached from startWithTarget already finds the action
    // here; e is not used after that call.
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto removeFrom = [&](Element& e) {
        for (Action*& a : e.actions)
            if (a == action) {
                releaseSlot(a);
                return true;
            }
        return false;
    };
    // The original target normally leads straight to the right element; the scan below covers an
    // action that is not listed under it.
    Element* owner = find(action->getOriginalTarget());
    bool removed = owner && removeFrom(*owner);
    for (size_t i = 0; !removed && i < elements_.size(); ++i) removed = removeFrom(elements_[i]);
    if (removed && !updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* e = find(target))
        for (Action*& a : e->actions)
            if (a && a->getTag() == tag) {
                releaseSlot(a);
                break;
            }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* e = find(target))
        for (Action*& a : e->actions)
            if (a && a->getTag() == tag) releaseSlot(a);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element& e = elements_[it->second];
    for (Action*& a : e.actions) releaseSlot(a);
    // The node leaves the order now; its slot is dropped by the next compaction (after the next frame's
    // actions), so that a scene of many nodes is cleaned up in linear time.
    e.target = nullptr;
    // With the map entry gone, a later addAction for this node appends a new element, so the node
    // then runs after those already listed.
    index_.erase(it);
    dirty_ = true;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    if (!e) return 0;
    // Holes awaiting compaction are not counted.
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const Action* a) { return a != nullptr; }));
}

void ActionManager::update(float dt, long frame) {
    updating_ = true;
    // Index loops: callbacks may add targets and actions (appended, reallocating) or remove them (nulled).
    for (size_t ei = 0; ei < elements_.size(); ++ei) {
        Node* target = elements_[ei].target;
        if (!target || !target->isRunning()) continue;
        for (size_t ai = 0; ai < elements_[ei].actions.size(); ++ai) {
            Action* action = elements_[ei].actions[ai];
            // This also holds back an action that a callback appends during this pass: started on
            // frame 10 while frame is 10, it is skipped although the loop reaches it.
            if (!action || action->getStartFrame() >= frame) continue;
            action->retain();  // it may be removed from inside its own step
            action->step(dt);
            // Looked up again because the step may have reallocated either vector. A slot that no
            // longer holds the action was released during the step.
            Action*& slot = elements_[ei].actions[ai];
            if (slot == action && action->isDone()) releaseSlot(slot);
            action->release();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    for (Element& e : elements_)
        e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const Element& e) { return !e.target || e.actions.empty(); }),
                    elements_.end());
    // Erasing shifts the positions of later elements, so the map is rebuilt as a whole.
    index_.clear();
    for (size_t i = 0; i < elements_.size(); ++i) index_[elements_[i].target] = i;
}

}  // namespace engine
