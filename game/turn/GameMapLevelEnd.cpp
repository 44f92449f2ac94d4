// The level's end: what the profile records when the avatar has left through the exit (the level,
// the challenges it met), and what leaving the debrief banks and unlocks.

#include <string>
#include <utility>

#include "game/app/SceneFlow.h"
#include "game/app/Trace.h"
#include "game/app/UserProfile.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/Network.h"
#include "game/level/GameMap.h"
#include "game/story/Episodes.h"
#include "game/turn/Challenges.h"
#include "game/turn/DebriefLevel.h"

namespace {

// Has to agree with debrief::kSlots: the slot index written here is the one the debrief reads back
// from the level's record.
constexpr int kChallengeSlots = 3;
constexpr int kDesktopPackWindow = 1;  // the desktop opens with its mission pack window

/// Missions followed by a story episode, by pack and finished mission (both from 0).
bool missionHasEpisode(int pack, int mission) { return episodes::forMission(pack, mission) != nullptr; }

void switchToFunctions() {
    scene_flow::switchTo(scene_flow::Switch::LevelExitToFunctions, DebriefScreenFunctions::createScene());
}

}  // namespace

// The order matters. The level and its met challenges go into the profile before the debrief
// starts, because the debrief builds its lines from that record; shown earlier, it would report
// them as pending.
void GameMap::showDebrief() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    profile->addLevelData(setup.pack, setup.mission, setup.level);
    completeChallenges();
    profile->save();
    if (delegate_) delegate_->onLevelCompleted();
    if (debrief_) debrief_->showDebrief();
    // Applied even when there is no delegate or debrief layer, so the map's state moves on
    // regardless.
    applyMapEvent(MapEvent::DebriefShown);
}

void GameMap::completeChallenges() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    Challenges* challenges = Challenges::getInstance();
    // Counted before the loop, since a challenge that depends on finishing the level would
    // otherwise be tested one step too early.
    challenges->progress(challenge_rules::kLevelCompleted, 1);
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
        const int id = profile->challenge(slot);
        if (id == challenge_rules::kEmptySlot) continue;
        const bool met = challenges->challengeComplete(id);
        // Only met challenges are written; a pending one leaves the record as it is.
        if (met) profile->completeChallenge(setup.pack, setup.mission, setup.level, slot);
        if (trace::enabled())
            trace::event("challenge " + std::to_string(slot + 1) + " " + std::to_string(id) + (met ? " ok" : " pending"));
    }
}

// Banks what was picked up during the level. It does not save: both paths of completeLevel() do so
// after calling it.
void GameMap::saveCollectedLoot() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    for (size_t i = 0; i < model_->actors().size(); ++i) {
        if (!model_->lootCollected(int(i))) continue;
        const ActorRecord& record = model_->actors()[i];
        // Loot is recorded under the actor's own id, while the model is asked by position in its
        // actor list. The two must not be swapped.
        profile->addLoot(setup.pack, setup.mission, setup.level, record.id);
        const LOOT_INFO* loot = model_->lootInfo(int(i));
        // The loot is marked as taken whatever its type; credits and wallpapers have an extra
        // effect on top.
        if (loot && loot->lootType == kLootTypeBitcoins) profile->addBitcoins(loot->total);
        if (loot && loot->lootType == kLootTypeWallpaper) profile->unlockWallpaper();
    }
}

void GameMap::completeLevel() {
    applyMapEvent(MapEvent::DebriefFinished);
    UserProfile* profile = UserProfile::getInstance();
    PROFILE_HEADER& header = profile->header();
    // Without a debrief layer the level ends as through the default exit.
    const int exitType = debrief_ ? debrief_->typeLevel() : debrief::kDefaultExitType;
    const std::optional<ExitType> exit = exitTypeFromGid(exitType);
    // Within a mission the next level is unlocked and the player returns to the network. An exit
    // type that is not recognised falls through to the mission's end below.
    if (exit && !endsMission(*exit)) {
        // Leaving level 4 creates the record of level 5. This must precede the increment below, or
        // level 6 would be unlocked instead.
        profile->addLevelData(header.currentPack, header.currentMission, header.currentLevel + 1);  // unlocks it
        saveCollectedLoot();
        ++header.currentLevel;
        profile->save();
        if (debrief_ && debrief_->customize())
            switchToFunctions();
        else
            scene_flow::switchTo(scene_flow::Switch::LevelExitToNetwork, Network::createScene());
        return;
    }
    saveCollectedLoot();
    // Kept aside because header.currentMission may be advanced below, while loadDesktop() needs
    // the mission just finished.
    const int finished = header.currentMission;
    bool packFinished = false;
    // With 3 missions in the pack, finishing mission 1 unlocks mission 2 (2 < 3), and finishing
    // mission 2 ends the pack (3 < 3 fails) and leaves currentMission unchanged.
    if (finished + 1 < missionCount(header.currentPack)) {
        header.currentMission = finished + 1;
        profile->unlockMission(header.currentPack, finished + 1);
    } else {
        packFinished = true;
    }
    header.currentLevel = 0;
    header.currentSector = 0;
    profile->save();
    if (packFinished) {
        profile->temporalHeader().packProgressPending = 1;
    } else {
        // Opens the first level of the new mission. It comes after the save above and is stored by
        // the one in loadDesktop().
        profile->addLevelData(header.currentPack, finished + 1, 0);
        profile->temporalHeader().newMissionUnlocked = 1;
    }
    loadDesktop(header.currentPack, finished, packFinished);
}

void GameMap::loadDesktop(int pack, int mission, bool packFinished) {
    UserProfile* profile = UserProfile::getInstance();
    profile->addMission(pack, mission);
    profile->save();
    // A story episode goes first and is told through the last argument whether the pack ended.
    // Only a mission without one goes straight on to the desktop or the jobs.
    if (missionHasEpisode(pack, mission))
        scene_flow::switchTo(scene_flow::Switch::MissionExitToConsoleLoadDesktop,
                             ConsoleLoadDesktop::createScene(pack, mission, packFinished ? 1 : 0));
    else
        goToJobs(packFinished);
}

void GameMap::goToJobs(bool packFinished) {
    if (packFinished)
        scene_flow::switchTo(scene_flow::Switch::MissionExitToDesktop, Desktop::createScene(kDesktopPackWindow));
    else
        scene_flow::switchTo(scene_flow::Switch::MissionExitToJobs, Jobs::createScene());
}
