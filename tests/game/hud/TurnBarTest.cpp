// The turn bar: one box per turn left, fading in one after another; each turn takes the last box
// away; five boxes at most; the icon of its style.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/hud/TurnBar.h"
#include "support/LevelFixture.h"

namespace {

constexpr int kFadeFrames = 12;  // 0.2 s

class TurnBarTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        bar = TurnBar::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
    }
    /// How many boxes are on screen and fully faded in.
    int boxesShown() const {
        int shown = 0;
        for (int i = 0; i < turn_bar::kBoxCount; ++i)
            shown += bar->box(i)->isVisible() && bar->box(i)->getOpacity() == 255 ? 1 : 0;
        return shown;
    }
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    TurnBar* bar = nullptr;
};

TEST_F(TurnBarTest, BoxesFadeInOneAfterAnotherAndEachTurnTakesTheLastAway) {
    bar->showBar({40, 30}, 3, turn_bar::kStyleCrash);
    EXPECT_EQ(bar->currentTurn(), 3);
    advance(2 * kFadeFrames);  // box 2 waits 0.4 s before its fade starts
    EXPECT_EQ(bar->box(0)->getOpacity(), 255);
    EXPECT_LT(bar->box(2)->getOpacity(), 64);
    advance(kFadeFrames + 1);
    EXPECT_EQ(boxesShown(), 3);
    EXPECT_EQ(bar->back()->getOpacity(), 255);
    EXPECT_FALSE(bar->box(3)->isVisible());

    bar->turn();
    EXPECT_EQ(bar->currentTurn(), 2);
    advance(kFadeFrames + 1);
    EXPECT_FALSE(bar->box(2)->isVisible());  // the last box went, the first two stay
    EXPECT_EQ(boxesShown(), 2);

    for (int i = 0; i < 3; ++i) bar->turn();
    EXPECT_EQ(bar->currentTurn(), 0);  // no count below zero
    advance(kFadeFrames + 1);
    EXPECT_EQ(boxesShown(), 0);
}

TEST_F(TurnBarTest, ALongerEffectShowsFiveBoxesUntilItsTurnsComeDownToThem) {
    bar->showBar({0, 0}, 7, turn_bar::kStyleVirus);
    advance(6 * kFadeFrames);
    EXPECT_EQ(boxesShown(), 5);
    bar->turn();
    bar->turn();
    advance(kFadeFrames + 1);
    EXPECT_EQ(bar->currentTurn(), 5);
    EXPECT_EQ(boxesShown(), 5);
    bar->turn();
    advance(kFadeFrames + 1);
    EXPECT_EQ(boxesShown(), 4);
    EXPECT_FALSE(bar->box(4)->isVisible());
}

TEST_F(TurnBarTest, TheIconFollowsTheStyleAndOtherStylesKeepIt) {
    struct Case {
        int style;
        const char* icon;
    };
    const Case cases[] = {
        {turn_bar::kStyleVirus, turn_bar::kVirusIcon},
        {1, turn_bar::kVirusIcon},  // kept
        {turn_bar::kStyleBlock, turn_bar::kBlockIcon},
        {turn_bar::kStyleCrash, turn_bar::kCrashIcon},
    };
    for (const Case& c : cases) {
        bar->showBar({0, 0}, 1, c.style);
        ASSERT_NE(frame(c.icon), nullptr) << c.icon;
        EXPECT_EQ(bar->icon()->getSpriteFrame(), frame(c.icon)) << "style " << c.style;
    }
}

TEST_F(TurnBarTest, HidingFadesTheWholeBarOutAndAShowAfterwardsBringsItBack) {
    bar->showBar({0, 0}, 2, turn_bar::kStyleBlock);
    advance(3 * kFadeFrames);
    bar->hideBar();
    advance(kFadeFrames / 2);
    bar->showBar({0, 0}, 1, turn_bar::kStyleBlock);  // before the fade-out has ended
    advance(2 * kFadeFrames);
    EXPECT_EQ(bar->back()->getOpacity(), 255);
    EXPECT_EQ(boxesShown(), 1);
    bar->hideBar();
    advance(kFadeFrames + 1);
    EXPECT_EQ(bar->back()->getOpacity(), 0);
    EXPECT_EQ(bar->icon()->getOpacity(), 0);
    EXPECT_EQ(boxesShown(), 0);
}

}  // namespace
