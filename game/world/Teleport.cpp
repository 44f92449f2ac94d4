#include "game/world/Teleport.h"

#include "engine/layout/CSLoader.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Director.h"

Teleport* Teleport::createWithPosition(const engine::Vec2& position, const engine::Vec2& tile) {
    auto* teleport = new Teleport();
    if (!teleport->initWithPosition(position, tile)) {
        delete teleport;
        return nullptr;
    }
    teleport->autorelease();
    return teleport;
}

bool Teleport::initWithPosition(const engine::Vec2& position, const engine::Vec2& tile) {
    if (!Actor::init()) return false;
    setPosition(position);
    setTileCoordinate(tile);
    padEffect_ = engine::CSLoader::createNode(teleport_fx::kPadLayout);
    if (!padEffect_) return false;
    padEffect_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    padEffect_->setPosition(effectPosition());
    addChild(padEffect_);
    // A fresh timeline per pad, looping for the pad's whole life.
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(teleport_fx::kPadLayout)) {
        padEffect_->runAction(timeline);
        timeline->play(teleport_fx::kPadAnimation, true);
    }
    return true;
}

// Children of the pad are placed in the pad's parent space shifted by the pad's own position, so
// the effect stands at the pad's position + (0, 32) on the map.
engine::Vec2 Teleport::effectPosition() const { return engine::Vec2(0.f, teleport_fx::kEffectRise); }

void Teleport::activateTeleport() {
    ownState().active = true;
    if (particles_) particles_->removeFromParent();
    particles_ = engine::ParticleSystemQuad::create(teleport_fx::kActiveParticles);
    if (particles_) {
        particles_->setPosition(effectPosition());
        addChild(particles_);
    }
}

void Teleport::disableTeleport() {
    if (particles_) {
        particles_->stopSystem();
        particles_->setAutoRemoveOnFinish(true);
        particles_ = nullptr;
    }
    ownState().active = false;
}
