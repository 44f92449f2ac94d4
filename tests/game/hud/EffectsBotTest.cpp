// The effect counters above a bot: three rows of turn bars, the oldest lowest; a fourth effect is not
// shown; a bar that runs out goes and the bars above slide down; the panel goes with the last bar.

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/hud/HudEffectsBot.h"
#include "game/hud/TurnBar.h"
#include "support/LevelFixture.h"

namespace {

constexpr int kFadeFrames = 12;   // 0.2 s
constexpr int kSlideFrames = 18;  // 0.3 s

class EffectsBotTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        display = HudEffectsBot::create();
        ASSERT_NE(display, nullptr);
        scene->addChild(display);
        stack = display->effects();
    }
    /// The row (0 lowest) a slot's bar stands on, from its height in the panel.
    int row(int slot) const {
        const float y = stack->bar(slot)->getPosition().y;
        return int((y - bot_effects_fx::kFirstRow.y) / bot_effects_fx::kRowHeight + 0.5f);
    }

    HudEffectsBot* display = nullptr;
    EffectsBot* stack = nullptr;
};

TEST_F(EffectsBotTest, ThreeBarsStackAFourthIsIgnoredAndTheRestSlideDownWhenOneRunsOut) {
    display->showEffect({100, 60}, 0, 1, 0, Direction::Right);
    display->showEffect({100, 60}, 2, 3, 0, Direction::Right);
    display->showEffect({100, 60}, 0, 2, 0, Direction::Right);
    display->showEffect({100, 60}, 2, 4, 0, Direction::Right);  // no room
    EXPECT_EQ(stack->usedSlots(), 3);
    EXPECT_EQ(stack->currentTurn(), 1 + 3 + 2);
    for (int slot = 0; slot < bot_effects_fx::kSlotCount; ++slot) {
        EXPECT_EQ(stack->rank(slot), slot);
        EXPECT_EQ(row(slot), slot);
    }

    display->turn();  // the lowest bar (one turn) runs out
    EXPECT_EQ(stack->usedSlots(), 2);
    EXPECT_EQ(stack->rank(0), -1);
    EXPECT_EQ(stack->rank(1), 0);
    EXPECT_EQ(stack->rank(2), 1);
    EXPECT_EQ(stack->currentTurn(), 2 + 1);
    advance(kSlideFrames / 2);
    EXPECT_GT(row(1), 0);  // still sliding
    advance(kSlideFrames / 2 + 1);
    EXPECT_EQ(row(1), 0);
    EXPECT_EQ(row(2), 1);

    // A new effect takes the free slot, on top of the two still counting.
    display->showEffect({100, 60}, 0, 2, 0, Direction::Right);
    EXPECT_EQ(stack->rank(0), 2);
    EXPECT_EQ(row(0), 2);
}

TEST_F(EffectsBotTest, ThePanelFadesOutWithTheLastBar) {
    display->showEffect({100, 60}, 0, 2, 0, Direction::Left);
    advance(kFadeFrames + 1);
    EXPECT_EQ(stack->back()->getOpacity(), 255);
    display->turn();
    advance(kFadeFrames + 1);
    EXPECT_EQ(stack->back()->getOpacity(), 255);  // one turn still to show
    display->turn();
    EXPECT_EQ(stack->usedSlots(), 0);
    advance(kFadeFrames + 1);
    EXPECT_EQ(stack->back()->getOpacity(), 0);
    EXPECT_EQ(stack->line()->getOpacity(), 0);
}

TEST_F(EffectsBotTest, HidingFreesEverySlot) {
    display->showEffect({100, 60}, 0, 3, 0, Direction::Up);
    display->showEffect({100, 60}, 2, 3, 0, Direction::Up);
    display->hideEffect();
    EXPECT_EQ(stack->usedSlots(), 0);
    EXPECT_EQ(stack->currentTurn(), 0);
    advance(kFadeFrames + 1);
    EXPECT_EQ(stack->back()->getOpacity(), 0);
    display->showEffect({100, 60}, 0, 1, 0, Direction::Up);
    EXPECT_EQ(stack->rank(0), 0);  // a fresh stack starts at the bottom row
}

TEST_F(EffectsBotTest, ThePanelStandsWhereTheBotsRankAndFacingLeaveRoom) {
    struct Case {
        int rank;
        Direction facing;
        engine::Vec2 panel;
        bool mirrored;
    };
    const Case cases[] = {
        {0, Direction::Left, {-150, 90}, false},
        {1, Direction::Up, {20, 70}, true},  // the second bot on a node stands on the other side
        {3, Direction::Down, {-40, 170}, false},
        {4, Direction::Right, {0, 0}, false},  // beyond the table
    };
    for (const Case& c : cases) {
        display->showEffect({300, 200}, 0, 1, c.rank, c.facing);
        EXPECT_EQ(display->getPosition(), engine::Vec2(300, 200));
        EXPECT_EQ(stack->back()->getPosition(), c.panel) << "rank " << c.rank;
        EXPECT_EQ(stack->line()->isFlippedX(), c.mirrored) << "rank " << c.rank;
        display->hideEffect();
    }
}

}  // namespace
