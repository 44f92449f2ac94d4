// The bots' vision cones: six entries found by their bot's tile; a red cone's callback is how the
// security turn knows it may go on, so it must come even when no cone can be drawn.

#include <gtest/gtest.h>

#include "game/hud/HudVisionBots.h"
#include "support/LevelFixture.h"

namespace {

class HudVisionBotsTest : public LevelFixture {};

TEST_F(HudVisionBotsTest, SixConesAreShownAndAnAlertBlinksBeforeItsCallback) {
    useLevels(LevelFiles::Shipped);
    HudVisionBots* cones = HudVisionBots::create();
    ASSERT_NE(cones, nullptr);
    scene->addChild(cones);
    for (int i = 0; i < 7; ++i) cones->showVision(Direction::Right, {100.f * i, 0}, {float(i), 0}, 2);
    EXPECT_EQ(cones->usedEntries(), 6);  // a seventh finds no free entry
    cones->hideVision({2, 0});
    EXPECT_EQ(cones->usedEntries(), 5);

    int calls = 0;
    cones->showVisionAlert(Direction::Up, {0, 0}, {9, 9}, 1, true, [&] { ++calls; });
    advance(kFramesPerSecond * 9 / 10 - 2);  // three 0.3 s fades
    EXPECT_EQ(calls, 0);
    advance(4);
    EXPECT_EQ(calls, 1);
    cones->hideVisions();
    EXPECT_EQ(cones->usedEntries(), 0);
}

TEST_F(HudVisionBotsTest, WithoutAFreeConeAnAlertCallsBackAtOnce) {
    HudVisionBots* cones = HudVisionBots::create();
    ASSERT_NE(cones, nullptr);
    scene->addChild(cones);
    for (int i = 0; i < 6; ++i) cones->showVision(Direction::Down, {0, 0}, {float(i), 0}, 1);
    int calls = 0;
    cones->showVisionAlert(Direction::Left, {0, 0}, {9, 9}, 2, true, [&] { ++calls; });
    EXPECT_EQ(calls, 1);  // the security turn never waits for a cone it cannot see
}

}  // namespace
