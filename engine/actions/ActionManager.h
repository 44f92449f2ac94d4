#pragma once
// Runs the actions of every node, one step per frame, in the order in which nodes first received an
// action (so runs are reproducible). Actions run during frame f take their first step on frame f + 1.

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, long frame);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// One frame of every running action whose node is running.
    void update(float dt, long frame);
    size_t targetCount() const { return elements_.size(); }

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // null marks a removed slot, compacted after the frame
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void releaseSlot(Action*& slot);
    void compact();
    std::vector<Element> elements_;
    bool updating_ = false;
};

}  // namespace engine
