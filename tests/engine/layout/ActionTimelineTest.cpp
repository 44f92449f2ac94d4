// Timelines: values at given frames with their easing, the frame clock of play / loop / once, the
// last-frame callback, and independent copies per instance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Drives a timeline loaded from timeline.csb against the node tree of the same file and reads the
// result off the nodes. The fixture loads both; a test binds them with runAction, then either
// jumps to a frame with show or starts play and moves the app clock with advance. Jumps test the
// curves and key switches, while the clock tests count frames. The rule behind those counts is
// that the frame in which play is called does not step, so n calls of advance show frame n - 1 of
// the animation.
const std::string kLayouts = std::string(ZEMBRAK_TEST_DATA) + "/layouts";
constexpr float kPi = 3.14159265358979323846f;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader's cache outlives a single test, so it is emptied to make each test read the
        // file afresh.
        CSLoader::purgeCache();
        scene = app.runScene();
        root = CSLoader::createNode("timeline.csb");
        scene->addChild(root);
        timeline = CSLoader::createTimeline("timeline.csb");
        // The fixture holds its own reference until TearDown, so the timeline stays usable in
        // tests that never run it and in those that stop it again.
        timeline->retain();
        glow = root->getChildByName("spriteGlow");
        group = root->getChildByName("nodeGroup");
        // The sprite sits one level below nodeGroup, which lets a test check that tracks reach
        // nested nodes. The cast gives null if the node is not a Sprite.
        inGroup = dynamic_cast<Sprite*>(group->getChildByName("spriteInGroup"));
    }
    void TearDown() override { timeline->release(); }
    /// Shows `frame` and reports nothing else (the clock is not involved).
    void show(int frame) { timeline->gotoFrameAndPause(frame); }

    TestApp app{kLayouts};
    Scene* scene = nullptr;
    Node* root = nullptr;
    Node* glow = nullptr;
    Node* group = nullptr;
    Sprite* inGroup = nullptr;
    ActionTimeline* timeline = nullptr;
};

TEST_F(TimelineTest, ReadsAnimationsAndDuration) {
    // The clock tests rest on these ranges: animInit runs from frame 0 to 30, and animLoop starts
    // at 40.
    EXPECT_EQ(timeline->getDuration(), 120);
    EXPECT_EQ(timeline->getAnimationInfo("animInit").startIndex, 0);
    EXPECT_EQ(timeline->getAnimationInfo("animInit").endIndex, 30);
    EXPECT_EQ(timeline->getAnimationInfo("animLoop").startIndex, 40);
    EXPECT_FALSE(timeline->IsAnimationInfoExists("animNone"));
    EXPECT_EQ(timeline->getTracks().size(), 8u);
}

TEST_F(TimelineTest, KeyFramesInterpolateWithTheEaseOfTheEarlierKey) {
    root->runAction(timeline);
    struct Case {
        int frame;
        Vec2 position;
        float opacity;  // sine in-out from 0 to 255 over 30 frames
        float scaleX;   // quadratic ease-in from 1 to 3
        float rotation; // quadratic ease-out from 0 to 90 between frames 40 and 49 (ease on the first key: linear)
    };
    // At frame 10 of 30 this gives -0.5 * (cos 60° - 1) = 0.25, so the expected opacity is about
    // 63.75.
    auto sineInOut = [](float t) { return -0.5f * (std::cos(kPi * t) - 1.f); };
    const Case cases[] = {
        {0, {0.f, 0.f}, 0.f, 1.f, 0.f},
        {10, {100.f, -20.f}, 255.f * sineInOut(1.f / 3.f), 1.f + 2.f / 9.f, 0.f},
        {15, {150.f, -30.f}, 127.5f, 1.5f, 0.f},
        {30, {300.f, -60.f}, 255.f, 3.f, 0.f},
        {45, {300.f, -60.f}, 255.f, 3.f, 50.f},  // after the last key the value holds
        {49, {300.f, -60.f}, 255.f, 3.f, 90.f},
    };
    // The keys at 0 and 30 give simple fractions: at frame 10 the position is a third of (300,
    // -60), and the quadratic scale is 1 + 2 * (1/3)^2 = 1 + 2/9. Rotation at frame 45 is 90 * 5/9
    // = 50, which is the linear ease of the key at 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        show(c.frame);
        EXPECT_FLOAT_EQ(glow->getPositionX(), c.position.x);
        EXPECT_FLOAT_EQ(glow->getPositionY(), c.position.y);
        // The tolerance of 0.5 leaves room for an opacity held as a whole number, such as 128 for
        // 127.5.
        EXPECT_NEAR(glow->getOpacity(), c.opacity, 0.5f);
        EXPECT_FLOAT_EQ(glow->getScaleX(), c.scaleX);
        EXPECT_NEAR(glow->getRotation(), c.rotation, 1e-3f);
    }
    show(15);
    EXPECT_FLOAT_EQ(glow->getScaleY(), 1.f + 4.f * 0.25f) << "one value scales both axes";
}

TEST_F(TimelineTest, EaseNamesMapToTheirCurves) {
    struct Case {
        const char* name;
        float at25;
    };
    // The polynomial values follow from t = 0.25: easeIn is t^2 = 0.0625, easeOut is 1 - 0.75^2 =
    // 0.4375, easeInOut is 2 * t^2 = 0.125, and cubicOut is 1 - 0.75^3 = 0.578125.
    const Case cases[] = {
        {"linear", 0.25f},       {"sineIn", 1.f - std::cos(0.25f * kPi / 2.f)}, {"sineOut", std::sin(0.25f * kPi / 2.f)},
        {"easeIn", 0.0625f},     {"easeOut", 0.4375f},                           {"easeInOut", 0.125f},
        {"cubicOut", 0.578125f}, {"hold", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenType type;
        // The assertion stops the test before an unset type could be passed to applyTween.
        ASSERT_TRUE(parseTweenType(c.name, type));
        EXPECT_NEAR(applyTween(type, 0.25f), c.at25, 1e-6f);
        // Hold stays at 0 even at the end of its span, because the change comes from the next key
        // and not from the curve.
        EXPECT_NEAR(applyTween(type, 1.f), type == TweenType::Hold ? 0.f : 1.f, 1e-6f);
    }
    TweenType ignored;
    EXPECT_FALSE(parseTweenType("bouncy", ignored));
}

TEST_F(TimelineTest, VisibilityFramesAndColourSwitchAtTheirKeys) {
    root->runAction(timeline);
    SpriteFrame* dot = SpriteFrameCache::getInstance()->getSpriteFrameByName("dot.png");
    SpriteFrame* dot2 = SpriteFrameCache::getInstance()->getSpriteFrameByName("dot2.png");
    // Without this check a missing frame would let the comparison at frame 10 pass as null against
    // null.
    ASSERT_NE(dot2, nullptr);
    // Frames 9 and 10 lie on either side of a key, which shows that the sprite frame switches
    // exactly on it and is not blended or early.
    show(9);
    EXPECT_EQ(inGroup->getSpriteFrame(), dot);
    EXPECT_TRUE(group->isVisible());
    show(10);
    EXPECT_EQ(inGroup->getSpriteFrame(), dot2) << "tracks find nodes by path";
    show(20);
    EXPECT_FALSE(group->isVisible());
    show(35);
    EXPECT_EQ(root->getColor(), Color3B(255, 255, 255)) << "a hold key keeps its value until the next key";
    show(40);
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(root->getColor(), Color3B(100, 200, 250)) << "the empty target is the node the timeline runs on";
}

TEST_F(TimelineTest, PlayedOnceItReachesTheLastFrameAfterItsLengthAndStays) {
    root->runAction(timeline);
    std::vector<long> calls;
    timeline->setLastFrameCallFunc([&] { calls.push_back(app.frame()); });
    // Taken before play, f is the number of the frame about to run, so callback times can be given
    // relative to it.
    long f = app.frame();
    timeline->play("animInit", false);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 0.f) << "the first frame shows at once";
    app.advance(1);  // frame f
    EXPECT_FLOAT_EQ(glow->getPositionX(), 0.f) << "played during frame f, it steps from frame f + 1";
    app.advance(1);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 10.f) << "one frame per step";
    // These steps end at frame f + 29 with the animation on frame 29, one short of the end, so the
    // callback must not have fired yet.
    app.advance(28);
    EXPECT_TRUE(calls.empty());
    app.advance(1);  // frame f + 30
    ASSERT_EQ(calls, std::vector<long>{f + 30});
    EXPECT_FLOAT_EQ(glow->getPositionX(), 300.f);
    // Twenty more frames show that a finished animation neither calls back again nor moves past
    // frame 30.
    app.advance(20);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, LoopingItStartsAgainAndCallsBackAtEveryEnd) {
    root->runAction(timeline);
    std::vector<long> calls;
    timeline->setLastFrameCallFunc([&] { calls.push_back(app.frame()); });
    long f = app.frame();
    timeline->play("animLoop", true);  // frames 40..49: ten frames a loop
    // Ten advances run frames f to f + 9. The first shows 40 without stepping, and the other nine
    // lead to 49.
    app.advance(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 49);
    app.advance(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    app.advance(20);
    // The callback fires when frame 49 is shown, not when the loop wraps to 40, hence f + 9 and
    // then every ten frames.
    EXPECT_EQ(calls, (std::vector<long>{f + 9, f + 19, f + 29}));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, ALastFrameCallbackCanClearItselfAndChainAnotherAnimation) {
    root->runAction(timeline);
    int ends = 0;
    timeline->setLastFrameCallFunc([&] {
        ++ends;
        // The closure clears itself while it is running and then still reads the fixture's
        // timeline, so the timeline has to keep a running callback alive until it returns.
        timeline->clearLastFrameCallFunc();
        timeline->play("animLoop", true);
    });
    timeline->play("animInit", false);
    // One advance for the frame in which play was called and thirty steps bring animInit to its
    // end.
    app.advance(31);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 40) << "the chained animation starts in the same frame";
    // Forty frames take the ten-frame loop past its end four times, so a callback that was still
    // set would raise the count.
    app.advance(40);
    EXPECT_EQ(ends, 1) << "a cleared callback stays silent";
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(TimelineTest, AnUnknownAnimationPlayedOnceStillEnds) {
    root->runAction(timeline);
    show(15);
    float before = glow->getPositionX();
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    // Played once, a missing animation still reports its end, so code that waits for the callback
    // to go on does not hang.
    timeline->play("animMissing", false);
    app.advance(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(glow->getPositionX(), before) << "nothing is shown";
    timeline->play("animMissing", true);
    app.advance(5);
    EXPECT_EQ(ends, 1) << "an unknown loop does nothing";
}

TEST_F(TimelineTest, PlayedBeforeRunningItShowsOnRunAndStepsFromTheNextFrame) {
    timeline->play("animInit", false);
    EXPECT_FLOAT_EQ(glow->getOpacity(), 255) << "nothing is bound before running";
    root->runAction(timeline);
    EXPECT_EQ(glow->getOpacity(), 0);
    // Running counts like playing: the first of the three frames does not step and the other two
    // reach frame 2, where x is 20.
    app.advance(3);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 20.f);
    root->stopAllActions();
    app.advance(3);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 20.f) << "a stopped timeline leaves its nodes alone";
    root->runAction(timeline);
    // The count starts anew after the second runAction: one frame without a step, then one step
    // from 2 to 3.
    app.advance(2);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 30.f) << "run again, it goes on where it stood";
}

TEST_F(TimelineTest, TwoInstancesRunIndependently) {
    Node* other = CSLoader::createNode("timeline.csb");
    scene->addChild(other);
    ActionTimeline* second = CSLoader::createTimeline("timeline.csb");
    ActionTimeline* copy = timeline->clone();
    EXPECT_EQ(copy->getTracks().size(), timeline->getTracks().size());
    EXPECT_FALSE(copy->isPlaying());
    root->runAction(timeline);
    other->runAction(second);
    timeline->play("animInit", false);
    // The first timeline gets five frames ahead. After the next five it stands at frame 9 (x = 90)
    // and the second at frame 4 (x = 40).
    app.advance(5);
    second->play("animInit", false);
    app.advance(5);
    EXPECT_FLOAT_EQ(glow->getPositionX(), 90.f);
    EXPECT_FLOAT_EQ(other->getChildByName("spriteGlow")->getPositionX(), 40.f);
}

TEST_F(TimelineTest, RunningTheSameTimelineTwiceStillStepsOncePerFrame) {
    root->runAction(timeline);
    root->runAction(timeline);
    timeline->play("animInit", false);
    app.advance(5);
    // Five advances give four steps. If the second runAction had registered the timeline twice,
    // the count would be higher.
    EXPECT_EQ(timeline->getCurrentFrame(), 4);
}

TEST_F(TimelineTest, PauseAndResume) {
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 30, false);
    app.advance(4);
    timeline->pause();
    app.advance(4);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
    timeline->resume();
    // Resume follows the same rule as play: the first frame after it does not step, so two
    // advances move only from 3 to 4.
    app.advance(2);
    EXPECT_EQ(timeline->getCurrentFrame(), 4);
}

}  // namespace
