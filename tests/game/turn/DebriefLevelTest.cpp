// The level debrief on the shipped "win.csb": the challenge lines it writes from the profile's level
// record, the 1 s steps of its reveal, which buttons it offers, and what each button pays. The
// challenge texts and the turn limits are the shipped ones (mission 1's first level: 7 turns).

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/RewardedVideo.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/model/Progress.h"
#include "game/core/Challenges.h"
#include "game/debrief/DebriefLevel.h"
#include "support/LevelFixture.h"

namespace {

constexpr int kSecond = LevelFixture::kFramesPerSecond;

/// A video service that can show and reports a finished video when told to.
class FakeVideo : public RewardedVideo {
public:
    bool canShow() const override { return true; }
    void show() override { ++shown; }
    bool unityAdFinish() const override { return watched; }
    void unityAdReset() override { watched = false; }
    int shown = 0;
    bool watched = false;
};

class DebriefLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        Desktop::addContentSearchPaths();  // the string tables, as the game finds them
        pointProfileAt(0, 0, 0);
    }
    void TearDown() override {
        setRewardedVideo(nullptr);
        LevelFixture::TearDown();
    }

    /// The level's record as the level's end writes it: completed, with the flags of `met` slots.
    static void recordLevel(bool met0, bool met1, bool met2) {
        UserProfile* profile = UserProfile::getInstance();
        const PROFILE_HEADER& h = profile->header();
        profile->addLevelData(h.currentPack, h.currentMission, h.currentLevel);
        const bool met[3] = {met0, met1, met2};
        for (int i = 0; i < 3; ++i)
            if (met[i]) profile->completeChallenge(h.currentPack, h.currentMission, h.currentLevel, i);
    }

    DebriefLevel* show(int exitType = 53) {
        debrief_ = DebriefLevel::create();
        scene->addChild(debrief_);
        debrief_->setTypeLevel(exitType);
        debrief_->showDebrief();
        return debrief_;
    }
    bool shown(const char* name) const {
        engine::Node* node = debrief_->child(name);
        return node && node->isVisible();
    }
    std::string text(const char* name) const {
        engine::ui::Text* label = debrief_->label(name);
        return label ? label->getString() : "<missing>";
    }

    DebriefLevel* debrief_ = nullptr;
};

TEST_F(DebriefLevelTest, EachUsedSlotGetsALineWithItsStatusAndTheTurnLimitFilledIn) {
    UserProfile::getInstance()->setCurrentChallenges(0, 7, -1);
    Challenges::getInstance()->reset();  // the turn limit of the profile's level: 7
    recordLevel(true, false, false);
    show();
    EXPECT_EQ(debrief_->usedSlots(), 2);
    EXPECT_EQ(text("labelChallenge1"), "1 - Complete the level - OK");
    EXPECT_EQ(text("labelChallenge2"), "2 - Finish within 7 turns - Pending");
    EXPECT_EQ(debrief_->label("labelChallenge1")->getOpacity(), 255);
    EXPECT_EQ(debrief_->label("labelChallenge2")->getOpacity(), challenges_file::kPendingOpacity);
}

TEST_F(DebriefLevelTest, TheRevealTakesThreeOneSecondStepsThenOffersTheButtons) {
    UserProfile::getInstance()->setCurrentChallenges(0, 2, -1);
    recordLevel(true, true, false);
    show();
    for (const char* name : {"labelDebrief", "labelChallenge1", "labelChallenge2", "labelChallenge3", "labelBitcoins",
                             "buttonStop", "buttonCustomize", "buttonVideo"})
        EXPECT_FALSE(shown(name)) << name;
    advance(kSecond + 1);
    EXPECT_TRUE(shown("labelDebrief"));
    EXPECT_FALSE(shown("labelChallenge1"));
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundMinigameSlot);
    advance(kSecond);
    EXPECT_TRUE(shown("labelChallenge1"));
    EXPECT_TRUE(shown("labelChallenge2"));
    EXPECT_FALSE(shown("labelChallenge3")) << "an empty slot has no line";
    EXPECT_FALSE(shown("labelBitcoins"));
    advance(kSecond);
    EXPECT_TRUE(shown("labelBitcoins"));
    EXPECT_EQ(text("labelBitcoins"), "CREDITS... B100");
    EXPECT_TRUE(shown("buttonStop"));
    EXPECT_TRUE(shown("labelButtonStop"));
    EXPECT_EQ(text("labelButtonStop"), "CONTINUE");
    EXPECT_FALSE(shown("buttonCustomize")) << "no function is unlocked";
    EXPECT_FALSE(shown("buttonVideo")) << "no video service on this platform";
}

// Customize needs an unlocked function and a level exit; the video needs a service that can show,
// and is never offered on the first level of a pack after the first.
TEST_F(DebriefLevelTest, TheOfferedButtonsFollowTheExitTheFunctionsAndTheVideoService) {
    FakeVideo video;
    setRewardedVideo(&video);
    const struct {
        int pack, mission, level, exitType;
        bool functionUnlocked;
        bool customize, video;
    } cases[] = {
        {0, 0, 0, 53, true, true, true},  {0, 0, 1, 73, true, true, true},   {0, 0, 2, 56, true, false, true},
        {0, 0, 2, 74, true, false, true}, {0, 0, 1, 53, false, false, true}, {1, 0, 0, 53, true, true, false},
        {1, 0, 1, 53, true, true, true},  {2, 1, 0, 53, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pack) + "," + std::to_string(c.mission) + "," + std::to_string(c.level) +
                     " exit " + std::to_string(c.exitType));
        pointProfileAt(c.pack, c.mission, c.level);
        UserProfile::getInstance()->header().functionUnlocked[3] = c.functionUnlocked ? 1 : 0;
        show(c.exitType);
        advance(3 * kSecond + 1);
        EXPECT_TRUE(shown("buttonStop"));
        EXPECT_EQ(shown("buttonCustomize"), c.customize);
        EXPECT_EQ(shown("labelButtonCustomize"), c.customize);
        EXPECT_EQ(shown("buttonVideo"), c.video);
        EXPECT_EQ(shown("labelButtonResume"), c.video);
        debrief_->removeFromParent();
    }
}

TEST_F(DebriefLevelTest, TheLevelPaysByPack) {
    const int expected[] = {100, 150, 150, 200, 200};
    for (int pack = 0; pack < 5; ++pack) EXPECT_EQ(progress::levelPay(pack), expected[pack]) << pack;
}

TEST_F(DebriefLevelTest, ContinuePaysTheLevelOnceAndSaves) {
    pointProfileAt(2, 0, 1);
    UserProfile* profile = UserProfile::getInstance();
    const int before = profile->header().bitcoins;
    show();
    advance(3 * kSecond + 1);
    debrief_->onButtonStop();
    debrief_->onButtonStop();  // a second press before the scene changes
    debrief_->onButtonCustomize();
    EXPECT_TRUE(debrief_->finish());
    EXPECT_FALSE(debrief_->customize());
    EXPECT_EQ(profile->header().bitcoins, before + 150);
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundTap2);
    UserProfile saved;
    saved.load();
    EXPECT_EQ(saved.header().bitcoins, before + 150);
}

TEST_F(DebriefLevelTest, CustomizeFinishesAsCustomizeAndPaysTheLevel) {
    UserProfile* profile = UserProfile::getInstance();
    const int before = profile->header().bitcoins;
    show();
    debrief_->onButtonCustomize();
    EXPECT_TRUE(debrief_->finish());
    EXPECT_TRUE(debrief_->customize());
    EXPECT_EQ(profile->header().bitcoins, before + 100);
}

// The video button hides itself and starts the video with the blinking reward line; a video watched to
// the end adds 200 when continue is pressed.
TEST_F(DebriefLevelTest, AWatchedVideoAddsItsBonusToTheLevelsCredits) {
    FakeVideo video;
    setRewardedVideo(&video);
    UserProfile* profile = UserProfile::getInstance();
    const int before = profile->header().bitcoins;
    show();
    advance(3 * kSecond + 1);
    ASSERT_TRUE(shown("buttonVideo"));
    debrief_->onButtonVideo();
    EXPECT_EQ(video.shown, 1);
    EXPECT_FALSE(shown("buttonVideo"));
    EXPECT_FALSE(shown("labelButtonResume"));
    EXPECT_TRUE(shown("labelReward"));
    EXPECT_EQ(text("labelReward"), "Watch to the end to earn 200 bitcoins");
    EXPECT_EQ(text("labelBitcoins"), "CREDITS... B100") << "nothing is earned before the end of the video";
    advance(kSecond);
    EXPECT_EQ(text("labelBitcoins"), "CREDITS... B100");

    video.watched = true;
    advance(1);
    EXPECT_TRUE(debrief_->videoBonusShown());
    EXPECT_EQ(text("labelReward"), "Video watched: 200 bonus bitcoins earned");
    EXPECT_EQ(text("labelBitcoins"), "CREDITS... B300") << "the credits line counts the bonus";
    advance(kSecond / 4);
    EXPECT_EQ(debrief_->child("labelReward")->getOpacity(), 255) << "the earned line no longer blinks";
    EXPECT_EQ(profile->header().bitcoins, before) << "the bonus is paid on continue, not before";
    EXPECT_TRUE(video.watched) << "the report is left for continue";

    debrief_->onButtonStop();
    EXPECT_EQ(profile->header().bitcoins, before + 200 + 100);
    EXPECT_FALSE(video.watched) << "the report is taken";
}

// The reward lines start at the window's left margin, so that neither language's text sticks out of it.
TEST_F(DebriefLevelTest, TheVideoLinesStayInsideTheWindowInBothLanguages) {
    FakeVideo video;
    setRewardedVideo(&video);
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        engine::setDeviceLanguageOverride(language);
        LocalizationManager::destroyInstance();
        show();
        advance(3 * kSecond + 1);
        debrief_->onButtonVideo();
        engine::Node* window = debrief_->child("panelWindow");
        engine::Node* reward = debrief_->child("labelReward");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(reward, nullptr);
        for (bool watched : {false, true}) {
            video.watched = watched;
            advance(1);
            const engine::Rect box = reward->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.f) << "watched " << watched;
            EXPECT_LE(box.getMaxX(), window->getContentSize().width) << "watched " << watched;
            EXPECT_GT(box.size.width, 100.f) << "the line has its text";
        }
        debrief_->removeFromParent();
    }
}

TEST_F(DebriefLevelTest, SpanishPlayersReadTheirOwnTexts) {
    engine::setDeviceLanguageOverride("es");
    LocalizationManager::destroyInstance();
    Challenges::destroyInstance();
    UserProfile::getInstance()->setCurrentChallenges(0, -1, -1);
    recordLevel(true, false, false);
    show();
    advance(3 * kSecond + 1);
    EXPECT_EQ(text("labelChallenge1"), "1 - Completa el nivel - OK");
    EXPECT_EQ(text("labelDebrief"), "NIVEL HACKEADO");
    EXPECT_EQ(text("labelButtonStop"), "CONTINUAR");
}

}  // namespace

namespace {

// The challenge tracker counts into the level that is being played and lets go of it with the level:
// a level world that goes away leaves the tracker on counters of its own, with its texts.
TEST_F(DebriefLevelTest, TheTrackerCountsForTheLevelWhileItLives) {
    Challenges* challenges = Challenges::getInstance();
    EXPECT_EQ(challenges->challenge(2), "Raise no alert");
    EXPECT_EQ(challenges->challenge(10), "");
    EXPECT_EQ(challenges->turnLimit(), 7);  // the profile's level: mission 1, level 1
    {
        ChallengeCounters level;
        challenges->attachLevel(&level);
        EXPECT_EQ(level.total(challenge_rules::kMoves), 7);
        challenges->progress(challenge_rules::kAlert, 3);
        EXPECT_EQ(level.progressOf(challenge_rules::kAlert), 3);
        EXPECT_FALSE(challenges->challengeComplete(2));
        challenges->detachLevel(&level);
    }
    EXPECT_EQ(challenges->counters().progressOf(challenge_rules::kAlert), 0);
    EXPECT_TRUE(challenges->challengeComplete(2));
    challenges->detachLevel(nullptr);  // not the attached counters: nothing changes
    challenges->progress(challenge_rules::kAlert, 1);
    EXPECT_FALSE(challenges->challengeComplete(2));
}

TEST_F(DebriefLevelTest, WithoutItsFilesTheTrackerHasEmptyTextsAndNoTurnLimit) {
    useResourceRoot(writablePath());
    Challenges* challenges = Challenges::getInstance();
    EXPECT_EQ(challenges->challengeCount(), 0);
    EXPECT_EQ(challenges->challengeText(7, 12), "");
    EXPECT_EQ(challenges->turnLimit(), 0);
}

}  // namespace
