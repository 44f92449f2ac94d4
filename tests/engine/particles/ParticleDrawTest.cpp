// Drawing into a software renderer: one draw call per system, the particles' pixels, and no heap
// allocation once the system runs in steady state.

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "ParticleFixture.h"
#include "engine/render/Renderer.h"
#include "support/CountingAllocator.h"

using engine::ParticleSystemQuad;
using particletest::ParticleSceneTest;
using particletest::plainConfig;

namespace {

/// A software renderer over a surface of the design size (scale 1, no window needed).
class SurfaceRenderer {
public:
    SurfaceRenderer() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ABGR8888);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (sdl_) renderer_ = new engine::Renderer(sdl_);
    }
    ~SurfaceRenderer() {
        delete renderer_;
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return renderer_ != nullptr; }
    engine::Renderer& renderer() { return *renderer_; }
    void drawScene(engine::Node* scene) {
        renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
        scene->visit(*renderer_, engine::AffineTransform::identity());
        renderer_->endFrame();
    }
    /// Pixel in design coordinates (y up).
    engine::Color4B pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + (639 - y) * surface_->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
};

}  // namespace

TEST_F(ParticleSceneTest, AllParticlesOfASystemAreOneDrawCall) {
    SurfaceRenderer target;  // before the system, so that its texture reaches the renderer
    ASSERT_TRUE(target.ok());
    engine::ParticleConfig config = plainConfig(40, 5.f);
    config.startSize = {24.f, 0.f};
    config.startColor.g = {0.f, 0.f};
    config.startColor.b = {0.f, 0.f};
    config.sourcePositionVariance = engine::Vec2(100.f, 50.f);
    ParticleSystemQuad* ps = addSystem(config);
    ps->setPosition(568.f, 320.f);
    ps->setEmissionRate(600.f);
    advance(4);
    ASSERT_EQ(ps->getParticleCount(), 40);
    target.drawScene(scene);
    EXPECT_EQ(target.renderer().getDrawCalls(), 1);
    // The first particle's centre is red: white dot, tinted by the particle's colour.
    const engine::Vec2 centre = ps->convertToWorldSpace(ps->getParticles()[0].pos);
    const engine::Color4B c = target.pixel(int(centre.x), int(centre.y));
    EXPECT_GT(c.r, 100);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    // A far corner stays black.
    EXPECT_EQ(target.pixel(5, 5).r, 0);
}

TEST_F(ParticleSceneTest, AdditiveSystemsBrightenWhatIsBehind) {
    SurfaceRenderer target;
    ASSERT_TRUE(target.ok());
    engine::LayerColor* grey = engine::LayerColor::create(engine::Color4B(100, 100, 100, 255));
    scene->addChild(grey);
    engine::ParticleConfig config = plainConfig(1, 5.f);
    config.startSize = {32.f, 0.f};
    config.startColor.a = {0.5f, 0.f};
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const engine::RefPtr<engine::Texture2D> solid(engine::Texture2D::createWithRGBA(white.data(), 4, 4));
    for (bool additive : {false, true}) {
        config.additive = additive;
        ParticleSystemQuad* ps = addSystem(config);
        ps->setTexture(solid.get());
        ps->setPosition(568.f, 320.f);
        ps->setEmissionRate(60.f);
        advance(1);
        target.drawScene(scene);
        const engine::Color4B c = target.pixel(568, 320);
        if (additive)
            EXPECT_GT(c.r, 200) << "grey plus half of white";
        else
            EXPECT_NEAR(c.r, 178, 6) << "half way from grey to white";
        ps->removeFromParent();
    }
}

TEST_F(ParticleSceneTest, SteadyFramesAllocateNothing) {
    if (!engine_test::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    SurfaceRenderer target;
    ASSERT_TRUE(target.ok());
    ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/gravity.plist");
    ASSERT_NE(ps, nullptr);
    scene->addChild(ps);
    engine::Renderer& renderer = target.renderer();
    // One frame of the system: its step, then its drawing and the flush of its batch. (Starting a frame
    // is the renderer's business and is left out.)
    long allocations = 0;
    auto frame = [&] {
        allocations += engine_test::allocationsDuring([&] { ps->update(particletest::kStep); });
        renderer.beginFrame(engine::Color4B(0, 0, 0, 255));
        allocations += engine_test::allocationsDuring([&] {
            ps->visit(renderer, engine::AffineTransform::identity());
            renderer.endFrame();
        });
        return renderer.getDrawCalls();
    };
    // Warm up: the system fills and starts renewing itself; the renderer's buffers reach their size.
    for (int i = 0; i < 200; ++i) frame();
    ASSERT_GT(ps->getParticleCount(), 50);
    allocations = 0;
    for (int i = 0; i < 120; ++i) EXPECT_EQ(frame(), 1);
    EXPECT_EQ(allocations, 0);
}

TEST_F(ParticleSceneTest, ExtremeSettingsNeitherCrashNorReachInfinity) {
    SurfaceRenderer target;
    ASSERT_TRUE(target.ok());
    ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/extreme.plist");
    ASSERT_NE(ps, nullptr);
    scene->addChild(ps);
    ps->setPosition(568.f, 320.f);
    for (int i = 0; i < 120; ++i) {
        advance(1);
        if (i % 30 == 0) target.drawScene(scene);
    }
    ASSERT_GT(ps->getParticleCount(), 0);
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        const auto& p = ps->getParticles()[i];
        EXPECT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y) && std::isfinite(p.size)) << i;
    }
}

// SDL's software renderer copies an axis-aligned quad through a scratch image of its full size: a
// particle a million points wide would ask it for terabytes. Such a particle is cut to what shows, as
// sprites are, and still covers the screen; one of normal size beside it keeps its own pixels.
TEST_F(ParticleSceneTest, AParticleFarLargerThanTheScreenIsCutToWhatShows) {
    SurfaceRenderer target;
    ASSERT_TRUE(target.ok());
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const engine::RefPtr<engine::Texture2D> solid(engine::Texture2D::createWithRGBA(white.data(), 4, 4));
    engine::ParticleConfig config = plainConfig(1, 5.f);
    config.startSize = {1e6f, 0.f};
    config.startColor.g = {0.f, 0.f};
    config.startColor.b = {0.f, 0.f};
    ParticleSystemQuad* huge = addSystem(config);
    huge->setTexture(solid.get());
    huge->setPosition(568.f, 320.f);
    huge->setEmissionRate(60.f);
    advance(1);
    ASSERT_EQ(huge->getParticleCount(), 1);
    ASSERT_GT(huge->getParticles()[0].size, 1e5f);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    target.drawScene(scene);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024L) << "peak resident kB grew";
    for (const auto& [x, y] : {std::pair{568, 320}, {2, 2}, {1133, 637}}) {
        const engine::Color4B c = target.pixel(x, y);
        EXPECT_GT(c.r, 200) << x << "," << y;
        EXPECT_EQ(c.g, 0) << x << "," << y;
    }
}

// Ten thousand particles each covering the screen would take the software renderer seconds a frame:
// a system draws at most kParticleScreensPerFrame screens of particles a frame, and still covers the
// screen; a normal effect draws every particle.
TEST_F(ParticleSceneTest, ASystemDrawsAtMostItsShareOfScreensAFrame) {
    SurfaceRenderer target;
    ASSERT_TRUE(target.ok());
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    const engine::RefPtr<engine::Texture2D> solid(engine::Texture2D::createWithRGBA(white.data(), 4, 4));
    engine::ParticleConfig config = plainConfig(engine::kParticleMaxCount, 5.f);
    config.startSize = {engine::kParticleSizeLimit, 0.f};
    ParticleSystemQuad* crowd = addSystem(config);
    crowd->setTexture(solid.get());
    crowd->setPosition(568.f, 320.f);
    crowd->setEmissionRate(60.f * engine::kParticleMaxCount);
    advance(1);
    ASSERT_EQ(crowd->getParticleCount(), engine::kParticleMaxCount);
    target.drawScene(scene);
    EXPECT_NEAR(crowd->getDrawnCount(), engine::kParticleScreensPerFrame, 1.f);
    EXPECT_GT(target.pixel(2, 2).r, 200);
    EXPECT_GT(target.pixel(1133, 637).r, 200);
    crowd->removeFromParent();

    ParticleSystemQuad* effect = ParticleSystemQuad::create("particles/gravity.plist");
    ASSERT_NE(effect, nullptr);
    scene->addChild(effect);
    effect->setPosition(568.f, 320.f);
    advance(120);
    ASSERT_GT(effect->getParticleCount(), 50);
    target.drawScene(scene);
    EXPECT_EQ(effect->getDrawnCount(), effect->getParticleCount());
}
