// Damaged copies of level files: a level world is either not built (null) or built with its first
// floor's node graph, and then runs its first second (avatar, bots, camera) without harm.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/LevelFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/world/LibHelper.h"
#include "support/Damage.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DamagedLevelTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(scratch_.empty()) << "no temporary directory";
        fs::copy(std::string(ZEMBRAK_TEST_DATA) + "/levels/world", scratch_, fs::copy_options::recursive);
        useResourceRoot(scratch_.string());
    }
    std::string levelFile(int level) const {
        return (scratch_ / ("maps/pack1/mission1/level" + std::to_string(level + 1) + "/sector1.tmx")).string();
    }

    /// Plays server 1's script as a won minigame would and waits for the level to return to play.
    void playFirstServerScript(GameMap& map) {
        ASSERT_LE(framesUntil([&] { return map.state() != MapState::Loading; }), 20 * kFramesPerSecond);
        map.applyMapEvent(MapEvent::MoveStarted);  // the first level's movement hint goes
        ASSERT_EQ(map.state(), MapState::Play);
        map.applyMapEvent(MapEvent::ServerScreenOpened);
        map.applyMapEvent(MapEvent::ServerHacked);
        map.model().startServerScript(ServerScriptSource::Server, 1);
        map.runServerAction(0);
        constexpr int kLimit = 60 * kFramesPerSecond;
        EXPECT_LE(framesUntil([&] { return map.state() == MapState::Play; }, kLimit), kLimit);
    }

    TempDir scratchDir_;  // removed with everything in it after the test
    fs::path scratch_ = scratchDir_.path();
};

TEST_F(DamagedLevelTest, IsNotBuiltOrBuildsAndRuns) {
    int built = 0, refused = 0;
    for (int level : {0, 4}) {
        std::ifstream in(levelFile(level), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(original.empty());
        damage::Damager damager(original, "<objectgroup name=\"actors\">", 900 + level);
        for (int round = 0; round < 120; ++round) {
            std::ofstream(levelFile(level), std::ios::binary | std::ios::trunc) << damager.variant(round);
            PROFILE_HEADER& header = UserProfile::getInstance()->header();
            header.currentPack = header.currentMission = header.currentSector = 0;
            header.currentLevel = level;
            GameMap* map = GameMap::create();
            if (!map) {
                ++refused;
                continue;
            }
            ++built;
            EXPECT_NE(map->mapConnections(0), nullptr) << "round " << round;
            scene->addChild(map);
            advance(60);
            map->removeFromParent();
            advance(1);
        }
    }
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

// The level's side files — bots, loot, server and hub scripts and the mission's network file — never
// keep a level from being built: damaged copies leave their defaults (fewer bots, no loot values, empty
// scripts, no turn limit), a security turn still runs to its end, and so does the first server's script.
TEST_F(DamagedLevelTest, DamagedSideFilesLeaveTheirDefaultsAndPlayGoesOn) {
    const std::string levelFolder = (scratch_ / "maps/pack1/mission1/level1").string();
    fs::create_directories(scratch_ / "networks/pack1/mission1");
    struct SideFile {
        std::string path;
        std::string good;
        const char* anchor;
    };
    const SideFile files[] = {
        {levelFolder + "/sector1.json",
         R"({"totalBotsPatrol": 1, "totalBotsVision": 1, "totalBotsIdle": 0, "totalBotsVisionIdle": 0,
             "botPatrol1": [[1, 1], [1, 4]], "botPatrolFloor1": "ground", "botPatrolClockwise1": "yes",
             "botVision1": [[1, 4], [1, 1]], "botVisionFloor1": "ground", "botVisionClockwise1": "no"})",
         "["},
        {levelFolder + "/loot1.xml",
         R"(<Loot><loot id="1" type="bitcoins" turns="3" total="150"/><loot id="2" type="wallpaper" turns="2" total="0"/></Loot>)",
         "<loot "},
        {levelFolder + "/server1_1.xml",
         R"(<Server><s name="goto" tileX="4" tileY="2" flipped="true"/><s name="delay" time="1"/>)"
         R"(<s name="loadPath" time="1"/><s name="loadLoot" id="1"/><s name="goplayer"/></Server>)",
         "<s "},
        {levelFolder + "/serverhub1_1.xml",
         R"(<Server><s name="delay" time="1" key="1"/><s name="goto" tileX="1" tileY="1" key="2"/></Server>)", "<s "},
        {(scratch_ / "networks/pack1/mission1/network.xml").string(),
         R"(<Devices><Device><name>a</name><challenges id1="0" id2="2" id3="7" turns="9"/></Device></Devices>)",
         "<Device>"},
    };
    for (const SideFile& file : files) std::ofstream(file.path, std::ios::binary | std::ios::trunc) << file.good;
    {
        UserProfile::getInstance()->header().currentLevel = 0;
        GameMap* intact = GameMap::create();
        ASSERT_NE(intact, nullptr);
        EXPECT_EQ(intact->model().botIndices().size(), 2u);  // the intact files place both bots
        EXPECT_EQ(intact->model().challenges().total(challenge_rules::kMoves), 9);
        const LOOT_INFO* firstLoot = intact->model().lootInfo(2);  // actor 2 is the level's loot 1
        ASSERT_NE(firstLoot, nullptr);
        EXPECT_EQ(firstLoot->total, 150);
        EXPECT_EQ(intact->model().actions(1).size(), 5u);  // actor 1 is server 1
    }
    for (size_t f = 0; f < std::size(files); ++f) {
        damage::Damager damager(files[f].good, files[f].anchor, 700 + int(f));
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(files[f].path + " round " + std::to_string(round));
            std::ofstream(files[f].path, std::ios::binary | std::ios::trunc) << damager.variant(round);
            UserProfile::getInstance()->header().currentLevel = 0;
            GameMap* map = GameMap::create();
            ASSERT_NE(map, nullptr);
            EXPECT_LE(map->model().botIndices().size(), 2u);
            scene->addChild(map);
            bool turnOver = false;
            map->processIA([&] { turnOver = true; });
            ASSERT_LE(framesUntil([&] { return turnOver; }, 120), 120);
            playFirstServerScript(*map);
            map->removeFromParent();
            advance(1);
        }
        std::ofstream(files[f].path, std::ios::binary | std::ios::trunc) << files[f].good;
    }
}

}  // namespace
