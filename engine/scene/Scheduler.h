#pragma once
// Per-frame callbacks on the fixed clock. A callback scheduled during frame f first runs on frame f + 1.
// Timers fire on the first frame where their elapsed time reaches the interval (see kTimeEpsilon).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Elapsed times are sums of 1/60 s steps; comparisons allow this much rounding.
constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
public:
    /// Calls node->update(dt) every frame (in order of scheduling) while the node is running.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    bool isUpdateScheduled(const Node* node) const;

    void schedule(Node* owner, const std::function<void(float)>& callback, const std::string& key, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* owner, const std::string& key);
    void unscheduleAll(Node* owner);
    bool isScheduled(const Node* owner, const std::string& key) const;

    /// Runs one frame: node updates, then timers. `frame` is the Director's frame number.
    void update(float dt, long frame);
    /// The frame that runs next; what is scheduled before it runs (input handlers) waits for the one after,
    /// as actions do.
    void setCurrentFrame(long frame) { currentFrame_ = frame; }
    /// Number of update entries and timers (for leak checks in tests).
    size_t size() const { return updates_.size() + timers_.size(); }

private:
    struct UpdateEntry {
        Node* node;
        long addedFrame;
        bool removed;
    };
    struct Timer {
        Node* owner;
        // Shared so that a running callback outlives its timer being replaced or removed, without
        // copying the function (and its captures) every time it fires.
        std::shared_ptr<const std::function<void(float)>> callback;
        std::string key;
        double interval;
        double delay;
        unsigned repeat;  // further runs after the first
        unsigned runs = 0;
        double elapsed = 0.0;
        bool delayDone = false;
        long addedFrame = 0;
        bool removed = false;
    };
    /// Drops removed entries (only when there are any: cleaning up a big scene stays linear).
    void compact();
    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    long currentFrame_ = 0;
    bool updating_ = false;
    bool dirty_ = false;  // something is marked removed
};

}  // namespace engine
