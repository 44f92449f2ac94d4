// A window resized after start-up follows the fixed-width policy exactly as at start-up, and the running
// scene hears of it: full-screen nodes take the new visible size, nodes that override
// onVisibleSizeChanged re-lay themselves, parents before children.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

/// Resizes the offscreen window as a user dragging its border would, then lets the view pass the new
/// pixel size on (what the application does on SDL's size-changed event).
void resizeWindow(TestApp& app, int width, int height) {
    SDL_SetWindowSize(app.view()->getWindow(), width, height);
    SDL_PumpEvents();
    app.view()->updateFrameSize();
}

/// The last drawn frame, read back once.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    explicit Frame(const TestApp& app) { rgba = app.readPixels(width, height); }
    bool isRed(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
    /// The first and last red pixel along a row (horizontal) or a column; -1 when none.
    std::pair<int, int> redSpan(int fixed, bool horizontal) const {
        int first = -1, last = -1;
        const int length = horizontal ? width : height;
        for (int i = 0; i < length; ++i) {
            if (!(horizontal ? isRed(i, fixed) : isRed(fixed, i))) continue;
            if (first < 0) first = i;
            last = i;
        }
        return {first, last};
    }
};

TEST(ResizeTest, AResizedWindowShowsTheWholeVisibleAreaWithEvenBandsWhereTheClampBites) {
    TestApp app;
    if (!app.startRenderer(1136, 640)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    Scene* scene = app.runScene();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));  // sized to the screen at 640
    app.advance(1);

    struct Case {
        int w, h;
        float visibleHeight;
        int band;      // black rows above and below the picture
        int sideBand;  // black columns left and right of it
    };
    const Case cases[] = {
        {800, 600, 852.f, 0, 0},    // 4:3: the visible height grows to 852, the picture fills the window
        {600, 800, 852.f, 175, 0},  // taller than 4:3: clamped; 852 units are 450 pixels, centred in 800
        {1136, 640, 640.f, 0, 0},   // and back
        {1400, 500, 568.f, 0, 200}, // wider than 2:1: clamped; 1136 units are 1000 pixels, centred in 1400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resizeWindow(app, c.w, c.h);
        Director* d = app.director();
        ASSERT_EQ(d->getFrameSize(), Size(float(c.w), float(c.h))) << "the offscreen window did not resize";
        EXPECT_EQ(d->getVisibleSize().width, 1136.f);
        EXPECT_NEAR(d->getVisibleSize().height, c.visibleHeight, 0.01f);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0.f, 0.f));
        EXPECT_EQ(scene->getContentSize(), d->getVisibleSize());
        app.advance(1);
        const Frame frame(app);
        ASSERT_EQ(frame.height, c.h);
        const auto [top, bottom] = frame.redSpan(c.w / 2, false);
        ASSERT_GE(top, 0) << "nothing drawn";
        EXPECT_NEAR(top, c.band, 1);
        EXPECT_NEAR(c.h - 1 - bottom, c.band, 1);
        const auto [left, right] = frame.redSpan(c.h / 2, true);
        EXPECT_NEAR(left, c.sideBand, 1);
        EXPECT_NEAR(c.w - 1 - right, c.sideBand, 1);
    }
}

/// Logs "name@visible height" on every call.
class ResizeLogger : public Node {
public:
    static ResizeLogger* create(const std::string& name, std::vector<std::string>* log) {
        ResizeLogger* n = createObject<ResizeLogger>();
        n->setName(name);
        n->log_ = log;
        return n;
    }
    void onVisibleSizeChanged() override {
        log_->push_back(getName() + "@" + std::to_string(int(Director::getInstance()->getVisibleSize().height)));
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST(ResizeTest, EveryNodeOfTheRunningSceneIsToldOncePerResizeParentsFirst) {
    TestApp app;
    std::vector<std::string> log;
    Scene* scene = app.runScene();
    ResizeLogger* parent = ResizeLogger::create("parent", &log);
    parent->addChild(ResizeLogger::create("child", &log));
    Layer* layer = Layer::create();
    layer->addChild(ResizeLogger::create("inLayer", &log));
    scene->addChild(layer);
    scene->addChild(parent);
    LayerColor* panel = LayerColor::create(Color4B(0, 0, 0, 255), 300.f, 200.f);
    scene->addChild(panel);

    app.director()->setFrameSize(800, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"inLayer@852", "parent@852", "child@852"}));
    EXPECT_EQ(layer->getContentSize(), Size(1136.f, 852.f));
    EXPECT_EQ(panel->getContentSize(), Size(300.f, 200.f)) << "a panel of its own size keeps it";

    log.clear();
    app.director()->setFrameSize(800, 600);  // no change: nobody is told
    EXPECT_TRUE(log.empty());
    app.director()->setFrameSize(1600, 1200);  // same visible area, other window: one call each
    app.director()->setFrameSize(1136, 640);
    EXPECT_EQ(log, (std::vector<std::string>{"inLayer@852", "parent@852", "child@852", "inLayer@640", "parent@640",
                                             "child@640"}));
}

TEST(ResizeTest, TheScenesOfARunningFadeAreToldToo) {
    TestApp app;
    std::vector<std::string> log;
    Scene* outgoing = app.runScene();
    outgoing->addChild(ResizeLogger::create("out", &log));
    Scene* incoming = Scene::create();
    incoming->addChild(ResizeLogger::create("in", &log));
    app.director()->replaceScene(TransitionFade::create(1.f, incoming));
    app.advance(2);  // the fade runs
    app.director()->setFrameSize(800, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"out@852", "in@852"}));
    EXPECT_EQ(incoming->getContentSize(), Size(1136.f, 852.f));
}

}  // namespace
