// The tactical view: its corner groups slide in and fade in, its decorations loop, and turning it
// off slides them back out, hides the layout and tells the HUD once, however the two were cut short.

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/hud/TacticalView.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

constexpr int kSlideFrames = 18;  // 0.3 s

class TacticalViewTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        view = TacticalView::create();
        ASSERT_NE(view, nullptr);
        view->setOnViewEnded([this] { ++ended; });
        scene->addChild(view);
    }
    /// Every corner group where the view rests when on (slid in) or off (slid out).
    void expectCornersAt(bool in) const {
        for (int i = 0; i < tactical_view::kCornerCount; ++i) {
            const Vec2 expected = view->cornerRest(i) + (in ? tactical_view::kCornerSlides[i] : Vec2{});
            EXPECT_EQ(view->corner(i)->getPosition(), expected) << tactical_view::kCorners[i];
            EXPECT_EQ(view->corner(i)->getOpacity(), in ? 255 : 0) << tactical_view::kCorners[i];
        }
    }

    TacticalView* view = nullptr;
    int ended = 0;
};

TEST_F(TacticalViewTest, StartsHiddenWithEveryGroupAndDecorationFound) {
    EXPECT_FALSE(view->layout()->isVisible());
    for (int i = 0; i < tactical_view::kCornerCount; ++i) ASSERT_NE(view->corner(i), nullptr) << i;
    for (int i = 0; i < tactical_view::kDecorationCount; ++i) ASSERT_NE(view->decoration(i), nullptr) << i;
    expectCornersAt(false);
    // The bottom-left group rests outside the screen's corner, the top-right one beyond its own.
    EXPECT_LT(view->cornerRest(0).x, 0.f);
    EXPECT_GT(view->cornerRest(2).y + view->corner(2)->getContentSize().height,
              engine::Director::getInstance()->getVisibleSize().height);
    ASSERT_NE(view->scanline(), nullptr);
    EXPECT_EQ(view->scanline()->getOpacity(), 0);
}

TEST_F(TacticalViewTest, OnSlidesTheCornersInAndLoopsTheDecorationsOffEndsHiddenOnce) {
    view->show(true);
    EXPECT_TRUE(view->layout()->isVisible());
    advance(kSlideFrames + 1);
    expectCornersAt(true);
    EXPECT_EQ(view->scanline()->getOpacity(), 255);
    for (int i = 0; i < tactical_view::kDecorationCount; ++i)
        EXPECT_EQ(view->decoration(i)->getNumberOfRunningActions(), 1u) << tactical_view::kDecorations[i];
    advance(300);  // looping: still running long after a loop's length
    EXPECT_EQ(view->decoration(0)->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(ended, 0);

    view->show(false);
    for (int i = 0; i < tactical_view::kDecorationCount; ++i)
        EXPECT_EQ(view->decoration(i)->getNumberOfRunningActions(), 0u) << tactical_view::kDecorations[i];
    advance(kSlideFrames - 2);
    EXPECT_TRUE(view->layout()->isVisible());
    advance(3);
    EXPECT_FALSE(view->layout()->isVisible());
    EXPECT_EQ(ended, 1);
    expectCornersAt(false);
    EXPECT_EQ(view->scanline()->getOpacity(), 0);
}

TEST_F(TacticalViewTest, OffWhileTurningOnStillEndsHiddenWithTheGroupsAtRest) {
    view->show(true);
    advance(6);
    view->show(false);
    advance(kSlideFrames + 1);
    EXPECT_FALSE(view->layout()->isVisible());
    EXPECT_EQ(ended, 1);
    expectCornersAt(false);

    // And on again: the same places as the first time.
    view->show(true);
    advance(kSlideFrames + 1);
    expectCornersAt(true);
}

TEST_F(TacticalViewTest, OnWhileTurningOffKeepsTheViewOpen) {
    view->show(true);
    advance(kSlideFrames + 1);
    view->show(false);
    advance(5);
    view->show(true);
    advance(kSlideFrames + 1);
    EXPECT_TRUE(view->layout()->isVisible());
    EXPECT_EQ(ended, 0);  // the cut-short close never reports
    expectCornersAt(true);
}

// A resized screen lays the frame out again: an open view keeps its groups slid into the new corners,
// and one that was closing ends closed at once.
TEST_F(TacticalViewTest, AResizeKeepsTheGroupsInTheirCornersOpenOrClosing) {
    engine::Director* director = engine::Director::getInstance();
    const Vec2 topLeftBefore = view->cornerRest(3);
    view->show(true);
    advance(kSlideFrames + 1);
    director->setFrameSize(1136, 852);
    const float grown = director->getVisibleSize().height - 640.f;
    ASSERT_GT(grown, 0.f);
    EXPECT_EQ(view->cornerRest(3), topLeftBefore + Vec2(0.f, grown));
    expectCornersAt(true);

    view->show(false);
    advance(3);
    director->setFrameSize(1136, 640);
    EXPECT_FALSE(view->layout()->isVisible());
    EXPECT_EQ(ended, 1);
    expectCornersAt(false);
    advance(kSlideFrames + 1);
    EXPECT_EQ(ended, 1) << "told once";
}

}  // namespace
