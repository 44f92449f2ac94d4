/*
 * Turns the live particles into textured quads on each draw and hands them to the renderer in as
 * few batches as it can. The vertex and index buffers are sized at init for the full particle
 * total; draw rewrites the vertices, while the indices stay fixed. Particles are packed in array
 * order until the frame's area budget runs out. An oversized quad splits the batch so that the
 * drawing order holds.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
// Two triangles with the same winding that share the diagonal between corners 1 and 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

// The clamp comes before the cast, which would otherwise wrap values outside 0..255. An input of
// 0.5 gives 127.5, rounded to 128.
uint8_t toByte(float unit) { return uint8_t(std::lround(std::clamp(unit, 0.f, 1.f) * 255.f)); }

/// The part of the screen a quad's bounding box covers (design units squared).
float areaOnScreen(const Vertex quad[4], const Rect& screen) {
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, quad[k].position.x);
        maxX = std::max(maxX, quad[k].position.x);
        minY = std::min(minY, quad[k].position.y);
        maxY = std::max(maxY, quad[k].position.y);
    }
    // The overlap is negative when box and screen are apart. A box from x = -50 to 150 on a screen
    // starting at 0 counts 150 wide.
    const float width = std::min(maxX, screen.getMaxX()) - std::max(minX, screen.getMinX());
    const float height = std::min(maxY, screen.getMaxY()) - std::max(minY, screen.getMinY());
    // Both sides are tested, since two negative ones would multiply to a positive area.
    return width > 0.f && height > 0.f ? width * height : 0.f;
}
}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    return createObject<ParticleSystemQuad>(plist);
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    return createObject<ParticleSystemQuad>(config);
}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (texture_) texture_->release();
}

bool ParticleSystemQuad::initWithFile(const std::string& plist) {
    // Must be set first: the base call reaches initWithConfig below, which passes plist_ on to
    // find the texture.
    plist_ = plist;
    return ParticleSystem::initWithFile(plist);
}

bool ParticleSystemQuad::initWithConfig(const ParticleConfig& config) {
    // The base call sets the particle total that both buffers are sized from.
    if (!ParticleSystem::initWithConfig(config)) return false;
    vertices_.assign(size_t(getTotalParticles()) * 4, Vertex());
    buildIndices();
    blend_ = getConfig().additive ? BlendMode::Additive : BlendMode::Alpha;
    setTexture(particleTextureFor(getConfig(), plist_));
    return true;
}

void ParticleSystemQuad::buildIndices() {
    indices_.resize(size_t(getTotalParticles()) * 6);
    // Quad 2 owns vertices 8 to 11 and gets the indices 8, 9, 10, 9, 11, 10.
    for (int q = 0; q < getTotalParticles(); ++q)
        for (int k = 0; k < 6; ++k) indices_[size_t(q * 6 + k)] = q * 4 + kQuadIndices[k];
}

void ParticleSystemQuad::setTexture(Texture2D* texture) { assignRetained(texture_, texture); }

void ParticleSystemQuad::writeQuad(const Particle& p, const Vec2& centre, const AffineTransform& transform,
                                   Vertex* out) const {
    const float half = p.size * 0.5f;
    // Clockwise on screen, as node rotations are.
    const float radians = -p.rotation * kDegreesToRadians;
    const float c = std::cos(radians), s = std::sin(radians);
    static const Vec2 kCorners[4] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};
    // The texture's v runs downwards, so the lower corners take v = 1.
    static const Vec2 kTexCoords[4] = {{0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}};
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    // The node's colour multiplies the particle's: red 0.5 under a tint of 128 gives 64. Node
    // opacity scales alpha only.
    const Color4B color(toByte(p.r * tint.r / 255.f), toByte(p.g * tint.g / 255.f), toByte(p.b * tint.b / 255.f),
                        toByte(p.a * opacity));
    for (int k = 0; k < 4; ++k) {
        const Vec2 corner = kCorners[k] * half;
        const Vec2 local(centre.x + corner.x * c - corner.y * s, centre.y + corner.x * s + corner.y * c);
        out[k] = {transform.apply(local), color, kTexCoords[k]};
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    // Cleared before the early return, so a frame that draws nothing reports 0.
    drawn_ = 0;
    const int count = getParticleCount();
    if (count == 0 || !texture_ || getDisplayedOpacity() == 0) return;
    const Vec2 origin = getEmitterOrigin();
    const Particle* particles = getParticles();
    const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    // On a 960 x 640 screen the budget is 16 x 614400 = 9830400. Quads wholly off screen use none
    // of it.
    float areaLeft = kParticleScreensPerFrame * screen.size.width * screen.size.height;
    int quads = 0, batchStart = 0;
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        const Vec2 centre = particlePositionInNode(p, origin);
        // A particle flung to infinity by extreme settings is not drawn (the rasteriser wants finite input).
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(p.size) ||
            !std::isfinite(p.rotation))
            continue;
        // Indexed by quads written, not by particle, so skipped particles leave no gap in the
        // batch.
        Vertex* quad = &vertices_[size_t(quads) * 4];
        writeQuad(p, centre, transform, quad);
        // Without a known screen (no visible area) nothing is counted.
        areaLeft -= areaOnScreen(quad, screen);
        // The quad just written is not counted, and the particles after it are left out as well,
        // even small ones.
        if (areaLeft < 0.f) break;
        ++quads;
        // A particle far larger than the screen is cut as sprites are, in its place in the drawing order.
        if (renderer.isHugeQuad(quad)) {
            // What came before goes out first. If quad 5 is huge, quads is now 6: 0 to 4 are drawn
            // as a batch, 5 on its own, and the next batch starts at 6.
            drawQuads(renderer, batchStart, quads - 1);
            renderer.addQuad(texture_, quad, blend_);
            batchStart = quads;
        }
    }
    drawQuads(renderer, batchStart, quads);
    drawn_ = quads;
}

void ParticleSystemQuad::drawQuads(Renderer& renderer, int first, int end) const {
    // The range excludes end. It is empty when a huge quad comes first, last or right after
    // another.
    if (end <= first) return;
    const int quads = end - first;
    // indices_ numbers the vertices from the first quad handed over.
    renderer.addTriangles(texture_, &vertices_[size_t(first) * 4], quads * 4, indices_.data(), quads * 6, blend_);
}

}  // namespace engine
