// The emitter on the fixed step: how many particles are born per frame, how long they live, stopping,
// resetting, auto-removal, the motion of both emitter types, position types and reproducibility.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleFixture.h"

using engine::ParticlePositionType;
using engine::ParticleSystemQuad;
using engine::Vec2;
using particletest::ParticleSceneTest;
using particletest::plainConfig;

TEST_F(ParticleSceneTest, EmitsMaxParticlesOverLifespanPerSecond) {
    struct Case {
        int maxParticles;
        float lifespan;
        int frames;
        int expected;
        float emissionRate;  // 0: the file's rate, maxParticles / lifespan
    };
    const Case cases[] = {
        {100, 2.f, 1, 0, 0.f},     // 50 per second: 0.83 owed after one frame
        {100, 2.f, 2, 1, 0.f},     // 1.67 owed
        {100, 2.f, 60, 50, 0.f},   // one second
        {6, 0.1f, 1, 1, 0.f},      // 60 per second: one per frame
        {120, 0.5f, 3, 12, 0.f},   // 240 per second: four per frame
        {5, 10.f, 3, 5, 600.f},    // ten per frame, capped at the total
        {5, 10.f, 600, 0, -1.f},   // a negative rate emits nothing
    };
    for (const Case& c : cases) {
        ParticleSystemQuad* ps = addSystem(plainConfig(c.maxParticles, c.lifespan));
        ASSERT_NE(ps, nullptr);
        if (c.emissionRate != 0.f) ps->setEmissionRate(c.emissionRate);
        advance(c.frames);
        EXPECT_EQ(ps->getParticleCount(), c.expected) << c.maxParticles << " over " << c.lifespan << " s after "
                                                      << c.frames << " frames";
        ps->removeFromParent();
    }
}

TEST_F(ParticleSceneTest, ParticleIsDrawnOnLifespanTimesSixtyFrames) {
    engine::ParticleConfig config = plainConfig(1, 0.5f);
    config.duration = 0.f;  // emits on its first frame only
    ParticleSystemQuad* ps = addSystem(config);
    ps->setEmissionRate(60.f);
    advance(1);
    ASSERT_EQ(ps->getParticleCount(), 1);
    EXPECT_FALSE(ps->isActive());
    advance(29);  // frames 2..30 of its life
    EXPECT_EQ(ps->getParticleCount(), 1);
    advance(1);
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSceneTest, StopSystemLetsTheLiveParticlesFinish) {
    ParticleSystemQuad* ps = addSystem(plainConfig(100, 1.f));  // 100 per second, each lives 60 frames
    advance(45);
    const int alive = ps->getParticleCount();
    ASSERT_EQ(alive, 75);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    advance(20);
    EXPECT_EQ(ps->getParticleCount(), alive - 8);  // the 8 born in the first 5 frames are gone, none came
    advance(39);
    EXPECT_EQ(ps->getParticleCount(), 2);  // the two born on the last frame before the stop
    advance(1);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene);  // stays without auto-removal
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    advance(30);
    EXPECT_EQ(ps->getParticleCount(), 50);
}

TEST_F(ParticleSceneTest, DurationStopsEmissionAndResetDropsTheParticles) {
    engine::ParticleConfig config = plainConfig(100, 10.f);  // 10 per second
    config.duration = 0.5f;
    ParticleSystemQuad* ps = addSystem(config);
    advance(29);
    EXPECT_TRUE(ps->isActive());
    advance(1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 5);
    advance(60);
    EXPECT_EQ(ps->getParticleCount(), 5);  // still alive, none added
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSceneTest, AutoRemoveOnFinishLeavesTheParentOnceEmpty) {
    ParticleSystemQuad* ps = addSystem(plainConfig(10, 0.5f));
    ps->setAutoRemoveOnFinish(true);
    ps->retain();  // to look at it after it left
    advance(20);
    ASSERT_GT(ps->getParticleCount(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // active systems stay even with auto-removal
    ps->stopSystem();
    advance(27);  // the last one, born on frame 18, lives until frame 48
    EXPECT_EQ(ps->getParent(), scene);
    advance(1);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    ps->release();
}

TEST_F(ParticleSceneTest, GravityModeMovesBySpeedAndAcceleration) {
    engine::ParticleConfig config = plainConfig(1, 10.f);
    config.speed = {60.f, 0.f};
    config.angle = {90.f, 0.f};
    config.gravity = Vec2(-60.f, 0.f);
    ParticleSystemQuad* ps = addSystem(config);
    ps->setEmissionRate(60.f);
    advance(1);  // born
    advance(60);
    ASSERT_EQ(ps->getParticleCount(), 1);
    // 60 steps of dir += g dt; pos += dir dt: y = 60 x 1 s, x = -(1 + 2 + ... + 60) / 60.
    const Vec2 pos = ps->getParticles()[0].pos;
    EXPECT_NEAR(pos.y, 60.f, 1e-3f);
    EXPECT_NEAR(pos.x, -30.5f, 1e-3f);
}

TEST_F(ParticleSceneTest, RadiusModeCirclesAndShrinksTowardsMinRadius) {
    engine::ParticleConfig config = plainConfig(1, 2.f);
    config.mode = engine::ParticleEmitterMode::RADIUS;
    config.maxRadius = {100.f, 0.f};
    config.minRadius = {40.f, 0.f};
    config.rotatePerSecond = {90.f, 0.f};
    config.angle = {0.f, 0.f};
    config.startColor.a = {1.f, 0.f};
    config.finishColor.a = {0.f, 0.f};
    config.startSize = {16.f, 0.f};
    config.finishSize = {4.f, 0.f};
    ParticleSystemQuad* ps = addSystem(config);
    ps->setEmissionRate(60.f);
    advance(1);
    EXPECT_NEAR(ps->getParticles()[0].pos.x, -100.f, 1e-3f);  // born at the start radius, angle 0
    advance(60);
    const engine::ParticleSystem::Particle& p = ps->getParticles()[0];
    EXPECT_NEAR(p.radius, 70.f, 1e-2f);  // half way from 100 to 40
    EXPECT_NEAR(p.pos.x, 0.f, 1e-2f);    // a quarter turn
    EXPECT_NEAR(p.pos.y, -70.f, 1e-2f);
    EXPECT_NEAR(p.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 10.f, 1e-3f);
}

TEST_F(ParticleSceneTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticlePositionType type;
        Vec2 expected;  // in the emitter's space after the emitter and its parent moved
    };
    const Case cases[] = {
        {ParticlePositionType::FREE, Vec2(-50.f, -20.f)},
        {ParticlePositionType::RELATIVE, Vec2(-50.f, 0.f)},
        {ParticlePositionType::GROUPED, Vec2(0.f, 0.f)},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        engine::ParticleConfig config = plainConfig(1, 10.f);
        config.duration = 0.f;
        config.positionType = c.type;
        ParticleSystemQuad* ps = addSystem(config, parent);
        ps->setEmissionRate(60.f);
        ps->setPosition(100.f, 100.f);
        advance(1);
        ASSERT_EQ(ps->getParticleCount(), 1);
        ps->setPosition(150.f, 100.f);
        parent->setPosition(0.f, 20.f);
        const Vec2 drawn = ps->particlePositionInNode(ps->getParticles()[0], ps->getEmitterOrigin());
        EXPECT_NEAR(drawn.x, c.expected.x, 1e-4f) << int(c.type);
        EXPECT_NEAR(drawn.y, c.expected.y, 1e-4f) << int(c.type);
        parent->removeFromParent();
    }
}

namespace {
std::vector<float> runGravityFile(uint64_t seed) {
    engine::Random::instance().seed(seed);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::ParticleSystemQuad* ps = ParticleSystemQuad::create("particles/gravity.plist");
    scene->addChild(ps);
    for (int i = 0; i < 40; ++i) engine::Director::getInstance()->runFrame(false);
    std::vector<float> state;
    for (int i = 0; i < ps->getParticleCount(); ++i) {
        const auto& p = ps->getParticles()[i];
        state.insert(state.end(), {p.pos.x, p.pos.y, p.size, p.g, p.timeToLive});
    }
    ps->removeFromParent();
    return state;
}
}  // namespace

TEST_F(ParticleSceneTest, SeededRunsRepeatExactly) {
    const std::vector<float> first = runGravityFile(11);
    const std::vector<float> again = runGravityFile(11);
    const std::vector<float> other = runGravityFile(12);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}
