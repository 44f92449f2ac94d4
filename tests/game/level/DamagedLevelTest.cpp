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
#include "game/app/LocalizationManager.h"
#include "game/app/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/level/LibHelper.h"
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

}  // namespace
