/*
 * Sets a map object's starting state and guards its effect counters with one index check, so a bad
 * index is ignored on writing and reads as no effect.
 */
#include "game/level/Actor.h"

bool Actor::init() {
    if (!Node::init()) return false;
    tile_ = engine::Vec2(0.f, 0.f);
    floor_ = 0;
    direction_ = Direction::kRight;
    alive_ = true;
    functionWaitEffect_ = false;
    for (int& turns : effects_) turns = 0;
    interactEnabled_ = false;
    interactuable_ = false;
    return true;
}

void Actor::setEffect(int index, int turns) {
    if (validEffectIndex(index)) effects_[index] = turns;
}

void Actor::enableInteract(bool enabled) { interactEnabled_ = enabled; }

bool Actor::touched(const engine::Vec2& point) {
    (void)point;
    return false;
}

// Counts are stored as given: after setEffect(1, -2) this is false, while effectTurns(1) returns
// -2.
bool Actor::effect(int index) const { return validEffectIndex(index) && effects_[index] > 0; }

int Actor::effectTurns(int index) const { return validEffectIndex(index) ? effects_[index] : 0; }
