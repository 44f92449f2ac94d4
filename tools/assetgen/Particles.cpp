// The particle files of the level, in the Particle Designer plist format, with the small white
// textures they tint (all additive, so the colours add light on the dark map):
//   backgroundLinesBig1..3  long faint neon lines rising slowly behind the network (three hues)
//   particleTeleport2       a rising cyan glow over an active teleport pad
//   particlePickupKey       gold sparkles twinkling around a hub key
//   particleUp              small motes drifting upwards (the map's ambient emitters)
// Positions and speeds are in design pixels, y up; angles in degrees, 90 pointing up.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Raster.h"

namespace assetgen {

namespace {

constexpr int kBlendSourceAlpha = 770;  // GL_SRC_ALPHA
constexpr int kBlendOne = 1;            // GL_ONE: additive light
constexpr int kGravityEmitter = 0;
// Every emitter sits on the scrolling tile map: grouped particles move with their emitter, so they
// travel with the map instead of smearing across the screen when the camera moves.
constexpr int kGroupedPosition = 2;
constexpr float kForever = -1.f;

// Texture files, next to the particle files.
const char* kLineTexture = "particleLineTexture.png";
const char* kGlowTexture = "particleGlowTexture.png";
const char* kSparkTexture = "particleSparkTexture.png";
const char* kMoteTexture = "particleMoteTexture.png";

struct Rgba {
    float r, g, b, a;
};

/// The fields of one gravity-mode emitter. Variances are +- ranges around the value.
struct Emitter {
    const char* file;
    const char* texture;
    int maxParticles;
    float lifespan, lifespanVariance;
    float angle, angleVariance;
    float speed, speedVariance;
    float gravityX, gravityY;
    float sourceVarianceX, sourceVarianceY;
    float startSize, startSizeVariance;
    float finishSize, finishSizeVariance;
    float rotationStart, rotationStartVariance;
    float rotationEnd, rotationEndVariance;
    Rgba startColor, startColorVariance;
    Rgba finishColor, finishColorVariance;
};

const Emitter kEmitters[] = {
    // Neon lines: sparse, long-lived, straight up; each file its own hue so the three overlap richly.
    {"backgroundLinesBig1.plist", kLineTexture, 14, 13.f, 3.f, 90.f, 0.f, 70.f, 25.f, 0.f, 0.f, 260.f, 40.f,
     340.f, 120.f, 300.f, 120.f, 0.f, 0.f, 0.f, 0.f, {0.16f, 0.91f, 1.f, 0.32f}, {0.05f, 0.05f, 0.f, 0.1f},
     {0.16f, 0.91f, 1.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    {"backgroundLinesBig2.plist", kLineTexture, 12, 15.f, 3.f, 90.f, 0.f, 55.f, 20.f, 0.f, 0.f, 300.f, 40.f,
     420.f, 140.f, 380.f, 140.f, 0.f, 0.f, 0.f, 0.f, {0.55f, 0.13f, 0.86f, 0.3f}, {0.15f, 0.05f, 0.1f, 0.1f},
     {1.f, 0.18f, 0.77f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    {"backgroundLinesBig3.plist", kLineTexture, 12, 12.f, 3.f, 90.f, 0.f, 85.f, 25.f, 0.f, 0.f, 220.f, 40.f,
     300.f, 100.f, 260.f, 100.f, 0.f, 0.f, 0.f, 0.f, {0.11f, 0.83f, 0.4f, 0.3f}, {0.05f, 0.1f, 0.1f, 0.1f},
     {0.16f, 0.91f, 1.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    // Teleport: a column of cyan light streaming up from the pad, shrinking as it rises.
    {"particleTeleport2.plist", kGlowTexture, 90, 1.1f, 0.3f, 90.f, 8.f, 85.f, 25.f, 0.f, 40.f, 28.f, 6.f, 36.f,
     10.f, 6.f, 4.f, 0.f, 0.f, 0.f, 0.f, {0.16f, 0.91f, 1.f, 0.85f}, {0.f, 0.05f, 0.f, 0.1f},
     {0.6f, 0.96f, 1.f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    // Key: gold four-point sparkles scattered around the key, turning as they fade.
    {"particlePickupKey.plist", kSparkTexture, 30, 0.8f, 0.3f, 90.f, 180.f, 25.f, 15.f, 0.f, 30.f, 24.f, 22.f,
     22.f, 8.f, 2.f, 1.f, 0.f, 45.f, 90.f, 45.f, {1.f, 0.84f, 0.27f, 1.f}, {0.f, 0.08f, 0.1f, 0.2f},
     {1.f, 0.6f, 0.1f, 0.f}, {0.f, 0.f, 0.f, 0.f}},
    // Ambient: a few pale motes drifting up over a wide patch.
    {"particleUp.plist", kMoteTexture, 40, 3.5f, 1.2f, 90.f, 12.f, 28.f, 12.f, 0.f, 0.f, 90.f, 30.f, 8.f, 4.f, 3.f,
     2.f, 0.f, 0.f, 0.f, 0.f, {0.3f, 0.95f, 0.75f, 0.7f}, {0.1f, 0.05f, 0.2f, 0.2f}, {0.16f, 0.91f, 1.f, 0.f},
     {0.f, 0.f, 0.f, 0.f}},
};

/// A plist dictionary written key by key, numbers in the C locale's shortest exact form.
class PlistDict {
public:
    void real(const char* key, float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        entry(key, "real", text);
    }
    void integer(const char* key, int v) { entry(key, "integer", std::to_string(v)); }
    void string(const char* key, const std::string& v) { entry(key, "string", v); }
    void color(const char* prefix, const Rgba& c) {
        real((std::string(prefix) + "Red").c_str(), c.r);
        real((std::string(prefix) + "Green").c_str(), c.g);
        real((std::string(prefix) + "Blue").c_str(), c.b);
        real((std::string(prefix) + "Alpha").c_str(), c.a);
    }
    std::string text() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n" +
               body_ + "</dict>\n</plist>\n";
    }

private:
    void entry(const char* key, const char* type, const std::string& value) {
        body_ += std::string("    <key>") + key + "</key>\n    <" + type + ">" + value + "</" + type + ">\n";
    }
    std::string body_;
};

std::string plistFor(const Emitter& e) {
    PlistDict d;
    std::string config = e.file;
    d.string("configName", config.substr(0, config.find('.')));
    d.integer("emitterType", kGravityEmitter);
    d.integer("positionType", kGroupedPosition);
    d.integer("maxParticles", e.maxParticles);
    d.real("duration", kForever);
    d.real("emissionRate", e.maxParticles / e.lifespan);  // keeps the emitter full
    d.real("particleLifespan", e.lifespan);
    d.real("particleLifespanVariance", e.lifespanVariance);
    d.real("angle", e.angle);
    d.real("angleVariance", e.angleVariance);
    d.real("speed", e.speed);
    d.real("speedVariance", e.speedVariance);
    d.real("gravityx", e.gravityX);
    d.real("gravityy", e.gravityY);
    d.real("radialAcceleration", 0.f);
    d.real("radialAccelVariance", 0.f);
    d.real("tangentialAcceleration", 0.f);
    d.real("tangentialAccelVariance", 0.f);
    d.real("sourcePositionx", 0.f);
    d.real("sourcePositiony", 0.f);
    d.real("sourcePositionVariancex", e.sourceVarianceX);
    d.real("sourcePositionVariancey", e.sourceVarianceY);
    d.real("startParticleSize", e.startSize);
    d.real("startParticleSizeVariance", e.startSizeVariance);
    d.real("finishParticleSize", e.finishSize);
    d.real("finishParticleSizeVariance", e.finishSizeVariance);
    d.real("rotationStart", e.rotationStart);
    d.real("rotationStartVariance", e.rotationStartVariance);
    d.real("rotationEnd", e.rotationEnd);
    d.real("rotationEndVariance", e.rotationEndVariance);
    d.integer("rotationIsDir", 0);
    // Radial-mode fields, unused by gravity emitters but present for readers that expect them.
    d.real("maxRadius", 0.f);
    d.real("maxRadiusVariance", 0.f);
    d.real("minRadius", 0.f);
    d.real("minRadiusVariance", 0.f);
    d.real("rotatePerSecond", 0.f);
    d.real("rotatePerSecondVariance", 0.f);
    d.color("startColor", e.startColor);
    d.color("startColorVariance", e.startColorVariance);
    d.color("finishColor", e.finishColor);
    d.color("finishColorVariance", e.finishColorVariance);
    d.integer("blendFuncSource", kBlendSourceAlpha);
    d.integer("blendFuncDestination", kBlendOne);
    d.string("textureFileName", e.texture);
    return d.text();
}

/// Sets a white pixel of the given coverage (premultiplied), keeping the brighter of old and new.
void light(Canvas& c, int x, int y, float alpha) {
    if (x < 0 || y < 0 || x >= c.width() || y >= c.height()) return;
    const float a = std::clamp(alpha, 0.f, 1.f);
    float* p = c.at(x, y);
    if (a <= p[3]) return;
    p[0] = p[1] = p[2] = p[3] = a;
}

/// A soft round glow: bright core, smooth falloff to nothing at the edge.
Canvas glowTexture(int size, float core) {
    Canvas c(size, size);
    const float centre = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (size * 0.5f);
            if (d >= 1.f) continue;
            const float falloff = (1.f - d) * (1.f - d);
            light(c, x, y, d < core ? 1.f : falloff / ((1.f - core) * (1.f - core)) * 0.9f + 0.1f * (1.f - d));
        }
    }
    return c;
}

/// A thin vertical line of light, brightest in the middle and fading towards both ends, with a halo.
Canvas lineTexture(int size) {
    Canvas c(size, size);
    const float centre = (size - 1) * 0.5f;
    const float halfWidth = size * 0.012f;
    const float halo = size * 0.05f;
    for (int y = 0; y < size; ++y) {
        const float along = std::fabs(y - centre) / (size * 0.5f);  // 0 middle .. 1 ends
        const float lengthFade = std::max(0.f, 1.f - along * along);
        for (int x = 0; x < size; ++x) {
            const float across = std::fabs(x - centre);
            float a = across <= halfWidth ? 1.f : std::max(0.f, 1.f - (across - halfWidth) / halo) * 0.35f;
            if (across > halfWidth && across < halfWidth + 1.f) a = std::max(a, 1.f - (across - halfWidth));
            light(c, x, y, a * lengthFade);
        }
    }
    return c;
}

/// A four-point star with a small glowing centre: the classic sparkle.
Canvas sparkTexture(int size) {
    Canvas c(size, size);
    const float centre = (size - 1) * 0.5f;
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = std::fabs(x - centre) / r, dy = std::fabs(y - centre) / r;
            // Rays: thin along one axis, long along the other, tapering to the tips.
            const float ray = std::max(std::max(0.f, 1.f - dx) * std::max(0.f, 1.f - dy * 9.f),
                                       std::max(0.f, 1.f - dy) * std::max(0.f, 1.f - dx * 9.f));
            const float d = std::hypot(dx, dy);
            const float core = d < 0.35f ? (1.f - d / 0.35f) : 0.f;
            light(c, x, y, std::max(ray, core));
        }
    }
    return c;
}

}  // namespace

void generateParticles(Output& out) {
    const std::string folder = std::string(art::kInterfaceFolder) + "/";
    out.writePng(folder + kLineTexture, lineTexture(128));
    out.writePng(folder + kGlowTexture, glowTexture(64, 0.08f));
    out.writePng(folder + kSparkTexture, sparkTexture(32));
    out.writePng(folder + kMoteTexture, glowTexture(16, 0.2f));
    for (const Emitter& e : kEmitters) out.writeText(folder + e.file, plistFor(e));
}

}  // namespace assetgen
