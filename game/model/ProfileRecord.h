#pragma once
// The player's progress as a plain record: the saved blocks of the profile (PROFILE_HEADER, the
// purchased upgrade tiers, LEVEL_DATA and MISSION_DATA), the unsaved state passed between screens,
// and the record operations (lookups and appends). No files, no sound: `UserProfile` adds the save
// file, the singleton and the audio, and the campaign's rules (game/model/Progress.h) work on this.
//
// The records mirror the save file's layout field for field (asserted at compile time); the codec in
// UserProfile writes each field at its record offset.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace profile_limits {
inline constexpr int kFunctions = 6;
inline constexpr int kEquippedSlots = 3;
inline constexpr int kUpgradeAxes = 3;
inline constexpr int kUpgradeTiers = 4;
/// The widest value each upgrade axis may hold (distance in node steps, duration in security turns,
/// cooldown in moves); the upgrades file is clamped to 0 .. these.
inline constexpr int kUpgradeAxisMax[kUpgradeAxes] = {8, 10, 20};
inline constexpr int kPackSlots = 20;
inline constexpr int kMails = 20;
inline constexpr int kWallpapers = 20;
inline constexpr int kAvatars = 30;
inline constexpr int kLevelRecords = 200;
inline constexpr int kMissionRecords = 50;
inline constexpr int kMusicTracks = 7;
inline constexpr int kChallengesPerLevel = 3;
inline constexpr int kLootPerLevel = 5;
/// Position indexes (current pack, mission, sector and level, selected avatar) read from a file are kept
/// within +-kPositionLimit, far enough from the int limits that the 1-based names built from them cannot
/// overflow.
inline constexpr int64_t kPositionLimit = int64_t(1) << 20;
inline int32_t clampPositionIndex(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kPositionLimit, kPositionLimit));
}
/// The ids a saved record can name. Each pack the player holds takes one of the 20 pack slots; missions
/// and levels are reached in order, each finished one leaving a record behind, so a mission id cannot
/// pass the mission table nor a level id the level table.
inline constexpr int kPackIds = kPackSlots;
inline constexpr int kMissionIds = kMissionRecords;
inline constexpr int kLevelIds = kLevelRecords;
/// The game plays sector 0 only (every start of a level sets it).
inline constexpr int kSectors = 1;
/// A loaded save with more fields out of range than this cannot be one the game wrote (a whole table
/// or an array of the header counts as one field, each record of the level and mission tables as one).
/// A few flipped bits or a scratched record stay well below it and are repaired; random bytes, a file
/// of zeros or of 0xFF bytes pass it by far.
inline constexpr int kDamagedFieldLimit = 16;
}  // namespace profile_limits

/// What the load-time check found in a save.
struct ProfileRepair {
    int fieldsOutOfRange = 0;  // fields set back to a value the game can play
    int disagreements = 0;     // fields changed so that they agree with each other
    /// More fields out of range than a profile the game wrote can hold: start a new profile instead.
    bool damaged() const { return fieldsOutOfRange > profile_limits::kDamagedFieldLimit; }
    bool changed() const { return fieldsOutOfRange > 0 || disagreements > 0; }
};

struct PROFILE_HEADER {
    int32_t functionUses[profile_limits::kFunctions];
    int32_t bitcoins;
    uint8_t soundOn;
    uint8_t musicOn;
    uint8_t alignment0[2];
    int32_t equippedFunctions[profile_limits::kEquippedSlots];
    uint8_t avatarUnlocked[profile_limits::kAvatars];
    uint8_t alignment1[2];
    int32_t currentPack;
    int32_t currentMission;
    int32_t currentSector;
    int32_t currentLevel;
    int32_t selectedAvatar;
    int32_t levelCount;
    int32_t unlockedPackCount;
    int32_t functionCooldown[profile_limits::kFunctions];
    uint8_t functionUnlocked[profile_limits::kFunctions];
    uint8_t alignment2[2];
    int32_t receivedMails[profile_limits::kMails];
    uint8_t reserved;  // kept in the file, read by nothing
    uint8_t wallpaperUnlocked[profile_limits::kWallpapers];
    uint8_t newMail;
    uint8_t alignment3[2];
    int32_t unlockedPacks[profile_limits::kPackSlots];
    int32_t lastMission[profile_limits::kPackSlots];
    int32_t lastDailyReward;
    int32_t selectedWallpaper;
    uint8_t minigameTutorial;
    uint8_t alignment4[3];
};

struct LEVEL_DATA {
    int32_t pack;  // -1 marks a free record
    int32_t mission;
    int32_t level;
    uint8_t loot[profile_limits::kLootPerLevel];  // loot id k (1..5) lives in loot[k - 1]
    uint8_t challenges[profile_limits::kChallengesPerLevel];
    uint8_t completed;
    uint8_t alignment[3];
};

struct MISSION_DATA {
    int32_t pack;  // -1 marks a free record
    int32_t mission;
    uint8_t completed;
    uint8_t alignment[3];
};

/// Not saved: flags passed between screens, and the music track playing.
struct TEMPORAL_HEADER {
    uint8_t newMissionUnlocked;
    uint8_t packProgressPending;
    int32_t musicIndex;
};

/// Not saved: the value of every function, axis and tier, read from "debriefing/upgrades.xml".
/// Tier 0 holds the attribute "tier1", tier 3 "tier4".
struct UPGRADE_TABLE {
    int32_t values[profile_limits::kFunctions][profile_limits::kUpgradeAxes][profile_limits::kUpgradeTiers];
};

// The file layout is binding: any change to a record is a change of the save format.
static_assert(sizeof(PROFILE_HEADER) == 412, "PROFILE_HEADER is 412 bytes");
static_assert(offsetof(PROFILE_HEADER, functionUses) == 0x000, "");
static_assert(offsetof(PROFILE_HEADER, bitcoins) == 0x018, "");
static_assert(offsetof(PROFILE_HEADER, soundOn) == 0x01C, "");
static_assert(offsetof(PROFILE_HEADER, musicOn) == 0x01D, "");
static_assert(offsetof(PROFILE_HEADER, alignment0) == 0x01E, "");
static_assert(offsetof(PROFILE_HEADER, equippedFunctions) == 0x020, "");
static_assert(offsetof(PROFILE_HEADER, avatarUnlocked) == 0x02C, "");
static_assert(offsetof(PROFILE_HEADER, alignment1) == 0x04A, "");
static_assert(offsetof(PROFILE_HEADER, currentPack) == 0x04C, "");
static_assert(offsetof(PROFILE_HEADER, currentMission) == 0x050, "");
static_assert(offsetof(PROFILE_HEADER, currentSector) == 0x054, "");
static_assert(offsetof(PROFILE_HEADER, currentLevel) == 0x058, "");
static_assert(offsetof(PROFILE_HEADER, selectedAvatar) == 0x05C, "");
static_assert(offsetof(PROFILE_HEADER, levelCount) == 0x060, "");
static_assert(offsetof(PROFILE_HEADER, unlockedPackCount) == 0x064, "");
static_assert(offsetof(PROFILE_HEADER, functionCooldown) == 0x068, "");
static_assert(offsetof(PROFILE_HEADER, functionUnlocked) == 0x080, "");
static_assert(offsetof(PROFILE_HEADER, alignment2) == 0x086, "");
static_assert(offsetof(PROFILE_HEADER, receivedMails) == 0x088, "");
static_assert(offsetof(PROFILE_HEADER, reserved) == 0x0D8, "");
static_assert(offsetof(PROFILE_HEADER, wallpaperUnlocked) == 0x0D9, "");
static_assert(offsetof(PROFILE_HEADER, newMail) == 0x0ED, "");
static_assert(offsetof(PROFILE_HEADER, alignment3) == 0x0EE, "");
static_assert(offsetof(PROFILE_HEADER, unlockedPacks) == 0x0F0, "");
static_assert(offsetof(PROFILE_HEADER, lastMission) == 0x140, "");
static_assert(offsetof(PROFILE_HEADER, lastDailyReward) == 0x190, "");
static_assert(offsetof(PROFILE_HEADER, selectedWallpaper) == 0x194, "");
static_assert(offsetof(PROFILE_HEADER, minigameTutorial) == 0x198, "");
static_assert(offsetof(PROFILE_HEADER, alignment4) == 0x199, "");

static_assert(sizeof(LEVEL_DATA) == 24, "LEVEL_DATA is 24 bytes");
static_assert(offsetof(LEVEL_DATA, pack) == 0x00, "");
static_assert(offsetof(LEVEL_DATA, mission) == 0x04, "");
static_assert(offsetof(LEVEL_DATA, level) == 0x08, "");
static_assert(offsetof(LEVEL_DATA, loot) == 0x0C, "");
static_assert(offsetof(LEVEL_DATA, challenges) == 0x11, "");
static_assert(offsetof(LEVEL_DATA, completed) == 0x14, "");
static_assert(offsetof(LEVEL_DATA, alignment) == 0x15, "");

static_assert(sizeof(MISSION_DATA) == 12, "MISSION_DATA is 12 bytes");
static_assert(offsetof(MISSION_DATA, pack) == 0x00, "");
static_assert(offsetof(MISSION_DATA, mission) == 0x04, "");
static_assert(offsetof(MISSION_DATA, completed) == 0x08, "");
static_assert(offsetof(MISSION_DATA, alignment) == 0x09, "");

class ProfileRecord {
public:
    ProfileRecord() = default;
    virtual ~ProfileRecord() = default;

    /// Every field as a new profile has it, created at `now` (its first daily reward is counted from
    /// then), with mail 0 received and the first level reachable.
    void initRecord(std::time_t now);
    /// Holds every field read from a save to its range (`now` bounds the times) and makes the fields
    /// that must agree agree: the pack slots and their count, the level and mission records and the
    /// current place. Afterwards the first level is reachable, whatever the file held.
    ProfileRepair repairLoaded(std::time_t now);

    // ---- Records ----
    PROFILE_HEADER& header() { return header_; }
    const PROFILE_HEADER& header() const { return header_; }
    TEMPORAL_HEADER& temporalHeader() { return temporal_; }
    const TEMPORAL_HEADER& temporalHeader() const { return temporal_; }
    LEVEL_DATA* levelData() { return levels_; }
    LEVEL_DATA levelData(int pack, int mission, int level) const;

    // ---- Levels, loot and challenges ----
    /// An existing record is marked completed (false); a new level is appended, not completed (true).
    bool addLevelData(int pack, int mission, int level);
    /// Makes the level reachable: appends its record when it has none, and changes nothing of an
    /// existing one (a level reached again is not thereby completed). True when a record was added.
    bool unlockLevel(int pack, int mission, int level);
    void addLoot(int pack, int mission, int level, int lootId);
    bool lootAdded(int pack, int mission, int level, int lootId) const;
    void completeChallenge(int pack, int mission, int level, int index);
    int totalChallenges() const;
    void setCurrentChallenges(int a, int b, int c);
    int challenge(int index) const;

    // ---- Missions and packs ----
    void addMission(int pack, int mission);
    bool missionCompleted(int pack, int mission) const;
    void unlockPack(int pack);
    bool packUnlocked(int pack) const;
    void unlockMission(int pack, int mission);
    bool missionUnlocked(int pack, int mission) const;
    int lastMissionUnlocked(int pack) const;

    // ---- Mails, wallpapers, avatars, currency ----
    void addMail(int id);
    bool mailExists(int id) const;
    bool wallpaperUnlocked(int index) const;
    void unlockWallpaper();
    bool avatarUnlocked(int index) const;
    void unlockAvatar(int index);
    void addBitcoins(int amount);

    // ---- Functions ----
    void addFunctionUses(int amount, int function);
    int functionCurrentTier(int function, int axis) const;
    void increaseFunctionTierUpgrade(int function, int axis);
    int functionTierUpgrade(int function, int axis) const;
    const UPGRADE_TABLE& upgradeTable() const { return upgradeTable_; }
    /// The tier values, as the upgrades file gives them (game/model/UpgradesFile.h).
    void setUpgradeTable(const UPGRADE_TABLE& table) { upgradeTable_ = table; }
    void setUnlockedNewFunction(bool value) { unlockedNewFunction_ = value; }
    bool unlockedNewFunction() const { return unlockedNewFunction_; }
    void setUnlockedNewFunctionTutorial(bool value) { unlockedNewFunctionTutorial_ = value; }
    bool unlockedNewFunctionTutorial() const { return unlockedNewFunctionTutorial_; }

protected:
    void clearTemporalState();
    void clearRecords();

    PROFILE_HEADER header_{};
    int32_t upgradeTiers_[profile_limits::kFunctions][profile_limits::kUpgradeAxes]{};
    LEVEL_DATA levels_[profile_limits::kLevelRecords]{};
    MISSION_DATA missions_[profile_limits::kMissionRecords]{};
    UPGRADE_TABLE upgradeTable_{};
    int32_t currentChallenges_[profile_limits::kChallengesPerLevel]{};
    TEMPORAL_HEADER temporal_{};

private:
    // The load-time check, one part of the record each (ProfileRepair.cpp).
    void repairHeaderValues(ProfileRepair& report, std::time_t now);
    void repairFunctions(ProfileRepair& report);
    void repairPackSlots(ProfileRepair& report);
    void repairLevelRecords(ProfileRepair& report);
    void repairMissionRecords(ProfileRepair& report);
    void repairCurrentPlace(ProfileRepair& report);

    static bool validFunctionAxis(int function, int axis);
    int usedLevelRecords() const;
    int usedPackSlots() const;
    int findLevelRecord(int pack, int mission, int level) const;
    int findMissionRecord(int pack, int mission) const;
    int findFreeMissionRecord() const;
    int findPackSlot(int pack) const;

    bool unlockedNewFunction_ = false;
    bool unlockedNewFunctionTutorial_ = false;
};
