/*
 * Plays repair effects over broken path pieces from a fixed pool of preloaded layouts. init loads
 * the slots hidden, showPath takes the first free one, places it and plays its start animation,
 * and the last-frame callback leads through onPathAnimation to the end animation and the pending
 * callback. That callback is shared by the whole layer, so whichever start animation ends first
 * runs it.
 */
#include "game/world/MapConnectionAnimate.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"

namespace {

// Accepts 0 to 6; indexing the array with anything else would be undefined behaviour.
bool validSlot(int slot) { return slot >= 0 && slot < MapConnectionAnimate::kSlotCount; }

}  // namespace

MapConnectionAnimate* MapConnectionAnimate::create() { return engine::createObject<MapConnectionAnimate>(); }

bool MapConnectionAnimate::init() {
    if (!engine::Layer::init()) return false;
    for (EffectSlot& slot : slots_) {
        slot.node = engine::CSLoader::createNode(kLayoutName);
        slot.timeline = engine::CSLoader::createTimeline(kLayoutName);
        if (!slot.node || !slot.timeline) return false;
        // Held here because the timeline is not run as an action until showPath; the destructor
        // gives the reference back.
        slot.timeline->retain();
        slot.node->setVisible(false);
        slot.node->setContentSize(engine::Director::getInstance()->getVisibleSize());
        addChild(slot.node);
    }
    return true;
}

MapConnectionAnimate::~MapConnectionAnimate() {
    for (EffectSlot& slot : slots_)
        if (slot.timeline) slot.timeline->release();
}

engine::Node* MapConnectionAnimate::effectNode(int slot) const { return validSlot(slot) ? slots_[slot].node : nullptr; }

engine::ActionTimeline* MapConnectionAnimate::effectTimeline(int slot) const {
    return validSlot(slot) ? slots_[slot].timeline : nullptr;
}

bool MapConnectionAnimate::slotFree(int slot) const { return validSlot(slot) && slots_[slot].free; }

int MapConnectionAnimate::firstFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i].free) return i;
    return -1;
}

void MapConnectionAnimate::showPath(engine::Vec2 position, bool flipped, std::function<void()> callback) {
    // A callback handed over while another is pending is dropped, so the earlier one is kept.
    if (!pending_ && callback) pending_ = std::move(callback);
    const int slot = firstFreeSlot();
    if (slot < 0) {
        // Every slot is spent: nothing is shown. A pending repair callback would then never run and
        // the server action waiting for it would hang, so it runs on the next frame instead.
        if (pending_) runAction(engine::CallFunc::create([this] { runPendingCallback(); }));
        return;
    }
    EffectSlot& effect = slots_[slot];
    effect.node->stopAllActions();
    effect.free = false;
    // A piece at (100, 50) gets its effect at (118, 59), or at (178, 59) when mirrored.
    effect.node->setPosition(position + (flipped ? kMirroredEffectOffset : kEffectOffset));
    effect.node->setScaleX(flipped ? -1.f : 1.f);
    effect.node->setVisible(true);
    effect.node->runAction(effect.timeline);
    engine::ActionTimeline* timeline = effect.timeline;
    timeline->setLastFrameCallFunc([this, timeline, slot] {
        // Copied out first: clearing the callback destroys this closure.
        MapConnectionAnimate* self = this;
        const int ended = slot;
        timeline->clearLastFrameCallFunc();
        self->onPathAnimation(ended);
    });
    timeline->play(kAnimStart, false);
}

void MapConnectionAnimate::onPathAnimation(int slot) {
    if (!validSlot(slot)) return;
    slots_[slot].timeline->play(kAnimEnd, false);
    runPendingCallback();
}

void MapConnectionAnimate::runPendingCallback() {
    // Taken out first: the callback may start another repair that hands a new one.
    std::function<void()> callback = std::move(pending_);
    // A moved-from std::function has an unspecified state; the reset makes hasPendingCallback
    // report false while the callback runs.
    pending_ = nullptr;
    if (callback) callback();
}
