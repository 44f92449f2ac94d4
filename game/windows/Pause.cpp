/*
 * Runs the pause dialog through flags that its owner reads: resume sets close_ and the hint button
 * sets hintRequested_, while stop acts at once by switching scene. The challenges and button
 * handlers are set up once in init, and show refills the changing texts on each opening. Hiding is
 * left to disabled, which also clears both flags so that an old press does not carry over to the
 * next opening.
 */
#include "game/windows/Pause.h"

#include <vector>

#include "engine/ui/Text.h"
#include "game/core/SceneFlow.h"
#include "game/core/Scenes.h"
#include "game/core/UserProfile.h"
#include "game/core/Challenges.h"
#include "game/model/ProgressPrices.h"
#include "game/windows/WindowText.h"

using namespace pause_window;
using window_text::fillNumber;
using window_text::localized;

namespace {

std::string challengeLabelName(int slot) { return "labelChallenge" + std::to_string(slot); }

int slotId(const LEVEL_CHALLENGES& level, int slot) {
    // Slots count from 1 here, so slot 2 reads ids[1], which is id2. The caller must pass 1 to 3,
    // as there is no range check.
    const int ids[kChallengeLines] = {level.id1, level.id2, level.id3};
    return ids[slot - 1];
}

}  // namespace

Pause* Pause::create() { return engine::createObject<Pause>(); }

bool Pause::init() {
    if (!LayerColor::init(engine::Color4B(0, 0, 0, kBackdropAlpha))) return false;
    readLevelChallenges();
    layout_.load(this, kLayout);
    layout_.setText("labelButtonResume", localized(kKeyResume));
    layout_.setText("labelButtonStop", localized(kKeyStop));
    layout_.onRelease("buttonResume", [this] { onButtonResume(); });
    layout_.onRelease("buttonStop", [this] { onButtonStop(); });
    layout_.setText("labelButtonHint", fillNumber(localized(kKeyHint), progress::kHintPrice));
    layout_.onRelease("buttonHint", [this] { onButtonHint(); });
    setVisible(false);
    return true;
}

void Pause::onVisibleSizeChanged() {
    LayerColor::onVisibleSizeChanged();
    layout_.layOut();
}

// A level the network file does not list (or a missing file) has no challenges.
void Pause::readLevelChallenges() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    const std::vector<LEVEL_CHALLENGES> levels = Challenges::readNetworkFile(header.currentPack, header.currentMission);
    const int level = header.currentLevel;
    const LEVEL_CHALLENGES none{challenge_rules::kEmptySlot, challenge_rules::kEmptySlot, challenge_rules::kEmptySlot, 0};
    // With 5 entries, levels 0 to 4 are found; -1 or 5 falls back to three empty slots.
    challenges_ = level >= 0 && level < int(levels.size()) ? levels[size_t(level)] : none;
    challengeCount_ = level >= 0 && level < int(levels.size()) ? usedSlots(challenges_) : 0;
}

void Pause::show() {
    setVisible(true);
    fillTexts();
    WindowLayout::traceWindow(kTraceName, true);
}

bool Pause::takeHintRequest() {
    const bool requested = hintRequested_;
    // Reading the request clears it, so one press is answered once.
    hintRequested_ = false;
    return requested;
}

void Pause::showMessage(const std::string& text) { layout_.setText("labelHint", text); }

void Pause::fillTexts() {
    layout_.setText("labelHint", "");
    layout_.setText("labelPause", fillNumber(localized(kKeyHeader), UserProfile::getInstance()->header().bitcoins));
    // As the debrief lists them: each used slot on its own line, empty slots left out.
    for (int slot = 1; slot <= kChallengeLines; ++slot) layout_.setShown(challengeLabelName(slot), false);
    // challengeSlots counts from 0 but the labels and slotId count from 1: slot 0 fills
    // "labelChallenge1" with id1.
    for (int slot : challengeSlots(challenges_)) {
        layout_.setShown(challengeLabelName(slot + 1), true);
        fillChallengeLine(slot + 1, slotId(challenges_, slot + 1));
    }
}

void Pause::fillChallengeLine(int slot, int id) {
    engine::ui::Text* line = layout_.label(challengeLabelName(slot));
    if (!line) return;
    UserProfile* profile = UserProfile::getInstance();
    const PROFILE_HEADER& header = profile->header();
    // The saved record is fetched on each call, so a challenge met since the last opening shows as
    // met.
    const LEVEL_DATA record = profile->levelData(header.currentPack, header.currentMission, header.currentLevel);
    const bool met = record.challenges[slot - 1] != 0;
    line->setString(Challenges::getInstance()->challengeLine(slot, id, met, challenges_.turns));
    line->setOpacity(met ? 255 : challenges_file::kPendingOpacity);
}

void Pause::onButtonResume() { close_ = true; }

void Pause::requestClose() {
    // A key press has no button listener to make the sound. Playing it in onButtonResume instead
    // would sound twice on a real button press.
    WindowLayout::playTap();
    onButtonResume();
}

// The stop button leaves the level for the network map of the mission being played.
void Pause::onButtonStop() {
    // Without this guard a second press would create another map scene and start a second switch.
    // disabled leaves the flag set.
    if (leaving_) return;
    leaving_ = true;
    scene_flow::switchTo(scene_flow::Switch::GameplayPauseStopToNetwork, scenes::create(scenes::SceneId::NetworkMap));
}

void Pause::disabled() {
    // Tested before hiding, so that disabling a window that is already hidden traces no second
    // close.
    if (isVisible()) WindowLayout::traceWindow(kTraceName, false);
    setVisible(false);
    close_ = false;
    hintRequested_ = false;
}
