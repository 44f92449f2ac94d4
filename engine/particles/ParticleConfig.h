#pragma once
// The emitter settings of a particle file in the common Particle Designer plist format, read into plain
// data so that the simulation and the tests need no renderer.

#include <string>

#include "engine/base/Types.h"

namespace engine {

class ValueMap;

/// How particles follow their emitter once born.
enum class ParticlePositionType {
    FREE,      // particles stay where they were born in the world; a moving emitter leaves a trail
    RELATIVE,  // particles stay where they were born in the emitter's parent; moving the parent moves them
    GROUPED,   // particles move with the emitter
};

enum class ParticleEmitterMode { GRAVITY = 0, RADIUS = 1 };

/// A value and its variance: a draw gives value + variance * r with r uniform in [-1, 1).
struct ParticleRange {
    float value = 0.f;
    float variance = 0.f;
};

struct ParticleColorRange {
    ParticleRange r, g, b, a;  // channels 0..1
};

/// Marks a finish size or end radius that equals the start one.
constexpr float kParticleSameAsStart = -1.f;
/// A duration that never ends.
constexpr float kParticleDurationInfinity = -1.f;
/// Upper bound on maxParticles, so that a hostile file cannot make the emitter allocate gigabytes.
constexpr int kParticleMaxCount = 10000;
/// Largest particle size a file can give (design points, each of value and variance): a few screens.
/// Larger particles would only be cut to the screen by the renderer.
constexpr float kParticleSizeLimit = 4096.f;
/// Most particle area one system draws in a frame, in screens (visible areas) covered: thousands of
/// screen-sized particles from a damaged file would otherwise take seconds to fill a single frame. The
/// particles past it are left out of that frame. The largest shipped effect covers about six.
constexpr float kParticleScreensPerFrame = 16.f;

struct ParticleConfig {
    int maxParticles = 0;
    float duration = kParticleDurationInfinity;
    ParticleEmitterMode mode = ParticleEmitterMode::GRAVITY;
    ParticlePositionType positionType = ParticlePositionType::FREE;

    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;
    ParticleRange lifespan;
    ParticleRange angle;  // degrees, counter-clockwise from +x
    ParticleRange startSize, finishSize;
    ParticleColorRange startColor, finishColor;
    ParticleRange rotationStart, rotationEnd;  // degrees

    // gravity mode
    Vec2 gravity;
    ParticleRange speed;
    ParticleRange radialAcceleration;
    ParticleRange tangentialAcceleration;

    // radius mode
    ParticleRange maxRadius;  // the radius at birth
    ParticleRange minRadius;  // the radius at death
    ParticleRange rotatePerSecond;  // degrees per second

    bool additive = false;  // blendFuncDestination is GL_ONE
    std::string textureFileName;
    std::string textureImageData;  // base64 of a (usually gzipped) image

    /// Particles per second: maxParticles / lifespan, so that a full system renews itself once per life.
    float emissionRate() const;
};

/// Reads the settings of a particle dictionary. False when it is not a particle emitter (no positive
/// maxParticles). Non-finite numbers read as 0, others are kept within +-1e6 (sizes within
/// +-kParticleSizeLimit); maxParticles is capped at kParticleMaxCount.
bool readParticleConfig(const ValueMap& dict, ParticleConfig& out);

}  // namespace engine
