// The fourth and sixth missions' levels, played by the real program headless with node taps, the
// function key and taps on targets: each level is won through its exit within the turn limit of the
// network file, with the function its pickup unlocks. On the fourth mission the block holds a patrol
// bot off the node the avatar crosses (reported once, +2) and a server, bypassed with saved bitcoins,
// shows timed loot that is taken before it vanishes; on the sixth the ping lures a static guard or a
// static vision bot off its post while the avatar passes the node it guards, and a static vision
// bot's cone is walked round.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/core/UserProfile.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// A move ends 57 frames after its tap; a tap every 300 frames leaves every turn time to end. The
// function key is pressed 10 frames before its target is tapped; a bot function's cube reaches its
// bot within 300 frames. A server's screen is open 120 frames after the tap on it; once bypassed, its
// script (the view's travel, the loot's appearance 2 s later, a pause, the travel back) takes about
// 400 frames.
constexpr int kFirstTapFrame = 100;
constexpr int kFramesPerMove = 300;
constexpr int kFramesBeforeTarget = 10;
constexpr int kFramesBeforeBypass = 120;
constexpr int kFramesAfterBypass = 600;
constexpr int kFramesAfterLastMove = 400;  // the vanish, the debrief and its challenge lines

// The bypass button of the hacking screen, in design points (its layout's left column, near the foot).
constexpr const char* kBypassButton = "200 92";
constexpr int kBitcoinsForBypass = 500;

/// A route's step: "X,Y" taps a node (a move); "fn X,Y" presses the first function button and taps
/// its target; "server X,Y" taps the server on that tile and pays the bypass.
using Step = std::string;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct Script {
    std::string text;
    int frames = 0;
};

Script scriptFor(const std::vector<Step>& steps) {
    Script script;
    int frame = kFirstTapFrame;
    const auto line = [&](const std::string& event) { script.text += std::to_string(frame) + " " + event + "\n"; };
    for (const Step& step : steps) {
        if (startsWith(step, "fn ")) {
            line("key 1");
            frame += kFramesBeforeTarget;
            line("node " + step.substr(3));
        } else if (startsWith(step, "server ")) {
            line("node " + step.substr(7));
            frame += kFramesBeforeBypass;
            line(std::string("tap ") + kBypassButton);
            frame += kFramesAfterBypass - kFramesPerMove;
        } else {
            line("node " + step);
        }
        frame += kFramesPerMove;
    }
    script.frames = frame + kFramesAfterLastMove;
    return script;
}

struct LevelRoute {
    int mission;  // 1-based, as the file names
    int level;
    std::vector<Step> steps;
    int bitcoins;                          // saved before the level: what a bypass needs
    std::vector<std::string> functions;    // the trace's pickup, function, effect and loot lines
    int exitType;
    int alert;                             // the alert at the exit
    std::vector<std::string> challenges;   // the debrief's lines
};

class FunctionMissionsTest : public ProgramScenarioTest {
protected:
    ProgramRun play(const LevelRoute& route) {
        writeProfile(route.bitcoins);
        const Script script = scriptFor(route.steps);
        return runProgram(ZEMBRAK_ASSETS,
                          "level:1," + std::to_string(route.mission) + "," + std::to_string(route.level), script.text,
                          script.frames);
    }
    /// A saved profile with `bitcoins` and the hacking screen's tutorial already seen; no function yet.
    void writeProfile(int bitcoins) {
        fs::create_directories(dir_ + "/data");
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "/data/");
        UserProfile profile;
        profile.initData();
        profile.header().bitcoins = bitcoins;
        profile.header().minigameTutorial = 0;
        profile.save();
        engine::FileUtils::destroyInstance();
    }
};

const std::vector<std::string> kFunctionLines = {"function-unlocked", "function-use", "effect", "bot-blocked",
                                                 "loot ", "avatar-dies", "avatar-vanish"};

// Mission 4, level 1: the block taken on (6,6); the patrol bot pacing the column x = 9 is on (9,6)
// after every other security turn and steps onto it in between, so the avatar crosses only while
// (9,6) is blocked (4 moves). Level 2: the server beside (6,6) shows 150 bitcoins on the spur (12,3)
// for four moves, taken on the third (6 moves). Level 3: the crossing of level 1, then the server
// below (12,6) shows 200 bitcoins on (12,3) for two moves, taken on the first (7 moves).
// Mission 6, level 1: the ping taken on (6,3) lures the static guard off its dead-end post (9,3) along
// the way the avatar takes, where the avatar destroys it on (9,6) (5 moves, no alert). Level
// 2: the static vision bot on (12,3) watches (12,6) and (12,9); the row y = 12 is out of its sight
// (5 moves). Level 3: pinged from (6,9), the static vision bot leaves its post (12,9) along the row
// y = 9 while the avatar takes the row y = 6 past (12,6) and the patrol bot's square (7 moves).
const LevelRoute kRoutes[] = {
    {4, 1, {"6,6", "fn 9,6", "9,6", "12,6", "15,6"}, 0,
     {"function-unlocked 0", "function-use 0 9,6", "effect 0 node 9,6 2", "bot-blocked 0", "avatar-vanish exit 53"},
     53, 2,
     {"challenge 1 0 ok", "challenge 2 4 ok", "challenge 3 7 ok"}},
    {4, 2, {"6,6", "server 6,5", "9,6", "12,6", "12,3", "12,6", "15,6"}, kBitcoinsForBypass,
     {"loot 1 0 150", "avatar-vanish exit 53"},
     53, 0,
     {"challenge 1 1 ok", "challenge 2 2 ok", "challenge 3 7 ok"}},
    {4, 3, {"6,6", "fn 9,6", "9,6", "12,6", "server 12,7", "12,3", "12,6", "15,6", "18,6"}, kBitcoinsForBypass,
     {"function-unlocked 0", "function-use 0 9,6", "effect 0 node 9,6 2", "bot-blocked 0", "loot 1 0 200",
      "avatar-vanish exit 56"},
     56, 2,
     {"challenge 1 1 ok", "challenge 2 4 ok", "challenge 3 7 ok"}},
    {6, 1, {"6,3", "fn 9,3", "6,6", "9,6", "12,6", "15,6"}, 0,
     {"function-unlocked 4", "function-use 4 bot 0", "effect 4 bot 0 0", "avatar-vanish exit 53"},
     53, 0,
     {"challenge 1 2 ok", "challenge 2 5 ok", "challenge 3 7 ok"}},
    {6, 2, {"9,6", "9,9", "9,12", "12,12", "15,12"}, 0,
     {"avatar-vanish exit 53"},
     53, 0,
     {"challenge 1 0 ok", "challenge 2 2 ok", "challenge 3 7 ok"}},
    {6, 3, {"6,6", "6,9", "fn 12,9", "6,6", "9,6", "12,6", "15,6", "18,6"}, 0,
     {"function-unlocked 4", "function-use 4 bot 1", "effect 4 bot 1 0", "avatar-vanish exit 56"},
     56, 0,
     {"challenge 1 4 ok", "challenge 2 5 ok", "challenge 3 7 ok"}},
};

int alertAtEnd(const ProgramRun& run) {
    int total = 0;
    for (const std::string& line : traceLinesStarting(run, {"alert "})) total = std::stoi(line.substr(line.rfind(' ') + 1));
    return total;
}

TEST_F(FunctionMissionsTest, EachLevelIsWonThroughItsExitWithItsFunctionAndWithinItsTurnLimit) {
    for (const LevelRoute& route : kRoutes) {
        SCOPED_TRACE("mission " + std::to_string(route.mission) + " level " + std::to_string(route.level));
        const ProgramRun run = play(route);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        // The map, the bots file and the server and loot files were all found.
        EXPECT_EQ(run.log.find("maps/pack1/mission"), std::string::npos) << run.log;
        EXPECT_EQ(traceLinesStarting(run, kFunctionLines), route.functions) << run.log;
        EXPECT_EQ(alertAtEnd(run), route.alert);
        for (const std::string& line : route.challenges)
            EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), line), run.trace.end()) << line;
    }
}

// Without its function the first level of each mission is lost where the function was used: the
// patrol bot steps onto (9,6) as the avatar reaches it, and the static guard steps down onto the node it
// guards.
TEST_F(FunctionMissionsTest, WithoutItsFunctionTheFirstLevelsCrossingIsCaught) {
    const LevelRoute withoutFunction[] = {
        {4, 1, {"6,6", "9,6", "12,6"}, 0, {"function-unlocked 0", "avatar-dies 9,6"}, 0, 0, {}},
        {6, 1, {"6,3", "6,6", "9,6", "12,6"}, 0, {"function-unlocked 4", "avatar-dies 9,6"}, 0, 0, {}},
    };
    for (const LevelRoute& route : withoutFunction) {
        SCOPED_TRACE("mission " + std::to_string(route.mission));
        const ProgramRun run = play(route);
        EXPECT_EQ(traceLinesStarting(run, kFunctionLines), route.functions) << run.log;
        EXPECT_EQ(traceLinesStarting(run, {"defeat"}), std::vector<std::string>{"defeat 0"});
    }
}

}  // namespace
