// A notice lies over the running screen above its overlays, follows the player across screen switches
// while its time lasts, and is gone after it.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/core/PlayerNotice.h"
#include "game/core/SceneFlow.h"
#include "support/TestApp.h"

namespace {

// The notice state belongs to the player_notice functions and not to the fixture, so it is reset
// on both sides of a test; a notice left over would otherwise turn up on the next test's screen.
class PlayerNoticeTest : public ::testing::Test {
protected:
    void SetUp() override { player_notice::reset(); }
    void TearDown() override { player_notice::reset(); }

    // Null means that the scene carries no notice.
    static engine::Node* noticeOn(engine::Scene* scene) { return scene->getChildByName(player_notice::kNodeName); }
    engine_test::TestApp app_;
};

TEST_F(PlayerNoticeTest, ANoticeFollowsTheScreensForItsTimeThenGoes) {
    engine::Scene* first = app_.runScene();
    app_.advance(1);
    player_notice::post("Progress cannot be saved");
    engine::Node* shown = noticeOn(first);
    ASSERT_NE(shown, nullptr) << "shown on the running screen at once";
    EXPECT_EQ(shown->getLocalZOrder(), player_notice::kZOrder);
    EXPECT_GT(player_notice::kZOrder, 1000) << "above the screen overlay pair";
    const engine::Size visible = app_.director()->getVisibleSize();
    EXPECT_GE(shown->getPositionX(), 0.f);
    EXPECT_LE(shown->getPositionX() + shown->getContentSize().width, visible.width) << "inside the screen";
    EXPECT_LE(shown->getPositionY() + shown->getContentSize().height, visible.height);

    app_.advance(120);
    engine::Scene* second = engine::Scene::create();
    scene_flow::replaceWithFade(second, 0.f);
    app_.advance(1);
    ASSERT_NE(noticeOn(second), nullptr) << "the new screen shows it while its time lasts";

    // The notice has used 121 frames so far, 120 on the first screen and 1 on the second. The rest
    // of its time, the fade and 2 spare frames take it past its end; had the second screen
    // restarted its time, it would still be showing.
    const int framesLeft = int(player_notice::kShowSeconds * 60) - 121;
    app_.advance(framesLeft + int(player_notice::kFadeSeconds * 60) + 2);
    EXPECT_EQ(noticeOn(second), nullptr) << "gone after its time";
    engine::Scene* third = engine::Scene::create();
    scene_flow::replaceWithFade(third, 0.f);
    app_.advance(1);
    EXPECT_EQ(noticeOn(third), nullptr) << "a later screen does not bring it back";
}

TEST_F(PlayerNoticeTest, ANoticePostedBeforeAnyScreenWaitsForTheFirst) {
    player_notice::post("The save file was damaged");
    engine::Scene* first = engine::Scene::create();
    // The post found no screen to lie on, so the notice is put on this one before it starts to
    // run.
    player_notice::showOn(first);  // as the application does with its first screen
    app_.director()->runWithScene(first);
    // Stops ten frames short of the show time, when the notice must still be there.
    app_.advance(int(player_notice::kShowSeconds * 60) - 10);
    EXPECT_NE(noticeOn(first), nullptr) << "its time counts from the screen that shows it";
}

}  // namespace
