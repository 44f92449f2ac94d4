// The fifth mission's three levels, played by the real program headless with taps on nodes and on the
// hub: each level is won through its exit without raising the alert and within the turn limit of the
// network file; keys brought to the hub one at a time open the way stage by stage, each stage's script
// shown in the trace before the avatar walks the way it opened; and on the last level the static guard
// steps onto the third key's node unless the turn skip has crashed it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

// A move ends 57 frames after its tap and a move onto a pad about 100 frames later; a tap every 240
// frames leaves every turn time to end. A hub's stage script (the view's travel, the repair, a pause
// and the travel back) takes about 260 frames.
constexpr int kFirstTapFrame = 100;
constexpr int kFramesPerMove = 240;
constexpr int kFramesPerHubTouch = 480;
constexpr int kFramesAfterLastMove = 400;  // the vanish, the debrief and its challenge lines

/// A route's step: a node tapped ("X,Y", or "X,Y/1" for a node of the upper floor), or "hub".
using Step = std::string;
constexpr const char* kHub = "hub";

std::string tileOf(const Step& step) { return step.substr(0, step.find('/')); }
int floorOf(const Step& step) { return step.find("/1") == std::string::npos ? 0 : 1; }

/// A script tapping the steps one after another; "hub" taps the centre of the hub's tile.
std::string tapScript(const std::vector<Step>& steps, const std::string& hubTile) {
    std::string script;
    int frame = kFirstTapFrame;
    for (const Step& step : steps) {
        const bool hub = step == kHub;
        script += std::to_string(frame) + " node " + (hub ? hubTile : tileOf(step)) + "\n";
        frame += hub ? kFramesPerHubTouch : kFramesPerMove;
    }
    return script;
}

int framesFor(const std::vector<Step>& steps) {
    int frames = kFirstTapFrame + kFramesAfterLastMove;
    for (const Step& step : steps) frames += step == kHub ? kFramesPerHubTouch : kFramesPerMove;
    return frames;
}

bool traced(const ProgramRun& run, const std::string& line) {
    return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
}

struct Pad {
    std::string tile;     // the pad stepped on
    std::string arrival;  // where the avatar reappears: "X,Y floor F"
};

struct HubLevelRoute {
    int level;
    std::string hubTile;  // "" on a level without a hub
    std::vector<Step> steps;
    std::vector<Pad> pads;
    int exitType;
    std::vector<std::string> challenges;  // the debrief's lines
};

/// The avatar's trace lines along a route: each node tapped, and a pad's arrival after the pad.
std::vector<std::string> expectedEvents(const HubLevelRoute& route) {
    std::vector<std::string> events;
    for (const Step& step : route.steps) {
        if (step == kHub) continue;
        events.push_back("avatar-tile " + tileOf(step) + " floor " + std::to_string(floorOf(step)));
        for (const Pad& pad : route.pads)
            if (pad.tile == tileOf(step)) events.push_back("avatar-tile " + pad.arrival);
    }
    events.push_back("avatar-vanish exit " + std::to_string(route.exitType));
    return events;
}

class HubMissionTest : public ProgramScenarioTest {
protected:
    ProgramRun play(const HubLevelRoute& route) {
        return runProgram(ZEMBRAK_ASSETS, "level:1,5," + std::to_string(route.level),
                          tapScript(route.steps, route.hubTile), framesFor(route.steps));
    }
};

// Level 1: up through the pad (21,21), across the upper floor behind its vision bot, down through the
// pad (12,3) to the exit (10 moves). Level 2: the keys one at a time to the hub beside (21,21); the
// second behind the patrol bot's loop, the third on the upper floor past its vision bot, destroyed
// from behind on (9,6); then up again to the exit that the third stage opened (27 moves). Level 3:
// the upper floor's vision bot destroyed as the avatar arrives, and a static guard on the third key;
// the turn skip (21,18) crashes it, and the crash leaves time to take the key and destroy the guard on
// its post, so that every bot is destroyed within the limit (23 moves).
const HubLevelRoute kRoutes[] = {
    {1, "",
     {"18,24", "18,21", "21,21", "6,9/1", "9,9/1", "9,6/1", "12,6/1", "12,3/1", "27,18", "27,21"},
     {{"21,21", "6,12 floor 1"}, {"12,3", "24,18 floor 0"}},
     53,
     {"challenge 1 0 ok", "challenge 2 2 ok", "challenge 3 7 ok"}},
    {2, "21,20",
     {"18,21", "18,24", "18,21", "21,21", kHub, "18,21", "21,21", "24,21", "27,21", "27,24", "24,24", "24,21",
      "21,21", kHub, "21,24", "3,6/1", "6,6/1", "9,6/1", "12,6/1", "9,6/1", "6,6/1", "3,6/1", "3,9/1", "21,21",
      kHub, "21,24", "6,9/1", "9,9/1", "12,9/1", "12,12/1"},
     {{"21,24", "3,9 floor 1"}, {"3,9", "21,24 floor 0"}},
     53,
     {"challenge 1 0 ok", "challenge 2 2 ok", "challenge 3 7 ok"}},
    {3, "18,20",
     {"15,18", "15,21", "18,21", kHub, "18,24", "9,9/1", "12,9/1", "12,6/1", "9,6/1", "9,9/1", "9,12/1", "18,21",
      kHub, "21,21", "21,18", "21,21", "24,21", "27,21", "24,21", "21,21", "18,21", kHub, "18,24", "9,9/1", "6,9/1",
      "3,9/1"},
     {{"18,24", "9,12 floor 1"}, {"9,12", "18,24 floor 0"}},
     56,
     {"challenge 1 2 ok", "challenge 2 3 ok", "challenge 3 7 ok"}},
};

TEST_F(HubMissionTest, EachLevelIsWonThroughItsExitWithoutAnAlertAndWithinItsTurnLimit) {
    for (const HubLevelRoute& route : kRoutes) {
        SCOPED_TRACE("level " + std::to_string(route.level));
        const ProgramRun run = play(route);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.events, expectedEvents(route)) << run.log;
        // The map, the bots file and the hub's file were all found.
        EXPECT_EQ(run.log.find("maps/pack1/mission5/"), std::string::npos) << run.log;
        EXPECT_TRUE(traceLinesStarting(run, {"alert ", "defeat "}).empty());
        for (const std::string& line : route.challenges) EXPECT_TRUE(traced(run, line)) << line;
    }
}

// Level 2, each key brought to the hub before the next is reachable: the touch delivers it, its
// stage's script shows the repaired cable (the view travels there, the repair, a pause, back to the
// avatar), and only then does the avatar cross that cable — to the second key, to the pad up to the
// third, and to the exit on the upper floor.
TEST_F(HubMissionTest, DeliveringThreeKeysToAHubOpensTheWayStageByStage) {
    const ProgramRun run = play(kRoutes[1]);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "key-collected 12",          "hub-ready 1",
        "hub-action 1 1 0 22 21",    "hub-action 1 1 1 1 0",  // stage 1: the view to (22,21), group 1 repaired
        "hub-action 1 1 3 1 0",      "hub-action 1 1 2 0 0",  // a pause, the view back
        "avatar-tile 24,21 floor 0",                          // across that cable to the second key
        "key-collected 13",          "avatar-tile 24,21 floor 0",
        "hub-ready 1",
        "hub-action 1 2 0 21 22",    "hub-action 1 2 1 2 0",  // stage 2: group 2
        "hub-action 1 2 3 1 0",      "hub-action 1 2 2 0 0",
        "avatar-tile 21,24 floor 0",                          // onto the pad behind it, up to the third key
        "key-collected 14",          "avatar-tile 21,24 floor 0",
        "hub-ready 1",
        "hub-action 1 3 0 12 10",    "hub-action 1 3 1 1 1",  // stage 3: group 1 of the upper floor
        "hub-action 1 3 3 1 0",      "hub-action 1 3 2 0 0",
        "avatar-tile 21,24 floor 0", "avatar-tile 12,12 floor 1",  // up again, across it to the exit
    };
    EXPECT_EQ(traceLinesStarting(run, {"key-collected ", "hub-", "avatar-tile 24,21 ", "avatar-tile 21,24 ", "avatar-tile 12,12 "}),
              expected)
        << run.log;
}

// Level 3 without the turn skip: the third key's node (24,21) is guarded by the static bot on (27,21)
// (bot 1), which steps onto it in the security turn after the avatar does.
TEST_F(HubMissionTest, WithoutTheTurnSkipTheGuardStepsOntoTheThirdKey) {
    HubLevelRoute route = kRoutes[2];
    route.steps.resize(std::find(route.steps.begin(), route.steps.end(), "21,18") - route.steps.begin());
    route.steps.push_back("24,21");
    const ProgramRun run = play(route);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> onTheKey = {"avatar-tile 24,21 floor 0", "key-collected 14", "security-turn 13",
                                               "bot-tile 1 24,21 floor 0",  "avatar-dies 24,21", "defeat 0"};
    const auto first = std::find(run.trace.begin(), run.trace.end(), onTheKey.front());
    ASSERT_GE(run.trace.end() - first, std::ptrdiff_t(onTheKey.size())) << run.log;
    EXPECT_EQ(std::vector<std::string>(first, first + std::ptrdiff_t(onTheKey.size())), onTheKey) << run.log;
}

}  // namespace
