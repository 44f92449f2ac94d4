// The delivery of a function on a three-node path: the cube floats over each node in turn, the
// effect lands when it reaches the last one, the burst plays, and only then can it carry another.

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/hud/HudFunctionAction.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

constexpr int kStepFrames = 18;     // 0.3 s a node
constexpr int kExplodeFrames = 28;  // 15 frames of 0.03 s

class HudFunctionActionTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        action = HudFunctionAction::create();
        ASSERT_NE(action, nullptr);
        scene->addChild(action);
        path.tiles = {{3, 3}, {6, 3}, {9, 3}};
        path.positions = {{100, 100}, {200, 150}, {300, 200}};
    }
    static Vec2 floating(Vec2 node) { return node + function_action::kFloatOffset; }

    HudFunctionAction* action = nullptr;
    PATH_INFO path;
};

TEST_F(HudFunctionActionTest, TheEffectLandsAtTheLastNodeThenTheCubeBurstsAndIsFree) {
    int landed = 0;
    action->showPath(path, [&] { ++landed; });
    EXPECT_TRUE(action->busy());
    EXPECT_TRUE(action->object()->isVisible());
    EXPECT_TRUE(action->shadow()->isVisible());
    EXPECT_EQ(action->object()->getPosition(), floating(path.positions[0]));

    const int arrival = framesUntil([&] { return landed > 0; }, 10 * kStepFrames);
    // One 0.3 s step for each node before the last; the last is a jump.
    EXPECT_NEAR(arrival, 2 * kStepFrames, 2);
    EXPECT_EQ(action->nodeIndex(), 2);
    EXPECT_EQ(action->object()->getPosition(), floating(path.positions[2]));
    EXPECT_FALSE(action->shadow()->isVisible());
    EXPECT_TRUE(action->busy());  // bursting

    int second = 0;
    action->showPath(path, [&] { ++second; });  // dropped: one cube only
    const int freed = framesUntil([&] { return !action->busy(); }, 4 * kExplodeFrames);
    EXPECT_NEAR(freed, kExplodeFrames, 3);
    EXPECT_FALSE(action->object()->isVisible());
    advance(4 * kStepFrames);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(second, 0);

    // Free again: the next delivery runs.
    action->showPath(path, [&] { ++second; });
    EXPECT_LE(framesUntil([&] { return second > 0; }, 10 * kStepFrames), 10 * kStepFrames);
}

TEST_F(HudFunctionActionTest, AOneNodePathLandsAtOnceAndAnEmptyOneDoesNotHang) {
    int landed = 0;
    PATH_INFO one;
    one.tiles = {{3, 3}};
    one.positions = {{100, 100}};
    action->showPath(one, [&] { ++landed; });
    EXPECT_LE(framesUntil([&] { return landed > 0; }, kStepFrames), 2);
    ASSERT_LE(framesUntil([&] { return !action->busy(); }, 4 * kExplodeFrames), 4 * kExplodeFrames);

    action->showPath(PATH_INFO(), [&] { ++landed; });
    EXPECT_EQ(landed, 2);
    EXPECT_FALSE(action->busy());
}

}  // namespace
