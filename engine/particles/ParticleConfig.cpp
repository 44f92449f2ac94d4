#include "engine/particles/ParticleConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Value.h"

namespace engine {

namespace {

// GL_ONE in the blend factors that Particle Designer writes.
constexpr int kBlendFactorOne = 1;
// The shortest lifespan the emission rate is computed with (one fixed step), so that a zero lifespan
// cannot divide by zero.
constexpr float kShortestLifespan = 1.f / 60.f;

// Beyond any sensible emitter; keeps hostile numbers from overflowing the simulation into inf and NaN.
constexpr double kValueLimit = 1e6;

float readFloat(const ValueMap& d, const std::string& key, float def = 0.f) {
    const Value* v = d.find(key);
    if (!v) return def;
    const double x = v->asDouble(def);
    return std::isfinite(x) ? static_cast<float>(std::clamp(x, -kValueLimit, kValueLimit)) : 0.f;
}

ParticleRange readRange(const ValueMap& d, const std::string& key, float def = 0.f) {
    return {readFloat(d, key, def), readFloat(d, key + "Variance")};
}

// Sizes (and their variances) are held to kParticleSizeLimit.
ParticleRange readSizeRange(const ValueMap& d, const std::string& key) {
    const ParticleRange r = readRange(d, key);
    return {std::clamp(r.value, -kParticleSizeLimit, kParticleSizeLimit),
            std::clamp(r.variance, -kParticleSizeLimit, kParticleSizeLimit)};
}

// Colour variances are spelt "startColorVarianceRed", not "startColorRedVariance".
ParticleRange readChannel(const ValueMap& d, const std::string& prefix, const std::string& channel) {
    return {readFloat(d, prefix + channel), readFloat(d, prefix + "Variance" + channel)};
}

ParticleColorRange readColor(const ValueMap& d, const std::string& prefix) {
    return {readChannel(d, prefix, "Red"), readChannel(d, prefix, "Green"), readChannel(d, prefix, "Blue"),
            readChannel(d, prefix, "Alpha")};
}

ParticlePositionType positionTypeFromNumber(int n) {
    switch (n) {
        case 1: return ParticlePositionType::RELATIVE;
        case 2: return ParticlePositionType::GROUPED;
        default: return ParticlePositionType::FREE;
    }
}

}  // namespace

float ParticleConfig::emissionRate() const {
    return float(maxParticles) / std::max(lifespan.value, kShortestLifespan);
}

bool readParticleConfig(const ValueMap& d, ParticleConfig& out) {
    ParticleConfig c;
    const float maxParticles = readFloat(d, "maxParticles");
    if (!(maxParticles >= 1.f)) return false;
    c.maxParticles = int(std::min(maxParticles, float(kParticleMaxCount)));
    c.duration = readFloat(d, "duration", kParticleDurationInfinity);
    c.mode = d.at("emitterType").asInt() == 1 ? ParticleEmitterMode::RADIUS : ParticleEmitterMode::GRAVITY;
    c.positionType = positionTypeFromNumber(d.at("positionType").asInt());

    c.sourcePosition = Vec2(readFloat(d, "sourcePositionx"), readFloat(d, "sourcePositiony"));
    c.sourcePositionVariance = Vec2(readFloat(d, "sourcePositionVariancex"), readFloat(d, "sourcePositionVariancey"));
    c.lifespan = readRange(d, "particleLifespan");
    c.angle = readRange(d, "angle");
    c.startSize = readSizeRange(d, "startParticleSize");
    c.finishSize = readSizeRange(d, "finishParticleSize");
    c.startColor = readColor(d, "startColor");
    c.finishColor = readColor(d, "finishColor");
    c.rotationStart = readRange(d, "rotationStart");
    c.rotationEnd = readRange(d, "rotationEnd");

    c.gravity = Vec2(readFloat(d, "gravityx"), readFloat(d, "gravityy"));
    c.speed = readRange(d, "speed");
    c.radialAcceleration = {readFloat(d, "radialAcceleration"), readFloat(d, "radialAccelVariance")};
    c.tangentialAcceleration = {readFloat(d, "tangentialAcceleration"), readFloat(d, "tangentialAccelVariance")};
    // Some exporters spell the variances out in full; take those when the short ones are absent.
    if (!d.has("radialAccelVariance")) c.radialAcceleration.variance = readFloat(d, "radialAccelerationVariance");
    if (!d.has("tangentialAccelVariance"))
        c.tangentialAcceleration.variance = readFloat(d, "tangentialAccelerationVariance");

    c.maxRadius = readRange(d, "maxRadius");
    c.minRadius = readRange(d, "minRadius");
    c.rotatePerSecond = readRange(d, "rotatePerSecond");

    c.additive = d.at("blendFuncDestination").asInt() == kBlendFactorOne;
    c.textureFileName = d.at("textureFileName").asString();
    c.textureImageData = d.at("textureImageData").asString();
    out = std::move(c);
    return true;
}

}  // namespace engine
