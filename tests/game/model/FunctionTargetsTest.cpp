// The functions' targets on a level, without a scene: reach counted in node steps and path steps,
// the nodes a block or a teleport may take, the bots each bot function may reach, what a touch
// chooses, and the loadout filled at level start.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelModel.h"
#include "support/LevelText.h"

using engine::Vec2;
using namespace function_rules;

namespace {

TEST(FunctionRulesTest, NodeDistanceCountsWholeNodeStepsAlongEachAxis) {
    const struct {
        Vec2 a, b;
        int steps;
    } cases[] = {{{0, 0}, {3, 0}, 1}, {{0, 0}, {3, 3}, 2}, {{6, 6}, {0, 0}, 4}, {{0, 0}, {2, 2}, 0},
                 {{0, 0}, {5, 0}, 1}, {{3, 0}, {0, 6}, 3}, {{0, 0}, {1e30f, 0}, 1000000000}};
    for (const auto& c : cases) EXPECT_EQ(nodeDistance(c.a, c.b), c.steps) << c.b.x << "," << c.b.y;
}

TEST(FunctionRulesTest, EmptySlotsTakeTheHighestChargedFunctionNotYetCarried) {
    const struct {
        std::array<int32_t, kSlots> loadout;
        std::array<int32_t, kFunctionCount> uses;
        std::array<int32_t, kSlots> expected;
    } cases[] = {
        {{-1, 2, -1}, {1, 0, 0, 2, 1, 0}, {4, 2, 3}},
        {{-1, -1, -1}, {0, 0, 0, 0, 0, 0}, {-1, -1, -1}},
        {{-1, -1, -1}, {0, 0, 5, 0, 0, 0}, {2, -1, -1}},
        {{1, -1, 0}, {3, 3, 0, 0, 0, 0}, {1, -1, 0}},  // every charged one is carried already
    };
    for (const auto& c : cases) {
        std::array<int32_t, kSlots> loadout = c.loadout;
        loadFunctionsWithCharge(loadout, c.uses);
        EXPECT_EQ(loadout, c.expected);
    }
}

// The avatar on (0,0). (0,3) lies one node step away but is joined only through (3,0) and (3,3): three
// path steps. The exit stands on (6,0).
const std::vector<std::string> kFloor = {
    "N--N--N",
    "...|...",
    "...|...",
    "N--N...",
};

class FunctionTargetsTest : public ::testing::Test {
protected:
    void build(const std::vector<std::pair<BotType, std::vector<Vec2>>>& bots, const FunctionLoadout& functions = {}) {
        LevelSetup setup;
        setup.level = 1;
        setup.functions = functions;
        ASSERT_TRUE(model.buildFromString(
            level_text::levelTmx(kFloor, {}, {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kExitLevel, 6, 0}}), setup));
        model.applyMapEvent(MapEvent::AvatarAppeared);
        model.addBots(level_text::botInfos(model.geometry(), bots));
    }
    int botOn(Vec2 tile, int nth = 0) const {
        for (int index : model.botIndices())
            if (model.actors()[size_t(index)].tile == tile && nth-- == 0) return index;
        return -1;
    }
    LevelModel model;
};

TEST_F(FunctionTargetsTest, FreeNodesWithinReachOfBothCountsAreBlockAndTeleportTargets) {
    build({{BotType::Idle, {{3, 3}, {3, 0}}}});  // a guard on (3,3)
    EXPECT_EQ(model.nodeTargets(kBlock, 1), (std::vector<Vec2>{{3, 0}}));
    // Reach 2: (6,0) is the exit (a block may take it, a teleport not); (3,3) holds a bot; (0,3) is a
    // detour of three steps.
    EXPECT_EQ(model.nodeTargets(kBlock, 2), (std::vector<Vec2>{{3, 0}, {6, 0}}));
    EXPECT_EQ(model.nodeTargets(kTeleport, 2), (std::vector<Vec2>{{3, 0}}));
    EXPECT_EQ(model.nodeTargets(kBlock, 3), (std::vector<Vec2>{{3, 0}, {6, 0}, {0, 3}}));
    model.graph(0)->blockTile({3, 0}, 2);
    EXPECT_EQ(model.nodeTargets(kBlock, 3), (std::vector<Vec2>{{6, 0}, {0, 3}})) << "a blocked node is taken";
    EXPECT_TRUE(model.nodeTargets(kVirus, 3).empty()) << "not a node function";
}

TEST_F(FunctionTargetsTest, ATouchChoosesTheNodeWhoseAreaHoldsIt) {
    build({});
    EXPECT_EQ(model.blockNodesTouched({4, 1}, 2), (std::vector<Vec2>{{3, 0}}));
    EXPECT_TRUE(model.blockNodesTouched({5, 2}, 2).empty());
    Vec2 destination;
    ASSERT_TRUE(model.validTeleportLocation({1, 1}, 2, destination));
    EXPECT_EQ(destination, Vec2(0, 0)) << "a teleport onto the avatar's own node is legal";
    EXPECT_FALSE(model.validTeleportLocation({6, 1}, 2, destination)) << "the exit";
    // The teleport does not count path steps: the detour node is a destination.
    ASSERT_TRUE(model.validTeleportLocation({0, 3}, 1, destination));
    EXPECT_EQ(destination, Vec2(0, 3));
}

TEST_F(FunctionTargetsTest, EachBotFunctionReachesTheBotsItCanAffect) {
    build({{BotType::Patrol, {{3, 0}, {6, 0}}},
           {BotType::Vision, {{3, 0}, {3, 3}}},
           {BotType::Patrol, {{0, 3}, {3, 3}}},     // one node step, three path steps away
           {BotType::VisionIdle, {{0, 0}, {3, 0}}}});  // on the avatar's own node
    const int patrol = botOn({3, 0}), vision = botOn({3, 0}, 1), detour = botOn({0, 3}), own = botOn({0, 0});
    ASSERT_GE(std::min({patrol, vision, detour, own}), 0);
    EXPECT_EQ(model.botTargets(kCrash, 1), (std::vector<int>{patrol, vision}));
    EXPECT_EQ(model.botTargets(kVirus, 1), (std::vector<int>{vision, own})) << "vision kinds, own node included";
    EXPECT_EQ(model.botTargets(kDelete, 3), (std::vector<int>{patrol, vision, detour}));
    model.actor(vision)->effects[0] = 2;  // crashed: no crash, ping or virus for it
    model.clearTargets();
    EXPECT_EQ(model.botTargets(kPing, 1), (std::vector<int>{patrol}));
    EXPECT_EQ(model.botTargets(kDelete, 1), (std::vector<int>{patrol, vision}));

    // A touch on (3,0)'s area chooses both bots standing there, in actor order; one waiting for an
    // effect is passed over.
    EXPECT_EQ(model.botsTouched(kDelete, {2, 1}), (std::vector<int>{patrol, vision}));
    model.actor(patrol)->functionWaitEffect = true;
    EXPECT_EQ(model.botsTouched(kDelete, {2, 1}), (std::vector<int>{vision}));
    EXPECT_TRUE(model.botsTouched(kDelete, {6, 2}).empty());
    model.clearTargets();
    EXPECT_TRUE(model.botsTouched(kDelete, {2, 1}).empty()) << "only marked bots can be chosen";
}

TEST_F(FunctionTargetsTest, AFunctionCarriesAlongTheAvatarsPathToItsBot) {
    build({{BotType::Patrol, {{3, 3}, {3, 0}}}});
    const PATH_INFO path = model.pathToActor(botOn({3, 3}));
    EXPECT_EQ(path.tiles, (std::vector<Vec2>{{0, 0}, {3, 0}, {3, 3}}));
    ASSERT_EQ(path.positions.size(), 3u);
    EXPECT_EQ(path.positions[2], model.geometry().tilePixelCoordinateFromTile({3, 3}));
}

}  // namespace

namespace {

int countKind(const LevelEvents& events, LevelEventKind kind) {
    int n = 0;
    for (const LevelEvent& e : events) n += e.kind == kind;
    return n;
}

// Two bots on one node, both chosen by the touch: a crash and a delete act on both, a ping and a
// virus on the one the delivery reached; every bot the effect lands on is free to be chosen again.
TEST_F(FunctionTargetsTest, AnEffectLandsOnTheBotsItsFunctionActsOn) {
    const struct {
        int function;
        int affected;
        LevelEventKind effect;
    } cases[] = {{kCrash, 2, LevelEventKind::BotCrashed},
                 {kDelete, 2, LevelEventKind::BotKilled},
                 {kPing, 1, LevelEventKind::BotPingStarted},
                 {kVirus, 1, LevelEventKind::BotAffected}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        build({{BotType::Vision, {{3, 0}, {6, 0}}}, {BotType::VisionIdle, {{3, 0}, {3, 3}}}});
        const std::vector<int> chosen = model.botTargets(c.function, 2);
        ASSERT_EQ(chosen.size(), 2u);
        for (int index : chosen) model.actor(index)->functionWaitEffect = true;
        const int destroyedBefore = model.challengeCounter(challenge_rules::kBotsDestroyed);
        const LevelEvents events = model.landFunction(c.function, chosen[0], chosen, {0, 0}, 3);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], LevelEvent(LevelEventKind::FunctionLanded, chosen[0], {3, 0}, c.function));
        EXPECT_EQ(countKind(events, c.effect), c.affected);
        EXPECT_EQ(countKind(events, LevelEventKind::BotVisionHidden), c.affected);
        EXPECT_EQ(model.challengeCounter(challenge_rules::kFunctionsOnBots), 1);
        EXPECT_EQ(model.challengeCounter(challenge_rules::kBotsDestroyed) - destroyedBefore,
                  c.function == kDelete ? 2 : 0);
        for (int i = 0; i < c.affected; ++i) {
            EXPECT_FALSE(model.actor(chosen[size_t(i)])->functionWaitEffect);
            EXPECT_FALSE(model.botState(chosen[size_t(i)])->targeted);
        }
    }
}

TEST_F(FunctionTargetsTest, ACrashLastsItsDurationAndAPingLuresTheBotToTheOrigin) {
    build({{BotType::Patrol, {{3, 0}, {6, 0}}}});
    const int bot = botOn({3, 0});
    model.landFunction(kCrash, bot, {bot}, {0, 0}, 3);
    EXPECT_EQ(model.actor(bot)->effects[0], 3);
    model.actor(bot)->effects[0] = 0;
    model.landFunction(kPing, bot, {bot}, {0, 0}, 3);
    EXPECT_EQ(model.botState(bot)->pingTarget, Vec2(0, 0));
}

}  // namespace

namespace {

// A node no path joins to the avatar's is out of reach whatever its distance (the path search gives
// the start alone when it finds no route).
TEST(FunctionTargetsReachTest, ABotNoPathLeadsToIsNoTarget) {
    const std::vector<std::string> floor = {"N--N", "...|", "...|", "N..N"};  // (0,3) stands alone
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;
    ASSERT_TRUE(model.buildFromString(level_text::levelTmx(floor, {}, {{ObjectGid::kAvatar, 0, 0}}), setup));
    model.applyMapEvent(MapEvent::AvatarAppeared);
    model.addBots(level_text::botInfos(model.geometry(), {{BotType::VisionIdle, {{0, 3}, {0, 3}}}}));
    ASSERT_EQ(model.botIndices().size(), 1u);
    EXPECT_TRUE(model.botTargets(kVirus, 4).empty());
    EXPECT_EQ(model.nodeTargets(kBlock, 4), (std::vector<Vec2>{{3, 0}, {3, 3}}));
}

}  // namespace

namespace {

/// A loadout carrying `charges` of each function, with reach 2, duration 3 and cooldown 2.
FunctionLoadout carrying(std::vector<int> functions, int charges) {
    FunctionLoadout loadout;
    for (size_t slot = 0; slot < functions.size() && slot < size_t(kSlots); ++slot)
        loadout.equipped[slot] = functions[slot];
    for (int id : functions) loadout.uses[size_t(id)] = charges;
    for (auto& axes : loadout.axes) axes = {2, 3, 2};
    loadout.cooldown.fill(7);  // a level never starts with a cooldown running
    return loadout;
}

// A use is settled at the touch: one charge, the cooldown from the tier, which bots, and the effect
// itself; the scene shows the events after FunctionSent when the delivery arrives.
TEST_F(FunctionTargetsTest, AUseSettlesTheChargeTheCooldownAndTheEffectAtOnce) {
    build({{BotType::Patrol, {{3, 0}, {6, 0}}}}, carrying({kCrash, kBlock}, 2));
    const int bot = botOn({3, 0});
    EXPECT_EQ(model.functions().cooldown, (std::array<int32_t, kFunctionCount>{}));
    EXPECT_TRUE(model.functionUsable(kCrash));
    model.botTargets(kCrash, model.functionReach(kCrash));
    EXPECT_TRUE(model.useFunction(kCrash, {5, 2}).empty()) << "a touch that chooses nothing spends nothing";
    const LevelEvents events = model.useFunction(kCrash, {2, 1});
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], LevelEvent(LevelEventKind::FunctionUsed, bot, {3, 0}, kCrash));
    EXPECT_EQ(events[1], LevelEvent(LevelEventKind::FunctionTargetChosen, bot, {3, 0}));
    EXPECT_EQ(events[2], LevelEvent(LevelEventKind::FunctionSent, bot, {3, 0}, kCrash));
    EXPECT_EQ(events[3].kind, LevelEventKind::FunctionLanded);
    EXPECT_EQ(model.actor(bot)->effects[0], 3);
    EXPECT_EQ(model.functions().uses[kCrash], 1);
    EXPECT_EQ(model.functions().cooldown[kCrash], 2);
    EXPECT_FALSE(model.functionUsable(kCrash)) << "its cooldown runs";
    EXPECT_TRUE(model.useFunction(kCrash, {2, 1}).empty());

    // Each move counts every running cooldown down, to 0 and no further.
    for (const Vec2 step : {Vec2(0, 3), Vec2(0, 0), Vec2(0, 3)}) {
        model.startMove(step);
        model.endMove();
    }
    EXPECT_EQ(model.functions().cooldown[kCrash], 0);
    EXPECT_TRUE(model.functionUsable(kCrash));

    const LevelEvents block = model.useFunction(kBlock, {2, 3});  // the avatar stands on (0,3)
    EXPECT_EQ(block, (LevelEvents{{LevelEventKind::FunctionUsed, -1, {3, 3}, kBlock},
                                  {LevelEventKind::NodeBlocked, -1, {3, 3}, 3}}));
    EXPECT_TRUE(model.graph(0)->tileBlocked({3, 3}));
    EXPECT_EQ(model.functions().uses[kBlock], 1);
}

// An effect that reaches a bot destroyed meanwhile does nothing and counts for no challenge; a crash
// meant for two lands on the one still alive.
TEST_F(FunctionTargetsTest, AnEffectOnABotNoLongerAliveDoesNothing) {
    build({{BotType::Patrol, {{3, 0}, {6, 0}}}, {BotType::Patrol, {{3, 0}, {3, 3}}}});
    const int first = botOn({3, 0}), second = botOn({3, 0}, 1);
    model.actor(first)->alive = false;
    EXPECT_TRUE(model.landFunction(kPing, first, {first}, {0, 0}, 3).empty());
    EXPECT_EQ(model.challengeCounter(challenge_rules::kFunctionsOnBots), 0);
    model.actor(first)->alive = true;
    model.actor(second)->alive = false;
    const LevelEvents events = model.landFunction(kCrash, first, {first, second}, {0, 0}, 3);
    EXPECT_EQ(countKind(events, LevelEventKind::BotCrashed), 1);
    EXPECT_EQ(model.actor(second)->effects[0], 0);
}

// No function can be chosen while the avatar walks, or once it leaves through the exit.
TEST_F(FunctionTargetsTest, NoFunctionIsUsableWhileTheAvatarMovesOrLeaves) {
    build({}, carrying({kBlock, kTeleport}, 3));
    model.startMove({3, 0});
    EXPECT_FALSE(model.functionUsable(kBlock));
    model.endMove();
    EXPECT_TRUE(model.functionUsable(kTeleport));
    model.startMove({6, 0});
    model.endMove();
    ASSERT_TRUE(model.leavingLevel());
    EXPECT_FALSE(model.functionUsable(kTeleport));
    EXPECT_TRUE(model.useTeleport({3, 0}).empty());
    EXPECT_EQ(model.functions().uses[kTeleport], 3);
}

// The pickup's function goes into slot 1 with a first charge; one the player has keeps its charges.
TEST(FunctionRulesTest, APickupPutsItsFunctionInTheFirstSlotWithAChargeWhenItHasNone) {
    FunctionLoadout loadout;
    loadout.uses[kPing] = 3;
    takePickup(loadout, kCrash);
    EXPECT_EQ(loadout.equipped[0], kCrash);
    EXPECT_EQ(loadout.uses[kCrash], 1);
    takePickup(loadout, kPing);
    EXPECT_EQ(loadout.equipped[0], kPing);
    EXPECT_EQ(loadout.uses[kPing], 3);
    takePickup(loadout, kFunctionCount);
    EXPECT_EQ(loadout.equipped[0], kPing) << "not a function";
}

// Where a locked function is said to be found must be a pack whose pickup really gives it, and the
// earliest such pack, so that a player sent there is not sent past a closer one.
TEST(FunctionRulesTest, ALockedFunctionIsFoundInTheFirstPackWhosePickupGivesIt) {
    constexpr int kPacks = 5, kMissions = 8;
    for (int function = 0; function < kFunctionCount; ++function) {
        int first = kNoPack;
        for (int pack = 0; pack < kPacks && first == kNoPack; ++pack)
            for (int mission = 0; mission < kMissions; ++mission)
                if (pickupFunctionForLevel(pack, mission) == function) first = pack;
        EXPECT_EQ(packWhereFunctionIsFound(function), first) << "function " << function;
        EXPECT_NE(first, kNoPack) << "function " << function << " is given by no pickup";
    }
    EXPECT_EQ(packWhereFunctionIsFound(kNoFunction), kNoPack);
    EXPECT_EQ(packWhereFunctionIsFound(kFunctionCount), kNoPack);
}

}  // namespace
