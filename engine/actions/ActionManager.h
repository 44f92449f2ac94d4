#pragma once
// Runs the actions of every node, one step per frame, in the order in which nodes first received an
// action (so runs are reproducible). Actions run during frame f take their first step on frame f + 1.

#include <cstddef>
#include <unordered_map>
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
    /// Nodes that have actions.
    size_t targetCount() const { return index_.size(); }

private:
    struct Element {
        Node* target;                  // null once the node's actions were all removed
        std::vector<Action*> actions;  // null marks a removed slot
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void releaseSlot(Action*& slot);
    /// Drops removed slots and emptied nodes, keeping the order; only when something was removed.
    void compact();
    std::vector<Element> elements_;
    // Node -> its element, so that stopping the actions of each node of a big scene stays linear.
    std::unordered_map<const Node*, size_t> index_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
