// A teleport pad's effects: the looping pad effect stands 32 points above the pad, and the particles
// run only between activateTeleport and disableTeleport.

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "support/LevelFixture.h"
#include "game/world/Teleport.h"

namespace {

class TeleportTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
    }
    static int particleChildren(const Teleport* pad) {
        int count = 0;
        for (engine::Node* child : pad->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++count;
        return count;
    }
};

TEST_F(TeleportTest, ParticlesRunOnlyWhileActive) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(teleport_fx::kActiveParticles));
    Teleport* pad = Teleport::createWithPosition({400, 200}, {9, 3});
    ASSERT_NE(pad, nullptr);
    scene->addChild(pad);
    EXPECT_EQ(pad->getPosition(), engine::Vec2(400, 200));
    EXPECT_EQ(pad->tileCoordinate(), engine::Vec2(9, 3));
    EXPECT_EQ(pad->padEffect()->getPosition(), engine::Vec2(0, 32));
    EXPECT_EQ(pad->padEffect()->getNumberOfRunningActions(), 1u);  // its looping timeline
    EXPECT_FALSE(pad->active());
    EXPECT_EQ(particleChildren(pad), 0);

    pad->activateTeleport();
    pad->activateTeleport();  // a second activation replaces the burst instead of stacking one
    EXPECT_TRUE(pad->active());
    advance(2);
    EXPECT_EQ(particleChildren(pad), 1);

    pad->disableTeleport();
    EXPECT_FALSE(pad->active());
    advance(10 * 60);  // the stopped burst fades out and removes itself
    EXPECT_EQ(particleChildren(pad), 0);
    advance(60 * 60);
    EXPECT_EQ(pad->padEffect()->getNumberOfRunningActions(), 1u);  // the pad effect loops for ever
}

}  // namespace
