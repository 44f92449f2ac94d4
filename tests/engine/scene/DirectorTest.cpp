// Scene replacement with and without a fade, the fixed-width visible area, stopping the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

/// Logs its lifecycle calls as "name:call@frame".
class LoggedScene : public Scene {
public:
    // Both pointers are borrowed and must stay valid until the scene is destroyed. The log is
    // required, because note() writes through it unchecked from the first lifecycle call on. A
    // null destroyed flag means the test does not watch for destruction.
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log, bool* destroyed = nullptr) {
        LoggedScene* s = createObject<LoggedScene>();
        s->setName(name);
        s->log_ = log;
        s->destroyed_ = destroyed;
        return s;
    }
    ~LoggedScene() override {
        // The flag lives in the test, so it can still be read once the scene itself is gone.
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }

private:
    void note(const char* what) {
        // The frame number is read at the moment of the call, so an entry proves both the order
        // and the frame of a switch. Work done before the first advance() is stamped 0.
        log_->push_back(getName() + ":" + what + "@" + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    std::vector<std::string>* log_ = nullptr;
    bool* destroyed_ = nullptr;
};

TEST(DirectorTest, ReplaceSceneSwitchesAtTheEndOfTheFrameAndTheLastRequestWins) {
    std::vector<std::string> log;  // outlives the app: scenes still log when it shuts down
    bool skippedDestroyed = false, oldDestroyed = false;
    TestApp app;
    app.director()->runWithScene(LoggedScene::create("a", &log, &oldDestroyed));
    app.advance(2);
    // This scene is pending only until the next request displaces it. It must be destroyed without
    // having entered, which is why the expected log holds no "skipped" entry at all.
    app.director()->replaceScene(LoggedScene::create("skipped", &log, &skippedDestroyed));
    app.director()->replaceScene(LoggedScene::create("b", &log));
    EXPECT_EQ(app.scene()->getName(), "a") << "nothing changes before the frame runs";
    // Frames 0 and 1 have run, so this is frame 2, and the whole switch is stamped @2. The old
    // scene finishes leaving before the new one enters.
    app.advance(1);
    EXPECT_EQ(app.scene()->getName(), "b");
    EXPECT_TRUE(skippedDestroyed);
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter@0", "a:entered@0", "a:leaving@2", "a:exit@2", "b:enter@2",
                                             "b:entered@2"}));
}

TEST(DirectorTest, TransitionFadeRunsBothScenesAndSwitchesAtTheEnd) {
    std::vector<std::string> log;
    bool oldDestroyed = false;
    TestApp app;
    LoggedScene* a = LoggedScene::create("a", &log, &oldDestroyed);
    app.director()->runWithScene(a);
    int aTicks = 0;
    // Counting on the outgoing scene's own timer shows that it is still being updated, which
    // isRunning() alone would not prove.
    a->schedule([&](float) { ++aTicks; }, "tick");
    app.advance(2);
    LoggedScene* b = LoggedScene::create("b", &log);
    app.director()->replaceScene(TransitionFade::create(1.f, b));
    app.advance(1);  // frame 2: the fade starts
    // During the fade the running scene is the transition itself, neither the old scene nor the
    // new one. Code that compares app.scene() with its target has to wait for the fade to end.
    EXPECT_NE(app.scene(), b);
    EXPECT_NE(dynamic_cast<TransitionFade*>(app.scene()), nullptr);
    app.advance(59);  // frames 3 .. 61: both scenes run, the fade is the running scene
    EXPECT_NE(app.scene(), b);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // By now 2 + 1 + 59 = 62 frames have run, and the expected count is 61, so one of those frames
    // gives no tick.
    EXPECT_EQ(aTicks, 61) << "the outgoing scene keeps running while it fades";
    app.advance(1);  // frame 62: 1 s after the start
    EXPECT_EQ(app.scene(), b);
    EXPECT_TRUE(oldDestroyed);
    // Unlike a plain replacement, the lifetimes overlap: the new scene enters at frame 2 while the
    // old one exits only at frame 62. The "leaving" and "entered" calls mark the two ends of the
    // fade, 60 frames apart.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter@0", "a:entered@0", "a:leaving@2", "b:enter@2", "a:exit@62",
                                             "b:entered@62"}));
    // Some more frames make sure the finished fade leaves the new scene running.
    app.advance(5);
    EXPECT_EQ(app.scene(), b);
    EXPECT_TRUE(b->isRunning());
}

TEST(DirectorTest, AReplacementDuringAFadeEndsBothScenesOfTheFade) {
    std::vector<std::string> log;
    TestApp app;
    app.director()->runWithScene(LoggedScene::create("a", &log));
    app.advance(1);
    app.director()->replaceScene(TransitionFade::create(1.f, LoggedScene::create("b", &log)));
    app.advance(10);
    // Frames 1 to 10 belong to the fade, so this request takes effect in frame 11, long before the
    // fade's 60 frames are over.
    app.director()->replaceScene(LoggedScene::create("c", &log));
    app.advance(1);
    EXPECT_EQ(app.scene()->getName(), "c");
    // The incoming scene gets "leaving" and "exit" without ever having got "entered", so a scene
    // must not rely on that call before its exit calls. Both scenes of the fade have exited before
    // the third one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter@0", "a:entered@0", "a:leaving@1", "b:enter@1", "a:exit@11",
                                             "b:leaving@11", "b:exit@11", "c:enter@11", "c:entered@11"}));
    // At 60 frames a second this is 2 s, more than the fade had left, so a leftover completion
    // step would show up as a tenth entry.
    app.advance(120);
    EXPECT_EQ(log.size(), 9u) << "the abandoned fade does nothing more";
}

TEST(DirectorTest, TransitionFadeDrawsTheOldSceneIntoTheColourThenTheNewOneOutOfIt) {
    TestApp app;
    if (!app.startRenderer(1136, 640)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    app.director()->runWithScene(a);
    app.advance(1);
    EXPECT_EQ(app.pixel(568, 320).r, 255);
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(Color4B(0, 200, 0, 255)));
    app.director()->replaceScene(TransitionFade::create(1.f, b, Color3B(0, 0, 255)));
    app.advance(1);   // frame 1: starts; frame k after it shows k / 60 s
    app.advance(15);  // 0.25 s: halfway into the colour
    TestApp::Pixel p = app.pixel(568, 320);
    // Halfway to blue, red is 255 * 0.5, about 127, and blue about 128. The tolerance of 3 absorbs
    // rounding. Green must be exactly 0, since the new scene may not show through yet.
    EXPECT_NEAR(p.r, 127, 3);
    EXPECT_NEAR(p.b, 128, 3);
    EXPECT_EQ(p.g, 0);
    app.advance(15);  // 0.5 s: all colour
    p = app.pixel(100, 100);
    EXPECT_LE(p.r + p.g, 3);
    EXPECT_GE(p.b, 252);
    app.advance(15);  // 0.75 s: halfway out of the colour into the new scene
    p = app.pixel(568, 320);
    EXPECT_EQ(p.r, 0);
    // Three quarters through, the new scene's green of 200 is half covered: 200 * 0.5 = 100. The
    // old scene's red must be gone completely.
    EXPECT_NEAR(p.g, 100, 3);
    EXPECT_NEAR(p.b, 128, 3);
    app.advance(15);
    EXPECT_EQ(app.scene(), b);
    p = app.pixel(568, 320);
    EXPECT_EQ(p.g, 200);
    EXPECT_EQ(p.b, 0);
}

TEST(DirectorTest, FixedWidthVisibleHeightFollowsTheAspectWithinLimits) {
    TestApp app;
    struct Case {
        int w, h;
        float visibleHeight;
    };
    // The width is fixed at 1136, so the height is 1136 * h / w, held between 568 (2:1) and 852
    // (4:3). For 1280x720 that gives 1136 * 720 / 1280 = 639. Only the aspect counts: 1024x768 and
    // 2048x1536 give the same result.
    const Case cases[] = {
        {1136, 640, 640.f}, {1024, 768, 852.f}, {2048, 1536, 852.f}, {2000, 1000, 568.f}, {1280, 720, 639.f},
        {1000, 1000, 852.f} /* square: clamped to 4:3 */, {3000, 1000, 568.f} /* 3:1: clamped to 2:1 */,
    };
    for (const Case& c : cases) {
        app.director()->setFrameSize(c.w, c.h);
        Size visible = app.director()->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, 1136.f) << c.w << "x" << c.h;
        EXPECT_NEAR(visible.height, c.visibleHeight, 0.01f) << c.w << "x" << c.h;
        // The window's centre is the visible area's centre; its top-left pixel the top-left corner.
        Vec2 centre = app.director()->convertPixelToDesign(c.w * 0.5f, c.h * 0.5f);
        EXPECT_NEAR(centre.x, 568.f, 0.01f);
        EXPECT_NEAR(centre.y, visible.height * 0.5f, 0.01f);
        // The offset is in pixels and marks the picture's top-left corner inside the window. Pixel
        // y grows downwards and design y upwards, so that corner maps to y = visible height, not
        // 0.
        Vec2 corner = app.director()->getLetterboxOffset();
        Vec2 topLeft = app.director()->convertPixelToDesign(corner.x, corner.y);
        EXPECT_NEAR(topLeft.x, 0.f, 0.01f);
        EXPECT_NEAR(topLeft.y, visible.height, 0.01f);
    }
    app.director()->setFrameSize(1000, 1000);
    // The scale is 1000 / 1136, which makes 852 units 750 pixels high. The remaining 250 pixels
    // are split evenly, so the offset is 125.
    EXPECT_NEAR(app.director()->getLetterboxOffset().y, (1000.f - 852.f * 1000.f / 1136.f) * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(app.director()->getLetterboxOffset().x, 0.f);
}

TEST(DirectorTest, ScenesMadeAfterAResizeFillTheVisibleArea) {
    TestApp app;
    app.director()->setFrameSize(1024, 768);
    Scene* s = app.runScene();
    EXPECT_EQ(s->getContentSize(), Size(1136.f, 852.f));
    // A colour layer created without a size takes the visible size at creation, even when it is
    // not in a scene.
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 255))->getContentSize(), Size(1136.f, 852.f));
}

TEST(DirectorTest, StoppedAnimationFreezesTheClock) {
    TestApp app;
    Scene* s = app.runScene();
    Node* n = Node::create();
    s->addChild(n);
    // The speed is 60 units a second, or one unit a frame, so the position can be read as a count
    // of frames that moved the node.
    n->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    app.advance(11);
    app.director()->stopAnimation();
    EXPECT_FALSE(app.director()->isAnimating());
    app.advance(100);
    EXPECT_EQ(app.frame(), 11);
    // Eleven frames give ten units, as the action's first frame does not move the node. The 100
    // frames asked for while stopped add nothing.
    EXPECT_NEAR(n->getPositionX(), 10.f, 1e-3f);
    app.director()->startAnimation();
    // The move resumes where it stopped instead of catching up: 50 more frames bring x from 10 to
    // exactly 60.
    app.advance(50);
    EXPECT_EQ(app.frame(), 61);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
}

}  // namespace
