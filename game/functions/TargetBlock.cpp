/*
 * Keeps a fixed set of slots, each pairing a fence effect with a turn bar. showMarker takes the
 * first free slot and turn counts the slots in use down, freeing those that reach zero, so a slot
 * is free exactly when it has no turns left.
 */
#include "game/functions/TargetBlock.h"

#include "game/hud/TurnBar.h"

TargetBlock* TargetBlock::create() { return engine::createObject<TargetBlock>(); }

bool TargetBlock::init() {
    if (!Node::init()) return false;
    for (Slot& slot : slots_) {
        slot.effect.load(target_block::kLayout, this);
        slot.bar = TurnBar::create();
        if (!slot.bar) return false;
        addChild(slot.bar, 1);
    }
    return true;
}

void TargetBlock::showMarker(engine::Vec2 pixel, int turns) {
    if (turns <= 0) return;  // a block of no turns is over before any turn could count it
    for (Slot& slot : slots_) {
        if (!slot.free) continue;
        slot.free = false;
        slot.turns = turns;
        slot.bar->showBar(pixel + target_block::kBarOffset, turns, turn_bar::kStyleBlock);
        // The callback runs later and keeps this pointer; it stays valid because the slots lie in
        // a fixed array and do not move.
        LayoutEffect* effect = &slot.effect;
        effect->show(pixel, target_block::kInit, false, [effect] { effect->play(target_block::kLoop, true); });
        return;
    }
}

void TargetBlock::turn() {
    for (Slot& slot : slots_) {
        if (slot.turns <= 0) continue;
        slot.bar->turn();
        // A marker of 2 turns stays after the first call, with 1 left, and goes on the second.
        if (--slot.turns > 0) continue;
        slot.bar->hideBar();
        slot.free = true;
        slot.effect.hide();
    }
}

int TargetBlock::markersShown() const {
    int shown = 0;
    for (const Slot& slot : slots_) shown += slot.free ? 0 : 1;
    return shown;
}

engine::Node* TargetBlock::markerNode(int slot) const {
    return slot >= 0 && slot < target_block::kSlots ? slots_[size_t(slot)].effect.node() : nullptr;
}

TurnBar* TargetBlock::turnBar(int slot) const {
    return slot >= 0 && slot < target_block::kSlots ? slots_[size_t(slot)].bar : nullptr;
}

int TargetBlock::turnsLeft(int slot) const {
    return slot >= 0 && slot < target_block::kSlots ? slots_[size_t(slot)].turns : 0;
}
