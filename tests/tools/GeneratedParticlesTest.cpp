// The generated particle files of the level, run through the engine's particle system on the
// headless Director: each one loads by name through the search paths, finds its texture, adds light,
// keeps emitting for as long as its object lives, and moves the way it is meant to look.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kFramesToRun = 180;  // three seconds: every emitter has been full once

enum class Motion {
    Rising,      // the particles drift upwards on average
    StaysClose,  // the particles twinkle around their emitter
};

struct Case {
    const char* file;
    Motion motion;
    float distance;  // Rising: least mean height; StaysClose: farthest any particle may be
};

class GeneratedParticles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"interfaces/SD", "levels/SD"});
        engine::Random::instance().seed(11);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        engine::FileUtils::destroyInstance();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(GeneratedParticles, EveryEffectLoadsGlowsAndMovesAsItShould) {
    const Case cases[] = {
        {"backgroundLinesBig1.plist", Motion::Rising, 30.f},
        {"backgroundLinesBig2.plist", Motion::Rising, 30.f},
        {"backgroundLinesBig3.plist", Motion::Rising, 30.f},
        {"particleTeleport2.plist", Motion::Rising, 30.f},
        {"particleUp.plist", Motion::Rising, 20.f},
        {"particlePickupKey.plist", Motion::StaysClose, 90.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::create(c.file);
        ASSERT_NE(ps, nullptr);
        ASSERT_NE(ps->getTexture(), nullptr) << "texture " << ps->getConfig().textureFileName;
        EXPECT_LE(ps->getTexture()->getPixelsWide(), 256);
        EXPECT_TRUE(ps->getConfig().additive);
        EXPECT_LT(ps->getDuration(), 0.f) << "must emit until its object goes";
        EXPECT_EQ(ps->getPositionType(), engine::ParticlePositionType::GROUPED) << "must scroll with the map";

        scene->addChild(ps);
        for (int i = 0; i < kFramesToRun; ++i) engine::Director::getInstance()->runFrame(false);
        ASSERT_GT(ps->getParticleCount(), 0);
        EXPECT_TRUE(ps->isActive());

        const engine::Vec2 origin = ps->getEmitterOrigin();
        float sumY = 0.f, farthest = 0.f;
        for (int i = 0; i < ps->getParticleCount(); ++i) {
            const engine::Vec2 p = ps->particlePositionInNode(ps->getParticles()[i], origin);
            sumY += p.y;
            farthest = std::max(farthest, p.length());
        }
        if (c.motion == Motion::Rising) {
            EXPECT_GT(sumY / ps->getParticleCount(), c.distance);
        } else {
            EXPECT_LT(farthest, c.distance);
        }
        ps->removeFromParent();
    }
}

}  // namespace
