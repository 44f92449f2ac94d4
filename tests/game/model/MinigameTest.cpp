// The server hacking minigame's rules without a screen: the states a game passes through, the clock,
// the scrolling grid and its wrap, grabbing and dropping tiles on the gathered slots, and the bypass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/Minigame.h"

using engine::Vec2;
using K = MinigameEventKind;
using S = MinigameState;

namespace {

constexpr float kFrame = 1.f / 60.f;

/// Hands out the codes in order, then 14 for ever: the first fifteen are the grid's (tile i shows
/// i % 14 + 1), the next four the targets (the codes of tiles 2, 4, 6 and 8), then what wraps draws.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<int> codes) : codes_(std::move(codes)) {}
    int operator()(int low, int high) {
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, minigame_rules::kCodes);
        return next_ < codes_.size() ? codes_[next_++] : high;
    }

private:
    std::vector<int> codes_;
    size_t next_ = 0;
};

std::vector<int> scriptedCodes() {
    std::vector<int> codes;
    for (int i = 0; i < minigame_rules::kGridTiles; ++i) codes.push_back(i % minigame_rules::kCodes + 1);
    for (int target : {3, 5, 7, 9}) codes.push_back(target);
    for (int wrapped : {11, 12, 13}) codes.push_back(wrapped);  // the top row's first wrap
    return codes;
}

std::string kindsText(const MinigameEvents& events) {
    std::string text;
    for (const MinigameEvent& e : events) text += std::string(text.empty() ? "" : " ") + minigameEventName(e.kind);
    return text;
}

class MinigameTest : public ::testing::Test {
protected:
    /// Slots down the left of the screen, 100 apart; the grid's container sits at the origin.
    static Vec2 slotPosition(int slot) { return {40.f, 560.f - 100.f * float(slot)}; }
    static Vec2 slotCentre(int slot) { return slotPosition(slot) + Vec2(88.f, -35.f); }

    void SetUp() override {
        for (int k = 0; k < minigame_rules::kSlots; ++k) game.setSlotPosition(k, slotPosition(k));
        game.reset(0);
    }
    void startPlaying(bool tutorial = false) {
        game.targetsShown();
        game.gridShown(tutorial);
    }
    /// Picks up grid tile `tile` and lets it go at `point`.
    MinigameEvents dragTo(int tile, Vec2 point) {
        const MinigameEvents grabbed = game.grab(game.tilePosition(tile));
        EXPECT_EQ(kindsText(grabbed), "TileGrabbed");
        game.moveDrag(point);
        return game.release();
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) game.update(kFrame);
    }

    Minigame game{ScriptedDraw(scriptedCodes())};
};

TEST(MinigameStates, TableOfSteps) {
    struct Case {
        S before;
        MinigameStep step;
        S after;
    };
    using St = MinigameStep;
    const Case cases[] = {
        {S::Failed, St::Reset, S::Prepared},         {S::Hacked, St::Reset, S::Prepared},
        {S::Prepared, St::TargetsShown, S::Appearing}, {S::Playing, St::TargetsShown, S::Playing},
        {S::Appearing, St::GridShown, S::Playing},   {S::Appearing, St::GridShownWithTutorial, S::Tutorial},
        {S::Prepared, St::GridShown, S::Prepared},   {S::Tutorial, St::TutorialEnded, S::Playing},
        {S::Prepared, St::TutorialEnded, S::Prepared}, {S::Playing, St::AllGathered, S::Hacked},
        {S::Tutorial, St::AllGathered, S::Tutorial}, {S::Playing, St::TimeUp, S::Failing},
        {S::Hacked, St::TimeUp, S::Hacked},          {S::Failing, St::FailShown, S::Failed},
        {S::Playing, St::FailShown, S::Playing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextMinigameState(c.before, c.step), c.after) << int(c.before) << " step " << int(c.step);
}

TEST_F(MinigameTest, TheTargetsAreDrawnAfterTheGridAndTilesStartOnTheirRowsAndColumns) {
    EXPECT_EQ(game.targetCode(0), 3);
    EXPECT_EQ(game.targetCode(3), 9);
    EXPECT_EQ(game.tilePosition(0), Vec2(120.f, 50.f));
    EXPECT_EQ(game.tilePosition(5), Vec2(610.f, 145.f));
    EXPECT_EQ(game.tilePosition(14), Vec2(610.f, 430.f));
    EXPECT_EQ(game.tileCode(13), 14);
    EXPECT_EQ(game.tileCode(14), 1);
}

TEST_F(MinigameTest, AMatchingDropLocksItsSlotAndAWrongOneIsThrownBackLeavingTheSlotOpen) {
    startPlaying();
    // Tile 3 shows 4; slot 0 wants 3.
    MinigameEvents events = dragTo(3, slotCentre(0));
    EXPECT_EQ(kindsText(events), "TileReleased SlotMismatched");
    EXPECT_EQ(events.back(), MinigameEvent(K::SlotMismatched, 0, 4));
    EXPECT_FALSE(game.locked(0));
    EXPECT_FALSE(game.dragging());

    events = dragTo(2, slotCentre(0) + Vec2(49.f, -49.f));
    EXPECT_EQ(kindsText(events), "TileReleased SlotMatched");
    EXPECT_EQ(events.back(), MinigameEvent(K::SlotMatched, 0, 3));
    EXPECT_TRUE(game.locked(0));
    EXPECT_EQ(game.gatheredCode(0), 3);

    // A locked slot takes nothing more; a drop beside every slot is simply let go.
    EXPECT_EQ(kindsText(dragTo(2, slotCentre(0))), "TileReleased");
    EXPECT_EQ(kindsText(dragTo(4, slotCentre(1) + Vec2(50.f, 0.f))), "TileReleased");
    EXPECT_EQ(game.gatheredCode(1), 0);
}

TEST_F(MinigameTest, TheFourthMatchWinsAndTheServerIsHackedOnceTheLabelHasBeenRead) {
    startPlaying();
    const int matching[] = {2, 4, 6, 8};
    MinigameEvents last;
    for (int k = 0; k < minigame_rules::kSlots; ++k) last = dragTo(matching[k], slotCentre(k));
    EXPECT_EQ(kindsText(last), "TileReleased SlotMatched AllGathered");
    EXPECT_EQ(game.state(), S::Hacked);
    EXPECT_FALSE(game.hacked()) << "not before the label has been read";

    // The won game stands still.
    const float seconds = game.seconds();
    EXPECT_TRUE(game.update(kFrame).empty());
    EXPECT_EQ(game.seconds(), seconds);
    EXPECT_TRUE(game.grab(game.tilePosition(0)).empty());

    game.markHacked();
    EXPECT_TRUE(game.hacked());
    game.setServerId(7);
    EXPECT_FALSE(game.hacked()) << "the flag is the server's";
}

TEST_F(MinigameTest, ATileGrabbedKeepsItsCodeWhileItsGridTileWrapsWithANewOne) {
    startPlaying();
    // The top row (tiles 12 to 14, y 430): the next frame lifts it past the wrap.
    ASSERT_EQ(kindsText(game.grab(game.tilePosition(14))), "TileGrabbed");
    const MinigameEvents events = game.update(kFrame);
    EXPECT_EQ(events, (MinigameEvents{{K::TileWrapped, 12, 11}, {K::TileWrapped, 13, 12}, {K::TileWrapped, 14, 13}}));
    EXPECT_EQ(game.tilePosition(14), Vec2(610.f, -40.f));
    EXPECT_EQ(game.tileCode(14), 13);
    EXPECT_EQ(game.draggedCode(), 1);
    // Every other tile rose by one frame of scrolling.
    EXPECT_FLOAT_EQ(game.tilePosition(0).y, 50.f + 100.f * kFrame);
}

TEST_F(MinigameTest, GrabbingFindsTheFirstTileNearTheTouchOnScreen) {
    // The grid drawn at half size, 300 units in: tile 4's centre (365, 145) shows at (482.5, 172.5).
    game.setGridToScreen({0.5f, 0.f, 0.f, 0.5f, 300.f, 100.f});
    startPlaying();
    EXPECT_EQ(game.grab({482.5f + 100.f, 172.5f + 50.f}), MinigameEvents{MinigameEvent(K::TileGrabbed, 4, 5)});
    game.release();
    // Rows are 47.5 apart on screen: a touch between two rows takes the lower one, found first.
    EXPECT_EQ(game.grab({482.5f, 172.5f + 47.5f / 2.f}).front().index, 4);
    game.release();
    // Columns show at x 360, 482.5 and 605, rows at y 125 to 315.
    EXPECT_TRUE(game.grab({482.5f, 315.f + 51.f}).empty()) << "51 above the top row";
    EXPECT_TRUE(game.grab({605.f + 101.f, 172.5f}).empty()) << "101 right of the last column";
    EXPECT_FALSE(game.dragging());
}

TEST_F(MinigameTest, TouchesDoNothingBeforePlay) {
    game.targetsShown();
    EXPECT_TRUE(game.grab(game.tilePosition(0)).empty());
    game.gridShown(true);
    EXPECT_TRUE(game.grab(game.tilePosition(0)).empty()) << "the tutorial runs";
    EXPECT_TRUE(game.release().empty());
}

TEST_F(MinigameTest, TheClockStartsBySeasonOfPackAndStandsStillOutsidePlay) {
    struct Case {
        int pack;
        const char* shown;
    };
    for (const Case& c : {Case{0, "00:59"}, Case{1, "00:59"}, Case{2, "00:45"}, Case{5, "00:45"}}) {
        game.reset(c.pack);
        EXPECT_EQ(game.timerText(), c.shown) << "pack " << c.pack;
        EXPECT_FALSE(game.timerWarning());
    }
    game.reset(0);
    const Vec2 before = game.tilePosition(0);
    auto expectStill = [&](const char* when) {
        EXPECT_TRUE(game.update(1.f).empty()) << when;
        EXPECT_EQ(game.timerText(), "00:59") << when;
        EXPECT_EQ(game.tilePosition(0), before) << when;
    };
    expectStill("prepared");
    game.targetsShown();
    expectStill("while the grid appears");
    ASSERT_EQ(game.gridShown(true), S::Tutorial);
    expectStill("in the tutorial");
    game.tutorialEnded();
    game.update(0.5f);
    EXPECT_EQ(game.timerText(), "00:58");
    EXPECT_FLOAT_EQ(game.tilePosition(0).y, 100.f);
}

TEST_F(MinigameTest, RunningOutOfTimeFailsAfterTheWarningOfTheLastTenSeconds) {
    startPlaying();
    std::vector<std::string> log;  // "frame event"
    for (int frame = 1; frame <= 60 * 60 && game.state() == S::Playing; ++frame) {
        for (const MinigameEvent& e : game.update(kFrame)) {
            if (e.kind != K::TileWrapped) log.push_back(std::to_string(frame) + " " + minigameEventName(e.kind));
        }
        if (game.timerText() == "00:10") {
            EXPECT_FALSE(game.timerWarning());
        }
    }
    // 00:09 shows once 49 s have gone (frame 2940, within float rounding); 59 s run out near frame 3540.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(std::stoi(log[0]), 2940, 1) << log[0];
    EXPECT_NE(log[0].find("WarningStarted"), std::string::npos);
    EXPECT_NEAR(std::stoi(log[1]), 3540, 1) << log[1];
    EXPECT_NE(log[1].find("TimeUp"), std::string::npos);
    EXPECT_EQ(game.timerText(), "00:00");
    EXPECT_TRUE(game.timerWarning());
    EXPECT_EQ(game.state(), S::Failing);
    EXPECT_FALSE(game.failed()) << "not before the label has been read";
    game.failShown();
    EXPECT_TRUE(game.failed());
    EXPECT_FALSE(game.hacked());

    // The next game of the level shows the warning colour again but starts no second warning.
    game.reset(0);
    EXPECT_FALSE(game.failed());
    startPlaying();
    bool warned = false;
    while (game.state() == S::Playing)
        for (const MinigameEvent& e : game.update(kFrame)) warned = warned || e.kind == K::WarningStarted;
    EXPECT_FALSE(warned);
    EXPECT_TRUE(game.warningShown());
}

TEST_F(MinigameTest, ALetGoAfterTheClockRanOutDropsNothing) {
    startPlaying();
    ASSERT_FALSE(game.grab(game.tilePosition(2)).empty());
    game.update(60.f);
    ASSERT_EQ(game.state(), S::Failing);
    game.moveDrag(slotCentre(0));
    EXPECT_EQ(kindsText(game.release()), "TileReleased");
    EXPECT_FALSE(game.locked(0));
}

TEST_F(MinigameTest, TheBypassTakesExactlyTheFiveHundredAndRefusesBelow) {
    game.setServerId(3);
    EXPECT_EQ(game.bypass(499), MinigameEvents{MinigameEvent(K::BypassRefused)});
    EXPECT_FALSE(game.hacked());
    // In any state of the game, even before it is shown.
    EXPECT_EQ(game.bypass(500), MinigameEvents{MinigameEvent(K::BypassPaid, -1, 500)});
    EXPECT_TRUE(game.hacked());
    EXPECT_TRUE(game.bypass(10000).empty()) << "a server already hacked is not paid for again";

    // The flags last for the level: a new game on another server starts unhacked.
    game.setServerId(4);
    game.reset(0);
    EXPECT_FALSE(game.hacked());
    game.setServerId(3);
    EXPECT_TRUE(game.hacked());
}

TEST_F(MinigameTest, AWonGameIsNotPaidForWhileItsLabelTypes) {
    startPlaying();
    const int matching[] = {2, 4, 6, 8};
    for (int k = 0; k < minigame_rules::kSlots; ++k) dragTo(matching[k], slotCentre(k));
    ASSERT_EQ(game.state(), S::Hacked);
    EXPECT_TRUE(game.bypass(1000).empty());
}

TEST_F(MinigameTest, AResetOpensTheSlotsAndKeepsTheTargets) {
    startPlaying();
    dragTo(2, slotCentre(0));
    ASSERT_TRUE(game.locked(0));
    game.reset(2);
    EXPECT_FALSE(game.locked(0));
    EXPECT_EQ(game.gatheredCode(0), 0);
    EXPECT_EQ(game.targetCode(0), 3);
    EXPECT_EQ(game.state(), S::Prepared);
}

}  // namespace
