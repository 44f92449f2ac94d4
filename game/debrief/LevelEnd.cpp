// The level's end: what the profile records when the avatar has left through the exit (the level,
// the challenges it met), and what leaving the debrief banks and unlocks.

#include "game/debrief/LevelEnd.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Challenges.h"
#include "game/core/SceneFlow.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/debrief/DebriefLevel.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/Network.h"
#include "game/model/LevelModel.h"
#include "game/model/Progress.h"
#include "game/story/Episodes.h"
#include "game/world/GameMapDelegate.h"
#include "game/world/LevelWorld.h"

namespace {

// Both the range of profile slots asked, 0 to 2, and the length of the `met` array that
// recordLevelCompleted receives.
constexpr int kChallengeSlots = 3;
constexpr int kDesktopPackWindow = 1;  // the desktop opens with its mission pack window

/// Missions followed by a story episode, by pack and finished mission (both from 0).
bool missionHasEpisode(int pack, int mission) { return episodes::forMission(pack, mission) != nullptr; }

void switchToFunctions() {
    scene_flow::switchTo(scene_flow::Switch::LevelExitToFunctions, DebriefScreenFunctions::createScene());
}

/// The loot the player picked up on this run, as the level exit banks it.
std::vector<progress::CollectedLoot> collectedLoot(const LevelModel& model) {
    std::vector<progress::CollectedLoot> loot;
    // The actor's index is the key for lootCollected and lootInfo, while the record keeps the
    // actor's id, so banked loot does not depend on a place in the list.
    for (size_t i = 0; i < model.actors().size(); ++i) {
        if (!model.lootCollected(int(i))) continue;
        const LOOT_INFO* info = model.lootInfo(int(i));
        progress::CollectedLoot taken;
        taken.id = model.actors()[i].id;
        // Missing loot info still yields a record, with wallpaper false and 0 bitcoins. A bitcoin
        // item with a total of 250 gives false and 250; a wallpaper gives true and 0, whatever its
        // total.
        taken.wallpaper = info && info->lootType == kLootTypeWallpaper;
        taken.bitcoins = info && info->lootType == kLootTypeBitcoins ? info->total : 0;
        loot.push_back(taken);
    }
    return loot;
}

}  // namespace

LevelEnd::LevelEnd(LevelWorld& world) : world_(world) {}

LevelModel& LevelEnd::model() const { return world_.model(); }

// If the screen cannot be created, debrief_ stays null; updateDebrief, showDebrief and
// completeLevel each test for that.
void LevelEnd::createDebrief(engine::Node* parent) {
    debrief_ = DebriefLevel::create();
    if (!debrief_) return;
    const int exitType = model().exitType();
    // A negative exit type is replaced by the default here, and completeLevel reads the type back
    // from the screen, so what is shown and what is banked agree.
    debrief_->setTypeLevel(exitType < 0 ? debrief::kDefaultExitType : exitType);
    parent->addChild(debrief_, level_end::kDebriefZ);
}

void LevelEnd::updateDebrief() {
    if (debrief_ && debrief_->finish()) completeLevel();
}

// Challenges are recorded before the save so that the saved profile contains them, and the
// delegate is told after it.
void LevelEnd::showDebrief() {
    completeChallenges();
    UserProfile::getInstance()->save();
    if (GameMapDelegate* delegate = world_.getDelegate()) delegate->onLevelCompleted();
    if (debrief_) debrief_->showDebrief();
    model().applyMapEvent(MapEvent::DebriefShown);
}

void LevelEnd::completeChallenges() {
    UserProfile* profile = UserProfile::getInstance();
    Challenges* challenges = Challenges::getInstance();
    // The completion is counted before the slots are tested, so a challenge that rests on this
    // counter already sees the level just finished.
    challenges->progress(challenge_rules::kLevelCompleted, 1);
    // Zero-initialised, so a slot skipped as empty reaches the progress rules as not met.
    std::array<bool, kChallengeSlots> met{};
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
        const int id = profile->challenge(slot);
        if (id == challenge_rules::kEmptySlot) continue;
        met[size_t(slot)] = challenges->challengeComplete(id);
        if (trace::enabled())
            trace::event("challenge " + std::to_string(slot + 1) + " " + std::to_string(id) +
                         (met[size_t(slot)] ? " ok" : " pending"));
    }
    // The level is named by the setup it was started with, not by the profile's current position.
    const LevelSetup& setup = model().setup();
    progress::recordLevelCompleted(*profile, {setup.pack, setup.mission, setup.level}, met);
}

// Collects the facts about this exit, lets progress::leaveLevel apply the campaign rules to the
// profile, then saves and follows the screen it chose.
void LevelEnd::completeLevel() {
    model().applyMapEvent(MapEvent::DebriefFinished);
    UserProfile* profile = UserProfile::getInstance();
    // A reference into the profile: reads before leaveLevel see the mission being left, and the
    // read in the switch below sees what leaveLevel has made of it.
    const PROFILE_HEADER& header = profile->header();
    const int exitType = debrief_ ? debrief_->typeLevel() : debrief::kDefaultExitType;
    const std::optional<ExitType> exit = exitTypeFromGid(exitType);
    progress::LevelExit levelExit;
    // An exit type that exitTypeFromGid does not recognise counts as the end of the mission.
    levelExit.endsMission = !exit || endsMission(*exit);
    levelExit.customize = debrief_ && debrief_->customize();
    levelExit.missionCount = world_.missionCount(header.currentPack);
    levelExit.missionHasEpisode = missionHasEpisode(header.currentPack, header.currentMission);
    const LevelSetup& setup = model().setup();
    levelExit.played = {setup.pack, setup.mission, setup.level};
    levelExit.loot = collectedLoot(model());
    const progress::LevelExitResult result = progress::leaveLevel(*profile, levelExit);
    // Saved before any switch, so the banked result is stored before the next scene is created.
    profile->save();
    switch (result.next) {
        case progress::NextScreen::Functions:
            switchToFunctions();
            return;
        case progress::NextScreen::NetworkMap:
            scene_flow::switchTo(scene_flow::Switch::LevelExitToNetwork, Network::createScene());
            return;
        // The mission is over. Its number comes from the result, not from the header.
        default:
            loadDesktop(header.currentPack, result.finishedMission, result.packFinished);
    }
}

// The level exit has recorded the finished mission: its episode, else where the campaign goes on.
void LevelEnd::loadDesktop(int pack, int mission, bool packFinished) {
    // The same test that fed leaveLevel, now on the finished mission. The console takes the pack
    // flag as an int, 1 or 0.
    if (missionHasEpisode(pack, mission))
        scene_flow::switchTo(scene_flow::Switch::MissionExitToConsoleLoadDesktop,
                             ConsoleLoadDesktop::createScene(pack, mission, packFinished ? 1 : 0));
    else
        goToJobs(packFinished);
}

// The choice belongs to the progress rules, which ConsoleLoadDesktop also asks, so both routes
// lead to the same screen for the same flag.
void LevelEnd::goToJobs(bool packFinished) {
    if (progress::screenAfterMission(packFinished) == progress::NextScreen::DesktopWithPacks)
        scene_flow::switchTo(scene_flow::Switch::MissionExitToDesktop, Desktop::createScene(kDesktopPackWindow));
    else
        scene_flow::switchTo(scene_flow::Switch::MissionExitToJobs, Jobs::createScene());
}
