// The real program, headless, on level content with scripted moves (taps on nodes, swipes from the
// avatar, keys, and one tap on a screen point): the avatar is walked across the fixture level (two
// floors joined by a teleport pair) into its exit, and through the first shipped level into its exit.
// The run's --trace record shows every tile the avatar reached and the vanish on the exit. Script
// lines for a level that is not there stop the run at their line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/core/UserProfile.h"
#include "support/ProgramRun.h"

namespace {

class ScenarioTest : public ProgramScenarioTest {};

// Keys and swipes are the screen directions: Right and swipe 1 are down-right (x + 1), Down and
// swipe 3 down-left (y + 1). A move takes 0.95 s (57 frames); the teleport adds about 1.3 s; the
// vanish, 0.4 s; the debrief shows its continue button 3 s later, at (828, 132) on the screen. The
// camera keeps the avatar near the screen's centre (568, 320): a neighbour three tiles down-right lies
// 192 units right and 96 down of it.
TEST_F(ScenarioTest, FixtureLevelIsCrossedThroughItsTeleportToTheExit) {
    const std::string script =
        "100 tap 760 226\n"  // a screen point: the node (6,3), down-right of the avatar on (3,3)
        "260 swipe 1\n"      // on to (9,3), the pad, which sends the avatar to (9,9) on floor 1
        "600 node 12,9\n"    // where the camera has followed it
        "750 swipe 3\n"      // -> (12,12), the exit
        "1100 key Return\n";  // the debrief's continue (the fixture has no debrief layout)
    const ProgramRun run = runProgram(std::string(ZEMBRAK_TEST_DATA) + "/levels/fixture", "level:1,1,1", script, 1150);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "avatar-tile 6,3 floor 0",  "avatar-tile 9,3 floor 0",   // walked onto the pad
        "avatar-tile 9,9 floor 1",                               // reappeared on its partner
        "avatar-tile 12,9 floor 1", "avatar-tile 12,12 floor 1", "avatar-vanish exit 53",
    };
    EXPECT_EQ(run.events, expected) << run.log;
    EXPECT_EQ(run.securityTurns, 4) << "one security turn after each of the four moves";
    // Leaving the completed level opens the mission's network map (the fixture has none to read).
    EXPECT_NE(run.log.find("networks/pack1/mission1/network"), std::string::npos) << run.log;
}

TEST_F(ScenarioTest, KeysThatFindNoPathLeaveTheLevelRunning) {
    const std::string script =
        "100 key Left\n"  // no path up-left of (3,3)
        "150 key Up\n"    // nor up-right
        "200 key Down\n"  // -> (3,6), a dead end on floor 0
        "300 key Down\n";
    const ProgramRun run = runProgram(std::string(ZEMBRAK_TEST_DATA) + "/levels/fixture", "level:1,1,1", script, 600);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"avatar-tile 3,6 floor 0"};
    EXPECT_EQ(run.events, expected) << run.log;
    EXPECT_EQ(run.log.find("maps/pack1/mission1/level2/sector1.tmx"), std::string::npos) << run.log;
}

TEST_F(ScenarioTest, TheFirstShippedLevelRunsToItsExitWithEveryLevelFileFound) {
    const std::string script =
        "100 key Right\n"   // (3,3) -> (6,3)
        "200 node 6,6\n"    // -> (6,6)
        "300 swipe 1\n"     // -> (9,6)
        "400 key Down\n"    // -> (9,9), the exit
        "750 tap 828 132\n"; // the debrief's continue button
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:1,1,1", script, 800);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"avatar-tile 6,3 floor 0", "avatar-tile 6,6 floor 0",
                                               "avatar-tile 9,6 floor 0", "avatar-tile 9,9 floor 0",
                                               "avatar-vanish exit 53"};
    EXPECT_EQ(run.events, expected) << run.log;
    EXPECT_EQ(run.log.find("sector1.tmx"), std::string::npos) << run.log;  // every level file was found
    // The network file gives the level "complete" and "within 7 turns": four moves meet both. The
    // debrief's credits follow, and the profile on disk holds it all.
    for (const char* line : {"challenge 1 0 ok", "challenge 2 7 ok", "reward 100"})
        EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), line), run.trace.end()) << line;
    // The save file's bytes: the header's credits (0x18) and current level (0x58); the first level
    // record (pack, mission, level at +0, +4, +8, challenge flags at +0x11, completed at +0x14) and the
    // second, for the level it unlocked. A new profile starts with no credits.
    std::ifstream in(dir_ + "/data/" + save_file::kFileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), save_file::kSize);
    const auto int32At = [&](size_t offset) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
        return int32_t(v);
    };
    EXPECT_EQ(int32At(0x18), 100);
    EXPECT_EQ(int32At(0x58), 1);
    const size_t first = save_file::kLevelsOffset, second = first + sizeof(LEVEL_DATA);
    EXPECT_EQ(int32At(first), 0);
    EXPECT_EQ(int32At(first + 4), 0);
    EXPECT_EQ(int32At(first + 8), 0);
    EXPECT_EQ(bytes.substr(first + 0x11, 3), std::string("\x01\x01\x00", 3));
    EXPECT_EQ(bytes[first + 0x14], 1);
    EXPECT_EQ(int32At(second + 8), 1) << "the next level is unlocked";
    EXPECT_EQ(bytes[second + 0x14], 0);
}

TEST_F(ScenarioTest, NodesAndSwipesWithoutALevelToPlayOnStopTheRunAtTheirLine) {
    const std::string fixture = std::string(ZEMBRAK_TEST_DATA) + "/levels/fixture";
    const struct {
        const char* start;  // "": the game's first screen, no level
        const char* script;
        const char* line;
        std::vector<std::string> events;
    } cases[] = {
        {"", "10 key Escape\n20 swipe 1\n", "line 2: ", {}},
        {"", "20 node 3,3\n", "line 1: ", {}},
        // The run stops at the tile off the map: the tap before it moved the avatar, the one after does not.
        {"level:1,1,1", "100 node 6,3\n# off the map\n300 node 40,3\n400 node 9,3\n", "line 3: ",
         {"avatar-tile 6,3 floor 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramRun run = runProgram(fixture, c.start, c.script, 600);
        EXPECT_EQ(run.exitCode, 2) << run.log;
        EXPECT_NE(run.log.find(c.line), std::string::npos) << run.log;
        EXPECT_EQ(run.events, c.events) << run.log;
    }
}

TEST_F(ScenarioTest, AMalformedStartIsRefused) {
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:1,0,1", "", 10);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("--start"), std::string::npos);
}

}  // namespace

namespace {

// The second level: a patrol bot walks (9,6) (9,9) (6,9) (6,6). Stepping down into its next node gets
// the avatar caught; the defeat restarts the level, where the avatar stands on (3,6) again.
TEST_F(ScenarioTest, CaughtByAPatrolBotTheLevelStartsAgain) {
    const std::string script =
        "100 key Right\n"   // (6,6); the bot steps to (9,9)
        "300 key Down\n"    // (6,9): the bot's next step lands there
        "900 key Right\n";  // in the restarted level: (3,6) -> (6,6)
    const ProgramRun run = runProgram(ZEMBRAK_ASSETS, "level:1,1,2", script, 1100);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "scene Gameplay",
        "avatar-tile 6,6 floor 0", "security-turn 1",    "bot-tile 0 9,9 floor 0", "avatar-tile 6,9 floor 0",
        "security-turn 2",         "bot-tile 0 6,9 floor 0", "avatar-dies 6,9",    "defeat 0",
        "window defeat open",      "window defeat close", "scene Gameplay",  // the same level again
        "avatar-tile 6,6 floor 0", "security-turn 1",    "bot-tile 0 9,9 floor 0",
    };
    EXPECT_EQ(run.trace, expected) << run.log;
}

}  // namespace
