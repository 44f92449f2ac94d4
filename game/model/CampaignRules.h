#pragma once
// The campaign's small rules as plain data: which packs a challenge total unlocks, how a mission's
// challenges are counted from its network file and the profile's level records, and the scan
// console's fake MAC address groups.

#include <functional>
#include <string>
#include <vector>

#include "game/model/CampaignFiles.h"
#include "game/model/Challenges.h"
#include "game/model/ProfileRecord.h"

namespace campaign_rules {

/// The pack ids (in file order) that are not unlocked yet and whose need the total reaches.
std::vector<int> packsToUnlock(const std::vector<MISSION_PACK>& packs, int totalChallenges,
                               const std::function<bool(int pack)>& unlocked);

/// Whether a pack button shows its "completed/needed" counter: the pack needs challenges and the
/// total is still below the need.
bool showsPackProgress(const MISSION_PACK& pack, int totalChallenges);

/// "%i/%i" with the two numbers.
std::string progressText(int done, int of);

struct MissionChallengeCount {
    int completed = 0;
    int available = 0;
    /// The mission's challenge badge shows when every available challenge is done; a mission that
    /// offers none (0 of 0) has earned nothing, so it shows no badge.
    bool allDone() const { return available > 0 && completed >= available; }
};

/// available: the slots of every level that offer a challenge; completed: the set challenge flags
/// of each level's record, as `setFlags(level)` reports them (0 for a level without a record).
MissionChallengeCount countMissionChallenges(const std::vector<LEVEL_CHALLENGES>& levels,
                                             const std::function<int(int level)>& setFlags);

/// Entering a pack from the pack window: it becomes the current pack, at the first level of the
/// mission the player is on (the pack's last unlocked mission), so that the jobs list opens on it
/// and START NOW goes on from there rather than replaying the pack's first mission.
void enterPack(ProfileRecord& record, int pack);

/// One group of a scan's MAC address: two characters, each a digit when a draw of 0..100 is 50 or
/// more, else a letter A..F. `uniform(lo, hi)` draws a whole number in [lo, hi].
std::string macGroup(const std::function<int(int lo, int hi)>& uniform);

/// The number of list rows for `missions` missions, two to a row.
inline int missionRows(int missions) { return missions > 0 ? (missions + 1) / 2 : 0; }

}  // namespace campaign_rules
