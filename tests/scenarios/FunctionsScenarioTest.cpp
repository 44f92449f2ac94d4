// The hacking functions in the real program, headless, played with keys and node taps on a small
// level written by the test (the shipped art, sounds, strings and tier values around it), with a
// saved profile that carries the function's charges: a block that stops a patrol bot (reported once,
// +2), a ping that lures a bot to a node and sends it back along its route, a crash that stills a
// vision bot and hides its cone until it recovers, a delete that counts for "destroy every bot", and
// the teleport.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/core/UserProfile.h"
#include "game/model/LevelTypes.h"
#include "support/LevelText.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// A row of four nodes (0,0) .. (9,0) over a second row (0,3) .. (6,3), joined at (0,*) and (6,*).
const std::vector<std::string> kFloor = {
    "N--N--N--N",
    "|.....|...",
    "|.....|...",
    "N--N--N...",
};

std::string botsFile(const char* kind, const std::string& route) {
    const auto total = [&](const char* k) { return std::string(kind) == k ? "1" : "0"; };
    return std::string("{\"totalBotsPatrol\": ") + total("Patrol") + ", \"totalBotsVision\": " + total("Vision") +
           ", \"totalBotsIdle\": 0, \"totalBotsVisionIdle\": 0, \"bot" + kind + "1\": " + route + ", \"bot" + kind +
           "Floor1\": \"ground\", \"bot" + kind + "Clockwise1\": \"yes\"}";
}

/// A function in the saved loadout: its charges and its upgrade tiers bought (0: the first tier).
struct Carried {
    int function;
    int charges = 1;
    int distanceTier = 0;
};

class FunctionsScenarioTest : public ProgramScenarioTest {
protected:
    /// The asset tree: the shipped one, with level 1-1-2 replaced by the test's level and its bots.
    std::string writeLevel(const std::string& bots, const std::vector<std::string>& floor = kFloor,
                           const std::vector<level_text::Object>& objects = {{ObjectGid::kAvatar, 0, 0},
                                                                             {ObjectGid::kExitLevel, 9, 0}}) {
        const fs::path root = fs::path(dir_) / "assets";
        fs::create_directories(root);
        for (const auto& entry : fs::directory_iterator(ZEMBRAK_ASSETS)) {
            const std::string name = entry.path().filename().string();
            if (name != "levels" && name != "networks") fs::create_directory_symlink(entry.path(), root / name);
        }
        const fs::path maps = root / "levels/SD/maps";
        fs::create_directories(maps / "pack1/mission1/level2");
        fs::create_directory_symlink(fs::path(ZEMBRAK_ASSETS) / "levels/SD/maps/tilesets", maps / "tilesets");
        std::ofstream(maps / "pack1/mission1/level2/sector1.tmx") << level_text::levelTmx(floor, {}, objects);
        std::ofstream(maps / "pack1/mission1/level2/sector1.json") << bots;
        fs::create_directories(root / "networks/pack1/mission1");
        std::ofstream(root / "networks/pack1/mission1/network.xml")
            << "<Devices><Device><name text=\"A\"/></Device><Device><name text=\"B\"/>"
               "<challenges id1=\"0\" id2=\"3\" id3=\"-1\" turns=\"20\"/></Device></Devices>";
        return root.string();
    }
    /// A saved profile whose slots 1, 2, 3 carry these functions.
    void writeProfile(const std::vector<Carried>& loadout) {
        fs::create_directories(dir_ + "/data");
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "/data/");
        UserProfile profile;
        profile.initData();
        for (size_t slot = 0; slot < loadout.size(); ++slot) {
            const Carried& carried = loadout[slot];
            profile.header().functionUnlocked[carried.function] = 1;
            profile.header().functionUses[carried.function] = carried.charges;
            profile.header().equippedFunctions[slot] = carried.function;
            for (int tier = 0; tier < carried.distanceTier; ++tier)
                profile.increaseFunctionTierUpgrade(carried.function, 0);
        }
        profile.save();
        engine::FileUtils::destroyInstance();
    }
    ProgramRun play(int function, const std::string& bots, const std::string& script, int frames) {
        writeProfile({{function}});
        return runProgram(writeLevel(bots), "level:1,1,2", script, frames);
    }
};

// The patrol bot walks (6,0) -> (3,0). Blocking (3,0) for the first tier's two turns keeps it on (6,0)
// in the next security turn (reported, +2); the blocks count down as each security turn starts, so at
// the second the node is open again and the bot walks on.
TEST_F(FunctionsScenarioTest, ABlockedNodeStopsAPatrolBotWhichIsReportedOnce) {
    const ProgramRun run = play(0, botsFile("Patrol", "[[6, 0], [3, 0]]"),
                                "100 key 1\n110 node 3,0\n200 node 0,3\n500 node 0,0\n800 node 0,3\n", 1100);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "function-select 1 0", "function-targets 0 3", "function-use 0 3,0", "effect 0 node 3,0 2", "cooldown 0 4",
        "avatar-tile 0,3 floor 0", "security-turn 1", "bot-blocked 0", "alert +2 2",
        "avatar-tile 0,0 floor 0", "security-turn 2", "bot-tile 0 3,0 floor 0",
        "avatar-tile 0,3 floor 0", "security-turn 3", "bot-tile 0 6,0 floor 0",
    };
    EXPECT_EQ(traceLinesStarting(run, {"function-", "effect", "cooldown", "avatar-tile", "security-turn", "bot-", "alert"}),
              expected)
        << run.log;
}

// Pinged from (0,0) while the bot paces (6,3)-(6,0), it walks to (0,0) (the avatar has stepped down
// to (0,3)), waits a turn there, and walks back to its route.
TEST_F(FunctionsScenarioTest, APingedBotWalksToTheNodeWaitsAndReturnsToItsRoute) {
    const ProgramRun run =
        play(4, botsFile("Patrol", "[[6, 0], [6, 3]]"),
             "100 key 1\n110 node 6,0\n400 node 0,3\n700 node 3,3\n1000 node 0,3\n1300 node 3,3\n1600 node 0,3\n",
             1900);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "function-use 4 bot 0",   "effect 4 bot 0 0",       "bot-tile 0 3,0 floor 0", "bot-tile 0 0,0 floor 0",
        "bot-tile 0 3,0 floor 0", "bot-tile 0 6,0 floor 0",
    };
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "effect", "bot-tile"}), expected) << run.log;
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "avatar-dies 0,3"), 0);
}

// A vision bot looking along the row is crashed for two security turns: it stands still, its cone
// gone and seeing nothing, then walks on.
TEST_F(FunctionsScenarioTest, ACrashedVisionBotStandsStillUnseeingThenRecovers) {
    const ProgramRun run = play(3, botsFile("Vision", "[[6, 0], [6, 3]]"),
                                "100 key 1\n110 node 6,0\n400 node 0,3\n700 node 0,0\n1000 node 0,3\n", 1300);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "function-use 3 bot 0", "effect 3 bot 0 2", "security-turn 1", "security-turn 2",
        "security-turn 3",      "bot-tile 0 6,3 floor 0",
    };
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "effect", "security-turn", "bot-tile", "bot-seen"}), expected) << run.log;
}

// Deleting the only bot (one node away) counts for "destroy every bot": the debrief finds it met.
TEST_F(FunctionsScenarioTest, ADeletedBotCountsForDestroyingEveryBot) {
    const ProgramRun run = play(5, botsFile("Patrol", "[[3, 0], [3, 3]]"),
                                "100 key 1\n110 node 3,0\n400 node 3,0\n700 node 6,0\n1000 node 9,0\n", 1500);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"function-use 5 bot 0", "effect 5 bot 0 0", "challenge 1 0 ok",
                                               "challenge 2 3 ok"};
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "effect", "challenge"}), expected) << run.log;
}

TEST_F(FunctionsScenarioTest, TheTeleportSendsTheAvatarToTheChosenNodeAsItsMove) {
    const ProgramRun run = play(2, botsFile("Patrol", "[[9, 0], [6, 0]]"), "100 key 1\n110 node 3,3\n", 500);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"function-use 2 3,3", "avatar-teleport 3,3", "avatar-tile 3,3 floor 0",
                                               "security-turn 1"};
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "avatar-", "security-turn"}), expected) << run.log;
}

// ---- nothing of the turn in flight when the player acts ------------------------------------------

// A row of five nodes (0,0) .. (12,0) over a row of three (0,3) .. (6,3), joined at (0,*) and (6,*).
const std::vector<std::string> kLongFloor = {
    "N--N--N--N--N",
    "|.....|......",
    "|.....|......",
    "N--N--N......",
};

/// Whether every line starting with `first` comes before the first line starting with `then`.
bool comesBefore(const ProgramRun& run, const std::string& first, const std::string& then) {
    const auto starts = [](const std::string& prefix) {
        return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    const auto firstAt = std::find_if(run.trace.begin(), run.trace.end(), starts(first));
    const auto thenAt = std::find_if(run.trace.begin(), run.trace.end(), starts(then));
    return firstAt != run.trace.end() && firstAt < thenAt;
}

// With the second ping tier (reach 4) a bot four path steps away is pinged and the player moves at
// once. The cube travels 1.2 s: the move waits for it to land, so the ping never lands during the
// bots' walk (which used to cut the walk short with the callback that ends the bots' turn: no move
// was taken again), and the turns go on.
TEST_F(FunctionsScenarioTest, AMoveMadeWhileAPingTravelsWaitsForItToLand) {
    writeProfile({{4, 1, 1}});
    const std::string assets =
        writeLevel(botsFile("Patrol", "[[12, 0], [9, 0]]"), kLongFloor, {{ObjectGid::kAvatar, 0, 0}});
    const ProgramRun run = runProgram(assets, "level:1,1,2",
                                      "100 key 1\n110 node 12,0\n112 node 0,3\n120 node 0,3\n300 node 0,3\n"
                                      "600 node 3,3\n900 node 0,3\n",
                                      1200);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(comesBefore(run, "effect 4 bot 0", "avatar-tile")) << run.log;
    EXPECT_GE(run.securityTurns, 3);
}

// Two bot functions: the second, chosen while the first's cube travels, is refused and spends
// nothing (it used to spend its charge on a delivery that was dropped, or to redirect the first);
// chosen again once the first has landed, it lands too.
TEST_F(FunctionsScenarioTest, ASecondFunctionWaitsForTheFirstOnesDelivery) {
    writeProfile({{4, 1, 1}, {3, 1}});
    const std::string bots = R"({"totalBotsPatrol": 2, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0,
        "botPatrol1": [[12, 0], [9, 0]], "botPatrolFloor1": "ground", "botPatrolClockwise1": "yes",
        "botPatrol2": [[3, 3], [0, 3]], "botPatrolFloor2": "ground", "botPatrolClockwise2": "yes"})";
    const ProgramRun run =
        runProgram(writeLevel(bots, kLongFloor, {{ObjectGid::kAvatar, 0, 0}}), "level:1,1,2",
                   "100 key 1\n110 node 12,0\n115 key 2\n125 node 3,3\n300 key 2\n310 node 3,3\n", 600);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {"function-use 4 bot 0", "effect 4 bot 0 0", "function-use 3 bot 1",
                                               "effect 3 bot 1 2"};
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "effect"}), expected) << run.log;
}

// Two alert switches that turn red on every other move: the avatar takes +4 on (0,0) twice, and then
// a third +4 on the exit node fills the alert in the very move that reaches the exit. The level is
// won: no defeat, the debrief judges the challenges, and the profile records the level.
TEST_F(FunctionsScenarioTest, TheMoveOntoTheExitWinsTheLevelEvenWhenItFillsTheAlert) {
    writeProfile({});
    const std::string bots = R"({"totalBotsPatrol": 0, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0})";
    const std::vector<level_text::Object> objects = {{ObjectGid::kAlertSwitchOff, 0, 0},
                                                     {ObjectGid::kAlertSwitchOff, 6, 0},
                                                     {ObjectGid::kExitLevel, 6, 0},
                                                     {ObjectGid::kAvatar, 3, 0}};
    const ProgramRun run = runProgram(writeLevel(bots, kFloor, objects), "level:1,1,2",
                                      "100 node 0,0\n400 node 3,0\n700 node 0,0\n1000 node 3,0\n1300 node 6,0\n",
                                      1900);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(traceLinesStarting(run, {"alert +", "avatar-vanish", "defeat", "challenge 1"}),
              (std::vector<std::string>{"alert +4 4", "alert +4 8", "alert +4 10", "avatar-vanish exit 53",
                                        "challenge 1 0 ok"}))
        << run.log;
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "window defeat open"), 0);
}

// The teleport chosen while the avatar vanishes through the exit is refused (it used to restart the
// avatar's animation, so the vanish never ended and the level could not end).
TEST_F(FunctionsScenarioTest, NoFunctionIsTakenWhileTheAvatarLeavesThroughTheExit) {
    writeProfile({{2, 1}});
    // No bots: the exit move's security turn is over at once, while the vanish still plays (26 frames).
    const std::string bots = R"({"totalBotsPatrol": 0, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 0})";
    const ProgramRun run = runProgram(writeLevel(bots), "level:1,1,2",
                                      "100 node 3,0\n400 node 6,0\n700 node 9,0\n762 key 1\n768 node 6,0\n", 1300);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(traceLinesStarting(run, {"function-use", "avatar-vanish", "challenge 1"}),
              (std::vector<std::string>{"avatar-vanish exit 53", "challenge 1 0 ok"}))
        << run.log;
}

// Two static vision bots that see the avatar at the level's first look: each sighting has its own
// rise, as in every other phase (the first look used to report them as one "alert +6").
TEST_F(FunctionsScenarioTest, EachSightingAtTheFirstLookRaisesItsOwnAlert) {
    writeProfile({});
    const std::string bots = R"({"totalBotsPatrol": 0, "totalBotsVision": 0, "totalBotsIdle": 0, "totalBotsVisionIdle": 2,
        "botVisionIdle1": [[0, 0], [3, 0]], "botVisionIdleFloor1": "ground", "botVisionIdleClockwise1": "yes",
        "botVisionIdle2": [[12, 0], [9, 0]], "botVisionIdleFloor2": "ground", "botVisionIdleClockwise2": "yes"})";
    const ProgramRun run =
        runProgram(writeLevel(bots, kLongFloor, {{ObjectGid::kAvatar, 6, 0}}), "level:1,1,2", "", 120);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(traceLinesStarting(run, {"bot-seen", "alert +"}),
              (std::vector<std::string>{"bot-seen 0", "alert +3 3", "bot-seen 1", "alert +3 6"}))
        << run.log;
}

}  // namespace
