// The third mission's levels in the level model, built from the shipped files as the level world
// builds them: each server's script shows the broken cable it repairs (the view travels there, the
// repair, a pause, the view back) and joins the two nodes that cable cut apart; and the measured
// routes, with each server taken once the avatar stands beside it, reach the exit through legal taps
// with the bots' turns in between, within the turn limit of the network file; on the levels with an
// alert switch the fewest moves cross it red while a route one move longer arrives on green (the one
// the turn limit is measured from: the solver's test compares every limit with its optimum).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/BotsFile.h"
#include "game/model/Challenges.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelModel.h"
#include "game/model/LevelTurns.h"
#include "game/model/NodeGids.h"
#include "game/model/PlayerMoves.h"

using engine::Vec2;
using K = LevelEventKind;

namespace {

constexpr int kMission = 2;  // pack 1, mission 3, 0-based as the profile holds it


class ThirdMissionLevelsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    /// Builds level `level` (1-based) with its bots and server files; fails on any file fault.
    void load(int level) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"interfaces/SD", "levels/SD"});
        LevelSetup setup;
        setup.mission = kMission;
        setup.level = level - 1;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(level_files::load(model, setup, &error, &notes)) << error;
        EXPECT_TRUE(notes.empty()) << notes.front();
        for (const ActorRecord& actor : model.actors()) {
            if (actor.tag != ActorTag::kServer) continue;
            EXPECT_FALSE(model.actions(serverActor(actor.id)).empty()) << "server " << actor.id << " has its script";
        }
    }

    int serverActor(int id) const {
        for (size_t i = 0; i < model.actors().size(); ++i)
            if (model.actors()[i].tag == ActorTag::kServer && model.actors()[i].id == id) return int(i);
        return -1;
    }

    /// The minigame won on server `id`: its script plays step by step, each repair to its end.
    std::vector<SERVER_ACTION_INFO> takeServer(int id) {
        const int actor = serverActor(id);
        std::vector<SERVER_ACTION_INFO> played;
        model.applyMapEvent(MapEvent::ServerScreenOpened);
        model.applyMapEvent(MapEvent::ServerHacked);
        model.startServerScript(ServerScriptSource::Server, actor);
        std::vector<std::string> skipped;
        SERVER_ACTION_INFO step;
        while (model.nextServerAction(step, &skipped)) {
            played.push_back(step);
            if (step.kind != int(ServerActionKind::LoadPath)) continue;
            NodeGraph* graph = model.graph(step.value2 == 1 ? 1 : 0);
            graph->reconnect(step.value);
            if (graph->repairAnimating()) graph->onConnectionAnimationEnd();
        }
        EXPECT_TRUE(skipped.empty()) << skipped.front();
        model.setHackedServer(actor);
        model.applyMapEvent(MapEvent::ActionEnded);
        return played;
    }

    /// A tap on `tile`, the walk, and the bots' turn, as the level scene plays them. False when the
    /// tap selects no move to that node.
    bool move(Vec2 tile) {
        const LevelEvents events = level_turns::move(model, tile);
        play(events);
        return !events.empty();
    }

    void play(const LevelEvents& events) {
        for (const LevelEvent& event : events)
            if (event.kind == K::SwitchAlert) ++switchAlerts;
    }

    LevelModel model;
    int switchAlerts = 0;
};

struct ServerScriptCase {
    int level;
    int server;
    Vec2 brokenTile;  // the piece of cable the view travels to
    int group;
    Vec2 cutFrom, cutTo;  // the nodes at the ends of that cable
    int loot = 0;         // the loot the script shows after the repair, 0 for none
};

TEST_F(ThirdMissionLevelsTest, EachServerShowsTheCableItRepairsAndJoinsItsEnds) {
    const ServerScriptCase cases[] = {
        {1, 1, {13, 6}, 1, {12, 6}, {15, 6}},
        {2, 1, {9, 4}, 1, {9, 3}, {9, 6}, 1},
        {3, 1, {10, 12}, 1, {9, 12}, {12, 12}},
        {3, 2, {19, 12}, 2, {18, 12}, {21, 12}},
    };
    for (const ServerScriptCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " server " + std::to_string(c.server));
        ASSERT_NO_FATAL_FAILURE(load(c.level));
        const NodeGraph& ground = *model.graph(0);
        const int firstGid = c.group == 1 ? NodeGids::kGroup1First : NodeGids::kGroup2First;
        const int gid = ground.gid(c.brokenTile);
        EXPECT_TRUE(gid >= firstGid && gid < firstGid + NodeGids::kPiecesPerGroup) << "gid " << gid;
        const std::vector<Vec2> before = ground.neighbours(c.cutFrom);
        EXPECT_EQ(std::find(before.begin(), before.end(), c.cutTo), before.end()) << "cut before the server is taken";

        const std::vector<SERVER_ACTION_INFO> played = takeServer(c.server);
        std::vector<SERVER_ACTION_INFO> expected{
            {int(ServerActionKind::Goto), int(c.brokenTile.x), int(c.brokenTile.y)},
            {int(ServerActionKind::LoadPath), c.group, 0}};
        if (c.loot) expected.push_back({int(ServerActionKind::LoadLoot), c.loot, 0});
        expected.push_back({int(ServerActionKind::Delay), 1, 0});
        expected.push_back({int(ServerActionKind::GoPlayer), 0, 0});
        EXPECT_EQ(played, expected);
        const std::vector<Vec2> after = ground.neighbours(c.cutFrom);
        EXPECT_NE(std::find(after.begin(), after.end(), c.cutTo), after.end()) << "joined once repaired";
        EXPECT_TRUE(NodeGraph::isPathTile(ground.gid(c.brokenTile)));
        EXPECT_FALSE(model.actors()[size_t(serverActor(c.server))].interactuable) << "taken, no longer offered";
    }
}

/// A route: nodes tapped ("X,Y") and servers taken beside them ("server N").
struct Route {
    int level;
    std::vector<std::string> steps;
    int alert;         // the alert raised on the way
    int switchAlerts;  // ... by stepping on a red switch
    bool fewest;       // the fewest moves to the exit (else the fewest without an alert)
};

TEST_F(ThirdMissionLevelsTest, MeasuredRoutesReachTheExitWithTheServersTaken) {
    // Level 1: down the spur to the server, then round to the repaired cable (9 moves, no alert).
    // Level 2: straight along the row the switch is red on arrival; through the loop the server
    // opens it is green (6 and 7 moves). Level 3: behind the vision bot round its ring to the second
    // server, then over the red switch or round the long cable to find it green (17 and 18 moves).
    const Route routes[] = {
        {1, {"6,6", "6,9", "server 1", "6,6", "9,6", "9,3", "12,3", "12,6", "15,6", "18,6"}, 0, 0, true},
        {2, {"6,6", "9,6", "12,6", "15,6", "18,6", "21,6"}, 4, 1, true},
        {2, {"6,6", "server 1", "9,6", "9,3", "15,3", "15,6", "18,6", "21,6"}, 0, 0, false},
        {3, {"6,12", "6,15", "server 1", "6,12", "9,12", "12,12", "12,9", "15,9", "18,9", "18,12", "18,15", "15,15",
             "server 2", "18,15", "18,12", "21,12", "24,12", "27,12", "27,15"},
         4, 1, true},
        {3, {"6,12", "6,15", "server 1", "6,12", "9,12", "12,12", "12,9", "15,9", "18,9", "18,12", "18,15", "15,15",
             "server 2", "18,15", "18,12", "21,12", "21,9", "27,9", "27,12", "27,15"},
         0, 0, false},
    };
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    std::string error;
    const std::vector<LEVEL_CHALLENGES> network =
        readNetworkLevels(files->getStringFromFile("networks/pack1/mission3/network.xml"), &error);
    ASSERT_EQ(network.size(), 3u) << error;

    for (const Route& route : routes) {
        SCOPED_TRACE("level " + std::to_string(route.level) + (route.fewest ? ", fewest moves" : ", no alert"));
        switchAlerts = 0;
        ASSERT_NO_FATAL_FAILURE(load(route.level));
        int moves = 0;
        for (const std::string& step : route.steps) {
            SCOPED_TRACE(step);
            ASSERT_FALSE(model.leavingLevel()) << "the exit was reached before the route's end";
            if (step.rfind("server ", 0) == 0) {
                const int id = std::stoi(step.substr(7));
                ASSERT_GE(serverActor(id), 0);
                ASSERT_TRUE(model.actors()[size_t(serverActor(id))].interactEnabled) << "the avatar is not beside it";
                takeServer(id);
                continue;
            }
            const size_t comma = step.find(',');
            ASSERT_TRUE(move(Vec2(std::stof(step.substr(0, comma)), std::stof(step.substr(comma + 1)))));
            ++moves;
            ASSERT_FALSE(model.isPlayerDead());
        }
        EXPECT_EQ(model.levelEndType(), route.level == 3 ? int(ExitType::Mission) : int(ExitType::Level));
        EXPECT_EQ(model.alert(), route.alert);
        EXPECT_EQ(switchAlerts, route.switchAlerts);
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), moves);
        const int limit = network[size_t(route.level - 1)].turns;
        EXPECT_LE(moves, limit);
    }
}

}  // namespace
