// What a player buys before a mission reaches the level and stays in the save file: from the first pack's
// jobs list, in the real program, through the function shop (one block charge), the upgrades (the block's
// first distance tier), the equip screen (block in slot 1), the avatar screen (the second avatar bought
// and chosen), the scan console, the network map and the loading console into the first level, where the
// charge is spent on a node, and out through the exit and the debrief.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/core/UserProfile.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartingBitcoins = 5000;
constexpr int kBlock = 0;
constexpr int kCourier = 1;  // the second avatar, 300 bitcoins

// Screen points (design units, y up) of the buttons on the way; frames leave each screen time to come in.
constexpr const char* kScript =
    "60 tap 735 40\n"     // the jobs list's customize: the function shop
    "200 tap 505 40\n"    // buy: one charge of the selected function, the block (150)
    "260 tap 735 40\n"    // upgrade: the upgrade screen
    "400 tap 1018 500\n"  // buy the first axis's next tier: distance (300)
    "460 tap 985 40\n"    // accept: back to the shop
    "600 tap 985 40\n"    // continue: the equip screen
    "700 tap 150 412\n"   // the block into the first empty slot
    "760 tap 985 40\n"    // continue: the avatar screen
    "900 tap 300 444\n"   // the second avatar's row
    "960 tap 734 410\n"   // unlock it (300): bought and chosen
    "1020 tap 985 40\n"   // continue: the scan console, then the network map
    "1700 tap 568 310\n"  // the first device: the loading console, then the first level
    "1950 key 1\n"        // slot 1: the block, its targets shown
    "1960 node 3,6\n"     // a node beside the way: the charge is spent
    "2060 key Right\n"    // (3,3) -> (6,3)
    "2160 node 6,6\n"
    "2260 swipe 1\n"      // -> (9,6)
    "2360 key Down\n"     // -> (9,9), the exit
    "2710 tap 828 132\n"; // the debrief's continue (+100)

class LoadoutScenarioTest : public ProgramScenarioTest {
protected:
    /// A saved profile with credits to spend and the block unlocked, nothing bought yet.
    void writeProfile() {
        fs::create_directories(dir_ + "/data");
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "/data/");
        UserProfile profile;
        profile.initData();
        profile.header().bitcoins = kStartingBitcoins;
        profile.header().functionUnlocked[kBlock] = 1;
        profile.save();
        engine::FileUtils::destroyInstance();
    }
    std::string saveFileBytes() const {
        std::ifstream in(dir_ + "/data/" + save_file::kFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static int32_t int32At(const std::string& bytes, size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
        return int32_t(v);
    }
    /// The purchased tiers of `function` on `axis` (0 distance, 1 duration, 2 cooldown).
    static int32_t tiersAt(const std::string& bytes, int function, int axis) {
        return int32At(bytes, save_file::kTiersOffset + 4 * size_t(function * profile_limits::kUpgradeAxes + axis));
    }
};

TEST_F(LoadoutScenarioTest, AChargeBoughtIsSpentInTheLevelWhileTheTierAndTheAvatarHold) {
    writeProfile();
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "jobs:1", kScript, 2800);
    ASSERT_EQ(run.exitCode, 0) << run.log;

    const std::vector<std::string> expected = {
        "scene Jobs",
        "scene DebriefScreenFunctions",
        "purchase charge 0 150 4850",
        "scene DebriefScreenCustomize",
        "purchase tier 0 300 4550",
        "scene DebriefScreenFunctions",
        "scene DebriefScreenSelectFunctions",
        "equip 1 0",
        "scene DebriefScreenAvatar",
        "purchase avatar 1 300 4250",
        "scene ConsoleNmap",
        "scene Network",
        "scene ConsoleLoadLevel",
        "scene Gameplay",
        "function-use 0 3,6",
        "avatar-vanish exit 53",
        "reward 100",
        "scene Network",
    };
    EXPECT_EQ(traceLinesStarting(run, {"scene", "purchase", "equip", "function-use", "avatar-vanish", "reward"}),
              expected)
        << run.log;
    // The level played the second tier's reach: the block offers the nodes within three steps.
    EXPECT_EQ(traceLinesStarting(run, {"function-targets"}), std::vector<std::string>{"function-targets 0 4"});

    const std::string bytes = saveFileBytes();
    ASSERT_EQ(bytes.size(), save_file::kSize) << run.log;
    EXPECT_EQ(int32At(bytes, 0x00), 0) << "the charge bought was spent in the level";
    EXPECT_EQ(int32At(bytes, 0x18), kStartingBitcoins - 150 - 300 - 300 + 100);
    EXPECT_EQ(int32At(bytes, 0x20), kBlock) << "slot 1 keeps the block";
    EXPECT_EQ(int32At(bytes, 0x24), -1);
    EXPECT_EQ(tiersAt(bytes, kBlock, 0), 1) << "the distance tier holds";
    EXPECT_EQ(tiersAt(bytes, kBlock, 1), 0);
    EXPECT_EQ(int32At(bytes, 0x5C), kCourier) << "the avatar chosen";
    EXPECT_EQ(uint8_t(bytes[0x2C + kCourier]), 1) << "and bought";
}

}  // namespace
