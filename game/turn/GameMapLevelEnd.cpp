// The level's end: what the profile records when the avatar has left through the exit (the level,
// the challenges it met), and what leaving the debrief banks and unlocks.

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/app/Trace.h"
#include "game/app/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/model/Challenges.h"

namespace {

constexpr int kRewardFirstPack = 100;
constexpr int kRewardMiddlePacks = 150;
constexpr int kRewardLaterPacks = 200;
constexpr int kLastMiddlePack = 2;
constexpr int kChallengeSlots = 3;
constexpr int kLootBitcoins = 0;
constexpr int kLootWallpaper = 1;

}  // namespace

// The level's turn limit (challenge 7) comes from the mission's network file.
void GameMap::readNetworkFile() {
    const LevelSetup& setup = model_->setup();
    const std::string name = level_map::levelFileName(level_map::kNetworkFileFormat, setup.pack, setup.mission, 0, 0);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(name);
    if (text.empty()) return;
    std::string error;
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(text, &error);
    if (!error.empty()) engine::logVerbose(name + ": " + error);
    model_->challenges().addChallenge(challenge_rules::kMoves, turnLimit(levels, setup.level));
}

int GameMap::bitcoinsLevel(int pack) {
    if (pack == 0) return kRewardFirstPack;
    return pack <= kLastMiddlePack ? kRewardMiddlePacks : kRewardLaterPacks;
}

void GameMap::showDebrief() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    profile->addLevelData(setup.pack, setup.mission, setup.level);
    completeChallenges();
    profile->save();
    applyMapEvent(MapEvent::DebriefShown);
}

void GameMap::completeChallenges() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    ChallengeCounters& counters = model_->challenges();
    counters.progress(challenge_rules::kLevelCompleted, 1);
    for (int slot = 0; slot < kChallengeSlots; ++slot) {
        const int id = profile->challenge(slot);
        if (id == challenge_rules::kEmptySlot) continue;
        const bool met = counters.challengeComplete(id);
        if (met) profile->completeChallenge(setup.pack, setup.mission, setup.level, slot);
        if (trace::enabled())
            trace::event("challenge " + std::to_string(slot + 1) + " " + std::to_string(id) + (met ? " ok" : " pending"));
    }
}

void GameMap::saveCollectedLoot() {
    UserProfile* profile = UserProfile::getInstance();
    const LevelSetup& setup = model_->setup();
    for (size_t i = 0; i < model_->actors().size(); ++i) {
        if (!model_->lootCollected(int(i))) continue;
        const ActorRecord& record = model_->actors()[i];
        profile->addLoot(setup.pack, setup.mission, setup.level, record.id);
        const LOOT_INFO* loot = model_->lootInfo(int(i));
        if (loot && loot->lootType == kLootBitcoins) profile->addBitcoins(loot->total);
        if (loot && loot->lootType == kLootWallpaper) profile->unlockWallpaper();
    }
}

bool GameMap::completeLevel(int exitType, bool& packFinished) {
    UserProfile* profile = UserProfile::getInstance();
    PROFILE_HEADER& header = profile->header();
    packFinished = false;
    applyMapEvent(MapEvent::DebriefFinished);
    const std::optional<ExitType> exit = exitTypeFromGid(exitType);
    if (exit && !endsMission(*exit)) {
        profile->addLevelData(header.currentPack, header.currentMission, header.currentLevel + 1);  // unlocks it
        saveCollectedLoot();
        ++header.currentLevel;
        profile->save();
        return true;
    }
    saveCollectedLoot();
    const int finished = header.currentMission;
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
        profile->addLevelData(header.currentPack, finished + 1, 0);
        profile->temporalHeader().newMissionUnlocked = 1;
    }
    // The story episode of the finished mission comes here, before the jobs list or the desktop.
    profile->addMission(header.currentPack, finished);
    profile->save();
    return false;
}
