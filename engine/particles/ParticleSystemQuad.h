#pragma once
// Draws a particle system: each particle a square quad of the system's texture, sized, rotated (degrees,
// clockwise like nodes) and tinted by the particle, all in one batch (one draw call per system). The
// vertex and index buffers are sized to the total once, so steady-state frames allocate nothing.

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

class ParticleSystemQuad : public ParticleSystem {
public:
    /// Null when the plist is missing or is not a particle emitter (a verbose line names it).
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
    ~ParticleSystemQuad() override;

    bool init(const std::string& plist) { return initWithFile(plist); }
    bool init(const ParticleConfig& config) { return initWithConfig(config); }
    bool init() override { return ParticleSystem::init(); }
    bool initWithFile(const std::string& plist) override;
    bool initWithConfig(const ParticleConfig& config) override;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    /// Additive when the file's destination blend factor is GL_ONE, alpha blending otherwise.
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// Particles the last draw handed to the renderer (fewer than the count when some were off limits:
    /// not finite, or past kParticleScreensPerFrame).
    int getDrawnCount() const { return drawn_; }

private:
    void buildIndices();
    void writeQuad(const Particle& p, const Vec2& centre, const AffineTransform& transform, Vertex* out) const;
    /// Draws quads [first, end) of vertices_ in one batch.
    void drawQuads(Renderer& renderer, int first, int end) const;

    std::string plist_;  // the file being read, for resolving its texture next to it
    Texture2D* texture_ = nullptr;
    int drawn_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
