// Damaged copies of a pack's jobs file and of a settings file. A jobs file that does not parse leaves the
// pack's mission count as it was, one that parses counts at most the "file" elements it holds; a settings
// file sets the current position only when it parses, and never outside the profile's index range.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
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

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool parses(const std::string& text) {
    pugi::xml_document document;
    return !text.empty() && document.load_buffer(text.data(), text.size());
}

class DamagedJobsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_FALSE(scratch_.empty()) << "no temporary directory";
    }
    /// Reads the following files from the scratch folder instead of the fixture world.
    void readFromScratch() { engine::FileUtils::getInstance()->setResourceRoot(scratch_.string()); }
    void writeScratch(const std::string& name, const std::string& bytes) const {
        std::ofstream(scratch_ / name, std::ios::binary) << bytes;
    }

    TempDir scratchDir_;  // removed with everything in it after the test
    fs::path scratch_ = scratchDir_.path();
};

TEST_F(DamagedJobsTest, JobsFilesCountAtMostTheirFilesOrChangeNothing) {
    UserProfile::getInstance()->header().currentLevel = 2;
    GameMap* map = GameMap::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    readFromScratch();
    const std::string original =
        "<?xml version=\"1.0\"?>\n<Jobs>\n"
        " <Job><name>first</name><file>p1m1.tmx</file><file>p1m2.tmx</file><file>p1m3.tmx</file></Job>\n"
        " <Job><name>second</name><file>p1m4.tmx</file><file>p1m5.tmx</file></Job>\n"
        " <Job><name>third</name><reward bitcoins=\"250\"/><file>p1m6.tmx</file></Job>\n</Jobs>\n";
    damage::Damager damager(original, "<Job>", 404);
    for (int round = 0; round < 400; ++round) {
        const std::string damaged = damager.variant(round);
        writeScratch("jobs.xml", damaged);
        const int pack = round % 5;
        const int before = map->missionCount(pack);
        map->loadJobXml("jobs.xml", pack);
        if (!parses(damaged)) {
            EXPECT_EQ(map->missionCount(pack), before) << "round " << round;
        } else {
            EXPECT_GE(map->missionCount(pack), 0);
            EXPECT_LE(size_t(map->missionCount(pack)), occurrences(damaged, "<file")) << "round " << round;
        }
    }
}

TEST_F(DamagedJobsTest, SettingsFilesKeepThePositionInsideTheIndexRange) {
    readFromScratch();
    const std::string original =
        "<?xml version=\"1.0\"?>\n<Settings>\n <Level pack=\"2\" mission=\"3\"/>\n <Start level=\"4\"/>\n</Settings>\n";
    damage::Damager damager(original, "<Level>", 808);
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    for (int round = 0; round < 400; ++round) {
        const std::string damaged = damager.variant(round);
        writeScratch("settings.xml", damaged);
        header.currentPack = header.currentMission = header.currentLevel = 77;
        GameMap::loadSettingsFromXml("settings.xml");
        if (!parses(damaged)) {
            EXPECT_EQ(header.currentPack, 77) << "round " << round;
            EXPECT_EQ(header.currentLevel, 77) << "round " << round;
            continue;
        }
        for (int32_t index : {header.currentPack, header.currentMission, header.currentLevel}) {
            EXPECT_LE(std::abs(int64_t(index)), profile_limits::kPositionLimit) << "round " << round;
        }
        // A level world for the position read: there is no such level here, so no world, and no harm.
        if (round % 8 == 0) {
            EXPECT_EQ(GameMap::create(), nullptr) << "round " << round;
        }
    }
}

}  // namespace
