// The load-time check of the profile: every field read from a save is held to the range the game can
// write, and the fields that depend on each other are made to agree, so that a damaged or hand-edited
// file never leaves the player without a way to the first level.
//
// What counts toward the "damaged" rule (ProfileRepair::damaged): each header field (an array as one)
// and each level or mission record that held a value out of its range. Disagreements between fields
// that are each in range (a level of a pack the player does not hold, a count that does not match its
// table) are repaired too but do not count: a hand-edited save can show them without being garbage.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/model/ProfileRecord.h"

using namespace profile_limits;

namespace {

constexpr int32_t kFree = -1;

bool inRange(int64_t value, int64_t low, int64_t end) { return value >= low && value < end; }

/// A flag the game writes as 0 or 1; anything else takes `fallback`. True when it had to.
bool repairFlag(uint8_t& flag, uint8_t fallback) {
    if (flag <= 1) return false;
    flag = fallback;
    return true;
}

template <size_t N>
bool repairFlags(uint8_t (&flags)[N], uint8_t fallback) {
    bool repaired = false;
    for (uint8_t& flag : flags) repaired |= repairFlag(flag, fallback);
    return repaired;
}

template <size_t N>
void clearPadding(uint8_t (&bytes)[N]) {
    std::fill(std::begin(bytes), std::end(bytes), uint8_t(0));
}

/// Adds one to the report's count for each field that had to be set back.
struct Tally {
    ProfileRepair& report;
    void outOfRange(bool repaired) { report.fieldsOutOfRange += repaired ? 1 : 0; }
    void disagreement(bool repaired) { report.disagreements += repaired ? 1 : 0; }
    /// Sets a count of a table of `size` entries to the `actual` number in use: a count past the table
    /// is out of range, another one that differs only disagrees.
    void recount(int32_t& count, int32_t actual, int size) {
        if (inRange(count, 0, size + 1))
            disagreement(count != actual);
        else
            outOfRange(true);
        count = actual;
    }
};

/// The records of `table` in use, in table order. One that names no id of the tables, or a place named
/// before it, is out of range; one of a mission that is not unlocked disagrees; `repairFlags` sets the
/// flags of a kept one back and says whether it had to. A free record holds nothing but its mark (the
/// game clears the rest): anything else in it is out of range too.
template <class Record, size_t N, class Named, class Same, class Unlocked, class RepairFlags>
std::vector<Record> recordsInUse(const Record (&table)[N], const Record& freeRecord, Tally& tally, Named named,
                                 Same same, Unlocked unlocked, RepairFlags repairFlags) {
    std::vector<Record> kept;
    for (Record record : table) {
        if (record.pack == kFree) {
            tally.outOfRange(std::memcmp(&record, &freeRecord, sizeof record) != 0);
            continue;
        }
        const bool twice = std::any_of(kept.begin(), kept.end(), [&](const Record& x) { return same(x, record); });
        if (!named(record) || twice) {
            tally.outOfRange(true);
            continue;
        }
        if (!unlocked(record)) {
            tally.disagreement(true);
            continue;
        }
        tally.outOfRange(repairFlags(record));
        clearPadding(record.alignment);
        kept.push_back(record);
    }
    return kept;
}

bool sameLevel(const LEVEL_DATA& a, const LEVEL_DATA& b) {
    return a.pack == b.pack && a.mission == b.mission && a.level == b.level;
}

LEVEL_DATA freeLevelRecord() {
    LEVEL_DATA record{};
    record.pack = kFree;
    return record;
}

MISSION_DATA freeMissionRecord() {
    MISSION_DATA record{};
    record.pack = kFree;
    return record;
}

/// The highest mission of `pack` that a level record in range names; 0 when none does.
int highestRecordedMission(const LEVEL_DATA (&levels)[kLevelRecords], int pack) {
    int highest = 0;
    for (const LEVEL_DATA& record : levels) {
        if (record.pack == pack && inRange(record.mission, 0, kMissionIds))
            highest = std::max<int>(highest, record.mission);
    }
    return highest;
}

}  // namespace

ProfileRepair ProfileRecord::repairLoaded(std::time_t now) {
    ProfileRepair report;
    repairHeaderValues(report, now);
    repairFunctions(report);
    // Order matters: the level records are checked against the repaired pack slots, and the current
    // place against the repaired level records.
    repairPackSlots(report);
    repairLevelRecords(report);
    repairMissionRecords(report);
    repairCurrentPlace(report);
    return report;
}

void ProfileRecord::repairHeaderValues(ProfileRepair& report, std::time_t now) {
    Tally tally{report};
    PROFILE_HEADER& h = header_;
    tally.outOfRange(h.bitcoins < 0);
    h.bitcoins = std::max<int32_t>(h.bitcoins, 0);
    tally.outOfRange(repairFlag(h.soundOn, 1));
    tally.outOfRange(repairFlag(h.musicOn, 1));
    tally.outOfRange(repairFlag(h.newMail, 0));
    tally.outOfRange(repairFlag(h.minigameTutorial, 1));
    h.reserved = 1;  // not read; kept as the game writes it
    clearPadding(h.alignment0);
    clearPadding(h.alignment1);
    clearPadding(h.alignment2);
    clearPadding(h.alignment3);
    clearPadding(h.alignment4);

    tally.outOfRange(repairFlags(h.avatarUnlocked, 0));
    tally.disagreement(h.avatarUnlocked[0] == 0);  // the first avatar is free and always held
    h.avatarUnlocked[0] = 1;
    const bool avatarHeld = inRange(h.selectedAvatar, 0, kAvatars) && h.avatarUnlocked[h.selectedAvatar];
    tally.outOfRange(!avatarHeld);
    if (!avatarHeld) h.selectedAvatar = 0;

    // Mails: ids of the mail table, each once, in the order received.
    std::vector<int32_t> mails;
    bool badMail = false;
    for (int32_t id : h.receivedMails) {
        if (id == kFree) continue;
        const bool known = inRange(id, 0, kMails) && std::find(mails.begin(), mails.end(), id) == mails.end();
        badMail |= !known;
        if (known) mails.push_back(id);
    }
    tally.outOfRange(badMail);
    std::fill(std::begin(h.receivedMails), std::end(h.receivedMails), kFree);
    std::copy(mails.begin(), mails.end(), std::begin(h.receivedMails));

    tally.outOfRange(repairFlags(h.wallpaperUnlocked, 0));
    // The selection is 1-based (-1: the default desktop) and names an unlocked wallpaper.
    const int32_t wallpaper = h.selectedWallpaper;
    const bool wallpaperHeld =
        wallpaper == -1 || (inRange(wallpaper, 1, kWallpapers + 1) && h.wallpaperUnlocked[wallpaper - 1]);
    tally.outOfRange(!wallpaperHeld);
    if (!wallpaperHeld) h.selectedWallpaper = -1;

    // A daily reward counted from before the epoch or from the future would be paid at once or never.
    const bool timeValid = h.lastDailyReward >= 0 && int64_t(h.lastDailyReward) <= int64_t(now);
    tally.outOfRange(!timeValid);
    if (!timeValid) h.lastDailyReward = static_cast<int32_t>(std::clamp<int64_t>(now, 0, INT32_MAX));
}

void ProfileRecord::repairFunctions(ProfileRepair& report) {
    Tally tally{report};
    PROFILE_HEADER& h = header_;
    bool badUses = false, badCooldown = false;
    for (int f = 0; f < kFunctions; ++f) {
        badUses |= h.functionUses[f] < 0;
        h.functionUses[f] = std::max<int32_t>(h.functionUses[f], 0);
        const bool cooldownValid = inRange(h.functionCooldown[f], 0, kUpgradeAxisMax[2] + 1);
        badCooldown |= !cooldownValid;
        if (!cooldownValid) h.functionCooldown[f] = 0;
    }
    tally.outOfRange(badUses);
    tally.outOfRange(badCooldown);
    tally.outOfRange(repairFlags(h.functionUnlocked, 0));

    // Each slot holds -1 or an unlocked function, and a function sits in one slot at most.
    bool badSlot = false, lockedInSlot = false;
    for (int slot = 0; slot < kEquippedSlots; ++slot) {
        int32_t& id = h.equippedFunctions[slot];
        if (id == kFree) continue;
        const bool known = inRange(id, 0, kFunctions) &&
                           std::find(h.equippedFunctions, h.equippedFunctions + slot, id) == h.equippedFunctions + slot;
        if (!known) {
            badSlot = true;
            id = kFree;
        } else if (!h.functionUnlocked[id]) {
            lockedInSlot = true;
            id = kFree;
        }
    }
    tally.outOfRange(badSlot);
    tally.disagreement(lockedInSlot);

    bool badTier = false;
    for (auto& axes : upgradeTiers_) {
        for (int32_t& tier : axes) {
            badTier |= !inRange(tier, 0, kUpgradeTiers);
            tier = std::clamp<int32_t>(tier, 0, kUpgradeTiers - 1);
        }
    }
    tally.outOfRange(badTier);
}

// The game fills pack slots from the front and counts them in unlockedPackCount; pack 0 is held from
// the start. A slot naming no pack, a pack twice or a mission past the table is set back, the slots in
// use are moved to the front and counted, so unlockPack always finds the first free one.
void ProfileRecord::repairPackSlots(ProfileRepair& report) {
    Tally tally{report};
    PROFILE_HEADER& h = header_;
    struct Held {
        int32_t pack;
        int32_t lastMission;
    };
    std::vector<Held> held;
    bool badPack = false, badMission = false;
    for (int slot = 0; slot < kPackSlots; ++slot) {
        const int32_t pack = h.unlockedPacks[slot];
        if (pack == kFree) {
            badMission |= h.lastMission[slot] != kFree;
            continue;
        }
        const bool twice = std::any_of(held.begin(), held.end(), [pack](const Held& x) { return x.pack == pack; });
        if (!inRange(pack, 0, kPackIds) || twice) {
            badPack = true;
            continue;
        }
        int32_t mission = h.lastMission[slot];
        if (!inRange(mission, 0, kMissionIds)) {
            badMission = true;
            mission = highestRecordedMission(levels_, pack);
        }
        held.push_back({pack, mission});
    }
    tally.outOfRange(badPack);
    tally.outOfRange(badMission);
    const bool firstPackHeld = std::any_of(held.begin(), held.end(), [](const Held& x) { return x.pack == 0; });
    tally.disagreement(!firstPackHeld);
    if (!firstPackHeld) held.insert(held.begin(), Held{0, int32_t(highestRecordedMission(levels_, 0))});

    std::fill(std::begin(h.unlockedPacks), std::end(h.unlockedPacks), kFree);
    std::fill(std::begin(h.lastMission), std::end(h.lastMission), kFree);
    for (size_t slot = 0; slot < held.size(); ++slot) {
        h.unlockedPacks[slot] = held[slot].pack;
        h.lastMission[slot] = held[slot].lastMission;
    }
    tally.recount(h.unlockedPackCount, static_cast<int32_t>(held.size()), kPackSlots);
}

// The records in use are kept in table order and moved to the front, with levelCount counting them:
// lookups scan only the first levelCount records. A record that names no level of a held pack and an
// unlocked mission is dropped; the first level always has its record.
void ProfileRecord::repairLevelRecords(ProfileRepair& report) {
    Tally tally{report};
    std::vector<LEVEL_DATA> kept = recordsInUse(
        levels_, freeLevelRecord(), tally,
        [](const LEVEL_DATA& r) {
            return inRange(r.pack, 0, kPackIds) && inRange(r.mission, 0, kMissionIds) && inRange(r.level, 0, kLevelIds);
        },
        sameLevel, [this](const LEVEL_DATA& r) { return missionUnlocked(r.pack, r.mission); },
        [](LEVEL_DATA& r) {
            bool repaired = repairFlags(r.loot, 0);
            repaired |= repairFlags(r.challenges, 0);
            return repairFlag(r.completed, 0) || repaired;
        });
    LEVEL_DATA first = freeLevelRecord();
    first.pack = first.mission = first.level = 0;
    const bool firstKept =
        std::any_of(kept.begin(), kept.end(), [&](const LEVEL_DATA& x) { return sameLevel(x, first); });
    tally.disagreement(!firstKept);
    if (!firstKept) kept.insert(kept.begin(), first);

    const int32_t count = static_cast<int32_t>(std::min<size_t>(kept.size(), kLevelRecords));
    for (int i = 0; i < kLevelRecords; ++i) levels_[i] = i < count ? kept[size_t(i)] : freeLevelRecord();
    tally.recount(header_.levelCount, count, kLevelRecords);
}

void ProfileRecord::repairMissionRecords(ProfileRepair& report) {
    Tally tally{report};
    const std::vector<MISSION_DATA> kept = recordsInUse(
        missions_, freeMissionRecord(), tally,
        [](const MISSION_DATA& r) { return inRange(r.pack, 0, kPackIds) && inRange(r.mission, 0, kMissionIds); },
        [](const MISSION_DATA& a, const MISSION_DATA& b) { return a.pack == b.pack && a.mission == b.mission; },
        [this](const MISSION_DATA& r) { return missionUnlocked(r.pack, r.mission); },
        [](MISSION_DATA& r) { return repairFlag(r.completed, 1); });  // addMission writes 1 only
    for (size_t i = 0; i < size_t(kMissionRecords); ++i) missions_[i] = i < kept.size() ? kept[i] : freeMissionRecord();
}

// The current place is a level the player has reached. A place that is not goes back to the first level
// of its mission when that is reached, else to the first level of the campaign.
void ProfileRecord::repairCurrentPlace(ProfileRepair& report) {
    PROFILE_HEADER& h = header_;
    const bool reached = findLevelRecord(h.currentPack, h.currentMission, h.currentLevel) >= 0;
    const bool sectorPlayed = inRange(h.currentSector, 0, kSectors);
    if (reached && sectorPlayed) return;
    Tally{report}.disagreement(true);
    h.currentSector = 0;
    if (reached) return;
    if (findLevelRecord(h.currentPack, h.currentMission, 0) >= 0) {
        h.currentLevel = 0;
        return;
    }
    h.currentPack = h.currentMission = h.currentLevel = 0;
}
