// Actions on the fixed clock: an action of duration d run during frame f completes on the first frame
// where its elapsed time reaches d, and callbacks at the end of a sequence run in that frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

/// Records the frame on which it is called.
CallFunc* recordFrame(std::vector<long>& frames) {
    // The vector is captured by reference, so it must outlive the action. Each call appends one
    // entry, so the tests read both when and how often the callback ran.
    return CallFunc::create([&frames] { frames.push_back(Director::getInstance()->getTotalFrames()); });
}

/// A node that notes its destruction.
class Probe : public Node {
public:
    // The flag is attached after construction, because createObject is called without arguments.
    // The bool is written from the destructor, so it must outlive the node.
    static Probe* create(bool* destroyed) {
        Probe* p = createObject<Probe>();
        p->destroyed_ = destroyed;
        return p;
    }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// GoogleTest builds a new fixture for each test, so each one has its own TestApp and its own
// scene. Members are destroyed in reverse order: the frames in kept are released before app goes
// away.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override { scene = app.runScene(); }

    // The node goes straight into the running scene, because actions on a node outside it do not
    // advance.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }

    /// `count` frames of 1x1 pixels, each its own texture so that they can be told apart.
    std::vector<SpriteFrame*> makeFrames(int count) {
        // The returned pointers are plain addresses. They stay valid after the vector is gone
        // because kept holds a reference to each frame until the fixture ends.
        std::vector<SpriteFrame*> frames;
        const uint8_t pixel[4] = {255, 255, 255, 255};
        for (int i = 0; i < count; ++i) {
            frames.push_back(SpriteFrame::createWithTexture(Texture2D::createWithRGBA(pixel, 1, 1)));
            kept.emplace_back(frames.back());  // compared by address after the animations are gone
        }
        return frames;
    }

    // Returns -1 for a frame outside the list and for null, so -1 in the tests means that no frame
    // of the animation is on show yet.
    static int indexOf(const std::vector<SpriteFrame*>& frames, const SpriteFrame* f) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == f) return int(i);
        return -1;
    }

    TestApp app;
    Scene* scene = nullptr;
    std::vector<RefPtr<SpriteFrame>> kept;
};

// --- the timing rule -------------------------------------------------------------------------------

TEST_F(ActionTest, DelayThenCallbackCompletesOnTheFirstFrameThatReachesTheDuration) {
    // The expected frame is the duration times 60, rounded up, and at least 1. For example 0.02 s
    // is 1.2 frames, so it completes on frame 2, and 0.95 s is exactly 57.
    struct Case {
        float duration;
        long frame;
    };
    // Started on frame 0: a zero or sub-frame delay still needs the first step (frame 1).
    const Case cases[] = {{0.f, 1}, {0.01f, 1}, {1.f / 60.f, 1}, {0.02f, 2}, {0.5f, 30}, {0.95f, 57}, {2.f, 120}};
    for (const Case& c : cases) {
        std::vector<long> frames;
        Node* n = addNode();
        ASSERT_EQ(app.frame(), 0) << "each case starts on frame 0";
        n->runAction(Sequence::create(DelayTime::create(c.duration), recordFrame(frames)));
        // Runs frames 0 to c.frame + 4. The extra frames reveal a callback that comes a little
        // late or fires twice.
        app.advance(int(c.frame) + 5);
        ASSERT_EQ(frames.size(), 1u) << "duration " << c.duration;
        EXPECT_EQ(frames[0], c.frame) << "duration " << c.duration;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // Puts the frame counter back to 0 for the next case, as the assertion above demands. The
        // scene pointer has to be fetched again, since addNode uses it.
        app.restart();
        scene = app.runScene();
    }
}

// The mover is added first but the starter receives the first action, and that order decides who
// steps first within a frame.
TEST_F(ActionTest, ActionRunDuringAFrameTakesItsFirstStepOnTheNextFrame) {
    Node* mover = addNode();
    Node* starter = addNode();
    app.advance(5);
    // The starter's callback runs on frame 6 and starts a 0.5 s move there (the mover steps after the
    // starter in that frame, but skips it): the move steps on frames 7 .. 36.
    std::vector<long> callback, frames;
    starter->runAction(CallFunc::create([&] {
        callback.push_back(app.frame());
        mover->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(60.f, 0.f)), recordFrame(frames)));
    }));
    // Runs frames 5 to 35. The move has stepped on frames 7 to 35 by then, which is 29 steps of 2
    // points, or 58.
    app.advance(31);
    EXPECT_EQ(callback, std::vector<long>{6});
    EXPECT_TRUE(frames.empty());
    EXPECT_NEAR(mover->getPositionX(), 58.f, 1e-3f) << "29 of 30 steps";
    app.advance(1);
    EXPECT_EQ(frames, std::vector<long>{36});
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60.f);
}

TEST_F(ActionTest, CompletionCallbackSeesTheFinalState) {
    Node* n = addNode();
    Vec2 seen;
    uint8_t opacity = 0;
    // The fade is done on frame 12 and the move on frame 18. The callback follows the whole Spawn,
    // so it must find both at their end values although they finished at different times.
    n->runAction(Sequence::create(Spawn::create(MoveTo::create(0.3f, Vec2(10.f, 20.f)), FadeTo::create(0.2f, 40)),
                                  CallFuncN::create([&](Node* target) {
                                      seen = target->getPosition();
                                      opacity = target->getOpacity();
                                  })));
    app.advance(19);
    EXPECT_EQ(seen, Vec2(10.f, 20.f));
    EXPECT_EQ(opacity, 40);
}

// 38 frames of 0.025 s last 0.95 s, which is 57 clock frames. The image index is the elapsed time
// divided by 0.025, rounded down.
TEST_F(ActionTest, AnimateOf38FramesAt25msEndsOnFrame57ShowingTheLastFrame) {
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    std::vector<SpriteFrame*> frames = makeFrames(38);
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.025f);
    EXPECT_NEAR(animation->getDuration(), 0.95f, 1e-6f);
    std::vector<long> ended;
    sprite->runAction(Sequence::create(Animate::create(animation), recordFrame(ended)));

    app.advance(1);  // frame 0: not started yet
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), -1);
    app.advance(1);  // frame 1: t = 1/60 s shows frame 0
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 0);
    // The elapsed time falls exactly on a boundary between two images, so a slight rounding error
    // downwards would show image 9 instead of 10.
    app.advance(14);  // frame 15: 0.25 s = exactly 10 frame delays
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 10);
    app.advance(41);  // frame 56: 0.9333 s, still in frame 37 (0.925 .. 0.95)
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 37);
    // At the full 0.95 s the division gives 38, one past the last image. The index has to be held
    // at 37.
    app.advance(1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], 57);
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 37);
}

TEST_F(ActionTest, AnimateReversePlaysTheFramesBackwardsAndCanRestoreTheOriginal) {
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    std::vector<SpriteFrame*> frames = makeFrames(4);
    // The temporary vector dies at the end of this statement, but the frame survives through kept.
    SpriteFrame* original = makeFrames(1)[0];
    sprite->setSpriteFrame(original);
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    Animate* reversed = Animate::create(animation)->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.4f);
    sprite->runAction(reversed);
    // Runs frames 0 and 1. The first step shows the first image of the reversed order, which is
    // index 3 of the original list.
    app.advance(2);
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 3);
    app.advance(6);  // frame 7: 0.1166 s
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 2);
    app.advance(20);
    EXPECT_EQ(indexOf(frames, sprite->getSpriteFrame()), 0) << "ends on the first frame of the original order";

    Animation* restoring = Animation::createWithSpriteFrames(frames, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    sprite->setSpriteFrame(original);
    // The restore flag was set on the forward animation, so this also checks that reverse()
    // carries it over.
    sprite->runAction(Animate::create(restoring)->reverse());
    // The action was run at frame 28, so frames 28 to 37 give it nine steps, or 0.15 s of its 0.4
    // s. The sprite is still in the middle of the animation.
    app.advance(10);
    EXPECT_NE(sprite->getSpriteFrame(), original);
    app.advance(30);
    EXPECT_EQ(sprite->getSpriteFrame(), original);
}

// --- containers ------------------------------------------------------------------------------------

TEST_F(ActionTest, SequenceInsideSpawnKeepsItsOwnTimeline) {
    Node* n = addNode();
    std::vector<long> inner, outer;
    // The inner sequence waits 0.25 s and then moves for 0.25 s, so it fills the same 0.5 s as the
    // sideways move beside it. Both moves change the position of one node, and neither may
    // overwrite the other.
    n->runAction(Sequence::create(
        Spawn::create(Sequence::create(DelayTime::create(0.25f), recordFrame(inner), MoveBy::create(0.25f, Vec2(0.f, 30.f))),
                      MoveBy::create(0.5f, Vec2(100.f, 0.f))),
        recordFrame(outer)));
    // Runs frames 0 to 15. The inner callback is due at 0.25 s, which is frame 15, while the Spawn
    // still has half its time left.
    app.advance(16);
    EXPECT_EQ(inner, std::vector<long>{15});
    EXPECT_TRUE(outer.empty());
    app.advance(15);
    EXPECT_EQ(outer, std::vector<long>{30});
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 30.f);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestChild) {
    Node* n = addNode();
    std::vector<long> frames, started;
    // The longest child lasts 0.4 s, which is 24 frames, so the outer callback waits for that one
    // and not for the 0.1 s delay.
    n->runAction(Sequence::create(Spawn::create(recordFrame(started), DelayTime::create(0.1f), DelayTime::create(0.4f)),
                                  recordFrame(frames)));
    app.advance(30);
    EXPECT_EQ(started, std::vector<long>{1}) << "an instant child runs on the first step";
    EXPECT_EQ(frames, std::vector<long>{24});
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* n = addNode();
    std::vector<long> ticks, done;
    // Each round takes 6 frames. The callback after the Repeat runs on frame 18, the same frame as
    // the third tick, so no frame is lost between the two.
    n->runAction(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.1f), recordFrame(ticks)), 3),
                                  recordFrame(done)));
    app.advance(40);
    EXPECT_EQ(ticks, (std::vector<long>{6, 12, 18}));
    EXPECT_EQ(done, std::vector<long>{18});

    std::vector<long> instant;
    // A round without duration takes no time, so all four rounds fit into one step. The counter
    // stands at 40 here, which makes the first step frame 41.
    n->runAction(Repeat::create(recordFrame(instant), 4));
    app.advance(2);
    EXPECT_EQ(instant, (std::vector<long>{41, 41, 41, 41}));
}

TEST_F(ActionTest, RepeatOfMoveByAddsUpEachRound) {
    Node* n = addNode();
    // Each round has to start from where the previous one ended. If it returned to the first start
    // position, the node would finish at 10 instead of 50.
    n->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)), 5));
    app.advance(19);  // 3 rounds done (frame 18)
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    app.advance(20);
    EXPECT_NEAR(n->getPositionX(), 50.f, 1e-3f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmOverLongRuns) {
    Node* n = addNode();
    std::vector<long> ticks;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), recordFrame(ticks))));
    // Runs frames 0 to 6000, which holds 200 rounds of 30 frames. An error carried from one round
    // to the next would grow over the run and shift a later tick.
    app.advance(6001);
    ASSERT_EQ(ticks.size(), 200u);
    // ASSERT stops at the first wrong tick, so one shift does not produce a failure for each tick
    // after it.
    for (size_t i = 0; i < ticks.size(); ++i) ASSERT_EQ(ticks[i], long(30 * (i + 1))) << "tick " << i;
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "never done";
}

TEST_F(ActionTest, RepeatForeverOfAnInstantSequenceRunsOncePerFrame) {
    Node* n = addNode();
    std::vector<long> ticks;
    // The inner sequence has no duration, and an endless repeat that kept going within one step
    // would never return. It is therefore held to one round a frame, unlike the counted Repeat,
    // which runs its instant rounds together.
    n->runAction(RepeatForever::create(Sequence::create(recordFrame(ticks), Show::create())));
    app.advance(4);
    EXPECT_EQ(ticks, (std::vector<long>{1, 2, 3}));
}

TEST_F(ActionTest, RepeatForeverRotatesWithoutResettingBetweenRounds) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    // Frame 90 is 1.5 s at 360 degrees a second, or 540. The angle keeps growing past a full turn
    // and is not wrapped.
    app.advance(91);
    EXPECT_NEAR(n->getRotation(), 540.f, 0.01f);
}

// --- easing and property actions ------------------------------------------------------------------

TEST_F(ActionTest, EasedMovesEndExactlyOnTheTarget) {
    // The expected halves follow from the curves at t = 0.5: sine in is 1 - cos(45°) = 0.29289,
    // sine out is sin(45°) = 0.70711, EaseIn is t to the power of the rate (0.5 cubed = 0.125),
    // and EaseOut is t to the power of 1 / rate.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Their explicit
        // return type gives the different ease classes one common signature.
        ActionInterval* (*make)(ActionInterval*);
        float half;  // eased value at t = 0.5
    };
    const Case cases[] = {
        {"sine in-out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, 0.5f},
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }, 0.29289f},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, 0.70711f},
        {"in 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2.f); }, 0.25f},
        {"out 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2.f); }, 0.70711f},
        {"in 3", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 3.f); }, 0.125f},
    };
    // The app is not restarted between cases. Each case takes 61 frames on a node of its own, so
    // frame numbers below count from the start of the case.
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setPosition(Vec2(7.f, 3.f));
        n->runAction(c.make(MoveTo::create(1.f, Vec2(107.f, -197.f))));
        app.advance(31);  // frame 30: t = 0.5
        EXPECT_NEAR(n->getPositionX(), 7.f + 100.f * c.half, 0.05f) << c.name;
        app.advance(30);
        // This comparison is exact on purpose: the last step must land on the target itself, with
        // no rounding left over from the curve.
        EXPECT_EQ(n->getPosition(), Vec2(107.f, -197.f)) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionTest, SimultaneousMovesOnOneNodeAddUp) {
    Node* n = addNode();
    n->setPosition(Vec2(10.f, 10.f));
    n->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
    n->runAction(MoveBy::create(1.f, Vec2(0.f, 60.f)));
    // After 0.25 s the first move is half done (10 + 50 = 60) and the second a quarter done (10 +
    // 15 = 25).
    app.advance(16);  // frame 15
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 25.f, 1e-3f);
    // This works because a move adds its change since the last step to the current position. A
    // move that wrote start plus progress would wipe out the 1000 on its next step.
    n->setPosition(n->getPosition() + Vec2(0.f, 1000.f));  // an outside change is kept too
    app.advance(60);
    EXPECT_NEAR(n->getPositionX(), 110.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 1070.f, 1e-3f);
}

TEST_F(ActionTest, JumpByArcsAndLandsOnTheDelta) {
    Node* n = addNode();
    // Two jumps share the second, 0.5 s each, on top of a straight line to (120, -20). At t = 0.25
    // the line is at (30, -5) and the arc adds its full 40.
    n->runAction(JumpBy::create(1.f, Vec2(120.f, -20.f), 40.f, 2));
    app.advance(16);  // t = 0.25: top of the first jump
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), -5.f + 40.f, 1e-2f);
    app.advance(15);  // t = 0.5: between the jumps, on the ground line
    EXPECT_NEAR(n->getPositionY(), -10.f, 1e-2f);
    app.advance(30);
    EXPECT_EQ(n->getPosition(), Vec2(120.f, -20.f));
}

TEST_F(ActionTest, TintToBlendsFromTheCurrentColourAndCascades) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    child->setColor(Color3B(128, 255, 255));
    // The node starts white, so halfway green is 255 / 2, about 128, and blue is 255 - 155 / 2,
    // about 178.
    parent->runAction(TintTo::create(0.5f, 255, 0, 100));
    app.advance(16);  // t = 0.5
    EXPECT_NEAR(parent->getColor().g, 128, 1);
    EXPECT_NEAR(parent->getColor().b, 178, 1);
    app.advance(15);
    EXPECT_EQ(parent->getColor(), Color3B(255, 0, 100));
    // The displayed colour is the child's own colour multiplied by the parent's, channel by
    // channel: 128 * 255 / 255 = 128, 255 * 0 = 0, and 255 * 100 / 255 = 100.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 100));
}

TEST_F(ActionTest, ReversedActionsUndoTheOriginal) {
    Node* n = addNode();
    n->setPosition(Vec2(5.f, 5.f));
    MoveBy* move = MoveBy::create(0.2f, Vec2(30.f, -40.f));
    // reverse() is called before anything has run, so it works from the stored change and not from
    // a position reached. The four parts take 0.6 s, which is 36 frames and fits in the 40 below.
    n->runAction(Sequence::create(move, move->reverse(), ScaleBy::create(0.1f, 2.f), ScaleBy::create(0.1f, 2.f)->reverse()));
    app.advance(40);
    EXPECT_NEAR(n->getPositionX(), 5.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 5.f, 1e-3f);
    EXPECT_NEAR(n->getScale(), 1.f, 1e-5f);
}

// --- stopping -------------------------------------------------------------------------------------

TEST_F(ActionTest, StopOneByTagOrAll) {
    Node* n = addNode();
    std::vector<long> a, b, c, d;
    // Builds a tagged action that reports after 0.2 s, or 12 frames. A vector that stays empty
    // therefore proves that its action was stopped in time.
    auto delayed = [](std::vector<long>& out, int tag) {
        Action* s = Sequence::create(DelayTime::create(0.2f), recordFrame(out));
        s->setTag(tag);
        return s;
    };
    // runAction hands back the action it was given, which is what lets this one be stopped by
    // pointer further down.
    Action* first = n->runAction(delayed(a, 1));
    n->runAction(delayed(b, 2));
    n->runAction(delayed(c, 2));
    n->runAction(delayed(d, 3));
    app.advance(3);
    n->stopAction(first);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    n->stopActionByTag(2);  // the first with that tag only
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    // Tag 2 must still be found here, because c carries the same tag as the stopped b and goes on
    // to finish on frame 12.
    ASSERT_NE(n->getActionByTag(2), nullptr);
    app.advance(20);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c, std::vector<long>{12});
    EXPECT_EQ(d, std::vector<long>{12});

    std::vector<long> e, f;
    n->runAction(delayed(e, 4));
    // Both actions write to the same vector, so one check that e is empty covers the pair.
    n->runAction(delayed(e, 4));
    n->runAction(delayed(f, 5));
    n->stopAllActionsByTag(4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    app.advance(20);
    EXPECT_TRUE(e.empty());
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionStoppedByAnotherInTheSameFrameTakesNoFurtherStep) {
    Node* n = addNode();
    std::vector<long> late;
    // The victim is created first so that the lambda can refer to it, but run second so that it
    // steps after the action that stops it. Both delays end on frame 6, and the victim must be
    // passed over in that very frame.
    Action* victim = Sequence::create(DelayTime::create(0.1f), recordFrame(late));
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { n->stopAction(victim); })));
    n->runAction(victim);
    app.advance(20);
    EXPECT_TRUE(late.empty());
}

TEST_F(ActionTest, StoppingTheSequenceFromItsOwnCallbackSkipsTheRest) {
    Node* n = addNode();
    std::vector<long> after;
    // Both parts are instant and would run in the same step. The sequence has to survive being
    // stopped while its own callback is still executing, and then notice the stop before it starts
    // the next part.
    n->runAction(Sequence::create(CallFunc::create([&] { n->stopAllActions(); }), recordFrame(after)));
    app.advance(5);
    EXPECT_TRUE(after.empty());
}

// --- removal and destruction ----------------------------------------------------------------------

TEST_F(ActionTest, RemoveSelfDetachesAtOnceAndDestroysAfterTheFrame) {
    bool destroyed = false;
    Probe* probe = Probe::create(&destroyed);
    probe->setName("probe");
    scene->addChild(probe);
    Node* watcher = addNode();  // receives its first action later, so it steps after the probe
    std::vector<std::string> seen;
    probe->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // Reading probe in this callback is valid only because destruction is put off to the end of
    // the frame. Both delays end on frame 6, so the removal has just happened when this runs.
    watcher->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                            // Same frame, after the removal: detached, still alive.
                                            seen.push_back(destroyed ? "destroyed" : probe->getName());
                                            seen.push_back(probe->getParent() ? "attached" : "detached");
                                        })));
    app.advance(6);
    EXPECT_FALSE(destroyed);
    app.advance(1);  // frame 6: removed during the frame, destroyed at its end
    EXPECT_EQ(seen, (std::vector<std::string>{"probe", "detached"}));
    EXPECT_TRUE(destroyed);
    // The watcher is the one child left.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, NodeRemovedFromItsOwnCallbackLivesUntilTheFrameEnds) {
    bool destroyed = false;
    Probe* probe = Probe::create(&destroyed);
    scene->addChild(probe);
    bool aliveAfterRemoval = false;
    std::vector<long> rest;
    // The test holds no reference of its own, so the removal must not free the node while its
    // callback is still on the stack.
    probe->runAction(Sequence::create(CallFuncN::create([&](Node* self) {
                                          self->removeFromParent();
                                          self->setName("still here");  // must not touch freed memory
                                          aliveAfterRemoval = !destroyed && self->getName() == "still here";
                                      }),
                                      recordFrame(rest)));
    bool updateSawIt = false;
    Node* other = addNode();
    // The check of destroyed comes first, so getParent() is not called on a freed probe. The
    // result latches: once true it stays true on later frames.
    other->schedule([&](float) { updateSawIt = updateSawIt || (!destroyed && probe->getParent() == nullptr); }, "look");
    app.advance(2);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(updateSawIt) << "timers of the same frame still see the removed node";
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(rest.empty()) << "a removed (cleaned-up) node runs no further actions";
}

TEST_F(ActionTest, CallbacksDieWithTheNodeThatRunsThem) {
    auto token = std::make_shared<int>(7);
    Node* n = addNode();
    n->runAction(Sequence::create(DelayTime::create(10.f), CallFunc::create([token] { (void)*token; })));
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.f), CallFunc::create([token] {}))));
    app.advance(2);
    // One owner is the local variable and the other two are the copies inside the callbacks. Two
    // frames are far too few for the 10 s or 1 s delay to end, so both actions are still pending.
    EXPECT_EQ(token.use_count(), 3);
    n->removeFromParent();
    // One more frame lets the deferred release happen, and the count then falls back to the local
    // owner alone.
    app.advance(1);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* loose = Node::create();
    // Without a parent nothing else keeps the node alive across frames, so the test holds a
    // reference until the scene has taken it over. Releasing before addChild could destroy it.
    loose->retain();
    loose->runAction(MoveBy::create(0.1f, Vec2(10.f, 0.f)));
    app.advance(10);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose);
    loose->release();
    // The ten frames spent outside were longer than the 0.1 s move and yet changed nothing. The
    // move starts from its beginning here and needs 6 of these 10 frames.
    app.advance(10);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.f);
}

}  // namespace
