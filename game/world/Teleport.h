#pragma once
// A teleport pad. Pads pair in actor-list order (1st with 2nd, 3rd with 4th); the level world sends
// the avatar from a pad to its partner. A pad shows its looping pad effect at all times and, while
// active (from the start of a teleport to the next disableTeleports), a particle burst.

#include "engine/base/Types.h"
#include "game/world/Actor.h"

namespace engine {
class ParticleSystem;
}

namespace teleport_fx {
constexpr const char* kPadLayout = "fxTeleport.csb";
constexpr const char* kPadAnimation = "animLoop";
constexpr const char* kActiveParticles = "particleTeleport2.plist";
/// The pad effect and the particles stand this far above the pad's position.
constexpr float kEffectRise = 32.f;
}  // namespace teleport_fx

class Teleport : public Actor {
public:
    static Teleport* createWithPosition(const engine::Vec2& position, const engine::Vec2& tile);
    bool initWithPosition(const engine::Vec2& position, const engine::Vec2& tile);

    /// Starts the particles (a pad already active gets a fresh burst in place of the old one).
    void activateTeleport();
    bool active() const { return record().active; }
    /// Stops the particles; the pad is idle again.
    void disableTeleport();

    engine::Node* padEffect() const { return padEffect_; }

private:
    engine::Vec2 effectPosition() const;

    engine::Node* padEffect_ = nullptr;
    engine::ParticleSystem* particles_ = nullptr;  // child while active
};
