// The campaign as a new player meets it, in the real program from a fresh data folder: the desktop,
// the jobs icon's pack window, the first pack's jobs list, "start now", the scan console, the network
// map, its first device, the loading console, the first level played to its exit, the debrief left, and
// the network map again with the second device reached. The save file's bytes are checked after each
// point where the game commits the profile: the pack chosen, the debrief shown, the debrief left.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/UserProfile.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Screen points (design units, y up) of the buttons on the way; frames leave each screen time to come in.
constexpr const char* kScript =
    "60 tap 84 540\n"     // the desktop's jobs icon: the pack window
    "160 tap 225 335\n"   // the first pack: its jobs list
    "300 tap 985 40\n"    // start now: the scan console, then the network map
    "950 tap 568 310\n"   // the first device, centred: the loading console, then the level
    "1200 key Right\n"    // the first level: (3,3) -> (6,3)
    "1300 node 6,6\n"
    "1400 swipe 1\n"      // -> (9,6)
    "1500 key Down\n"     // -> (9,9), the exit
    "1850 tap 828 132\n"; // the debrief's continue

class CampaignFlowScenarioTest : public ProgramScenarioTest {
protected:
    /// Runs the flow for `frames` frames from a fresh data folder; the save file's bytes after it.
    std::string runFor(int frames) {
        fs::remove_all(dir_ + "/data");
        run_ = runProgram(ZEMBRAK_ASSETS, "", kScript, frames);
        std::ifstream in(dir_ + "/data/" + save_file::kFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static int32_t int32At(const std::string& bytes, size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
        return int32_t(v);
    }
    static size_t record(int k) { return save_file::kLevelsOffset + size_t(k) * sizeof(LEVEL_DATA); }
    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        for (const std::string& line : run_.trace)
            if (line.rfind("scene ", 0) == 0) names.push_back(line.substr(6));
        return names;
    }

    ProgramRun run_;
};

TEST_F(CampaignFlowScenarioTest, FromTheDesktopThroughTheFirstLevelBackToTheNetworkMap) {
    // The pack chosen: the profile points at its first mission and level, nothing is completed yet.
    std::string bytes = runFor(200);
    ASSERT_EQ(bytes.size(), save_file::kSize) << run_.log;
    EXPECT_EQ(int32At(bytes, 0x4C), 0);  // current pack
    EXPECT_EQ(int32At(bytes, 0x50), 0);  // current mission
    EXPECT_EQ(int32At(bytes, 0x58), 0);  // current level
    EXPECT_EQ(int32At(bytes, 0x18), 0);  // credits
    EXPECT_EQ(bytes[record(0) + 0x14], 0) << "the first level is open, not completed";

    // The debrief shown: the level is recorded completed with the two challenges it met.
    bytes = runFor(1700);
    ASSERT_EQ(bytes.size(), save_file::kSize) << run_.log;
    EXPECT_EQ(int32At(bytes, record(0) + 8), 0);
    EXPECT_EQ(bytes[record(0) + 0x14], 1);
    EXPECT_EQ(bytes.substr(record(0) + 0x11, 3), std::string("\x01\x01\x00", 3));
    EXPECT_EQ(int32At(bytes, 0x18), 0) << "the level pays when the debrief is left";

    // The debrief left: 100 credits, the next level current and open, the network map again.
    bytes = runFor(2300);
    ASSERT_EQ(bytes.size(), save_file::kSize) << run_.log;
    EXPECT_EQ(int32At(bytes, 0x18), 100);
    EXPECT_EQ(int32At(bytes, 0x58), 1);
    EXPECT_EQ(int32At(bytes, record(1) + 8), 1);
    EXPECT_EQ(bytes[record(1) + 0x14], 0);
    const std::vector<std::string> expected = {"Desktop", "Jobs", "ConsoleNmap", "Network", "ConsoleLoadLevel",
                                               "Gameplay", "Network"};
    EXPECT_EQ(scenes(), expected) << run_.log;
}

}  // namespace
