// A steady scene (animations, moves, timers, updates, text, shapes, drawing) runs its frames without
// allocating: every operator new of this test program is counted while the frames run.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "support/CountingAllocator.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Sums the time steps it receives, which later proves that per-frame updates really ran while
// allocations were counted.
class Ticker : public Node {
public:
    static Ticker* create() { return createObject<Ticker>(); }
    void update(float dt) override { total += dt; }
    double total = 0.0;
};

TEST(FrameAllocationTest, SteadyFramesAllocateNothing) {
    if (!engine_test::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    TestApp app("/usr/share/fonts/truetype/dejavu");
    if (!app.startRenderer(568, 320)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    Scene* scene = app.runScene();

    // Four RGBA texels in a row: red, green, blue and white. Each animation frame below shows one
    // of them, so frame 2 covers x from 2 to 3.
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture2D* sheet = Texture2D::createWithRGBA(pixels, 4, 1);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(sheet, Rect(float(i), 0.f, 1.f, 1.f), false, Vec2(), Size(1.f, 1.f)));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.05f);
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
        s->setScale(8.f);
        s->setPosition(Vec2(float(i * 11 % 1136), float(i * 7 % 640)));
        s->runAction(RepeatForever::create(Animate::create(animation)));
        // Every fifth sprite, 20 of the 100, also moves and fades. The eased reverse brings it
        // back to its start, so it does not drift over the run. One loop of the move lasts 0.3 +
        // 0.3 + 0.1 = 0.7 seconds.
        if (i % 5 == 0) {
            MoveBy* move = MoveBy::create(0.3f, Vec2(20.f, 5.f));
            s->runAction(RepeatForever::create(
                Sequence::create(move, EaseSineInOut::create(move->reverse()), DelayTime::create(0.1f))));
            s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.2f, 100), FadeTo::create(0.2f, 255))));
        }
        // Three z orders, mixed between neighbours, so that drawing has children to sort.
        scene->addChild(s, i % 3);
    }
    Label* label = Label::createWithTTF("steady text", "DejaVuSansMono.ttf", 20.f);
    label->setPosition(Vec2(568.f, 320.f));
    scene->addChild(label);
    DrawNode* shapes = DrawNode::create();
    shapes->drawSolidRect(Vec2(0.f, 0.f), Vec2(50.f, 50.f), Color4F(0.f, 1.f, 0.f, 0.5f));
    shapes->drawDot(Vec2(100.f, 100.f), 20.f, Color4F(1.f, 1.f, 0.f, 1.f));
    scene->addChild(shapes);
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    long ticks = 0;
    std::string capturedText(64, 'x');  // a capture too big for std::function's inline buffer
    // Each call adds 64, the captured text's length. The counter is captured by reference and must
    // outlive the frames that are run.
    ticker->schedule([&ticks, capturedText](float) { ticks += long(capturedText.size()); }, "tick", 0.1f);

    app.advance(120);  // warm up: buffers reach their size, glyphs are rendered
    // Only these frames are counted; building the scene and warming it up may allocate freely.
    EXPECT_EQ(engine_test::allocationsDuring([&] { app.advance(240); }), 0) << "allocations in 240 steady frames";
    EXPECT_GT(ticks, 0);
    // Without these two checks an idle scene would pass as free of allocations. Over 360 frames, 5
    // seconds means an average step above 1/72 second.
    EXPECT_GT(ticker->total, 5.0);
}

}  // namespace
