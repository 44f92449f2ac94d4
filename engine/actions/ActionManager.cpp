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
    for (Element& e : elements_)
        if (e.target == target) return &e;
    return nullptr;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const Element& e : elements_)
        if (e.target == target) return &e;
    return nullptr;
}

void ActionManager::releaseSlot(Action*& slot) {
    if (!slot) return;
    Action* action = slot;
    slot = nullptr;
    action->stop();
    action->release();
}

void ActionManager::addAction(Action* action, Node* target, long frame) {
    if (!action || !target) return;
    action->retain();
    action->setStartFrame(frame);
    Element* e = find(target);
    if (!e) {
        elements_.push_back({target, {}});
        e = &elements_.back();
    }
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element& e : elements_)
        for (Action*& a : e.actions)
            if (a == action) {
                releaseSlot(a);
                if (!updating_) compact();
                return;
            }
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
    if (Element* e = find(target))
        for (Action*& a : e->actions) releaseSlot(a);
    if (!updating_) compact();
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
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const Action* a) { return a != nullptr; }));
}

void ActionManager::update(float dt, long frame) {
    updating_ = true;
    // Index loops: callbacks may add targets and actions (appended, reallocating) or remove them (nulled).
    for (size_t ei = 0; ei < elements_.size(); ++ei) {
        if (!elements_[ei].target->isRunning()) continue;
        for (size_t ai = 0; ai < elements_[ei].actions.size(); ++ai) {
            Action* action = elements_[ei].actions[ai];
            if (!action || action->getStartFrame() >= frame) continue;
            action->retain();  // it may be removed from inside its own step
            action->step(dt);
            Action*& slot = elements_[ei].actions[ai];
            if (slot == action && action->isDone()) releaseSlot(slot);
            action->release();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (Element& e : elements_)
        e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const Element& e) { return e.actions.empty(); }),
                    elements_.end());
}

}  // namespace engine
