// The game's readers: the save file, the string tables, and every data file of the campaign (bots, server
// and hub scripts, loot, challenges, network, mission packs, jobs, upgrades, avatars, wallpapers, consoles,
// mails, chats). Each target hands the input to the reader the game uses for that file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/TmxMap.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzTarget.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenAvatar.h"
#include "game/desktop/LoadoutRules.h"
#include "game/desktop/MailFile.h"
#include "game/desktop/WallpaperFile.h"
#include "game/desktop/Wallpapers.h"
#include "game/model/BotsFile.h"
#include "game/model/CampaignFiles.h"
#include "game/model/Challenges.h"
#include "game/model/LevelModel.h"
#include "game/model/ServerScript.h"

namespace {

// A shipped level with bots, servers and loot: the bots and loot files are read against its map.
const char* const kLevelMap = "maps/pack1/mission4/level3/sector1.tmx";

// The level model of kLevelMap, built once (the readers only read it, apart from the loot records,
// which every loot file read describes anew).
LevelModel& shippedLevel() {
    static LevelModel* model = [] {
        fuzz::useBuiltAssets();
        engine::TmxMap map;
        LevelModel* level = new LevelModel;
        LevelSetup setup;
        setup.mission = 3;
        setup.level = 2;
        const engine::TmxLoadResult loaded = map.loadFromFile(kLevelMap);
        std::string error = loaded.error;
        if (!loaded.ok || !level->build(map, setup, &error)) {
            std::fprintf(stderr, "the level %s does not build: %s\n", kLevelMap, error.c_str());
            std::abort();
        }
        return level;
    }();
    return *model;
}

bool everyOtherLootTaken(int lootId) { return lootId % 2 == 0; }

}  // namespace

ZEMBRAK_FUZZ_TARGET(save) {
    fuzz::useScratchFiles();
    fuzz::writeWritable("zembrak.bin", data, size);
    UserProfile::destroyInstance();
    UserProfile* profile = UserProfile::getInstance();
    profile->load();
    // The indexes the file holds are used as the game uses them: as places in the profile's tables.
    const PROFILE_HEADER& header = profile->header();
    const int pack = header.currentPack, mission = header.currentMission, level = header.currentLevel;
    profile->levelData(pack, mission, level);
    profile->addLevelData(pack, mission, level);
    profile->addLoot(pack, mission, level, header.selectedAvatar);
    profile->completeChallenge(pack, mission, level, header.currentSector);
    profile->missionUnlocked(pack, mission);
    profile->lastMissionUnlocked(pack);
    profile->avatarUnlocked(header.selectedAvatar);
    profile->totalChallenges();
    for (int function = 0; function < profile_limits::kFunctions; ++function)
        profile->functionCurrentTier(function, header.equippedFunctions[0]);
    profile->addBitcoins(1);
    profile->save();
    UserProfile::destroyInstance();
}

ZEMBRAK_FUZZ_TARGET(string_table) {
    fuzz::useScratchFiles();
    engine::setDeviceLanguageOverride("en");
    fuzz::writeResource("general_EN.json", data, size);
    LocalizationManager manager;
    manager.getStringForKey(LocalizationManager::kSectionGeneral, "button_back");
    manager.getStringForKey(LocalizationManager::kSectionGeneral, "");
}

ZEMBRAK_FUZZ_TARGET(bots) {
    LevelModel& level = shippedLevel();
    std::vector<std::string> problems;
    readBotsFile(fuzz::text(data, size), level.geometry(), {level.graph(0), level.graph(1)}, &problems);
}

ZEMBRAK_FUZZ_TARGET(loot) {
    std::string error;
    shippedLevel().readLootFile(fuzz::text(data, size), &error);
}

ZEMBRAK_FUZZ_TARGET(server) {
    std::string error;
    readServerFile(fuzz::text(data, size), everyOtherLootTaken, &error);
}

ZEMBRAK_FUZZ_TARGET(hub) {
    std::string error;
    readHubFile(fuzz::text(data, size), everyOtherLootTaken, &error);
}

ZEMBRAK_FUZZ_TARGET(challenges) {
    std::string error;
    const std::vector<CHALLENGE_INFO> challenges = readChallenges(fuzz::text(data, size), &error);
    for (int id = -1; id <= int(challenges.size()); ++id) challengeText(challenges, id, 12);
}

// The network file is read three ways: its levels' challenges, its devices, and the devices' names.
ZEMBRAK_FUZZ_TARGET(network) {
    const std::string text = fuzz::text(data, size);
    std::string error;
    const std::vector<LEVEL_CHALLENGES> levels = readNetworkLevels(text, &error);
    for (int level = -1; level <= int(levels.size()); ++level) turnLimit(levels, level);
    readNetworkDevices(text, &error);
    readDeviceNames(text);
}

ZEMBRAK_FUZZ_TARGET(mission_packs) { readMissionPacks(fuzz::text(data, size)); }

ZEMBRAK_FUZZ_TARGET(jobs) { readJobs(fuzz::text(data, size)); }

// The upgrades file is read by the upgrade screen and, for the values of the tiers, by the profile.
ZEMBRAK_FUZZ_TARGET(upgrades) {
    loadout_rules::readUpgrades(fuzz::text(data, size));
    fuzz::useScratchFiles();
    fuzz::writeResource("debriefing/upgrades.xml", data, size);
    UserProfile profile;
    profile.loadUpgradesFromXml();
}

ZEMBRAK_FUZZ_TARGET(avatars) { readAvatars(fuzz::text(data, size), profile_limits::kAvatars); }

ZEMBRAK_FUZZ_TARGET(wallpaper_list) { readWallpaperList(fuzz::text(data, size)); }

ZEMBRAK_FUZZ_TARGET(wallpaper) { readWallpaper(fuzz::text(data, size)); }

ZEMBRAK_FUZZ_TARGET(console) { readConsoleScript(fuzz::text(data, size)); }

ZEMBRAK_FUZZ_TARGET(mails) { readMails(fuzz::text(data, size)); }
