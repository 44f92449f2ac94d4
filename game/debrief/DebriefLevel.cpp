/*
 * Drives the debrief from a hidden layout to a paid and saved level. init() loads the layout and
 * hides its parts, showDebrief() writes the texts and starts a timed sequence that reveals them,
 * and the button handlers end it through leave(). A started video is followed by polling in
 * update(), which changes only what is displayed; the payment is made in leave(). The flags order
 * all this: buttonsShown_ opens the keyboard's continue, videoBonusShown_ carries the bonus into
 * the credits line, and finished_ shuts the handlers. Layout nodes are looked up by name at each
 * use, and a missing one is skipped.
 */
#include "game/debrief/DebriefLevel.h"

#include <vector>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/RewardedVideo.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/model/Progress.h"
#include "game/core/Challenges.h"

using namespace engine;

namespace {

// The layout numbers its challenge labels from 1, while the profile and the level record count
// slots from 0. Callers that hold a slot index therefore pass slot + 1: index 0 goes to
// "labelChallenge1".
std::string challengeLabelName(int slot) { return "labelChallenge" + std::to_string(slot); }

std::string localized(const char* key) {
    return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral, key);
}

/// A localized format with one "%i": the first one is replaced (the text is data, never a printf format).
std::string fillNumber(std::string format, int value) {
    // With 250, "CREDITS... B%i" becomes "CREDITS... B250". A text without "%i" is returned
    // unchanged, so a translation that lacks it shows no number.
    const size_t at = format.find("%i");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(value));
    return format;
}

void playSlotSound() { UserProfile::getInstance()->playSoundEffect(constants::kSoundMinigameSlot); }

void traceReward(int amount) {
    if (trace::enabled()) trace::event("reward " + std::to_string(amount));
}

// The exit types after which customizing may be offered; customizeOffered() refuses every other
// type.
bool levelExit(int type) { return type == 53 || type == 73; }

/// The slots of the current level that offer a challenge, in order.
std::vector<int> currentChallengeSlots() {
    const UserProfile* profile = UserProfile::getInstance();
    const int ids[debrief::kSlots] = {profile->challenge(0), profile->challenge(1), profile->challenge(2)};
    return challengeSlots(ids);
}

}  // namespace

DebriefLevel* DebriefLevel::create() { return createObject<DebriefLevel>(); }

bool DebriefLevel::init() {
    if (!Layer::init()) return false;
    loadLayout();
    // The layer stays hidden until showDebrief(), which must be called for the sequence to run.
    setVisible(false);
    return true;
}

void DebriefLevel::loadLayout() {
    root_ = CSLoader::createNode(debrief::kLayout);
    if (!root_) root_ = Node::create();  // a missing layout leaves an empty screen that still works
    addChild(root_);
    layOutInVisibleArea();
    connectButton("buttonStop", &DebriefLevel::onButtonStop);
    connectButton("buttonCustomize", &DebriefLevel::onButtonCustomize);
    connectButton("buttonVideo", &DebriefLevel::onButtonVideo);
    // Everything the sequence reveals starts hidden, so a button or label whose condition fails
    // later simply stays out of sight.
    for (const char* name : {"buttonVideo", "buttonStop", "buttonCustomize", "labelButtonResume", "labelButtonStop",
                             "labelButtonCustomize", "labelReward", "labelDebrief", "labelBitcoins"})
        setShown(name, false);
    for (int slot = 1; slot <= debrief::kSlots; ++slot) setShown(challengeLabelName(slot), false);
}

void DebriefLevel::connectButton(const char* name, void (DebriefLevel::*handler)()) {
    // A name that is absent, or belongs to a node that is not a widget, is left without a handler.
    auto* button = dynamic_cast<ui::Widget*>(child(name));
    if (button) button->addClickEventListener([this, handler](Ref*) { (this->*handler)(); });
}

void DebriefLevel::layOutInVisibleArea() {
    root_->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(root_);
}

void DebriefLevel::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // root_ is null until loadLayout() has run, so a size change before that has nothing to lay
    // out.
    if (root_) layOutInVisibleArea();
}

Node* DebriefLevel::child(const std::string& name) const {
    return root_ ? root_->findChildByNameRecursive(name) : nullptr;
}

ui::Text* DebriefLevel::label(const std::string& name) const { return dynamic_cast<ui::Text*>(child(name)); }

void DebriefLevel::setShown(const std::string& name, bool shown) {
    if (Node* node = child(name)) node->setVisible(shown);
}

int DebriefLevel::bitcoinsLevel() const { return progress::levelPay(UserProfile::getInstance()->header().currentPack); }

// ---- the sequence -----------------------------------------------------------------------------------

void DebriefLevel::showDebrief() {
    // All texts are written at once and the steps only make them visible: the title after 1
    // second, the challenges after 2, the credits and buttons after 3.
    setVisible(true);
    fillFixedTexts();
    fillChallengeTexts();
    runAction(Sequence::create(DelayTime::create(debrief::kStepSeconds), CallFunc::create([this] { showTitle(); }),
                               DelayTime::create(debrief::kStepSeconds), CallFunc::create([this] { showChallenges(); }),
                               DelayTime::create(debrief::kStepSeconds), CallFunc::create([this] { showBitcoins(); })));
}

void DebriefLevel::fillFixedTexts() {
    if (ui::Text* title = label("labelDebrief")) title->setString(localized(debrief::kKeyTitle));
    if (ui::Text* stop = label("labelButtonStop")) stop->setString(localized(debrief::kKeyContinue));
    if (ui::Text* custom = label("labelButtonCustomize")) custom->setString(localized(debrief::kKeyCustomize));
    if (ui::Text* resume = label("labelButtonResume")) resume->setString(localized(debrief::kKeyVideoButton));
    // This is the offer's text, shown when the video starts; showVideoBonusEarned() later replaces
    // it in the same label.
    if (ui::Text* reward = label("labelReward"))
        reward->setString(fillNumber(localized(debrief::kKeyVideoReward), progress::kVideoBonus));
}

// Each used slot gets its line from the level's record, which the level's end has just written.
void DebriefLevel::fillChallengeTexts() {
    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    const LEVEL_DATA record = profile->levelData(header.currentPack, header.currentMission, header.currentLevel);
    for (int slot = 1; slot <= debrief::kSlots; ++slot) setShown(challengeLabelName(slot), false);
    const std::vector<int> slots = currentChallengeSlots();
    // Slots without a challenge are not counted, and their labels stay hidden from the loop above.
    usedSlots_ = int(slots.size());
    const Challenges* challenges = Challenges::getInstance();
    for (int slot : slots) {
        ui::Text* line = label(challengeLabelName(slot + 1));
        if (!line) continue;
        // Any nonzero value in the record counts as met. The same flag picks the line's wording
        // and its opacity, so the two cannot disagree.
        const bool met = record.challenges[slot] != 0;
        line->setString(challenges->challengeLine(slot + 1, profile->challenge(slot), met, challenges->turnLimit()));
        line->setOpacity(met ? 255 : challenges_file::kPendingOpacity);
    }
}

void DebriefLevel::showTitle() {
    playSlotSound();
    setShown("labelDebrief", true);
}

void DebriefLevel::showChallenges() {
    // The lines appear together in one step, with one sound played for each. A level without
    // challenges passes this step silently but still takes its second.
    for (int slot : currentChallengeSlots()) {
        setShown(challengeLabelName(slot + 1), true);
        playSlotSound();
    }
}

void DebriefLevel::showBitcoins() {
    // From here pressContinue() works, and a bonus earned later redraws the credits line itself.
    buttonsShown_ = true;
    playSlotSound();
    // Counts the bonus at once if the video was already seen to end before this step.
    showCredits(videoBonusShown_);
    if (videoOffered()) {
        setShown("buttonVideo", true);
        setShown("labelButtonResume", true);
    }
    setShown("buttonStop", true);
    setShown("labelButtonStop", true);
    if (customizeOffered()) {
        setShown("buttonCustomize", true);
        setShown("labelButtonCustomize", true);
    }
}

void DebriefLevel::showCredits(bool videoWatched) {
    ui::Text* credits = label("labelBitcoins");
    if (!credits) return;
    const int pack = UserProfile::getInstance()->header().currentPack;
    credits->setString(fillNumber(debrief::kCreditsFormat, progress::debriefCredits(pack, videoWatched)));
    credits->setVisible(true);
}

// The first level of every pack after the first offers no video.
bool DebriefLevel::videoOffered() const {
    if (!rewardedVideo()->canShow()) return false;
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // Pack 1, mission 0, level 0 gets no video; pack 0, mission 0, level 0 may, as may pack 1,
    // mission 0, level 1.
    return !(header.currentPack > 0 && header.currentMission == 0 && header.currentLevel == 0);
}

bool DebriefLevel::customizeOffered() const {
    if (!levelExit(typeLevel_)) return false;
    // One unlocked function of any kind is enough.
    for (uint8_t unlocked : UserProfile::getInstance()->header().functionUnlocked)
        if (unlocked) return true;
    return false;
}

// ---- the buttons ------------------------------------------------------------------------------------

void DebriefLevel::pressContinue() {
    // Ignored until the last step has shown the buttons, so the keyboard cannot skip the sequence.
    if (buttonsShown_) onButtonStop();
}

void DebriefLevel::onButtonStop() {
    if (finished_) return;
    UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2);
    // The report decides the bonus: leaving before the video has finished pays the level alone.
    leave(false, rewardedVideo()->takeFinishedReport());
}

void DebriefLevel::onButtonCustomize() {
    if (finished_) return;
    UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2);
    leave(true, false);
}

// A second press before the scene changes must not pay the level twice: once finished, the buttons
// do nothing.
void DebriefLevel::leave(bool customize, bool videoWatched) {
    // The test of finished_ is in the handlers, not here, so a new caller must make it before
    // calling leave().
    finished_ = true;
    customize_ = customize;
    UserProfile* profile = UserProfile::getInstance();
    const progress::DebriefPay paid = progress::payDebrief(*profile, videoWatched);
    // The bonus is traced only when it was paid, and before the level's pay.
    if (paid.videoBonus) traceReward(paid.videoBonus);
    traceReward(paid.levelPay);
    // Saved after the payment, so that the file holds the new credits.
    profile->save();
}

void DebriefLevel::onButtonVideo() {
    if (finished_) return;
    UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2);
    AudioEngine::getInstance()->stopBackgroundMusic();
    // The offer is withdrawn on the first press, whether or not a video then starts, and nothing
    // in this class shows it again.
    setShown("buttonVideo", false);
    setShown("labelButtonResume", false);
    // The answer may have changed since the button was revealed, so it is asked again before
    // anything is started.
    if (!rewardedVideo()->canShow()) return;
    rewardedVideo()->show();
    videoStarted_ = true;
    // Polling runs only from here until the bonus is shown.
    scheduleUpdate();
    if (Node* reward = child("labelReward")) {
        reward->setVisible(true);
        // One blink lasts a second, half fading out and half fading in, and repeats until
        // showVideoBonusEarned() stops it.
        reward->runAction(RepeatForever::create(Sequence::create(FadeOut::create(debrief::kRewardBlinkSeconds),
                                                                 FadeIn::create(debrief::kRewardBlinkSeconds))));
    }
}

// The report is only looked at here: continue takes it, and pays the bonus.
void DebriefLevel::update(float /*dt*/) {
    if (!videoStarted_ || videoBonusShown_ || finished_) return;
    if (rewardedVideo()->unityAdFinish()) showVideoBonusEarned();
}

void DebriefLevel::showVideoBonusEarned() {
    videoBonusShown_ = true;
    unscheduleUpdate();
    if (ui::Text* reward = label("labelReward")) {
        // The blink must stop first or it would go on changing the opacity. It can be caught
        // mid-fade, so full opacity is then restored.
        reward->stopAllActions();
        reward->setOpacity(255);
        reward->setString(fillNumber(localized(debrief::kKeyVideoEarned), progress::kVideoBonus));
        reward->setVisible(true);
    }
    // If the credits have not been revealed yet, showBitcoins() will include the bonus through
    // videoBonusShown_.
    if (buttonsShown_) showCredits(true);
}
