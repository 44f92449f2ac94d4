#pragma once
// The player's progress and preferences, and the save file that keeps them.
//
// The save file "zembrak.bin" is four fixed blocks with no magic, version or checksum:
//   PROFILE_HEADER (412 bytes), the purchased upgrade tiers int32[6][3] (72 bytes),
//   200 LEVEL_DATA records (4,800 bytes), 50 MISSION_DATA records (600 bytes) = 5,884 bytes.
// Every value is little-endian. The records (game/model/ProfileRecord.h) mirror that layout field for field (asserted at
// compile time), and the codec writes each field at its record offset explicitly, so the file is the
// same on every platform whatever the compiler does with the structs.

#include <cstddef>
#include <ctime>
#include <string>

#include "game/model/ProfileRecord.h"

namespace save_file {
inline constexpr const char* kFileName = "zembrak.bin";
/// A save that cannot be a profile of this game is kept under its name with this added.
inline constexpr const char* kDamagedSuffix = ".damaged";
inline constexpr size_t kHeaderOffset = 0;
inline constexpr size_t kTiersOffset = kHeaderOffset + sizeof(PROFILE_HEADER);
inline constexpr size_t kTiersSize = 4 * profile_limits::kFunctions * profile_limits::kUpgradeAxes;
inline constexpr size_t kLevelsOffset = kTiersOffset + kTiersSize;
inline constexpr size_t kMissionsOffset = kLevelsOffset + sizeof(LEVEL_DATA) * profile_limits::kLevelRecords;
inline constexpr size_t kSize = kMissionsOffset + sizeof(MISSION_DATA) * profile_limits::kMissionRecords;
static_assert(kTiersSize == 72, "");
static_assert(kSize == 5884, "the save file is 5,884 bytes");
}  // namespace save_file

/// The texts the player is shown about the save file (general string table).
namespace save_notice {
/// "Progress cannot be saved: REASON in FOLDER", REASON from the errno of the failed write.
std::string failedText(int error, const std::string& folder);
/// "The save file was damaged: ... (the old one is kept as NAME)".
std::string damagedText(const std::string& keptName);
/// The save's folder as the player knows it: the home folder written "~".
std::string shownFolder(const std::string& savePath);
}  // namespace save_notice

/// The player's profile as the game keeps it: the record, its save file, the singleton and the audio.
class UserProfile : public ProfileRecord {
public:
    /// Seconds since the epoch; replaceable so tests can fix the clock.
    using TimeSource = std::time_t (*)();

    static UserProfile* getInstance();
    static void destroyInstance();
    /// Replaces the singleton with `profile` (taking ownership), deleting the previous one.
    static void setDelegate(UserProfile* profile);
    /// Sets the clock used for `lastDailyReward` of a new profile; null restores time().
    static void setTimeSource(TimeSource source);

    UserProfile();

    // ---- Persistence ----
    /// Reads the save (a regular file only, at most one profile's bytes) and repairs what it holds
    /// (ProfileRecord::repairLoaded). A file no game wrote is kept as "zembrak.bin.damaged" and a new
    /// profile starts; a missing or short one gives a new profile.
    void load();
    /// Writes the save; the first failure of a run is said on stderr and in a notice to the player.
    void save();
    void initData();
    void loadUpgradesFromXml();
    /// The save file's full path: the writable directory joined with "zembrak.bin".
    static std::string saveFilePath();
    /// Forgets that this run has told the player about the save (a test starts a new run with it).
    static void resetRunNotices();

    // ---- Sound and music ----
    void nextMusic();
    std::string musicName() const;
    void playSoundEffect(const std::string& path) const;

private:
    void reportSaveFailure(const std::string& path, int error);
    void setAsideDamagedSave(const std::string& path, const ProfileRepair& repair);
    void encode(uint8_t* file) const;
    void decode(const uint8_t* file);
};
