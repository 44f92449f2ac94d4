/*
 * Applies the campaign's unlocking, counting and pack-entry rules to data handed in by the caller.
 * Unlock state, challenge flags and random draws come through callbacks, so the functions keep no
 * state between calls; only enterPack changes its argument, by writing to the profile header.
 */
#include "game/model/CampaignRules.h"

namespace campaign_rules {

namespace {
constexpr int kMacDraw = 100;
// Draws run from 0 to 100 inclusive, so 51 of the 101 values give a digit and 50 a letter.
constexpr int kMacDigitFrom = 50;  // draws of this or more give a digit
constexpr int kMacGroupLength = 2;
}  // namespace

std::vector<int> packsToUnlock(const std::vector<MISSION_PACK>& packs, int totalChallenges,
                               const std::function<bool(int pack)>& unlocked) {
    std::vector<int> opened;
    // A need equal to the total is enough: with a total of 10, needs of 0, 10 and 11 open the
    // first two packs.
    for (int pack = 0; pack < int(packs.size()); ++pack)
        if (!unlocked(pack) && totalChallenges >= packs[size_t(pack)].challenges) opened.push_back(pack);
    return opened;
}

bool showsPackProgress(const MISSION_PACK& pack, int totalChallenges) {
    return pack.challenges >= 1 && totalChallenges < pack.challenges;
}

std::string progressText(int done, int of) { return std::to_string(done) + "/" + std::to_string(of); }

MissionChallengeCount countMissionChallenges(const std::vector<LEVEL_CHALLENGES>& levels,
                                             const std::function<int(int level)>& setFlags) {
    MissionChallengeCount count;
    for (int level = 0; level < int(levels.size()); ++level) {
        // Only the id -1 marks an empty slot, so ids 0, -1 and 5 add 2.
        count.available += usedSlots(levels[size_t(level)]);
        count.completed += setFlags(level);
    }
    return count;
}

void enterPack(ProfileRecord& record, int pack) {
    PROFILE_HEADER& header = record.header();
    header.currentPack = pack;
    header.currentMission = record.lastMissionUnlocked(pack);
    header.currentLevel = 0;
    header.currentSector = 0;
}

std::string macGroup(const std::function<int(int lo, int hi)>& uniform) {
    std::string group;
    for (int i = 0; i < kMacGroupLength; ++i) {
        if (uniform(0, kMacDraw) >= kMacDigitFrom)
            group += char('0' + uniform(0, 9));
        else
            group += char('A' + uniform(0, 5));
    }
    return group;
}

}  // namespace campaign_rules
