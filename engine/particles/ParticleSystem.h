#pragma once
// Particle emitters read from Particle Designer plists. ParticleSystem runs the simulation on the
// Scheduler's fixed step; ParticleSystemQuad draws it (all particles as quads of one texture, one draw
// call). Every random draw goes through engine::Random, so a seeded run is reproducible.
//
// Timing. Each frame a running system first ages the particles it has (a particle whose remaining life
// reaches 0 goes), then emits: emissionRate x dt particles are owed per frame and whole ones are born,
// up to the total. A particle born on frame f with life L is drawn on L x 60 frames. With a duration d
// (not -1) the system stops emitting on the first frame where its elapsed time reaches d.

#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace engine {

class ValueMap;

class ParticleSystem : public Node {
public:
    /// One simulated particle. `pos` is relative to `startPos`, the emitter's place at birth (in world
    /// space for FREE, in the parent's space for RELATIVE, unused for GROUPED).
    struct Particle {
        Vec2 pos;
        Vec2 startPos;
        float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
        float deltaR = 0.f, deltaG = 0.f, deltaB = 0.f, deltaA = 0.f;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // radius mode
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };

    /// A drawable system (a ParticleSystemQuad) from a plist; null when the file is missing or is not a
    /// particle emitter (a verbose line names it).
    static ParticleSystem* create(const std::string& plist);
    /// A drawable system from settings already read (texture names resolve from the resource root).
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool init() override;
    /// Reads the emitter; false when the file is missing or malformed.
    virtual bool initWithFile(const std::string& plist);
    virtual bool initWithConfig(const ParticleConfig& config);

    // --- running ----------------------------------------------------------------------------------
    /// No new particles; the ones alive finish their lives.
    void stopSystem();
    /// Starts emitting again from elapsed 0; the particles alive are dropped.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    int getTotalParticles() const { return int(particles_.size()); }
    bool isFull() const { return count_ >= getTotalParticles(); }
    /// Removes the system from its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    /// Seconds of emission; kParticleDurationInfinity (-1) emits until stopped.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    /// Particles per second (default maxParticles / particleLifespan).
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    const ParticleConfig& getConfig() const { return config_; }

    /// The particles alive, in no particular order.
    const Particle* getParticles() const { return particles_.data(); }
    /// The emitter's place in the space particles are born in: world space for FREE, the parent's space
    /// for RELATIVE, the origin for GROUPED.
    Vec2 getEmitterOrigin() const;
    /// Where a particle is drawn, in this node's space, given getEmitterOrigin() of this frame.
    Vec2 particlePositionInNode(const Particle& p, const Vec2& origin) const {
        return config_.positionType == ParticlePositionType::GROUPED ? p.pos : p.pos + (p.startPos - origin);
    }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    ParticleSystem() = default;

private:
    void ageParticles(float dt);
    void emitParticles(float dt);
    void initParticle(Particle& p);
    void moveGravityParticle(Particle& p, float dt) const;
    void moveRadiusParticle(Particle& p, float dt) const;

    ParticleConfig config_;
    std::vector<Particle> particles_;  // sized to the total once; the first count_ are alive
    int count_ = 0;
    float emissionRate_ = 0.f;
    double emitCounter_ = 0.0;  // particles owed, in particles
    double elapsed_ = 0.0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
