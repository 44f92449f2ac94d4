// The real program on a save it cannot use: random bytes of the right size, a FIFO in the save's place,
// a file-size limit under the first save. The program never hangs nor dies, tells the player once, and
// the first level is reached and won.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/core/UserProfile.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The desktop's jobs icon, the first pack, start now, the first device, the first level walked to its
// exit, the debrief's continue (the points of the campaign flow scenario).
constexpr const char* kFirstLevelWon =
    "60 tap 84 540\n"
    "160 tap 225 335\n"
    "300 tap 985 40\n"
    "950 tap 568 310\n"
    "1200 key Right\n"
    "1300 node 6,6\n"
    "1400 swipe 1\n"
    "1500 key Down\n"
    "1850 tap 828 132\n";
// As far as the pack chosen, where the first save of a new player happens.
constexpr const char* kPackChosen = "60 tap 84 540\n160 tap 225 335\n";

class DamagedSaveScenarioTest : public ProgramScenarioTest {
protected:
    std::string data(const std::string& name = "") const { return dir_ + "/data/" + name; }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> notices(const ProgramRun& run) { return traceLinesStarting(run, {"notice "}); }
    static std::vector<std::string> scenes(const ProgramRun& run) { return traceLinesStarting(run, {"scene "}); }
};

TEST_F(DamagedSaveScenarioTest, RandomBytesAreKeptAsideAndANewPlayerWinsTheFirstLevel) {
    std::string garbage(save_file::kSize, '\0');
    std::mt19937 rng(5884);
    for (char& c : garbage) c = char(rng());
    fs::create_directories(data());
    std::ofstream(data(save_file::kFileName), std::ios::binary) << garbage;

    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "", kFirstLevelWon, 2300);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(notices(run), std::vector<std::string>{"notice The save file was damaged: a new profile starts (the old "
                                                     "one is kept as zembrak.bin.damaged)"});
    EXPECT_EQ(readFile(data("zembrak.bin.damaged")), garbage);
    const std::vector<std::string> seen = scenes(run);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "scene Gameplay"), seen.end()) << run.log;
    EXPECT_EQ(seen.back(), "scene Network") << "the debrief left for the network map";

    const std::string save = readFile(data(save_file::kFileName));
    ASSERT_EQ(save.size(), save_file::kSize);
    const size_t first = save_file::kLevelsOffset, second = first + sizeof(LEVEL_DATA);
    EXPECT_EQ(save[first + 0x14], 1) << "the first level is won";
    EXPECT_EQ(save.substr(second, 12), std::string("\0\0\0\0\0\0\0\0\1\0\0\0", 12)) << "the second is reached";
}

TEST_F(DamagedSaveScenarioTest, AFifoForASaveNeitherHangsTheGameNorIsReplaced) {
    fs::create_directories(data());
    ASSERT_EQ(::mkfifo(data(save_file::kFileName).c_str(), 0644), 0);
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "", kPackChosen, 300);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(notices(run), std::vector<std::string>{"notice Progress cannot be saved: the save is not a regular file "
                                                     "in " + dir_ + "/data"});
    EXPECT_EQ(scenes(run).back(), "scene Jobs") << "play goes on";
    EXPECT_NE(run.log.find("Could not write the save file " + data(save_file::kFileName)), std::string::npos) << run.log;
    struct stat info {};
    ASSERT_EQ(::lstat(data(save_file::kFileName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Under ulimit -f the first save would end the game with SIGXFSZ; the write fails and is said instead.
TEST_F(DamagedSaveScenarioTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame) {
    shellPrefix_ = "ulimit -f 8; ";  // 8 blocks of 512 bytes in sh: less than one save
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "", kPackChosen, 300);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(notices(run), std::vector<std::string>{"notice Progress cannot be saved: the file size limit is reached "
                                                     "in " + dir_ + "/data"});
    EXPECT_EQ(scenes(run).back(), "scene Jobs");
    EXPECT_FALSE(fs::exists(data(save_file::kFileName)));
}

}  // namespace
