#pragma once
// A running scene on the headless Director with the resource root at tests/data, and a plain emitter
// configuration without variance so that counts and positions can be worked out by hand.

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace particletest {

constexpr float kStep = 1.f / 60.f;

/// White particles of one size that live `lifespan` seconds and do not move.
inline engine::ParticleConfig plainConfig(int maxParticles, float lifespan) {
    engine::ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = {lifespan, 0.f};
    c.startSize = {8.f, 0.f};
    c.finishSize = {engine::kParticleSameAsStart, 0.f};
    c.startColor = {{1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}};
    c.finishColor = c.startColor;
    return c;
}

class ParticleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_TEST_DATA);
        files->setSearchPaths({});
        engine::Random::instance().seed(7);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();  // the textures the cache released
        engine::FileUtils::destroyInstance();
    }
    static void advance(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->runFrame(false);
    }
    /// A system from settings, added to `parent` (the scene by default) between two frames, and the frame
    /// it arrives on run: like everything scheduled outside a frame, it takes its first step on the next.
    engine::ParticleSystemQuad* addSystem(const engine::ParticleConfig& config, engine::Node* parent = nullptr) {
        engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::createWithConfig(config);
        if (!ps) return nullptr;
        (parent ? parent : scene)->addChild(ps);
        advance(1);
        EXPECT_EQ(ps->getParticleCount(), 0);
        return ps;
    }

    engine::Scene* scene = nullptr;
};

}  // namespace particletest
