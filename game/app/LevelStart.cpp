/*
 * Turns a start text into a screen in three steps: parseLevelStart reads it into a LevelStart,
 * checkLevelStart looks in the asset files for what that screen needs, and createLevelStartScene
 * points the shared profile at the place and builds the scene. LevelStart keeps numbers as the
 * user wrote them, counted from 1, while file names, the profile header and useNetworkChallenges
 * count from 0, so each hand-over subtracts 1. File lookups go through the shared FileUtils, so
 * the search paths have to be in place before the first of them.
 */
#include "game/app/LevelStart.h"

#include <cctype>
#include <initializer_list>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/Network.h"
#include "game/level/GameMap.h"
#include "game/model/CampaignFiles.h"
#include "game/model/CampaignRules.h"
#include "game/model/Challenges.h"
#include "game/model/LevelModel.h"
#include "game/turn/Gameplay.h"

namespace {

constexpr const char* kPrefix = "level:";
constexpr const char* kDesktop = "desktop";
constexpr const char* kJobsPrefix = "jobs:";
constexpr const char* kNetworkPrefix = "network:";

/// One number of 1 .. kMaxLevelNumber at `pos`, up to the next ',' or the end.
bool readNumber(const std::string& text, size_t& pos, int& out) {
    int value = 0;
    size_t digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        // Stopping at the third digit keeps `value` below 1000, so a long run of digits cannot
        // overflow it. It also refuses "007", although "07" is read as 7.
        if (++digits > 2) return false;
    }
    if (digits == 0 || value < 1 || value > kMaxLevelNumber) return false;
    out = value;
    return true;
}

}  // namespace

/// `count` numbers after `prefix`, separated by ','.
bool readNumbers(const std::string& text, const std::string& prefix, std::initializer_list<int*> fields) {
    // A text shorter than the prefix compares unequal too, so `pos` below never starts past the
    // end.
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    size_t pos = prefix.size();
    bool first = true;
    for (int* field : fields) {
        // The comma is required only between numbers, and the size test comes first so that a text
        // that ends early is refused: "level:2,13" fails here when the third number is due.
        if (!first && (pos >= text.size() || text[pos++] != ',')) return false;
        first = false;
        // Fields read before a failure stay written, so a caller must not use them after false.
        if (!readNumber(text, pos, *field)) return false;
    }
    // Leftover text is refused: "jobs:3,1" stops at position 6 of 8.
    return pos == text.size();
}

bool parseLevelStart(const std::string& text, LevelStart& out) {
    // Parsing fills a local copy, so `out` is untouched on failure. Numbers the text does not
    // carry keep their default of 1, and the level form relies on the default screen.
    LevelStart start;
    if (text == kDesktop) {
        start.screen = LevelStart::Screen::Desktop;
    } else if (readNumbers(text, kJobsPrefix, {&start.pack})) {
        start.screen = LevelStart::Screen::Jobs;
    } else if (readNumbers(text, kNetworkPrefix, {&start.pack, &start.mission})) {
        start.screen = LevelStart::Screen::Network;
    } else if (!readNumbers(text, kPrefix, {&start.pack, &start.mission, &start.level})) {
        return false;
    }
    out = start;
    return true;
}

// The network map gives a level its three challenges when it starts it; a level started directly takes
// them from the same place, the mission's network file.
void useNetworkChallenges(int pack, int mission, int level) {
    const std::string name = level_map::levelFileName(level_map::kNetworkFileFormat, pack, mission, 0, 0);
    const std::vector<LEVEL_CHALLENGES> levels =
        readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(name), nullptr);
    // `level` is an index from 0. A level the list lacks, or an empty list, clears all three
    // slots, so challenges already in the profile do not carry over.
    if (level < 0 || level >= int(levels.size())) {
        UserProfile::getInstance()->setCurrentChallenges(challenge_rules::kEmptySlot, challenge_rules::kEmptySlot,
                                                         challenge_rules::kEmptySlot);
        return;
    }
    const LEVEL_CHALLENGES& slots = levels[size_t(level)];
    UserProfile::getInstance()->setCurrentChallenges(slots.id1, slots.id2, slots.id3);
}

namespace {

/// The missions a pack's jobs list shows (none for a pack the campaign does not have).
size_t packMissionCount(int pack) {
    // The range is tested before `pack - 1` is used to form a file name.
    if (pack < 1 || pack > level_map::kPackCount) return 0;
    const std::string name = LocalizationManager::getInstance()->getFilename(campaign_files::jobsFileName(pack - 1));
    return readJobs(engine::FileUtils::getInstance()->getStringFromFile(name)).jobs.size();
}

/// The devices a mission's network map shows.
size_t missionDeviceCount(int pack, int mission) {
    const std::string name = campaign_files::networkFileName(pack - 1, mission - 1);
    return readDeviceNames(engine::FileUtils::getInstance()->getStringFromFile(name)).size();
}

/// A jobs list or a network map exists when the campaign's files give it something to show; without
/// them the screen would open empty, with buttons that lead nowhere.
bool checkScreenStart(const LevelStart& start, std::string& why) {
    const size_t missions = packMissionCount(start.pack);
    if (missions == 0) {
        why = "no such pack (the jobs list of pack " + std::to_string(start.pack) + " is not in the asset tree)";
        return false;
    }
    if (start.screen == LevelStart::Screen::Jobs) return true;
    // Missions count from 1, so with 5 missions 5 passes and 6 is refused.
    if (size_t(start.mission) > missions) {
        why = "no such mission (pack " + std::to_string(start.pack) + " has " + std::to_string(missions) +
              (missions == 1 ? " mission)" : " missions)");
        return false;
    }
    if (missionDeviceCount(start.pack, start.mission) > 0) return true;
    why = "no network map (" + campaign_files::networkFileName(start.pack - 1, start.mission - 1) +
          " lists no device)";
    return false;
}

}  // namespace

bool checkLevelStart(const LevelStart& start, std::string& why) {
    if (start.screen == LevelStart::Screen::Desktop) return true;
    AppDelegate::setResourceSearchPaths();
    Desktop::addContentSearchPaths();
    if (start.screen != LevelStart::Screen::Level) return checkScreenStart(start, why);
    LevelSetup setup;
    setup.pack = start.pack - 1;
    setup.mission = start.mission - 1;
    setup.level = start.level - 1;
    // The sector is left as LevelSetup initialises it, and the same setup then builds the level
    // from this file.
    const std::string name =
        level_map::levelFileName(level_map::kTileMapFormat, setup.pack, setup.mission, setup.level, setup.sector);
    if (!engine::FileUtils::getInstance()->isFileExist(name)) {
        why = "no such level (" + name + " is not in the asset tree)";
        return false;
    }
    engine::TmxMap map;
    const engine::TmxLoadResult loaded = map.loadFromFile(name);
    std::string error = loaded.error;
    LevelModel level;
    // A failed load skips the build, so `error` still holds the loader's message; otherwise build
    // gets the chance to fill it.
    if (loaded && level.build(map, setup, &error)) return true;
    why = name + " cannot be played: " + error;
    return false;
}

engine::Scene* createLevelStartScene(const LevelStart& start) {
    Desktop::addContentSearchPaths();
    UserProfile* profile = UserProfile::getInstance();
    // Loading comes before the header is changed, so the requested place is written over the
    // loaded one.
    profile->load();
    if (start.screen == LevelStart::Screen::Desktop) return Desktop::createScene(0);  // where the profile is
    // The jobs list opens as the pack window opens it: on the mission the player is on.
    if (start.screen == LevelStart::Screen::Jobs) {
        campaign_rules::enterPack(*profile, start.pack - 1);
        return Jobs::createScene();
    }
    PROFILE_HEADER& header = profile->header();
    // "level:2,3,4" becomes pack 1, mission 2, level 3 here; a network start, which names no
    // level, gets level 0.
    header.currentPack = start.pack - 1;
    header.currentMission = start.mission - 1;
    header.currentLevel = start.screen == LevelStart::Screen::Level ? start.level - 1 : 0;
    header.currentSector = 0;
    switch (start.screen) {
        case LevelStart::Screen::Network:
            return Network::createScene(start.pack - 1, start.mission - 1);
        case LevelStart::Screen::Desktop:  // opened above
        case LevelStart::Screen::Jobs:
        case LevelStart::Screen::Level:
            break;
    }
    // Reached only for a level start. The challenges are put in the profile before the gameplay
    // scene is created.
    useNetworkChallenges(header.currentPack, header.currentMission, header.currentLevel);
    if (engine::Scene* scene = Gameplay::createScene()) return scene;
    return Desktop::createScene(0);
}
