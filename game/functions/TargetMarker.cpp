/*
 * Hands out marker slots by tile: showMarker takes the first free one and plays the arrival, then
 * the loop, while hideMarker and hideMarkers give slots back. The same tile may hold several
 * slots, as showMarker does not look for an earlier mark.
 */
#include "game/functions/TargetMarker.h"

#include "engine/scene/Node.h"

TargetMarker* TargetMarker::create() { return engine::createObject<TargetMarker>(); }

bool TargetMarker::init() {
    if (!Node::init()) return false;
    for (Slot& slot : slots_) slot.effect.load(target_marker::kLayout, this);
    return true;
}

void TargetMarker::showMarker(engine::Vec2 pixel, engine::Vec2 tile) {
    for (Slot& slot : slots_) {
        if (!slot.free) continue;
        slot.free = false;
        slot.tile = tile;
        LayoutEffect* effect = &slot.effect;
        effect->show(pixel, target_marker::kInit, false,
                     [effect] { effect->play(target_marker::kLoop, true); });
        return;
    }
}

void TargetMarker::freeSlot(Slot& slot) {
    slot.free = true;
    slot.effect.hide();
}

void TargetMarker::hideMarker(engine::Vec2 tile) {
    for (Slot& slot : slots_) {
        // A freed slot keeps its old tile, so free slots are skipped before tiles are compared. A
        // tile marked twice needs two calls.
        if (slot.free || !(slot.tile == tile)) continue;
        freeSlot(slot);
        return;
    }
}

void TargetMarker::hideMarkers() {
    for (Slot& slot : slots_)
        if (!slot.free) freeSlot(slot);
}

int TargetMarker::markersShown() const {
    int shown = 0;
    for (const Slot& slot : slots_) shown += slot.free ? 0 : 1;
    return shown;
}

engine::Node* TargetMarker::markerNode(int slot) const {
    return slot >= 0 && slot < target_marker::kSlots ? slots_[size_t(slot)].effect.node() : nullptr;
}

bool TargetMarker::isMarked(engine::Vec2 tile) const {
    for (const Slot& slot : slots_)
        if (!slot.free && slot.tile == tile) return true;
    return false;
}
