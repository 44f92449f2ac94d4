/*
 * Keeps per-frame node updates and keyed timers in two vectors and runs them once per frame,
 * updates first. Callbacks may add or remove entries while the vectors are being walked, so
 * removal only sets a flag and compact() erases the flagged entries once the walk is over. New
 * entries carry the current frame number, which keeps them from running before the next frame.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Scheduler::scheduleUpdate(Node* node) {
    if (isUpdateScheduled(node)) return;
    updates_.push_back({node, currentFrame_, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (UpdateEntry& e : updates_)
        if (e.node == node && !e.removed) e.removed = dirty_ = true;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return std::any_of(updates_.begin(), updates_.end(), [&](const UpdateEntry& e) { return e.node == node && !e.removed; });
}

// With a delay, the first run comes after the delay and later ones follow at the interval: delay
// 0.5 and interval 1 give runs at about 0.5, 1.5 and 2.5 s. Without a delay the first run waits
// one interval.
void Scheduler::schedule(Node* owner, const std::function<void(float)>& callback, const std::string& key,
                         float interval, unsigned repeat, float delay) {
    // Re-scheduling a key replaces the old timer.
    unschedule(owner, key);
    Timer t;
    t.owner = owner;
    t.callback = std::make_shared<const std::function<void(float)>>(callback);
    t.key = key;
    t.interval = interval;
    t.delay = delay;
    t.repeat = repeat;
    t.delayDone = delay <= 0.f;
    t.addedFrame = currentFrame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    for (Timer& t : timers_)
        if (t.owner == owner && t.key == key && !t.removed) t.removed = dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Node* owner) {
    for (Timer& t : timers_)
        if (t.owner == owner && !t.removed) t.removed = dirty_ = true;
    for (UpdateEntry& e : updates_)
        if (e.node == owner && !e.removed) e.removed = dirty_ = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner == owner && t.key == key && !t.removed; });
}

void Scheduler::update(float dt, long frame) {
    currentFrame_ = frame;
    updating_ = true;
    // Entries added during this frame are appended and skipped by the frame check.
    for (size_t i = 0; i < updates_.size(); ++i) {
        // Copied, because update() may schedule another node and reallocate the vector. The
        // removed flag is tested before the node is touched, so an unscheduled node is not
        // dereferenced.
        UpdateEntry e = updates_[i];
        if (e.removed || e.addedFrame >= frame || !e.node->isRunning()) continue;
        e.node->update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.removed || t.addedFrame >= frame || !t.owner->isRunning()) continue;
        t.elapsed += dt;
        if (!t.delayDone) {
            if (t.elapsed + kTimeEpsilon < t.delay) continue;
            t.elapsed -= t.delay;
            t.delayDone = true;
        } else if (t.elapsed + kTimeEpsilon < t.interval) {
            continue;
        } else {
            // Subtracting the interval instead of zeroing carries the surplus over, so timers do
            // not drift. A timer still fires at most once per frame.
            t.elapsed -= t.interval;
        }
        // Hold on: the callback may schedule timers (reallocating the vector) or unschedule itself.
        std::shared_ptr<const std::function<void(float)>> callback = t.callback;
        // repeat counts the runs after the first: with repeat 2, runs is 2 at the third call,
        // which is the last.
        bool last = t.repeat != Node::kRepeatForever && t.runs >= t.repeat;
        ++t.runs;
        // Marked before the call, since t may dangle afterwards and the callback may schedule the
        // same key anew.
        if (last) t.removed = dirty_ = true;
        if (*callback) (*callback)(dt);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // remove_if keeps the survivors in order, so nodes are still updated in the order they were
    // scheduled.
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                  timers_.end());
}

}  // namespace engine
