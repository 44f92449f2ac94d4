#include "game/core/UserProfile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerNotice.h"
#include "game/core/Trace.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/model/UpgradesFile.h"

using namespace profile_limits;

namespace {

// ---- The profile's own constants ----------------------------------------------------------------
constexpr const char* kMusicPathPattern = "music/%s.mp3";

static_assert(kMusicTracks == constants::kMusicTrackCount, "one title per music track");
static_assert(kFunctions == constants::kFunctionCount, "the profile and the HUD agree on the functions");

UserProfile* s_instance = nullptr;
bool s_saveFailureTold = false;  // this run has said that progress cannot be saved
bool s_damagedSaveTold = false;  // this run has said that the save was damaged

std::time_t systemTime() { return std::time(nullptr); }
UserProfile::TimeSource s_timeSource = systemTime;

// ---- Little-endian codec ------------------------------------------------------------------------
// Each record lists its fields once (visit*Fields); the writer and the reader both walk that list,
// placing every field at its record offset, so the two directions cannot drift apart.

void putInt32(uint8_t* at, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    at[2] = static_cast<uint8_t>(bits >> 16);
    at[3] = static_cast<uint8_t>(bits >> 24);
}

int32_t getInt32(const uint8_t* at) {
    const uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    return static_cast<int32_t>(bits);
}

struct FieldWriter {
    uint8_t* record;
    void operator()(size_t offset, int32_t value) const { putInt32(record + offset, value); }
    void operator()(size_t offset, uint8_t value) const { record[offset] = value; }
    template <size_t N>
    void operator()(size_t offset, const int32_t (&values)[N]) const {
        for (size_t i = 0; i < N; ++i) putInt32(record + offset + 4 * i, values[i]);
    }
    template <size_t N>
    void operator()(size_t offset, const uint8_t (&values)[N]) const {
        std::memcpy(record + offset, values, N);
    }
};

struct FieldReader {
    const uint8_t* record;
    void operator()(size_t offset, int32_t& value) const { value = getInt32(record + offset); }
    void operator()(size_t offset, uint8_t& value) const { value = record[offset]; }
    template <size_t N>
    void operator()(size_t offset, int32_t (&values)[N]) const {
        for (size_t i = 0; i < N; ++i) values[i] = getInt32(record + offset + 4 * i);
    }
    template <size_t N>
    void operator()(size_t offset, uint8_t (&values)[N]) const {
        std::memcpy(values, record + offset, N);
    }
};

#define PROFILE_FIELD(Record, name) visit(offsetof(Record, name), record.name)

template <class Header, class Visit>
void visitHeaderFields(Header& record, const Visit& visit) {
    PROFILE_FIELD(PROFILE_HEADER, functionUses);
    PROFILE_FIELD(PROFILE_HEADER, bitcoins);
    PROFILE_FIELD(PROFILE_HEADER, soundOn);
    PROFILE_FIELD(PROFILE_HEADER, musicOn);
    PROFILE_FIELD(PROFILE_HEADER, alignment0);
    PROFILE_FIELD(PROFILE_HEADER, equippedFunctions);
    PROFILE_FIELD(PROFILE_HEADER, avatarUnlocked);
    PROFILE_FIELD(PROFILE_HEADER, alignment1);
    PROFILE_FIELD(PROFILE_HEADER, currentPack);
    PROFILE_FIELD(PROFILE_HEADER, currentMission);
    PROFILE_FIELD(PROFILE_HEADER, currentSector);
    PROFILE_FIELD(PROFILE_HEADER, currentLevel);
    PROFILE_FIELD(PROFILE_HEADER, selectedAvatar);
    PROFILE_FIELD(PROFILE_HEADER, levelCount);
    PROFILE_FIELD(PROFILE_HEADER, unlockedPackCount);
    PROFILE_FIELD(PROFILE_HEADER, functionCooldown);
    PROFILE_FIELD(PROFILE_HEADER, functionUnlocked);
    PROFILE_FIELD(PROFILE_HEADER, alignment2);
    PROFILE_FIELD(PROFILE_HEADER, receivedMails);
    PROFILE_FIELD(PROFILE_HEADER, reserved);
    PROFILE_FIELD(PROFILE_HEADER, wallpaperUnlocked);
    PROFILE_FIELD(PROFILE_HEADER, newMail);
    PROFILE_FIELD(PROFILE_HEADER, alignment3);
    PROFILE_FIELD(PROFILE_HEADER, unlockedPacks);
    PROFILE_FIELD(PROFILE_HEADER, lastMission);
    PROFILE_FIELD(PROFILE_HEADER, lastDailyReward);
    PROFILE_FIELD(PROFILE_HEADER, selectedWallpaper);
    PROFILE_FIELD(PROFILE_HEADER, minigameTutorial);
    PROFILE_FIELD(PROFILE_HEADER, alignment4);
}

template <class Level, class Visit>
void visitLevelFields(Level& record, const Visit& visit) {
    PROFILE_FIELD(LEVEL_DATA, pack);
    PROFILE_FIELD(LEVEL_DATA, mission);
    PROFILE_FIELD(LEVEL_DATA, level);
    PROFILE_FIELD(LEVEL_DATA, loot);
    PROFILE_FIELD(LEVEL_DATA, challenges);
    PROFILE_FIELD(LEVEL_DATA, completed);
    PROFILE_FIELD(LEVEL_DATA, alignment);
}

template <class Mission, class Visit>
void visitMissionFields(Mission& record, const Visit& visit) {
    PROFILE_FIELD(MISSION_DATA, pack);
    PROFILE_FIELD(MISSION_DATA, mission);
    PROFILE_FIELD(MISSION_DATA, completed);
    PROFILE_FIELD(MISSION_DATA, alignment);
}

#undef PROFILE_FIELD

size_t tierOffset(int function, int axis) {
    return save_file::kTiersOffset + 4 * size_t(function * kUpgradeAxes + axis);
}

}  // namespace

// ---- What the player is told about the save file ------------------------------------------------

namespace save_notice {

namespace {

// The texts are looked up in the general string table; without one (a bare asset tree) the English
// text stands in, so that the player is never told nothing.
std::string generalText(const char* key, const char* english) {
    const std::string text = LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral, key);
    return text.empty() ? english : text;
}

/// `format` with its "%s" filled by `values` in order. Filled here rather than by printf: a string
/// table is data, and a stray conversion in it must not read what was never passed.
std::string filled(const std::string& format, std::initializer_list<std::string> values) {
    std::string text;
    auto value = values.begin();
    for (size_t at = 0; at < format.size(); ++at) {
        if (format.compare(at, 2, "%s") == 0 && value != values.end()) {
            text += *value++;
            ++at;
        } else {
            text += format[at];
        }
    }
    return text;
}

std::string reasonText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return generalText("save_reason_permission", "permission denied");
        case ENOSPC:
        case EDQUOT:
            return generalText("save_reason_full", "the disk is full");
        case EFBIG:
            return generalText("save_reason_size_limit", "the file size limit is reached");
        case EINVAL:  // the file layer refuses to replace anything but a regular file
            return generalText("save_reason_not_file", "the save is not a regular file");
        case ENOTDIR:
        case ENOENT:
        case ENAMETOOLONG:
        case ELOOP:
            return generalText("save_reason_folder", "the data folder cannot be used");
        default:
            return generalText("save_reason_other", "write error");
    }
}

}  // namespace

std::string shownFolder(const std::string& savePath) {
    const size_t slash = savePath.rfind('/');
    std::string folder = ".";
    if (slash == 0) folder = "/";
    if (slash != std::string::npos && slash > 0) folder = savePath.substr(0, slash);
    const char* home = std::getenv("HOME");
    const std::string homeDir = home ? home : "";
    const bool inHome = homeDir.size() > 1 && folder.compare(0, homeDir.size(), homeDir) == 0 &&
                        (folder.size() == homeDir.size() || folder[homeDir.size()] == '/');
    return inHome ? "~" + folder.substr(homeDir.size()) : folder;
}

std::string failedText(int error, const std::string& folder) {
    return filled(generalText("save_failed", "Progress cannot be saved: %s in %s"), {reasonText(error), folder});
}

std::string damagedText(const std::string& keptName) {
    return filled(generalText("save_damaged", "The save file was damaged: a new profile starts (the old one is kept as %s)"),
                  {keptName});
}

}  // namespace save_notice

// ---- Singleton ----------------------------------------------------------------------------------

UserProfile* UserProfile::getInstance() {
    if (!s_instance) s_instance = new UserProfile();
    return s_instance;
}

void UserProfile::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void UserProfile::setDelegate(UserProfile* profile) {
    // Handing in the current object again must not delete it under the caller.
    if (profile == s_instance) return;
    delete s_instance;
    s_instance = profile;
}

void UserProfile::setTimeSource(TimeSource source) { s_timeSource = source ? source : systemTime; }

UserProfile::UserProfile() = default;

// ---- Persistence --------------------------------------------------------------------------------

std::string UserProfile::saveFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + save_file::kFileName;
}

void UserProfile::load() {
    clearTemporalState();
    // A save killed half way leaves its temporary file; the save itself is whole (it is renamed in).
    engine::FileUtils::removeAtomicWriteLeftovers(saveFilePath());
    loadUpgradesFromXml();
    std::vector<uint8_t> bytes;
    const std::string path = saveFilePath();
    // Never more than a profile: a save padded to gigabytes, or a link to an endless device, costs
    // one profile's read. A FIFO or a device is refused without waiting on it.
    bool longer = false;
    if (!engine::FileUtils::readFileAtPath(path, bytes, save_file::kSize, &longer)) {
        initData();
        return;
    }
    // The four blocks have no size field of their own: a truncated file cannot be told apart from
    // garbage, so it is treated as missing rather than half-read.
    if (bytes.size() < save_file::kSize) {
        engine::logVerbose("Save file too short, starting a new profile: " + path);
        initData();
        return;
    }
    if (longer) engine::logVerbose("Save file longer than a profile, its first blocks are read: " + path);
    decode(bytes.data());
    const ProfileRepair repair = repairLoaded(s_timeSource());
    if (repair.damaged()) {
        setAsideDamagedSave(path, repair);
        initData();
        return;
    }
    if (repair.changed()) {
        engine::logVerbose("Save file repaired: " + std::to_string(repair.fieldsOutOfRange) + " fields out of range, " +
                           std::to_string(repair.disagreements) + " made to agree: " + path);
    }
}

void UserProfile::save() {
    std::vector<uint8_t> bytes(save_file::kSize, 0);
    encode(bytes.data());
    // Temp file + rename: a crash while saving keeps the previous save whole.
    const std::string path = saveFilePath();
    if (!engine::FileUtils::writeFileAtomically(path, bytes.data(), bytes.size())) {
        reportSaveFailure(path, errno);
        return;  // the old save stays; play goes on
    }
    if (trace::enabled()) trace::event("profile-save");
}

void UserProfile::resetRunNotices() {
    s_saveFailureTold = false;
    s_damagedSaveTold = false;
}

// Only the first failure of a run is said (one stderr line, one notice): a folder that cannot be
// written fails every save after it the same way, and a save that succeeds later says nothing.
void UserProfile::reportSaveFailure(const std::string& path, int error) {
    // EINVAL is the file layer's refusal to replace what is not a regular file: said as such.
    const std::string why = error == EINVAL ? "not a regular file" : std::strerror(error);
    const std::string line = "Could not write the save file " + path + ": " + why;
    if (s_saveFailureTold) {
        engine::logVerbose(line);
        return;
    }
    s_saveFailureTold = true;
    engine::logMessage("zembrak: " + line);
    player_notice::post(save_notice::failedText(error, save_notice::shownFolder(path)));
}

// A file this game cannot have written is kept beside the new profile, so that nothing the player
// had is destroyed, and said once.
void UserProfile::setAsideDamagedSave(const std::string& path, const ProfileRepair& repair) {
    const std::string kept = path + save_file::kDamagedSuffix;
    const bool moved = ::rename(path.c_str(), kept.c_str()) == 0;
    if (s_damagedSaveTold) return;
    s_damagedSaveTold = true;
    const std::string fields = std::to_string(repair.fieldsOutOfRange) + " fields out of range";
    if (moved) {
        engine::logMessage("zembrak: the save file " + path + " is damaged (" + fields + "); kept as " + kept +
                           ", a new profile starts");
    } else {
        engine::logMessage("zembrak: the save file " + path + " is damaged (" + fields + ") and cannot be moved to " +
                           kept + ": " + std::strerror(errno) + "; a new profile starts");
    }
    player_notice::post(save_notice::damagedText(std::string(save_file::kFileName) + save_file::kDamagedSuffix));
}

void UserProfile::encode(uint8_t* file) const {
    visitHeaderFields(header_, FieldWriter{file + save_file::kHeaderOffset});
    for (int f = 0; f < kFunctions; ++f) {
        for (int axis = 0; axis < kUpgradeAxes; ++axis) putInt32(file + tierOffset(f, axis), upgradeTiers_[f][axis]);
    }
    for (int i = 0; i < kLevelRecords; ++i) {
        visitLevelFields(levels_[i], FieldWriter{file + save_file::kLevelsOffset + i * sizeof(LEVEL_DATA)});
    }
    for (int i = 0; i < kMissionRecords; ++i) {
        visitMissionFields(missions_[i], FieldWriter{file + save_file::kMissionsOffset + i * sizeof(MISSION_DATA)});
    }
}

void UserProfile::decode(const uint8_t* file) {
    visitHeaderFields(header_, FieldReader{file + save_file::kHeaderOffset});
    for (int f = 0; f < kFunctions; ++f) {
        for (int axis = 0; axis < kUpgradeAxes; ++axis) upgradeTiers_[f][axis] = getInt32(file + tierOffset(f, axis));
    }
    for (int i = 0; i < kLevelRecords; ++i) {
        visitLevelFields(levels_[i], FieldReader{file + save_file::kLevelsOffset + i * sizeof(LEVEL_DATA)});
    }
    for (int i = 0; i < kMissionRecords; ++i) {
        visitMissionFields(missions_[i], FieldReader{file + save_file::kMissionsOffset + i * sizeof(MISSION_DATA)});
    }
}

void UserProfile::initData() { initRecord(s_timeSource()); }

void UserProfile::loadUpgradesFromXml() {
    std::memset(upgradeTiers_, 0, sizeof(upgradeTiers_));
    UPGRADE_TABLE table;
    std::vector<std::string> notes;
    if (!upgrades_file::load(table, &notes)) {
        engine::logVerbose(std::string("Upgrades file missing or malformed: ") + upgrades_file::kFileName);
        return;
    }
    for (const std::string& note : notes) engine::logVerbose(note);
    setUpgradeTable(table);
}

// ---- Sound and music ----------------------------------------------------------------------------

void UserProfile::nextMusic() {
    int32_t& index = temporal_.musicIndex;
    ++index;
    if (index < 0 || index >= kMusicTracks) index = 0;
}

std::string UserProfile::musicName() const {
    const int32_t index = temporal_.musicIndex;
    const char* title = constants::kMusicTitles[(index >= 0 && index < kMusicTracks) ? index : 0];
    char path[64];
    std::snprintf(path, sizeof(path), kMusicPathPattern, title);
    return path;
}

void UserProfile::playSoundEffect(const std::string& path) const {
    if (header_.soundOn) engine::AudioEngine::getInstance()->playEffect(path);
}
