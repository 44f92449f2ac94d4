// The second mission's three levels, played by the real program headless with taps on nodes: each
// level is won through its exit on a shortest route (9, 11 and 11 moves) without raising the alert,
// within the turn limit of the network file; a vision bot that keeps the avatar in view raises the
// alert once, says when it loses it and raises it again when it sees it anew; a static guard steps
// onto the node it guards when the avatar stands there; and on the last level the alert switch is
// red on arrival unless the turn skip froze it for a move.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

// In the traces a move ends 57 frames after its tap, a move onto a pad about 100 frames later, a
// red cone blinks for 54 frames before the bots move and their walk takes 12: a tap every 240 frames
// leaves every turn time to end before the next.
constexpr int kFirstTapFrame = 100;
constexpr int kFramesPerMove = 240;
constexpr int kFramesAfterLastMove = 400;  // the vanish, the debrief and its challenge lines

/// A script tapping the nodes one after another, each a move from the one before.
std::string tapScript(const std::vector<std::string>& nodes) {
    std::string script;
    int frame = kFirstTapFrame;
    for (const std::string& node : nodes) {
        script += std::to_string(frame) + " node " + node + "\n";
        frame += kFramesPerMove;
    }
    return script;
}

int framesFor(const std::vector<std::string>& nodes) {
    return kFirstTapFrame + int(nodes.size()) * kFramesPerMove + kFramesAfterLastMove;
}

bool traced(const ProgramRun& run, const std::string& line) {
    return std::find(run.trace.begin(), run.trace.end(), line) != run.trace.end();
}

/// The trace from the first line equal to `from` on; empty when there is none.
std::vector<std::string> traceFrom(const ProgramRun& run, const std::string& from) {
    const auto first = std::find(run.trace.begin(), run.trace.end(), from);
    return std::vector<std::string>(first, run.trace.end());
}

class SecondMissionTest : public ProgramScenarioTest {
protected:
    ProgramRun play(int level, const std::vector<std::string>& nodes) {
        return runProgram(ZEMBRAK_ASSETS, "level:1,2," + std::to_string(level), tapScript(nodes), framesFor(nodes));
    }
};

struct WinningRoute {
    int level;
    std::vector<std::string> taps;  // the nodes tapped, in order
    std::string pad, partner;       // the pad the route steps on and the one it arrives at ("" for none)
    int exitType;
};

// The avatar's tiles are the taps, with the partner pad after the pad.
std::vector<std::string> expectedEvents(const WinningRoute& route) {
    std::vector<std::string> events;
    for (const std::string& tile : route.taps) {
        events.push_back("avatar-tile " + tile + " floor 0");
        if (tile == route.pad) events.push_back("avatar-tile " + route.partner + " floor 0");
    }
    events.push_back("avatar-vanish exit " + std::to_string(route.exitType));
    return events;
}

// Level 1: around the static guard's node (9,6), then round the vision bot's loop behind it.
// Level 2: a step back and forth, round the guarded node (9,6) to the pad (12,6) once the vision
// bot has left the partner pad (9,12) and looks away, then behind the bot.
// Level 3: the turn skip (12,3) crashes the guard of (15,6) for the crossing and freezes the alert
// switch (30,9) for a move, so that it is green when the avatar steps on it; the mission exit (27,12).
TEST_F(SecondMissionTest, EachLevelIsWonOnItsShortestRouteWithoutAnAlertAndWithinItsTurnLimit) {
    const WinningRoute routes[] = {
        {1, {"3,6", "3,9", "6,9", "9,9", "12,9", "12,6", "15,6", "15,9", "18,9"}, "", "", 53},
        {2, {"6,6", "3,6", "6,6", "6,9", "9,9", "12,9", "12,6", "12,12", "15,12", "15,15", "18,15"}, "12,6", "9,12", 53},
        {3, {"6,6", "9,6", "12,6", "12,3", "12,6", "15,6", "18,6", "30,6", "30,9", "30,12", "27,12"}, "18,6", "27,6", 56},
    };
    for (const WinningRoute& route : routes) {
        SCOPED_TRACE("level " + std::to_string(route.level));
        const ProgramRun run = play(route.level, route.taps);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.events, expectedEvents(route)) << run.log;
        EXPECT_EQ(run.log.find("sector1."), std::string::npos) << run.log;  // the map and the bots file were found
        // The network file's challenges: complete, no alert, and within its turn limit.
        for (const char* line : {"challenge 1 0 ok", "challenge 2 2 ok", "challenge 3 7 ok"})
            EXPECT_TRUE(traced(run, line)) << line;
    }
}

// Without the skip the switch flips on every move, and on the way round through (9,12) and (18,9) it
// is red when the avatar reaches it: the alert rises by 4 and the no-alert challenge is lost.
TEST_F(SecondMissionTest, WithoutTheTurnSkipTheAlertSwitchIsRedOnArrival) {
    const ProgramRun run = play(3, {"6,6", "9,6", "9,9", "9,12", "12,12", "15,12", "18,12", "18,9", "18,6", "30,6",
                                    "30,9", "30,12", "27,12"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> onTheSwitch = {"avatar-tile 30,9 floor 0", "alert-switch", "alert +4 4"};
    const std::vector<std::string> from = traceFrom(run, onTheSwitch.front());
    ASSERT_GE(from.size(), onTheSwitch.size());
    EXPECT_EQ(std::vector<std::string>(from.begin(), from.begin() + 3), onTheSwitch);
    EXPECT_TRUE(traced(run, "avatar-vanish exit 56"));
    EXPECT_TRUE(traced(run, "challenge 2 2 pending"));
    EXPECT_TRUE(traced(run, "challenge 3 7 ok"));  // 13 moves are within the limit
}

// Level 1's vision bot (bot 0) walks the loop (12,6) (15,6) (15,9) (12,9). From (9,9) the avatar is
// seen as the bot turns on (15,9) towards (12,9); it backs away along the row the bot looks down and
// stays in view while the bot follows, turns off the row at (3,9) out of view, and is seen again on
// (3,3) in the column the bot then looks up.
TEST_F(SecondMissionTest, AVisionBotRaisesTheAlertOncePerSighting) {
    const ProgramRun run =
        play(1, {"6,3", "3,3", "3,6", "3,9", "6,9", "9,9", "6,9", "3,9", "3,6", "3,3"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "avatar-tile 9,9 floor 0", "security-turn 6",  "bot-tile 0 15,9 floor 0", "bot-seen 0",
        "alert +3 3",                                                        // seen: the alert rises once
        "avatar-tile 6,9 floor 0", "security-turn 7",  "bot-tile 0 12,9 floor 0",  // still in view, chased
        "avatar-tile 3,9 floor 0", "security-turn 8",  "bot-tile 0 9,9 floor 0",   // still in view
        "avatar-tile 3,6 floor 0", "security-turn 9",  "bot-tile 0 6,9 floor 0",  "bot-lost 0",
        "avatar-tile 3,3 floor 0", "security-turn 10", "bot-tile 0 3,9 floor 0",  "bot-seen 0",
        "alert +3 6",                                                        // seen anew: it rises again
    };
    EXPECT_EQ(traceFrom(run, expected.front()), expected) << run.log;
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "bot-seen 0"), 2);  // not seen before (9,9)
}

// Level 1's static guard (bot 1) stands on (6,6) facing (9,6). Walking past it on (6,3) and (9,3)
// leaves it at its post; stepping onto (9,6) makes it step there in the same security turn.
TEST_F(SecondMissionTest, AStaticGuardStepsOntoItsNodeWhenTheAvatarStandsThere) {
    const ProgramRun run = play(1, {"6,3", "9,3", "9,6"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> expected = {
        "scene Gameplay",
        "avatar-tile 6,3 floor 0", "security-turn 1", "bot-tile 0 15,6 floor 0",
        "avatar-tile 9,3 floor 0", "security-turn 2", "bot-tile 0 15,9 floor 0",
        "avatar-tile 9,6 floor 0", "security-turn 3", "bot-tile 0 12,9 floor 0",
        "bot-tile 1 9,6 floor 0",  "avatar-dies 9,6", "defeat 0",
        "window defeat open",      "window defeat close",     "scene Gameplay",
    };
    EXPECT_EQ(run.trace, expected) << run.log;
}

}  // namespace
