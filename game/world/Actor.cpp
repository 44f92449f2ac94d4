/*
 * Setters write the actor's own record while getters read whichever record is bound, so a written
 * value shows only while the actor is unbound.
 */
#include "game/world/Actor.h"

bool Actor::init() {
    if (!Node::init()) return false;
    ownRecord_ = ActorRecord{};
    // Also drops a binding made before init.
    record_ = &ownRecord_;
    return true;
}

void Actor::setEffect(int index, int turns) {
    if (validEffectIndex(index)) ownRecord_.effects[index] = turns;
}

void Actor::enableInteract(bool enabled) { ownRecord_.interactEnabled = enabled; }

bool Actor::touched(const engine::Vec2& point) {
    (void)point;
    return false;
}

bool Actor::effect(int index) const { return validEffectIndex(index) && record_->effects[index] > 0; }

int Actor::effectTurns(int index) const { return validEffectIndex(index) ? record_->effects[index] : 0; }
