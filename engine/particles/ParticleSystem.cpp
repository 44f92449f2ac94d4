/*
 * Runs the particle simulation over an array sized once at init, in which the first count_ slots
 * are alive. While the node is on stage, each update ages the live particles, then emits new ones,
 * then may detach a finished system from its parent. Births fill the slot at count_ and deaths
 * move the last live particle into the gap, so no step allocates memory. Particles hold per-second
 * deltas fixed at birth, which ageing only has to scale by dt.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/Value.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

/// Uniform in [-1, 1) from the one seedable source.
float randomMinus1To1() { return Random::instance().uniform01() * 2.f - 1.f; }

// One number is drawn even when the variance is 0, so the seeded sequence moves on equally either
// way. Value 2 with variance 0.5 gives [1.5, 2.5).
float drawFrom(const ParticleRange& range) { return range.value + range.variance * randomMinus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) { return ParticleSystemQuad::create(plist); }

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return ParticleSystemQuad::createWithConfig(config);
}

bool ParticleSystem::init() { return Node::init(); }

bool ParticleSystem::initWithFile(const std::string& plist) {
    const Value root = readPlistFile(plist);  // names the file itself when missing or unreadable
    if (root.isNull()) return false;
    ParticleConfig config;
    if (root.type() != Value::Type::Dict || !readParticleConfig(root.asMap(), config)) {
        logVerbose(plist + ": not a particle emitter (no maxParticles)");
        return false;
    }
    // The call is virtual: a ParticleSystemQuad also sizes its buffers and picks its texture here.
    return initWithConfig(config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init() || config.maxParticles <= 0) return false;
    config_ = config;
    // The cap is repeated for settings that did not come through readParticleConfig. It precedes
    // emissionRate(), so 20000 particles with a lifespan of 2 become 10000 at 5000 per second.
    config_.maxParticles = std::min(config_.maxParticles, kParticleMaxCount);
    particles_.assign(size_t(config_.maxParticles), Particle());
    count_ = 0;
    emissionRate_ = config_.emissionRate();
    emitCounter_ = 0.0;
    elapsed_ = 0.0;
    active_ = true;
    setPosition(config_.sourcePosition);
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Live particles stay in the array and keep ageing, because update only skips the emission.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    // Old slot contents may stay, since initParticle overwrites a slot before it counts as alive.
    count_ = 0;
}

Vec2 ParticleSystem::getEmitterOrigin() const {
    switch (config_.positionType) {
        case ParticlePositionType::FREE: return convertToWorldSpace(Vec2());
        case ParticlePositionType::RELATIVE: return getPosition();
        case ParticlePositionType::GROUPED: return Vec2();
    }
    return Vec2();
}

void ParticleSystem::update(float dt) {
    // Ageing comes first so that a newborn does not lose the dt of its own birth frame, and slots
    // freed now can be refilled at once.
    ageParticles(dt);
    if (active_) emitParticles(dt);
    if (!active_ && count_ == 0 && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        removeFromParent();  // destroyed after the frame, not now
    }
}

void ParticleSystem::emitParticles(float dt) {
    // A full system adds nothing to what is owed, so no burst builds up while it waits for free
    // slots. At 50 per second and 1/60 s steps, 0.83 is owed after one frame and 1.67 after two:
    // one is born and 0.67 carries over.
    if (count_ < getTotalParticles() && emissionRate_ > 0.f) emitCounter_ += double(emissionRate_) * dt;
    // The counter sums 1/60 s steps; the tolerance keeps 50 per second at exactly 50 after 60 frames.
    while (count_ < getTotalParticles() && emitCounter_ + kTimeEpsilon >= 1.0) {
        initParticle(particles_[size_t(count_)]);
        ++count_;
        emitCounter_ -= 1.0;
    }
    elapsed_ += dt;
    // Tested after the births, so the closing frame still emits, and a duration of 0 gives one
    // frame of emission. A negative duration never stops.
    if (config_.duration >= 0.f && elapsed_ + kTimeEpsilon >= config_.duration) stopSystem();
}

void ParticleSystem::ageParticles(float dt) {
    int i = 0;
    while (i < count_) {
        Particle& p = particles_[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= float(kTimeEpsilon)) {
            // Swap the last live particle in; the order of particles carries no meaning.
            p = particles_[size_t(count_ - 1)];
            // The index stays put, so the particle swapped in is aged in this same pass. Without
            // that it would skip a frame.
            --count_;
            continue;
        }
        if (config_.mode == ParticleEmitterMode::GRAVITY)
            moveGravityParticle(p, dt);
        else
            moveRadiusParticle(p, dt);
        // Colours may drift slightly outside 0..1 through rounding; they are clamped when drawn.
        // Size is held at 0 here, as a negative one would turn the quad over.
        p.r += p.deltaR * dt;
        p.g += p.deltaG * dt;
        p.b += p.deltaB * dt;
        p.a += p.deltaA * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::moveGravityParticle(Particle& p, float dt) const {
    // Radial acceleration pushes away from the emitter, tangential acceleration turns around it.
    Vec2 radial;
    const float length = p.pos.length();
    // A particle exactly at its birth origin has no outward direction, so both accelerations are
    // left out for this step instead of dividing by zero.
    if (length > 0.f) radial = p.pos / length;
    // This is the outward direction turned a quarter counter-clockwise: radial (1, 0) with
    // acceleration 10 gives (0, 10).
    const Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
    const Vec2 acceleration = radial * p.radialAccel + tangential + config_.gravity;
    p.dir += acceleration * dt;
    p.pos += p.dir * dt;
}

void ParticleSystem::moveRadiusParticle(Particle& p, float dt) const {
    // The position is rebuilt from angle and radius on each step. Both terms are negated, so angle
    // 0 lies at (-radius, 0).
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
}

// Slots are reused, so each field that the current mode reads must be set here; those of the other
// mode keep old values.
void ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = config_;
    p.timeToLive = std::max(0.f, drawFrom(c.lifespan));
    // The floor only protects the divisions below. A particle with life 0 is still born and goes
    // in the next ageing pass.
    const float life = std::max(p.timeToLive, float(kTimeEpsilon));

    // One draw per statement: the order of draws must not depend on the compiler.
    const float offsetX = c.sourcePositionVariance.x * randomMinus1To1();
    const float offsetY = c.sourcePositionVariance.y * randomMinus1To1();
    p.pos = Vec2(offsetX, offsetY);
    p.startPos = getEmitterOrigin();

    // Declarators separated by commas are evaluated left to right, so these draws keep a fixed
    // order too.
    const float r0 = clamp01(drawFrom(c.startColor.r)), g0 = clamp01(drawFrom(c.startColor.g));
    const float b0 = clamp01(drawFrom(c.startColor.b)), a0 = clamp01(drawFrom(c.startColor.a));
    const float r1 = clamp01(drawFrom(c.finishColor.r)), g1 = clamp01(drawFrom(c.finishColor.g));
    const float b1 = clamp01(drawFrom(c.finishColor.b)), a1 = clamp01(drawFrom(c.finishColor.a));
    p.r = r0, p.g = g0, p.b = b0, p.a = a0;
    // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaR = (r1 - r0) / life, p.deltaG = (g1 - g0) / life;
    p.deltaB = (b1 - b0) / life, p.deltaA = (a1 - a0) / life;

    p.size = std::max(0.f, drawFrom(c.startSize));
    p.deltaSize = 0.f;
    // The marker is compared with the value before variance. When it matches, no finish size is
    // drawn, which shifts the later draws of a seeded run.
    if (c.finishSize.value != kParticleSameAsStart)
        p.deltaSize = (std::max(0.f, drawFrom(c.finishSize)) - p.size) / life;

    const float rotation0 = drawFrom(c.rotationStart), rotation1 = drawFrom(c.rotationEnd);
    p.rotation = rotation0;
    p.deltaRotation = (rotation1 - rotation0) / life;

    const float angle = drawFrom(c.angle) * kDegreesToRadians;
    if (c.mode == ParticleEmitterMode::GRAVITY) {
        const float speed = drawFrom(c.speed);
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = drawFrom(c.radialAcceleration);
        p.tangentialAccel = drawFrom(c.tangentialAcceleration);
    } else {
        const float startRadius = drawFrom(c.maxRadius);
        // Drawn even when the marker below makes it unused, unlike the finish size, so the
        // sequence is the same in both cases.
        const float endRadius = drawFrom(c.minRadius);
        p.radius = startRadius;
        p.deltaRadius = c.minRadius.value == kParticleSameAsStart ? 0.f : (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = drawFrom(c.rotatePerSecond) * kDegreesToRadians;
        // Replaces the offset drawn above, so the source position variance has no effect in radius
        // mode.
        p.pos = Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
    }
}

}  // namespace engine
