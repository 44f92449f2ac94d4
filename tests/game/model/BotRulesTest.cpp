// One security bot's rules on a small node graph: route steps, blocks, pings and the way back,
// crashes and viruses, the static guard, ranks, vision, and what the functions may target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/BotRules.h"
#include "support/NodeLayerText.h"

using engine::Vec2;
using K = LevelEventKind;
using namespace bot_rules;

namespace {

// A ring of eight nodes three tiles apart, and a spur (3,3)-(3,6) below it.
//   (0,0) (3,0) (6,0) (9,0)
//   (0,3) (3,3) (6,3) (9,3)
//         (3,6)
const std::vector<std::string> kRing = {
    "N--N--N--N",
    "|........|",
    "|........|",
    "N--N--N--N",
    "...|......",
    "...|......",
    "...N......",
};
const std::vector<Vec2> kLoop = {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {9, 3}, {6, 3}, {3, 3}, {0, 3}};

class BotRulesTest : public ::testing::Test {
protected:
    BotRulesTest() : layer(layerFromRows(kRing)), graph(layer, 1, 18, 21) {
        geometry = MapGeometry::fromSizes(layer.width(), layer.height(), 128.f, 64.f);
    }

    BotRef make(BotType type, const std::vector<Vec2>& route) {
        BOT_INFO info;
        info.type = int(type);
        info.route.tiles = route;
        for (const Vec2& tile : route) info.route.positions.push_back(geometry.tilePixelCoordinateFromTile(tile));
        initBot(actor, bot, info);
        return ref();
    }
    BotRef ref() { return BotRef{actor, bot, graph, geometry, 7}; }
    /// Runs one turn; the tile the bot stands on afterwards.
    Vec2 step(bool* walked = nullptr) {
        events.clear();
        const bool moved = turn(ref(), events);
        if (walked) *walked = moved;
        return actor.tile;
    }
    bool has(K kind) const {
        for (const LevelEvent& e : events)
            if (e.kind == kind) return true;
        return false;
    }

    GridNodeLayer layer;
    NodeGraph graph;
    MapGeometry geometry;
    ActorRecord actor;
    BotState bot;
    LevelEvents events;
};

TEST_F(BotRulesTest, ANewBotStandsOnItsFirstRouteNodeFacingTheSecond) {
    struct Case {
        std::vector<Vec2> route;
        Direction facing;
    };
    const Case cases[] = {
        {{{3, 0}, {6, 0}}, Direction::Right}, {{{6, 0}, {3, 0}}, Direction::Left},
        {{{0, 3}, {0, 0}}, Direction::Up},    {{{0, 0}, {0, 3}}, Direction::Down},
    };
    for (const Case& c : cases) {
        make(BotType::Patrol, c.route);
        EXPECT_EQ(actor.tile, c.route[0]);
        EXPECT_EQ(actor.direction, c.facing);
        EXPECT_TRUE(actor.alive);
    }
    make(BotType::Idle, {{3, 0}, {6, 0}});
    EXPECT_TRUE(bot.atPost);
}

TEST_F(BotRulesTest, APatrolWalksItsLoopAndStartsAgain) {
    make(BotType::Patrol, {{3, 0}, {6, 0}});  // two nodes: back and forth
    bool walked = false;
    EXPECT_EQ(step(&walked), Vec2(6, 0));
    EXPECT_TRUE(walked);
    EXPECT_EQ(events, (LevelEvents{LevelEvent(K::BotTurnStarted, 7, {3, 0}),
                                   LevelEvent(K::BotWalks, 7, {6, 0}, directionIndex(Direction::Right))}));
    EXPECT_EQ(actor.direction, Direction::Left);  // at rest it faces its coming step, back to (3,0)
    EXPECT_EQ(step(), Vec2(3, 0));
    EXPECT_EQ(events.back().value, directionIndex(Direction::Left));  // the walk is drawn facing its step
    EXPECT_EQ(actor.direction, Direction::Right);
    EXPECT_EQ(step(), Vec2(6, 0));

    make(BotType::Vision, kLoop);
    for (size_t i = 1; i <= kLoop.size(); ++i) EXPECT_EQ(step(), kLoop[i % kLoop.size()]) << i;
}

TEST_F(BotRulesTest, ABlockedNextNodeStopsTheBotAndIsReportedOncePerEpisode) {
    make(BotType::Patrol, kLoop);
    graph.blockTile({3, 0}, 2);
    bool walked = true;
    EXPECT_EQ(step(&walked), Vec2(0, 0));
    EXPECT_FALSE(walked);
    EXPECT_TRUE(isBlocked(bot));
    EXPECT_FALSE(isBlocked(bot));
    step();
    EXPECT_FALSE(isBlocked(bot));  // still the same episode
    graph.unblockTile({3, 0});
    EXPECT_EQ(step(), Vec2(3, 0));
    EXPECT_FALSE(isBlocked(bot));
    graph.blockTile({6, 0}, 1);
    step();
    EXPECT_TRUE(isBlocked(bot));  // a new episode
}

TEST_F(BotRulesTest, APingLeadsToTheMarkerWaitsATurnAndReturnsToTheRoute) {
    make(BotType::Patrol, kLoop);
    events.clear();
    ping(ref(), {3, 6}, true, true, events);
    EXPECT_TRUE(has(K::BotAlerted));
    // Out, as the path search finds it: (0,0) (0,3) (3,3) (3,6); then back to the first route node on
    // the way home, (3,3), where the route goes on.
    EXPECT_EQ(tilesText(bot.pingPath.tiles), "(0,0) (0,3) (3,3) (3,6) (3,3)");
    EXPECT_EQ(bot.pingPath.positions[3], geometry.tilePixelCoordinateFromTile({3, 6}));
    EXPECT_EQ(bot.routeIndex, 6u);
    EXPECT_EQ(nextTileCoordinate(actor, bot), Vec2(0, 3));

    EXPECT_EQ(step(), Vec2(0, 3));
    EXPECT_EQ(step(), Vec2(3, 3));
    EXPECT_EQ(step(), Vec2(3, 6));
    EXPECT_TRUE(has(K::BotSecuresMarker));
    EXPECT_TRUE(bot.pingReached);
    bool walked = true;
    EXPECT_EQ(step(&walked), Vec2(3, 6));  // one turn on the marker
    EXPECT_FALSE(walked);
    EXPECT_EQ(step(), Vec2(3, 3));  // the last ping element ends the ping
    EXPECT_EQ(actor.effects[kEffectPing], 0);
    EXPECT_TRUE(bot.pingPath.tiles.empty());
    EXPECT_EQ(step(), Vec2(0, 3));  // on along the route from (3,3)
}

TEST_F(BotRulesTest, APingOntoTheBotsOwnRouteNodeWaitsThenGoesOn) {
    make(BotType::Patrol, kLoop);
    step();  // on (3,0), route element 1
    events.clear();
    ping(ref(), {3, 0}, false, true, events);
    EXPECT_EQ(tilesText(bot.pingPath.tiles), "(3,0)");
    bool walked = true;
    EXPECT_EQ(step(&walked), Vec2(3, 0));  // waits on the marker
    EXPECT_FALSE(walked);
    EXPECT_EQ(step(), Vec2(6, 0));  // the ping is used up; the route goes on from (3,0)
    EXPECT_EQ(actor.effects[kEffectPing], 0);
}

TEST_F(BotRulesTest, ACrashedBotStaysRecoversInItsLastTurnAndResumesItsPing) {
    make(BotType::Patrol, kLoop);
    events.clear();
    ping(ref(), {3, 6}, false, true, events);
    step();  // (0,3)
    events.clear();
    setEffect(ref(), kEffectCrash, 2, events);
    ASSERT_GE(events.size(), 2u);
    // The counter bar needs the turns as well as the effect.
    EXPECT_EQ(events[0], LevelEvent(K::BotAffected, 7, {0, 3}, kEffectCrash));
    EXPECT_EQ(events[1], LevelEvent(K::BotEffectTurns, 7, {0, 3}, 2));
    EXPECT_TRUE(has(K::BotCrashed));
    const size_t reported = events.size();
    setEffect(ref(), kEffectCrash, 5, events);  // ignored while crashed
    EXPECT_EQ(events.size(), reported);
    EXPECT_EQ(actor.effects[kEffectCrash], 2);
    EXPECT_EQ(nextTileCoordinate(actor, bot), Vec2(0, 3));  // a crashed bot predicts its own node
    EXPECT_EQ(step(), Vec2(0, 3));
    EXPECT_FALSE(has(K::BotRecovered));
    EXPECT_EQ(step(), Vec2(0, 3));
    EXPECT_TRUE(has(K::BotRecovered));  // the counter went from 1 to 0: idle again, still there
    EXPECT_EQ(step(), Vec2(3, 3));      // the ping goes on from the same element
}

TEST_F(BotRulesTest, AStaticBotGuardsItsNodeAndStepsOntoTheAvatar) {
    make(BotType::Idle, {{3, 3}, {3, 6}});
    actor.effects[kEffectVirus] = 2;
    bool walked = true;
    EXPECT_EQ(step(&walked), Vec2(3, 3));  // at its post it never moves, infected or not
    EXPECT_FALSE(walked);
    EXPECT_EQ(actor.effects[kEffectVirus], 1);  // but its effects count down
    EXPECT_EQ(nextTileCoordinate(actor, bot), Vec2(3, 3));

    EXPECT_FALSE(canKillPlayer(ref(), {3, 0}));
    graph.blockTile({3, 6}, 1);
    EXPECT_FALSE(canKillPlayer(ref(), {3, 6}));  // a blocked guarded node is safe
    graph.unblockTile({3, 6});
    EXPECT_TRUE(canKillPlayer(ref(), {3, 6}));
    EXPECT_FALSE(bot.atPost);
    EXPECT_EQ(nextTileCoordinate(actor, bot), Vec2(3, 6));
    EXPECT_EQ(step(&walked), Vec2(3, 6));
    EXPECT_TRUE(walked);
}

TEST_F(BotRulesTest, RanksOnASharedNodeTakeTheirPlaces) {
    struct Case {
        int rank;
        Direction facing;
        Vec2 offset;
    };
    const Case cases[] = {
        {0, Direction::Right, {0, 0}},     {1, Direction::Left, {32, 11}},  {1, Direction::Up, {35, -15}},
        {2, Direction::Right, {-25, -23}}, {2, Direction::Down, {-33, 10}}, {3, Direction::Left, {-33, 8}},
        {3, Direction::Up, {40, 20}},      {4, Direction::Down, {35, -17}}, {5, Direction::Right, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(rankOffset(c.rank, c.facing), c.offset) << c.rank;

    // Only a bot that will not walk this turn takes its place at once.
    make(BotType::Patrol, kLoop);
    events.clear();
    orderInTileCoordinate(ref(), 2, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bot.tileOffset, Vec2(-25, -23));
    make(BotType::Idle, {{3, 3}, {3, 6}});
    orderInTileCoordinate(ref(), 1, events);
    EXPECT_EQ(events.back(), LevelEvent(K::BotPlaced, 7, {3, 3}, 1));
}

TEST_F(BotRulesTest, AVisionBotSeesTwoJoinedNodesAheadAndTurnsTowardTheAvatarAtTheMarker) {
    make(BotType::Vision, kLoop);  // on (0,0), facing Right
    EXPECT_EQ(tilesText(visionRange(ref(), {9, 9}, events)), "(3,0) (6,0)");
    make(BotType::Vision, {{0, 3}, {3, 3}, {6, 3}});
    events.clear();
    ping(ref(), {3, 3}, false, true, events);
    step();  // onto the marker (3,3): the ping is reached
    ASSERT_TRUE(bot.pingReached);
    events.clear();
    // The avatar is below the marker: the bot turns down toward it and sees (3,6).
    EXPECT_EQ(tilesText(visionRange(ref(), {3, 6}, events)), "(3,6)");
    EXPECT_EQ(actor.direction, Direction::Down);
    EXPECT_TRUE(has(K::BotTurned));
    EXPECT_FALSE(bot.pingReached);
}

TEST_F(BotRulesTest, FunctionsTargetOnlyWhatTheyCanChange) {
    struct Case {
        int crash, ping, virus;
        bool alive;
        bool crashOk, pingOk, virusOk, deleteOk;
    };
    const Case cases[] = {
        {0, 0, 0, true, true, true, true, true},
        {2, 0, 0, true, false, false, false, true},  // a crashed bot: only delete
        {0, 3, 0, true, true, false, true, true},
        {0, 0, 1, true, true, true, false, true},
        {0, 0, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ActorRecord record;
        record.effects[kEffectCrash] = c.crash;
        record.effects[kEffectPing] = c.ping;
        record.effects[kEffectVirus] = c.virus;
        record.alive = c.alive;
        EXPECT_EQ(canTarget(record, kEffectCrash), c.crashOk);
        EXPECT_EQ(canTarget(record, kEffectPing), c.pingOk);
        EXPECT_EQ(canTarget(record, kEffectVirus), c.virusOk);
        EXPECT_EQ(canTarget(record, 5), c.deleteOk);
    }
    make(BotType::Patrol, kLoop);
    events.clear();
    kill(ref(), events);
    EXPECT_FALSE(actor.alive);
    bool walked = true;
    step(&walked);
    EXPECT_FALSE(walked);
}

}  // namespace
