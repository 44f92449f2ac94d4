// Per-frame updates and timers on the fixed clock.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Pins down the exact frames on which scheduled updates and timers run. Ticker and the fixture's
// record() both append the director's frame count to a vector when called, so a test schedules
// something, advances the app by a chosen number of frames and compares the list. Frames count
// from 0 and advance(n) runs the next n. Work scheduled on a node already in the scene skips the
// coming frame, so what is set up before frame 0 can first run on frame 1.
class Ticker : public Node {
public:
    static Ticker* create() { return createObject<Ticker>(); }
    void update(float dt) override {
        frames.push_back(Director::getInstance()->getTotalFrames());
        dts.push_back(dt);
        // Calling an unset std::function would throw. The frame is recorded first, so the hook
        // already finds this update counted in frames.size().
        if (onUpdate) onUpdate();
    }
    std::vector<long> frames;
    std::vector<float> dts;
    std::function<void()> onUpdate;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scene = app.runScene(); }
    // The callback keeps a reference to out, so the vector must outlive the frames in which the
    // timer can fire.
    std::function<void(float)> record(std::vector<long>& out) {
        return [&out](float) { out.push_back(Director::getInstance()->getTotalFrames()); };
    }
    TestApp app;
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, ScheduleUpdateRunsEveryFrameFromTheNextWithTheFixedStep) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    app.advance(2);
    t->scheduleUpdate();  // before frame 2 runs (where its input is handled): first update on frame 3
    app.advance(4);
    EXPECT_EQ(t->frames, (std::vector<long>{3, 4, 5}));
    for (float dt : t->dts) EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
    t->unscheduleUpdate();
    app.advance(2);
    EXPECT_EQ(t->frames.size(), 3u);
}

TEST_F(SchedulerTest, UpdatesOfANodeOutsideTheSceneWait) {
    Ticker* t = Ticker::create();
    t->retain();
    t->scheduleUpdate();
    app.advance(3);
    EXPECT_TRUE(t->frames.empty());
    // The update was scheduled three frames ago, so joining the scene costs no further frame: it
    // runs on frame 3, the very next one.
    scene->addChild(t);
    t->release();
    app.advance(1);
    EXPECT_EQ(t->frames, std::vector<long>{3});
}

TEST_F(SchedulerTest, TimersFireOnTheFrameTheirTimeIsReached) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<long> once, repeated, everyFrame;
    n->scheduleOnce(record(once), 0.5f, "once");
    n->schedule(record(repeated), "repeat", 0.1f, 2, 0.2f);  // after 0.2 s, then twice every 0.1 s
    // The repeat count comes on top of the first call, so 3 gives four calls, on frames 1 to 4.
    n->schedule(record(everyFrame), "every", 0.f, 3);
    app.advance(40);
    EXPECT_EQ(once, std::vector<long>{30});
    EXPECT_EQ(repeated, (std::vector<long>{12, 18, 24}));
    EXPECT_EQ(everyFrame, (std::vector<long>{1, 2, 3, 4}));
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("repeat"));
}

TEST_F(SchedulerTest, IntervalTimerKeepsItsRhythm) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<long> ticks;
    n->schedule(record(ticks), "tick", 0.25f);
    // Runs frames 0 to 3600. 0.25 s is 15 steps, so 3600 / 15 = 240 ticks; rounding errors that
    // added up would push a late tick off its multiple of 15.
    app.advance(3601);
    ASSERT_EQ(ticks.size(), 240u);
    for (size_t i = 0; i < ticks.size(); ++i) ASSERT_EQ(ticks[i], long(15 * (i + 1)));
}

TEST_F(SchedulerTest, UnscheduleInsideACallback) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<long> self, victim, later;
    n->schedule(
        [&](float) {
            self.push_back(app.frame());
            if (self.size() == 2) {
                n->unschedule("self");
                n->unschedule("victim");  // scheduled after us: does not run in this frame either
            }
        },
        "self");
    n->schedule(record(victim), "victim");
    // A timer scheduled from a callback starts on the next frame.
    n->scheduleOnce([&](float) { n->schedule(record(later), "later"); }, 0.f, "starter");
    // Runs frames 0 to 4. The starter fires on frame 1, so "later" begins on frame 2.
    app.advance(5);
    EXPECT_EQ(self, (std::vector<long>{1, 2}));
    EXPECT_EQ(victim, std::vector<long>{1});
    EXPECT_EQ(later, (std::vector<long>{2, 3, 4}));
}

TEST_F(SchedulerTest, UnscheduleUpdateFromInsideUpdate) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->onUpdate = [t] {
        if (t->frames.size() == 2) t->unscheduleUpdate();
    };
    t->scheduleUpdate();
    app.advance(6);
    EXPECT_EQ(t->frames, (std::vector<long>{1, 2}));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesTheTimer) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<long> first, second;
    n->scheduleOnce(record(first), 0.1f, "key");
    app.advance(3);
    // Frames 0 to 2 have run. The new timer counts its 6 steps afresh and fires on frame 9; the
    // replaced one was due on frame 6.
    n->scheduleOnce(record(second), 0.1f, "key");
    app.advance(20);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<long>{9});
}

TEST_F(SchedulerTest, RemovedNodesLeaveNoTimersBehind) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->scheduleUpdate();
    std::vector<long> ticks;
    t->schedule(record(ticks), "tick");
    Node* keep = Node::create();
    scene->addChild(keep);
    keep->schedule([](float) {}, "keep");
    app.advance(2);
    t->removeFromParent();
    app.advance(3);
    EXPECT_EQ(ticks.size(), 1u);
    // The one entry left is the timer of keep, so both the update and the tick of t are gone from
    // the scheduler, not just idle.
    EXPECT_EQ(app.director()->getScheduler().size(), 1u);
}

}  // namespace
