/*
 * Turns a start text such as "level:1,2,3" into a level scene, bypassing the network map. Parsing
 * yields numbers that count from 1; the check and the scene creation both subtract 1, because the
 * profile header and the level setup count from 0. The check builds the level in a throwaway model
 * and reports why it fails, while the scene creation does not repeat that check and passes its
 * choice to Gameplay through the shared UserProfile.
 */
#include "game/turn/LevelStart.h"

#include <cctype>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/level/GameMap.h"
#include "game/model/Challenges.h"
#include "game/model/LevelModel.h"
#include "game/turn/Gameplay.h"

namespace {

constexpr const char* kPrefix = "level:";

/// One number of 1 .. kMaxLevelNumber at `pos`, up to the next ',' or the end.
bool readNumber(const std::string& text, size_t& pos, int& out) {
    int value = 0;
    size_t digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        // Stops at the third digit, so a long run of digits can't overflow value; "07" still
        // passes as 7.
        if (++digits > 2) return false;
    }
    if (digits == 0 || value < 1 || value > kMaxLevelNumber) return false;
    out = value;
    return true;
}

}  // namespace

bool parseLevelStart(const std::string& text, LevelStart& out) {
    const std::string prefix = kPrefix;
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    size_t pos = prefix.size();
    // Filled locally and copied only at the end, so a rejected text leaves the caller's value
    // untouched.
    LevelStart start;
    int* fields[3] = {&start.pack, &start.mission, &start.level};
    for (int i = 0; i < 3; ++i) {
        // The comma is consumed here, before the second and third numbers only. In "level:1,2,3"
        // pos goes from 6 to 7 after the 1, and to 8 past the comma.
        if (i > 0 && (pos >= text.size() || text[pos++] != ',')) return false;
        if (!readNumber(text, pos, *fields[i])) return false;
    }
    // Leftover characters reject the whole text, as in "level:1,2,3,4".
    if (pos != text.size()) return false;
    out = start;
    return true;
}

// The network map gives a level its three challenges when it starts it; a level started directly takes
// them from the same place, the mission's network file.
void useNetworkChallenges(int pack, int mission, int level) {
    const std::string name = level_map::levelFileName(level_map::kNetworkFileFormat, pack, mission, 0, 0);
    const std::vector<LEVEL_CHALLENGES> levels =
        readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(name), nullptr);
    // A level without an entry in the file gets three empty slots, so the profile doesn't keep the
    // challenges set before.
    if (level < 0 || level >= int(levels.size())) {
        UserProfile::getInstance()->setCurrentChallenges(challenge_rules::kEmptySlot, challenge_rules::kEmptySlot,
                                                         challenge_rules::kEmptySlot);
        return;
    }
    const LEVEL_CHALLENGES& slots = levels[size_t(level)];
    UserProfile::getInstance()->setCurrentChallenges(slots.id1, slots.id2, slots.id3);
}

bool checkLevelStart(const LevelStart& start, std::string& why) {
    AppDelegate::setResourceSearchPaths();
    Desktop::addContentSearchPaths();
    LevelSetup setup;
    setup.pack = start.pack - 1;
    setup.mission = start.mission - 1;
    setup.level = start.level - 1;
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
    // If loading fails, build is skipped and error keeps the loader's message; otherwise build
    // fills it in.
    if (loaded && level.build(map, setup, &error)) return true;
    why = name + " cannot be played: " + error;
    return false;
}

engine::Scene* createLevelStartScene(const LevelStart& start) {
    Desktop::addContentSearchPaths();
    UserProfile* profile = UserProfile::getInstance();
    // Loading comes first so that the position written below is applied on top of the stored
    // profile.
    profile->load();
    PROFILE_HEADER& header = profile->header();
    header.currentPack = start.pack - 1;
    header.currentMission = start.mission - 1;
    header.currentLevel = start.level - 1;
    header.currentSector = 0;
    useNetworkChallenges(header.currentPack, header.currentMission, header.currentLevel);
    if (engine::Scene* scene = Gameplay::createScene()) return scene;
    // Without a gameplay scene the player lands on the desktop instead.
    return Desktop::createScene(0);
}
