/*
 * Keeps the one shared challenge object and passes counting calls to the counters in use, either
 * its own or those of an attached level. The texts come from the challenge list, the turn limit
 * from the mission's network file at the profile's current level. Attached counters are borrowed,
 * so their owner must detach them before they go away.
 */
#include "game/core/Challenges.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/model/LevelFiles.h"

namespace {
Challenges* gInstance = nullptr;
}

Challenges* Challenges::getInstance() {
    if (!gInstance) {
        // Stored before reset() and loadXml() run, so a getInstance() call made during them finds
        // this object instead of building a second.
        gInstance = new Challenges();
        gInstance->reset();
        gInstance->loadXml(challenges_file::kChallengesFile);
    }
    return gInstance;
}

void Challenges::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

Challenges::Challenges() = default;

void Challenges::reset() {
    // Must come before the load, which adds to the moves total: without it a limit of 12 would
    // become 24 on a second reset().
    counters_->reset();
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    loadDevicesNamesFile(header.currentPack + 1, header.currentMission + 1);
}

void Challenges::attachLevel(ChallengeCounters* counters) {
    if (!counters) return;
    counters_ = counters;
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    loadDevicesNamesFile(header.currentPack + 1, header.currentMission + 1);
}

void Challenges::detachLevel(const ChallengeCounters* counters) {
    // Only the attached counters are let go, so an old level that detaches after a new one has
    // attached does not cut off the new one.
    if (counters_ == counters) counters_ = &own_;
}

void Challenges::addChallenge(int index, int amount) { counters_->addChallenge(index, amount); }

void Challenges::progress(int index, int amount) { counters_->progress(index, amount); }

bool Challenges::challengeComplete(int id) const { return counters_->challengeComplete(id); }

std::string Challenges::challenge(int id) const {
    if (id < 0 || id >= int(list_.size())) return {};
    return list_[size_t(id)].text;
}

// The leading :: is needed, since the member of the same name hides the free function.
std::string Challenges::challengeText(int id, int limit) const { return ::challengeText(list_, id, limit); }

std::string Challenges::challengeLine(int slot, int id, bool met, int limit) const {
    return std::to_string(slot) + " - " + challengeText(id, limit) + " - " +
           (met ? challenges_file::kStatusMet : challenges_file::kStatusPending);
}

bool Challenges::loadXml(const std::string& path) {
    const std::string name = LocalizationManager::getInstance()->getFilename(path);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(name);
    std::string error;
    // Empty text skips the parser and clears the list, so texts from an earlier load do not
    // linger.
    list_ = text.empty() ? std::vector<CHALLENGE_INFO>{} : readChallenges(text, &error);
    if (!error.empty()) engine::logVerbose(name + ": " + error);
    return !list_.empty();
}

void Challenges::loadDevicesNamesFile(int pack, int mission) {
    // Callers count from 1 and the file reader from 0, hence the step down.
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkFile(pack - 1, mission - 1);
    counters_->addChallenge(challenge_rules::kMoves,
                            ::turnLimit(levels, UserProfile::getInstance()->header().currentLevel));
}

std::vector<LEVEL_CHALLENGES> Challenges::readNetworkFile(int pack, int mission) {
    const std::string name = level_map::levelFileName(level_map::kNetworkFileFormat, pack, mission, 0, 0);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(name);
    if (text.empty()) return {};
    std::string error;
    std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(text, &error);
    if (!error.empty()) engine::logVerbose(name + ": " + error);
    return levels;
}
