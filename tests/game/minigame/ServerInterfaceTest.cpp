// The hacking screen on the shipped layout, headless, driven as the level drives it (update each
// frame) with touches through the engine's dispatcher: the entry animation's timing, the tutorial of a
// profile's first game, drops that stay or are thrown back, time running out, the win, the bypass,
// the last-ten-seconds warning and the same codes from the same seed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MinigameScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/widgets/LabelAnimated.h"
#include "support/LevelFixture.h"

using engine::Vec2;
using namespace minigame_test;

namespace {

// Drives a hacking screen frame by frame and checks what it shows, plays and stores at exact frame
// counts, 60 to the second. SetUp prepares the level fixture and makes the screen, which stays
// closed until a test opens it. Most of the work then goes through openAndPlay, drag, gather or
// tapBypass, with runUntil counting the frames to the next change. A reset starts a new game on
// the same screen, while the hacked flag, kept per server, and the profile outlast it.
class ServerInterfaceTest : public LevelFixture {
protected:
    // makeScreen() adds to the scene of the base fixture, so the base is set up first. The fixed
    // seed gives the same codes in each run, and the cleared tutorial flag lets a game go from its
    // entry animation straight to play.
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        Desktop::addContentSearchPaths();  // the fonts and string tables, as the game finds them
        engine::Random::instance().seed(1);
        profile()->header().minigameTutorial = 0;
        screen = makeScreen();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        engine::Label::releaseFontAtlases();  // the result and tutorial texts' glyphs, for the next test
    }

    // Asks for the instance on each call instead of keeping a pointer, so it stays right after a
    // test destroys the profile and loads it again.
    static UserProfile* profile() { return UserProfile::getInstance(); }
    // An ASSERT needs a function returning void, so a failed creation is reported by EXPECT and
    // null is kept out of the scene by hand.
    ServerInterface* makeScreen() {
        ServerInterface* made = ServerInterface::create();
        EXPECT_NE(made, nullptr);
        if (made) scene->addChild(made);
        return made;
    }
    // Play normally starts at frame 247, well under the 600 allowed. A failed ASSERT in here
    // leaves only this helper, not the test that called it.
    void openAndPlay() {
        open(screen);
        ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Playing; }), 600);
    }
    // A label that is not in the layout gives a text no expectation matches, so the test fails
    // with a readable message instead of reading through null.
    std::string text(const char* name) const {
        engine::ui::Text* label = screen->label(name);
        return label ? label->getString() : "<missing>";
    }
    engine::Color4B timerColour() const { return screen->label(server_interface::kLabelTimer1)->getTextColor(); }
    // The blink is an action with a fixed tag on the node, so it can be asked for without watching
    // the opacity over several frames.
    bool blinking(const char* name) const {
        return screen->child(name)->getActionByTag(server_interface::kBlinkTag) != nullptr;
    }
    static std::string lastSound() { return engine::AudioEngine::getInstance()->lastEffect(); }
    // Presses and releases on the same point with no frame in between. The callers check sound,
    // text and balance right afterwards, so the tap has to take effect inside the dispatch.
    void tapBypass() {
        engine::Node* button = screen->child(server_interface::kButtonBypass);
        const engine::Size size = button->getContentSize();
        const Vec2 centre = button->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
        input().touchBegan(centre);
        input().touchEnded(centre);
    }
    // Targets first, then the grid in index order, so two screens can be compared with one vector
    // comparison.
    static std::vector<int> codes(const ServerInterface* s) {
        std::vector<int> all;
        for (int k = 0; k < minigame_rules::kSlots; ++k) all.push_back(s->targetTile(k)->codeId());
        for (int i = 0; i < minigame_rules::kGridTiles; ++i) all.push_back(s->gridTile(i)->codeId());
        return all;
    }

    ServerInterface* screen = nullptr;
};

TEST_F(ServerInterfaceTest, TheTargetsAppearThenTheGridTileByTileThenPlayStarts) {
    open(screen);
    EXPECT_EQ(screen->state(), MinigameState::Prepared);
    // -1 stands for not seen yet; the loop below stores only the first frame on which a tile is
    // visible.
    std::vector<int> targetFrames(minigame_rules::kSlots, -1), gridFrames(minigame_rules::kGridTiles, -1);
    int playFrame = -1;
    for (int frame = 1; frame <= 600 && playFrame < 0; ++frame) {
        runFrame(screen);
        for (int k = 0; k < minigame_rules::kSlots; ++k)
            if (targetFrames[size_t(k)] < 0 && screen->targetTile(k)->isVisible()) targetFrames[size_t(k)] = frame;
        for (int i = 0; i < minigame_rules::kGridTiles; ++i)
            if (gridFrames[size_t(i)] < 0 && screen->gridTile(i)->isVisible()) gridFrames[size_t(i)] = frame;
        if (screen->state() == MinigameState::Playing) playFrame = frame;
        ASSERT_EQ(text(server_interface::kLabelTimer1), "00:59") << "the clock waits for play, frame " << frame;
    }
    // 1 s, then the targets 0.4 s apart; 0.4 s after the last the grid, 0.1 s apart; 0.1 s later, play.
    // load() counts as run during the first frame, whose next 60 steps make 1 s.
    EXPECT_EQ(targetFrames[0], 61);
    for (int k = 1; k < minigame_rules::kSlots; ++k) EXPECT_EQ(targetFrames[size_t(k)] - targetFrames[size_t(k - 1)], 24);
    EXPECT_EQ(gridFrames[0] - targetFrames[3], 24);
    for (int i = 1; i < minigame_rules::kGridTiles; ++i) EXPECT_EQ(gridFrames[size_t(i)] - gridFrames[size_t(i - 1)], 6) << i;
    EXPECT_EQ(playFrame - gridFrames[14], 6);
    EXPECT_EQ(lastSound(), constants::kSoundMinigameSlot);

    // The clock still read 00:59 on the frame that started play. One frame of play takes it just
    // under 59 s and it shows 00:58, so fractions are dropped.
    runFrame(screen);
    EXPECT_EQ(text(server_interface::kLabelTimer1), "00:58");
    EXPECT_EQ(text(server_interface::kLabelTimer2), "00:58");
    // The grid moves 100 points a second, so one frame takes the tile from 50 to about 51.67. An
    // exact match also shows that it stood still during the entry animation.
    EXPECT_FLOAT_EQ(screen->gridTile(0)->getPositionY(), 50.f + 100.f * kFrame);

    // Later packs give 45 seconds.
    pointProfileAt(2, 0, 0);
    // reset() alone picks the length of the game from the profile's position; no load() is needed
    // to see it on the clock.
    screen->reset();
    EXPECT_EQ(text(server_interface::kLabelTimer1), "00:45");
}

TEST_F(ServerInterfaceTest, TheFirstGameOfAProfileShowsTheTutorialWithTheClockStopped) {
    profile()->header().minigameTutorial = 1;
    open(screen);
    // Waits out both entry states instead of naming the next one, so that a game which skipped the
    // tutorial fails at once on the check below.
    ASSERT_LE(runUntil(screen, [&] { return screen->state() != MinigameState::Prepared &&
                                               screen->state() != MinigameState::Appearing; }),
              600);
    ASSERT_EQ(screen->state(), MinigameState::Tutorial);
    // The flag is cleared and saved state aside, already when the tutorial starts, not when it
    // ends.
    EXPECT_EQ(profile()->header().minigameTutorial, 0);
    EXPECT_EQ(screen->gridTile(7)->slotSprite()->getOpacity(), 100) << "the grid is dimmed";
    ASSERT_NE(screen->tutorialTile(), nullptr);
    EXPECT_EQ(screen->tutorialTile()->codeId(), screen->game().targetCode(0));
    // This local hides the text() helper, which is why the clock is read through this-> further
    // down.
    engine::Node* text = screen->root()->getChildByTag(server_interface::kTutorialTextTag);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());

    const Vec2 before = screen->gridTile(0)->getPosition();
    // 1 s, the 2 s move to the first gathered slot, 1.5 s: 4.5 s.
    const int frames = runUntil(screen, [&] { return screen->state() == MinigameState::Playing; });
    // 4.5 s at 60 frames a second are 270 frames, with one frame allowed either way for rounding
    // of the summed steps.
    EXPECT_NEAR(frames, 270, 1);
    EXPECT_EQ(screen->gridTile(0)->getPosition(), before) << "nothing scrolled";
    EXPECT_EQ(this->text(server_interface::kLabelTimer1), "00:59");
    // The tile has to end at the first gathered slot, 87 points right of that node's own position.
    EXPECT_NEAR(screen->tutorialTile()->getPositionX(), screen->child("gatheredSlot1")->getPositionX() + 87.f, 0.01f);
    EXPECT_FALSE(screen->tutorialTile()->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(screen->gridTile(7)->slotSprite()->getOpacity(), 255);

    // Once seen, never again.
    screen->reset();
    screen->load();
    ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Playing; }), 600);
}

TEST_F(ServerInterfaceTest, AMatchingDropStaysAndAWrongOneFlashesAndIsThrownBack) {
    openAndPlay();
    const int target = screen->game().targetCode(0);
    const int wrong = gridTileWhere(screen, [target](int code) { return code != target; });
    ASSERT_GE(wrong, 0);
    // Kept before the drag, so that the slot is compared with what the tile carried when it was
    // picked up.
    const int wrongCode = screen->gridTile(wrong)->codeId();
    drag(screen, onScreen(screen->gridTile(wrong)), gatheredSlotCentre(screen, 0));
    ServerCode* slot = screen->gatheredTile(0);
    // No frame has run since the release, so the drop itself fills the slot, hides the dragged
    // tile and plays the error sound. The slot shows the wrong code without being locked.
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->codeId(), wrongCode);
    EXPECT_FALSE(slot->locked());
    EXPECT_FALSE(screen->draggedTile()->isVisible());
    EXPECT_EQ(lastSound(), constants::kSoundError1);
    for (int i = 0; i < 13; ++i) runFrame(screen);  // the drop's frame, then 0.2 s
    EXPECT_EQ(slot->slotSprite()->getColor(), engine::Color3B(255, 0, 0)) << "red 0.2 s after the drop";
    EXPECT_EQ(screen->targetTile(0)->slotSprite()->getColor(), engine::Color3B(255, 0, 0));
    // 42 more frames make 55: one for the drop's own frame and 54 for 0.9 s.
    const int gone = runUntil(screen, [&] { return !slot->isVisible(); }, 120);
    EXPECT_EQ(13 + gone, 55) << "thrown back 0.9 s after the drop";

    ASSERT_TRUE(gather(screen, 0));
    EXPECT_EQ(lastSound(), constants::kSoundMinigameLock);
    EXPECT_EQ(slot->codeId(), target);
    // 120 frames are 2 s, more than twice the time after which a wrong tile was thrown back.
    for (int i = 0; i < 120; ++i) runFrame(screen);
    EXPECT_TRUE(slot->isVisible()) << "a match stays";
    EXPECT_TRUE(slot->locked());
    // A locked slot takes no other tile.
    const int other = gridTileWhere(screen, [target](int code) { return code != target; });
    ASSERT_GE(other, 0);
    drag(screen, onScreen(screen->gridTile(other)), gatheredSlotCentre(screen, 0));
    EXPECT_EQ(slot->codeId(), target);
    EXPECT_EQ(slot->slotSprite()->getColor(), engine::Color3B::white()) << "no flash";
}

TEST_F(ServerInterfaceTest, AnOpenScreenTakesEveryTouchAndAHiddenOneNone) {
    int heardBelow = 0;
    engine::Node* below = engine::Node::create();
    scene->addChild(below, -1);
    // The listener sits on a node below the screen and claims what reaches it, so its count tells
    // which touches the screen let through.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) { ++heardBelow; return true; };
    input().addEventListenerWithSceneGraphPriority(listener, below);

    input().touchBegan({568.f, 320.f});
    input().touchEnded({568.f, 320.f});
    EXPECT_EQ(heardBelow, 1) << "hidden, the screen lets touches through";
    open(screen);
    // One point in the middle and one in a corner, sent before a frame has run, so the entry
    // animation has not begun. The count has to stay at 1.
    for (const Vec2 p : {Vec2(568.f, 320.f), Vec2(5.f, 5.f)}) {
        input().touchBegan(p);
        input().touchEnded(p);
    }
    EXPECT_EQ(heardBelow, 1) << "open, even before play, it takes them all";
}

TEST_F(ServerInterfaceTest, RunningOutOfTimeTypesTheFailureAndReportsFailedTwoSecondsLater) {
    openAndPlay();
    // The 59 s of play are 3540 frames, so the limit of 3600 leaves one second to spare.
    ASSERT_LE(runUntil(screen, [&] { return screen->state() != MinigameState::Playing; }), 60 * 60);
    EXPECT_EQ(screen->state(), MinigameState::Failing);
    EXPECT_EQ(lastSound(), constants::kSoundMinigameFail);
    EXPECT_EQ(text(server_interface::kLabelTimer1), "00:00");
    ASSERT_NE(screen->failedLabel(), nullptr);
    EXPECT_TRUE(screen->failedLabel()->isVisible());
    EXPECT_EQ(screen->failedLabel()->getString(), "ACCESS DENIED");
    EXPECT_EQ(screen->failedLabel()->getTextColor(), engine::Color4B(server_interface::kFailedResultColor, 255))
        << "a failure is not shown in the winning green";
    // The Failing state comes at once, but failed(), which the level waits for, turns true only
    // after the text is typed and the pause is over.
    EXPECT_FALSE(screen->failed());
    // 13 characters: the last 1.2 s after the first, then 2 s.
    const int frames = runUntil(screen, [&] { return screen->failed(); }, 600);
    // 1.2 s and 2 s make 3.2 s, or 192 frames.
    EXPECT_NEAR(frames, 192, 2);
    EXPECT_FALSE(screen->hacked());
    EXPECT_EQ(screen->gridTile(0)->codeSprite()->getOpacity(), 0) << "the grid faded out";

    // The level resets it: a new game, open slots, the result gone.
    screen->reset();
    EXPECT_FALSE(screen->failed());
    EXPECT_FALSE(screen->failedLabel()->isVisible());
    EXPECT_EQ(screen->gridTile(0)->codeSprite()->getOpacity(), 255);
}

TEST_F(ServerInterfaceTest, TheFourthMatchWinsAndTheServerIsHackedTwoSecondsAfterTheLabel) {
    openAndPlay();
    for (int slot = 0; slot < minigame_rules::kSlots; ++slot) ASSERT_TRUE(gather(screen, slot)) << slot;
    // The fourth drop changes the state within the release, while hacked() stays false until the
    // label has been typed and 2 s have passed: 3.3 s, or 198 frames.
    EXPECT_EQ(screen->state(), MinigameState::Hacked);
    EXPECT_EQ(lastSound(), constants::kSoundMinigameWin);
    ASSERT_NE(screen->hackedLabel(), nullptr);
    EXPECT_TRUE(screen->hackedLabel()->isVisible());
    EXPECT_FALSE(screen->hacked());
    // "ACCESS GRANTED", 14 characters: the last 1.3 s after the first, then 2 s.
    EXPECT_NEAR(runUntil(screen, [&] { return screen->hacked(); }, 600), 198, 2);

    // The flag is the server's, for the whole level.
    screen->reset();
    // open() used server 3 by default. Server 4 was not won and reads false; going back to 3 shows
    // that neither reset() nor the change of server cleared its flag.
    screen->setServerId(4);
    EXPECT_FALSE(screen->hacked());
    screen->setServerId(3);
    EXPECT_TRUE(screen->hacked());
}

TEST_F(ServerInterfaceTest, TheBypassRefusesBelowFiveHundredAndOtherwiseTakesThemAndEndsTheGameAtOnce) {
    // One short of the price, and set before open(), whose reset() decides whether the offer is
    // dim.
    profile()->header().bitcoins = 499;
    open(screen);
    engine::Node* button = screen->child(server_interface::kButtonBypass);
    const engine::Color4B dimText(server_interface::kBypassDimTextColor, 255);
    EXPECT_EQ(button->getOpacity(), server_interface::kBypassDimOpacity) << "an offer the player cannot pay is dim";
    EXPECT_EQ(screen->label(server_interface::kLabelBypass1)->getTextColor(), dimText);
    EXPECT_EQ(screen->child(server_interface::kLabelBypass2)->getOpacity(), server_interface::kBypassDimShadowOpacity);
    // Frame 70 lies between the first target at 61 and the second at 85, so the taps below fall in
    // the middle of the entry animation.
    for (int i = 0; i < 70; ++i) runFrame(screen);  // the first target has appeared
    tapBypass();
    EXPECT_EQ(lastSound(), constants::kSoundError2);
    EXPECT_EQ(text(server_interface::kLabelBypass1), "NO BITCOINS");
    EXPECT_EQ(text(server_interface::kLabelBypass2), "NO BITCOINS");
    EXPECT_TRUE(blinking(server_interface::kLabelBypass1));
    EXPECT_EQ(profile()->header().bitcoins, 499);
    EXPECT_FALSE(screen->hacked());

    // No reset() in between: the tap reads the balance itself, so the offer can be paid although
    // it was drawn dim.
    profile()->header().bitcoins = 500;
    tapBypass();
    EXPECT_EQ(lastSound(), constants::kSoundMinigameWin);
    EXPECT_EQ(profile()->header().bitcoins, 0);
    // Unlike a won game, which takes 198 frames to report, the bypass sets the flag within the
    // tap.
    EXPECT_TRUE(screen->hacked()) << "the level sees it on its next frame, during the entry animation";
    // The second target was due at frame 85 and these frames run to 190, so it would be visible by
    // now had the animation gone on.
    for (int i = 0; i < 120; ++i) runFrame(screen);
    EXPECT_FALSE(screen->targetTile(1)->isVisible()) << "the entry animation stopped";
    tapBypass();
    EXPECT_EQ(profile()->header().bitcoins, 0) << "a hacked server is not paid for again";
    // Drops the profile in memory and loads it again, so the 0 has to come from what was stored.
    UserProfile::destroyInstance();
    UserProfile::getInstance()->load();
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 0) << "saved";

    // Brings back the offer's text and ends the blinking that the refusal started.
    screen->reset();
    EXPECT_EQ(text(server_interface::kLabelBypass1), "BYPASS (500B)");
    EXPECT_FALSE(blinking(server_interface::kLabelBypass1));
    EXPECT_EQ(button->getOpacity(), server_interface::kBypassDimOpacity) << "0 left after paying";

    profile()->header().bitcoins = 500;  // exactly the price lights the offer again
    screen->reset();
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_NE(screen->label(server_interface::kLabelBypass1)->getTextColor(), dimText);
    EXPECT_GT(screen->child(server_interface::kLabelBypass2)->getOpacity(), server_interface::kBypassDimShadowOpacity);
}

TEST_F(ServerInterfaceTest, TheLastTenSecondsRecolourTheClockAndBlinkTheBypassOnlyInTheFirstGame) {
    const engine::Color4B normal(server_interface::kTimerColor, 255), warning(server_interface::kTimerWarningColor, 255);
    // The same screen plays both games. The colour warning returns in the second one, the blinking
    // does not, so reset() must not bring it back.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        openAndPlay();
        EXPECT_EQ(timerColour(), normal);
        // The text reaches 00:09 as soon as less than 10 s are left, about 49 s into play, and the
        // warning has to be on by that same frame.
        ASSERT_LE(runUntil(screen, [&] { return text(server_interface::kLabelTimer1) == "00:09"; }), 60 * 60);
        EXPECT_EQ(timerColour(), warning);
        EXPECT_EQ(screen->label(server_interface::kLabelTimer2)->getTextColor(), warning);
        EXPECT_EQ(blinking(server_interface::kLabelBypass1), game == 1);
        EXPECT_EQ(blinking(server_interface::kLabelBypass2), game == 1);
        // Lets the game run out and the failure finish, so that the second round starts from a
        // game that really ended.
        ASSERT_LE(runUntil(screen, [&] { return screen->failed(); }), 60 * 60);
        screen->reset();
        EXPECT_EQ(timerColour(), normal);
        EXPECT_FALSE(blinking(server_interface::kLabelBypass1));
    }
}

TEST_F(ServerInterfaceTest, TheSameSeedDrawsTheSameCodes) {
    auto playedCodes = [&](uint64_t seed) {
        // Seeded before the screen is made, so that whatever making, opening and playing it draws
        // comes from the same start.
        engine::Random::instance().seed(seed);
        ServerInterface* made = makeScreen();
        open(made);
        // The condition never holds, so 600 frames run: about 247 of entry animation and the rest,
        // nearly 6 s, of play.
        runUntil(made, [&] { return false; }, 10 * kFramesPerSecond);  // some rows wrap
        // Copied out before the screen leaves the scene, since the pointer may not be used after
        // that.
        std::vector<int> all = codes(made);
        made->removeFromParent();
        return all;
    };
    const std::vector<int> first = playedCodes(7);
    EXPECT_EQ(playedCodes(7), first);
    // A second seed has to give other codes; otherwise codes that ignored the seed would pass the
    // line above.
    EXPECT_NE(playedCodes(8), first);
}

}  // namespace
