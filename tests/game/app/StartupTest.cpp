// Start-up: the order of the launch steps shows in what they leave behind (search paths, clock,
// design size, first scene); background and foreground stop and restart the frame loop; the screen
// switches fade for the lengths of the screen map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/core/SceneFlow.h"
#include "game/desktop/Desktop.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Looks only at the direct children of the scene. Null stands both for a missing scene and for one
// without a desktop, so callers assert the result before using it.
Desktop* desktopOf(Scene* scene) {
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* desktop = dynamic_cast<Desktop*>(child)) return desktop;
    return nullptr;
}

TEST(Startup, LaunchSetsTheClockTheDesignSizeTheSearchPathsAndOpensThePlainDesktop) {
    engine_test::TestApp app(ZEMBRAK_ASSETS);
    ASSERT_TRUE(app.startRenderer()) << app.error();
    AppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    Director* director = Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getDesignResolutionSize().width, 1136.f);
    EXPECT_EQ(director->getDesignResolutionSize().height, 640.f);

    // The launch sets exactly two paths; building the desktop then appends its content folders.
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], "interfaces/SD");
    EXPECT_EQ(paths[1], "levels/SD");
    // 17 in all: the content folders start with fonts at index 2 and end with wallpapers at index
    // 16.
    EXPECT_EQ(paths.size(), 2u + 15u);
    EXPECT_EQ(paths[2], "fonts");
    EXPECT_EQ(paths.back(), "wallpapers");

    app.advance(2);
    Desktop* desktop = desktopOf(director->getRunningScene());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->initialWindow(), 0);
    // The desktop layout fills the visible screen.
    ASSERT_NE(desktop->root(), nullptr);
    EXPECT_EQ(desktop->root()->getContentSize().width, director->getVisibleSize().width);
    EXPECT_EQ(desktop->root()->getContentSize().height, director->getVisibleSize().height);
    EXPECT_NE(app.find("buttonDesktopJobs"), nullptr);
}

TEST(Startup, RebuildingTheDesktopDoesNotRepeatItsContentFolders) {
    engine_test::TestApp app(ZEMBRAK_ASSETS);
    Desktop::addContentSearchPaths();
    // Taken after the first call, so the size already includes the content folders and only a
    // second copy of them could raise it.
    const size_t once = FileUtils::getInstance()->getSearchPaths().size();
    Desktop::addContentSearchPaths();
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().size(), once);
}

TEST(Startup, BackgroundStopsTheFrameLoopAndForegroundResumesTheSceneWhereItStood) {
    engine_test::TestApp app;
    Scene* scene = app.runScene();
    Node* mover = Node::create();
    scene->addChild(mover);
    // One second is 60 frames, so the node moves one unit a frame. The first frame only starts the
    // action: frame 30 leaves the node at 29, frame 60 at 59, and frame 61 brings it to 60.
    mover->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    app.advance(30);
    const float halfway = mover->getPositionX();
    // Used without a launch, as the two calls below act on the director that the test app is
    // already running.
    AppDelegate delegate;
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app.advance(30);  // frames asked for while in the background do not run
    // Compared exactly: the position must not have been written at all, so there is no rounding to
    // allow for.
    EXPECT_EQ(mover->getPositionX(), halfway);
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // 60 steps in all: the action took its first on the frame after it was run.
    app.advance(30);
    // Had the 30 frames in the background counted, the move would have ended by now and the node
    // would stand at 60.
    EXPECT_LT(mover->getPositionX(), 60.f);
    app.advance(1);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60.f);
}

TEST(SceneFlow, EverySwitchFadesForTheLengthOfTheScreenMap) {
    using scene_flow::Switch;
    struct Case {
        Switch s;
        float seconds;
    };
    // The length belongs to the switch and not to the screen it leads to, so each switch needs its
    // own row: the desktop opens in 0.2 s when coming back from the jobs screen but in 1 s after
    // an episode.
    const Case cases[] = {
        {Switch::DesktopToJobs, 0.2f},
        {Switch::JobsBackToDesktop, 0.2f},
        {Switch::JobsContinueToFunctions, 0.2f},
        {Switch::JobsStartNowToConsoleNmap, 1.f},
        {Switch::FunctionsNextToSelectFunctions, 0.2f},
        {Switch::FunctionsBackToJobs, 0.2f},
        {Switch::FunctionsCustomizeToCustomize, 1.f},
        {Switch::CustomizeAcceptToFunctions, 1.f},
        {Switch::SelectFunctionsNextToAvatar, 0.2f},
        {Switch::SelectFunctionsBackToFunctions, 0.2f},
        {Switch::AvatarNextToConsoleNmap, 1.f},
        {Switch::AvatarBackToSelectFunctions, 0.2f},
        {Switch::ConsoleNmapDoneToNetwork, 1.f},
        {Switch::NetworkLevelToConsoleLoadLevel, 0.2f},
        {Switch::NetworkBackToAvatar, 0.2f},
        {Switch::ConsoleLoadLevelDoneToGameplay, 0.2f},
        {Switch::GameplayRestart, 1.f},
        {Switch::GameplayDefeatRestart, 1.f},
        {Switch::GameplayPauseStopToNetwork, 1.f},
        {Switch::LevelExitToNetwork, 1.f},
        {Switch::LevelExitToFunctions, 0.2f},
        {Switch::MissionExitToConsoleLoadDesktop, 1.f},
        {Switch::MissionExitToJobs, 0.2f},
        {Switch::MissionExitToDesktop, 1.f},
        {Switch::ConsoleLoadDesktopDoneToEpisode, 1.f},
        {Switch::EpisodeDoneToJobs, 0.2f},
        {Switch::EpisodeDoneToDesktop, 1.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(scene_flow::fadeFor(c.s), c.seconds) << int(c.s);
}

TEST(SceneFlow, ASwitchReplacesTheRunningSceneWhenItsFadeEnds) {
    engine_test::TestApp app;
    Scene* first = app.runScene();
    Scene* next = Scene::create();
    scene_flow::switchTo(scene_flow::Switch::DesktopToJobs, next);  // 0.2 s = 12 frames
    // Half way through the twelve frames. What runs during the fade is left open; it just must not
    // be the new scene yet.
    app.advance(6);
    EXPECT_NE(Director::getInstance()->getRunningScene(), next);
    // Reaches frame 16, four past the end of the fade, so the check does not depend on the exact
    // frame of the change.
    app.advance(10);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_NE(Director::getInstance()->getRunningScene(), first);
}

}  // namespace
