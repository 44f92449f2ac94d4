/*
 * Creates a fresh profile record and answers or changes the player's progress inside fixed-size
 * tables. Lookups scan a table and give an index or -1; the public operations build on them and
 * turn a missing entry, a bad index or a full table into a neutral answer or no change. Level
 * records are searched only up to the header's level count, while missions, pack slots and mails
 * are scanned whole and rely on -1 marking a free place. That marking has to be in place before
 * anything is appended, which is why a new profile is reset first and filled afterwards.
 */
#include "game/model/ProfileRecord.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace profile_limits;

namespace {

// Zero cannot mark a free record, because pack 0 is a real pack: a zeroed record would read as
// pack 0, mission 0.
constexpr int32_t kFreeRecord = -1;
constexpr int32_t kEmptySlot = -1;
constexpr int32_t kDefaultWallpaper = -1;
constexpr int kFirstMail = 0;

// Amounts are added to values that may come from a damaged file at the ends of their range: the sum
// saturates instead of overflowing.
int32_t saturatingAdd(int32_t value, int64_t amount) {
    // The sum is formed in 64 bits and then clamped, so 2147483647 + 1 stays 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(value) + amount, INT32_MIN, INT32_MAX));
}

}  // namespace

// Resets only unsaved state; the header and the record tables keep their contents.
void ProfileRecord::clearTemporalState() {
    temporal_ = TEMPORAL_HEADER{};
    std::fill(std::begin(currentChallenges_), std::end(currentChallenges_), 0);
}

void ProfileRecord::clearRecords() {
    for (LEVEL_DATA& record : levels_) {
        record = LEVEL_DATA{};
        record.pack = kFreeRecord;
    }
    for (MISSION_DATA& record : missions_) {
        record = MISSION_DATA{};
        record.pack = kFreeRecord;
    }
    // Purchased tiers go back to 0 with the records, but the table of tier values stays, since it
    // is not part of a player's progress.
    std::memset(upgradeTiers_, 0, sizeof(upgradeTiers_));
}

void ProfileRecord::initRecord(std::time_t now) {
    header_ = PROFILE_HEADER{};
    header_.soundOn = 1;
    header_.musicOn = 1;
    // Slots must hold -1 rather than the zeros of the fresh header, as 0 is a valid id. With zeros
    // left in the mail list, addMail(0) below would take mail 0 for already received.
    std::fill(std::begin(header_.equippedFunctions), std::end(header_.equippedFunctions), kEmptySlot);
    header_.avatarUnlocked[0] = 1;
    header_.unlockedPackCount = 1;
    std::fill(std::begin(header_.receivedMails), std::end(header_.receivedMails), kEmptySlot);
    header_.reserved = 1;
    std::fill(std::begin(header_.unlockedPacks), std::end(header_.unlockedPacks), kEmptySlot);
    std::fill(std::begin(header_.lastMission), std::end(header_.lastMission), kEmptySlot);
    // Pack 0 sits in slot 0 with mission 0 open, which agrees with the pack count of 1 set above.
    header_.unlockedPacks[0] = 0;
    header_.lastMission[0] = 0;
    header_.lastDailyReward = static_cast<int32_t>(now);
    header_.selectedWallpaper = kDefaultWallpaper;
    header_.minigameTutorial = 1;
    // Must run before addLevelData, which appends only to records marked free.
    clearRecords();
    addMail(kFirstMail);
    addLevelData(0, 0, 0);
}

// ---- Lookups ------------------------------------------------------------------------------------
// Counts come from the file and may hold anything: they are clamped to the tables before use.

int ProfileRecord::usedLevelRecords() const { return std::clamp<int>(header_.levelCount, 0, kLevelRecords); }

int ProfileRecord::usedPackSlots() const { return std::clamp<int>(header_.unlockedPackCount, 0, kPackSlots); }

// Records beyond the used count are not seen, so an append has to raise the count along with
// filling the record.
int ProfileRecord::findLevelRecord(int pack, int mission, int level) const {
    const int used = usedLevelRecords();
    for (int i = 0; i < used; ++i) {
        const LEVEL_DATA& record = levels_[i];
        if (record.pack == pack && record.mission == mission && record.level == level) return i;
    }
    return -1;
}

// Missions have no count, so the whole table is scanned. Ask only for real pack ids: -1 is the
// mark of a free record.
int ProfileRecord::findMissionRecord(int pack, int mission) const {
    for (int i = 0; i < kMissionRecords; ++i) {
        if (missions_[i].pack == pack && missions_[i].mission == mission) return i;
    }
    return -1;
}

int ProfileRecord::findFreeMissionRecord() const {
    for (int i = 0; i < kMissionRecords; ++i) {
        if (missions_[i].pack == kFreeRecord) return i;
    }
    return -1;
}

// Looks through all slots whatever the pack count says; passing kEmptySlot finds the first free
// slot.
int ProfileRecord::findPackSlot(int pack) const {
    for (int i = 0; i < kPackSlots; ++i) {
        if (header_.unlockedPacks[i] == pack) return i;
    }
    return -1;
}

bool ProfileRecord::validFunctionAxis(int function, int axis) {
    return function >= 0 && function < kFunctions && axis >= 0 && axis < kUpgradeAxes;
}

// ---- Levels, loot and challenges ----------------------------------------------------------------

LEVEL_DATA ProfileRecord::levelData(int pack, int mission, int level) const {
    const int index = findLevelRecord(pack, mission, level);
    if (index >= 0) return levels_[index];
    // An unknown level comes back with -1 ids and every flag 0. The result is a copy either way,
    // so changing it does not touch the table.
    LEVEL_DATA none{};
    none.pack = none.mission = none.level = -1;
    return none;
}

bool ProfileRecord::addLevelData(int pack, int mission, int level) {
    const int existing = findLevelRecord(pack, mission, level);
    if (existing >= 0) {
        levels_[existing].completed = 1;
        return false;
    }
    // Appending starts at the count: with 3 levels stored, record 3 is tried first and the count
    // becomes 4. A negative count starts at 0.
    for (int i = std::max<int>(header_.levelCount, 0); i < kLevelRecords; ++i) {
        if (levels_[i].pack != kFreeRecord) continue;
        levels_[i] = LEVEL_DATA{};
        levels_[i].pack = pack;
        levels_[i].mission = mission;
        levels_[i].level = level;
        header_.levelCount = saturatingAdd(header_.levelCount, 1);
        return true;
    }
    return true;  // table full: the new level is dropped
}

bool ProfileRecord::unlockLevel(int pack, int mission, int level) {
    // This check has to come first, because addLevelData would mark an existing record completed.
    if (findLevelRecord(pack, mission, level) >= 0) return false;
    return addLevelData(pack, mission, level);
}

void ProfileRecord::addLoot(int pack, int mission, int level, int lootId) {
    const int index = findLevelRecord(pack, mission, level);
    if (index < 0 || lootId < 1 || lootId > kLootPerLevel) return;
    levels_[index].loot[lootId - 1] = 1;
}

bool ProfileRecord::lootAdded(int pack, int mission, int level, int lootId) const {
    const int index = findLevelRecord(pack, mission, level);
    if (index < 0 || lootId < 1 || lootId > kLootPerLevel) return false;
    return levels_[index].loot[lootId - 1] != 0;
}

void ProfileRecord::completeChallenge(int pack, int mission, int level, int index) {
    const int record = findLevelRecord(pack, mission, level);
    // Challenge indexes count from 0, unlike loot ids, which count from 1.
    if (record < 0 || index < 0 || index >= kChallengesPerLevel) return;
    levels_[record].challenges[index] = 1;
}

int ProfileRecord::totalChallenges() const {
    int total = 0;
    const int used = usedLevelRecords();
    for (int i = 0; i < used; ++i) {
        // Any nonzero byte counts as one challenge, so a flag of 7 adds 1, not 7.
        for (uint8_t flag : levels_[i].challenges) total += flag != 0;
    }
    return total;
}

void ProfileRecord::setCurrentChallenges(int a, int b, int c) {
    currentChallenges_[0] = a;
    currentChallenges_[1] = b;
    currentChallenges_[2] = c;
}

int ProfileRecord::challenge(int index) const {
    if (index < 0 || index >= kChallengesPerLevel) return -1;
    return currentChallenges_[index];
}

// ---- Missions and packs -------------------------------------------------------------------------

void ProfileRecord::addMission(int pack, int mission) {
    int index = findMissionRecord(pack, mission);
    // An existing record is reused, so completing a mission again takes no second record.
    if (index < 0) {
        index = findFreeMissionRecord();
        if (index < 0) return;  // table full
        missions_[index] = MISSION_DATA{};
        missions_[index].pack = pack;
        missions_[index].mission = mission;
    }
    missions_[index].completed = 1;
}

bool ProfileRecord::missionCompleted(int pack, int mission) const {
    const int index = findMissionRecord(pack, mission);
    return index >= 0 && missions_[index].completed != 0;
}

void ProfileRecord::unlockPack(int pack) {
    const int slot = findPackSlot(kEmptySlot);
    if (slot < 0) return;  // all slots taken
    // The count rises with the filled slot because packUnlocked looks only at that many slots from
    // the front.
    header_.unlockedPackCount = saturatingAdd(header_.unlockedPackCount, 1);
    header_.unlockedPacks[slot] = pack;
    header_.lastMission[slot] = 0;
}

bool ProfileRecord::packUnlocked(int pack) const {
    const int used = usedPackSlots();
    for (int i = 0; i < used; ++i) {
        if (header_.unlockedPacks[i] == pack) return true;
    }
    return false;
}

void ProfileRecord::unlockMission(int pack, int mission) {
    const int slot = findPackSlot(pack);
    // The last mission only moves forward: with 4 stored, unlocking 2 changes nothing.
    if (slot >= 0 && mission > header_.lastMission[slot]) header_.lastMission[slot] = mission;
}

bool ProfileRecord::missionUnlocked(int pack, int mission) const {
    const int slot = findPackSlot(pack);
    // One number covers all earlier missions: with 4 stored, missions 0 to 4 are unlocked and 5 is
    // not.
    return slot >= 0 && mission <= header_.lastMission[slot];
}

int ProfileRecord::lastMissionUnlocked(int pack) const {
    const int slot = findPackSlot(pack);
    // A pack that is not held gives 0, the same as one just unlocked; packUnlocked tells them
    // apart.
    return slot >= 0 ? header_.lastMission[slot] : 0;
}

// ---- Mails, wallpapers, avatars, currency -------------------------------------------------------

void ProfileRecord::addMail(int id) {
    // A mail already received does not raise the new-mail flag again; nor does one that finds no
    // free slot, which is dropped.
    if (mailExists(id)) return;
    for (int32_t& slot : header_.receivedMails) {
        if (slot != kEmptySlot) continue;
        slot = id;
        header_.newMail = 1;
        return;
    }
}

bool ProfileRecord::mailExists(int id) const {
    return std::find(std::begin(header_.receivedMails), std::end(header_.receivedMails), id) !=
           std::end(header_.receivedMails);
}

bool ProfileRecord::wallpaperUnlocked(int index) const {
    return index >= 0 && index < kWallpapers && header_.wallpaperUnlocked[index] != 0;
}

// Wallpapers unlock in index order, one per call; once all are unlocked the call does nothing.
void ProfileRecord::unlockWallpaper() {
    for (uint8_t& flag : header_.wallpaperUnlocked) {
        if (flag == 0) {
            flag = 1;
            return;
        }
    }
}

bool ProfileRecord::avatarUnlocked(int index) const {
    return index >= 0 && index < kAvatars && header_.avatarUnlocked[index] != 0;
}

void ProfileRecord::unlockAvatar(int index) {
    if (index >= 0 && index < kAvatars) header_.avatarUnlocked[index] = 1;
}

void ProfileRecord::addBitcoins(int amount) { header_.bitcoins = saturatingAdd(header_.bitcoins, amount); }

// ---- Functions ----------------------------------------------------------------------------------

void ProfileRecord::addFunctionUses(int amount, int function) {
    if (function < 0 || function >= kFunctions) return;
    header_.functionUses[function] = saturatingAdd(header_.functionUses[function], amount);
}

int ProfileRecord::functionCurrentTier(int function, int axis) const {
    // This is the raw purchase count, which may exceed the highest tier; functionTierUpgrade turns
    // it into a playable value.
    return validFunctionAxis(function, axis) ? upgradeTiers_[function][axis] : 0;
}

void ProfileRecord::increaseFunctionTierUpgrade(int function, int axis) {
    if (!validFunctionAxis(function, axis)) return;
    upgradeTiers_[function][axis] = saturatingAdd(upgradeTiers_[function][axis], 1);
}

int ProfileRecord::functionTierUpgrade(int function, int axis) const {
    if (!validFunctionAxis(function, axis)) return 0;
    // The table holds four tiers; a count bought beyond them (or read from a damaged file) plays
    // the highest tier instead of reading past the table.
    const int tier = std::clamp<int>(upgradeTiers_[function][axis], 0, kUpgradeTiers - 1);
    // A count of 0 reads the first tier's value, and a count of 5 is held to index 3, the fourth.
    // Until setUpgradeTable has filled the table, every value is 0.
    return upgradeTable_.values[function][axis][tier];
}

