// The second pack's missions ERASER and DUNGEON in the real program: each level is played headless
// from a fresh profile by the solver's script for its offered challenges, and the debrief judges
// every offered challenge met; ERASER's levels are won through the delete their pickup gives,
// DUNGEON's through the block; and leaving DUNGEON's last debrief opens the RPG episode.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

struct MissionLevel {
    int mission;  // 1-based, as the files name them
    int level;
    std::vector<int> offered;  // the challenge ids of the level's network entry, in slot order
    const char* exit;          // the trace's "avatar-vanish exit N"
    const char* functionUse;   // a function use the win must show, or nullptr
};

const MissionLevel kLevels[] = {
    {3, 1, {0, 5, 7}, "53", "function-use 5 bot"},
    {3, 2, {1, 5, 7}, "53", "function-use 5 bot"},
    {3, 3, {2, 5, 7}, "56", "function-use 5 bot"},
    {4, 1, {2, 6, 7}, "53", nullptr},
    {4, 2, {1, 3, 7}, "53", "function-use 0 "},
    {4, 3, {1, 3, 7}, "74", "function-use 0 "},
};

constexpr int kPlayFrames = 4800;    // the longest script (its exit near frame 3800), with its debrief judged
constexpr int kDebriefFrames = 350;  // from the avatar's vanish to a debrief whose continue can be touched

std::string readFile(const std::string& name) {
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool hasLine(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

/// The frame of a trace file's first line whose event starts with `prefix`, or -1.
int frameOf(const std::string& traceFile, const std::string& prefix) {
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, prefix.size(), prefix) == 0)
            return std::stoi(line.substr(0, space));
    }
    return -1;
}

/// Index of the first line starting with `prefix`, or -1.
int lineIndex(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
}

class EraserDungeonMissionsScenarioTest : public ProgramScenarioTest {
protected:
    /// The solver's script for the level's offered challenges, as `--solve --out` writes it.
    std::string solvedScript(const std::string& start) {
        const std::string script = dir_ + "/solution.txt";
        const std::string command = std::string("'") + ZEMBRAK_BIN + "' --assets '" + ZEMBRAK_ASSETS + "' --solve " +
                                    start + " --goal challenges --out '" + script + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << start;
        return readFile(script);
    }
};

TEST_F(EraserDungeonMissionsScenarioTest, EachLevelIsWonWithEveryOfferedChallengeByTheSolversScript) {
    for (const MissionLevel& l : kLevels) {
        const std::string start = "level:2," + std::to_string(l.mission) + "," + std::to_string(l.level);
        SCOPED_TRACE(start);
        const std::string script = solvedScript(start);
        ASSERT_NE(script.find("turn node"), std::string::npos);
        std::filesystem::remove_all(dir_ + "/data");
        const ProgramRun run = runProgram(ZEMBRAK_ASSETS, start, script, kPlayFrames);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_FALSE(hasLine(run.trace, "defeat"));
        EXPECT_TRUE(hasLine(run.trace, std::string("avatar-vanish exit ") + l.exit));
        if (l.functionUse) {
            EXPECT_TRUE(hasLine(run.trace, l.functionUse));
        }
        for (size_t slot = 0; slot < l.offered.size(); ++slot)
            EXPECT_TRUE(hasLine(run.trace, "challenge " + std::to_string(slot + 1) + " " +
                                               std::to_string(l.offered[slot]) + " ok"))
                << "slot " << slot + 1;
    }
}

// The delete is the third mission's function: its first level's pickup unlocks it on the profile.
TEST_F(EraserDungeonMissionsScenarioTest, TheFirstEraserLevelsPickupUnlocksDelete) {
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:2,3,1", solvedScript("level:2,3,1"), 900);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const int unlocked = lineIndex(run.trace, "function-unlocked 5");
    ASSERT_GE(unlocked, 0);
    EXPECT_LT(unlocked, lineIndex(run.trace, "function-use 5 bot"));
}

TEST_F(EraserDungeonMissionsScenarioTest, LeavingTheLastDungeonDebriefOpensTheRpgEpisode) {
    const std::string solution = solvedScript("level:2,4,3");
    const ProgramRun won = runProgram(ZEMBRAK_ASSETS, "level:2,4,3", solution, kPlayFrames);
    const int vanish = frameOf(dir_ + "/trace.txt", "avatar-vanish exit 74");
    ASSERT_GT(vanish, 0) << won.log;
    // The debrief is in once its challenges are judged; its continue leads on.
    const std::string script = solution + std::to_string(vanish + kDebriefFrames) + " tap 828 132\n";
    std::filesystem::remove_all(dir_ + "/data");
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:2,4,3", script, vanish + kDebriefFrames + 400);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const int exit = lineIndex(run.trace, "avatar-vanish exit 74");
    ASSERT_GE(exit, 0);
    EXPECT_GT(lineIndex(run.trace, "episode 2 start"), exit);
    EXPECT_GT(lineIndex(run.trace, "scene DesktopRPG"), exit);
}

}  // namespace
