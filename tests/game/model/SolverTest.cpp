// The level solver on the model alone: the fewest moves, found exactly (a level that needs a wait
// behind a patrol bot, a level that needs its function), the goals that cannot be met said so, the
// state cap said as "unknown", and every shipped level solved with a solution that
// replays on the model to a win in the moves it claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/model/BotRules.h"
#include "game/model/LevelCheck.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelProof.h"
#include "game/model/LevelTurns.h"
#include "game/model/Solver.h"
#include "game/model/UpgradesFile.h"
#include "support/LevelText.h"

using engine::Vec2;
using Status = solver::Result::Status;

namespace {

// A row (0,0) .. (12,0) to the exit, and a loop (3,0)-(3,3)-(6,3)-(6,0) beside it.
const std::vector<std::string> kFloor = {
    "N--N--N--N--N",
    "...|..|......",
    "...|..|......",
    "...N--N......",
};

class SolverTest : public ::testing::Test {
protected:
    void build(const std::vector<std::pair<BotType, std::vector<Vec2>>>& bots,
               const std::vector<level_text::Object>& extra = {}) {
        buildInto(model, bots, extra);
    }
    static void buildInto(LevelModel& model, const std::vector<std::pair<BotType, std::vector<Vec2>>>& bots,
                          const std::vector<level_text::Object>& extra = {}) {
        std::vector<level_text::Object> objects = {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kExitLevel, 12, 0}};
        objects.insert(objects.end(), extra.begin(), extra.end());
        LevelSetup setup;
        setup.level = 1;
        ASSERT_TRUE(model.buildFromString(level_text::levelTmx(kFloor, {}, objects), setup));
        model.applyMapEvent(MapEvent::AvatarAppeared);
        model.addBots(level_text::botInfos(model.geometry(), bots));
        model.showBotsVision();
    }
    /// Plays a solution on the model: it must win in the moves it claims.
    void expectReplayWins(const solver::Result& result) {
        for (const solver::Action& action : result.actions)
            ASSERT_TRUE(solver::play(model, action)) << solver::actionText(model, action);
        EXPECT_TRUE(model.leavingLevel());
        EXPECT_FALSE(model.attemptLost());
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), result.moves);
    }
    LevelModel model;
};

TEST_F(SolverTest, AnEmptyRowIsWalkedInItsFourMoves) {
    build({});
    const solver::Result result = solver::solve(model);
    ASSERT_EQ(result.status, Status::Solved);
    EXPECT_EQ(result.moves, 4);
    EXPECT_EQ(solver::actionText(model, result.actions.front()), "node 3,0");
    expectReplayWins(result);
}

/// The fewest moves that win, by trying every sequence of moves up to `depth` (no functions): what
/// the solver must agree with. -1 when none wins.
int fewestMovesByTrying(LevelModel& model, int depth) {
    if (model.leavingLevel()) return model.attemptLost() ? -1 : 0;
    if (depth == 0 || model.attemptLost()) return -1;
    LevelModel::Snapshot here;
    model.saveSnapshot(here);
    const ActorRecord* avatar = model.avatar();
    int best = -1;
    for (Vec2 node : model.graph(avatar->floor)->neighbours(avatar->tile)) {
        model.restoreSnapshot(here);
        if (level_turns::move(model, node).empty()) continue;
        const int rest = fewestMovesByTrying(model, best < 0 ? depth - 1 : std::min(depth - 1, best - 2));
        if (rest >= 0 && (best < 0 || rest + 1 < best)) best = rest + 1;
        avatar = model.avatar();
    }
    model.restoreSnapshot(here);
    return best;
}

// A patrol bot on the way: the solver's optimum (or "no solution": a bot that every way meets in
// step) is what trying every sequence of moves finds, and its solution wins on replay; the search
// gives the model back as it found it.
TEST_F(SolverTest, TheOptimumIsWhatTryingEverySequenceFinds) {
    const std::vector<std::vector<Vec2>> routes = {
        {{6, 0}, {9, 0}},         {{12, 0}, {9, 0}},          {{3, 3}, {3, 0}, {6, 0}},
        {{6, 0}, {3, 0}, {3, 3}, {6, 3}}, {{6, 3}, {6, 0}, {9, 0}}, {{9, 0}, {12, 0}},
    };
    constexpr int kDepth = 12;
    for (const std::vector<Vec2>& route : routes) {
        SCOPED_TRACE("route from " + std::to_string(int(route[0].x)) + "," + std::to_string(int(route[0].y)));
        build({{BotType::Patrol, route}});  // building anew resets the level
        const int tried = fewestMovesByTrying(model, kDepth);
        const solver::Result result = solver::solve(model);
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), 0) << "the model comes back as it was";
        if (tried < 0) {
            EXPECT_NE(result.status, Status::Solved) << "nothing of up to " << kDepth << " moves wins";
            continue;
        }
        ASSERT_EQ(result.status, Status::Solved);
        EXPECT_EQ(result.moves, tried);
        expectReplayWins(result);
    }
}

// The plain route is the row's 4 moves without bots; a level asks more than walking it when the walk
// with its bots there is longer or loses, and not when the bots leave that walk alone.
TEST_F(SolverTest, ALevelAsksMoreThanWalkingOnlyWhenItsBotsSpoilThePlainRoute) {
    const struct {
        BotType type;
        std::vector<Vec2> route;
        bool shaped;
    } cases[] = {
        {BotType::Patrol, {{6, 3}, {3, 3}}, false},  // paces the loop, off the row
        {BotType::Idle, {{6, 0}, {9, 0}}, false},    // guards the row with its back to the avatar
        {BotType::Vision, {{6, 0}, {9, 0}}, true},   // watches the row: the win takes the loop (8 moves)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.route[0].x)) + "," + std::to_string(int(c.route[0].y)));
        build({{c.type, c.route}});
        LevelModel plain;
        buildInto(plain, {});
        level_proof::Proof proof = level_proof::prove(model, LEVEL_CHALLENGES{});
        level_proof::withPlainRoute(proof, model, plain);
        ASSERT_EQ(proof.route.status, Status::Solved);
        EXPECT_EQ(proof.route.moves, 4);
        EXPECT_EQ(level_proof::shapedBeyondPlainRoute(proof), c.shaped) << level_proof::summary(proof);
    }
}

TEST_F(SolverTest, GoalsThatCannotBeMetAreSaidSoAndTheCapIsUnknown) {
    // A static vision bot on (12,0) looking down the row sees every way to the exit.
    build({{BotType::VisionIdle, {{12, 0}, {9, 0}}}});
    solver::Options noAlert;
    noAlert.goal = solver::Goal::NoAlert;
    EXPECT_EQ(solver::solve(model, noAlert).status, Status::NoSolution);
    solver::Options capped;
    capped.stateCap = 1;
    EXPECT_EQ(solver::solve(model, capped).status, Status::Unknown);
}

// A challenge asked for is met by the win the solver finds, or said to be out of reach: destroying
// every bot and destroying none, on a row where a patrol bot paces the way to the exit.
TEST_F(SolverTest, AChallengeAskedForIsMetByTheWinFound) {
    build({{BotType::Patrol, {{6, 0}, {9, 0}, {12, 0}}}});
    const struct {
        int challenge;
        bool destroyed;
    } cases[] = {{3, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.challenge);
        solver::Options options;
        options.challenges = {c.challenge};
        const solver::Result result = solver::solve(model, options);
        if (result.status != Status::Solved) {
            EXPECT_FALSE(c.destroyed) << "destroying the bot on the way is always possible";
            continue;
        }
        LevelModel::Snapshot start;
        model.saveSnapshot(start);
        for (const solver::Action& action : result.actions) ASSERT_TRUE(solver::play(model, action));
        EXPECT_TRUE(model.challenges().challengeComplete(c.challenge));
        EXPECT_EQ(model.challengeCounter(challenge_rules::kBotsDestroyed) > 0, c.destroyed);
        model.restoreSnapshot(start);
    }
}

// A hub whose first stage shows loot on (12,3) for eight moves and whose second repairs the cable
// from there to the exit: taking the loot means bringing the keys one at a time, so that states with
// the loot shown at different moves meet on the same nodes. The loot's timer is part of a state.
TEST_F(SolverTest, StatesThatDifferOnlyInALootTimerAreKeptApart) {
    const std::vector<std::string> floor = {
        "N--N--N--N--N...",  //
        "|.....|.....|...",  //
        "|.....|.....|...",  //
        "N.....N--N--NabN",  //
        "|.....|.........",  //
        "|.....|.........",  //
        "N--N--N.........",
    };
    LevelSetup setup;
    setup.level = 1;
    ASSERT_TRUE(model.buildFromString(level_text::levelTmx(floor, {},
                                                           {{ObjectGid::kAvatar, 0, 0},
                                                            {ObjectGid::kServerHub, 9, 1},
                                                            {ObjectGid::kFirstHubKey, 0, 6},
                                                            {ObjectGid::kFirstHubKey + 1, 6, 6},
                                                            {ObjectGid::kLootBitcoin, 12, 3},
                                                            {ObjectGid::kExitLevel, 15, 3}}),
                                      setup));
    model.applyMapEvent(MapEvent::AvatarAppeared);
    ASSERT_TRUE(model.readLootFile(R"(<Loot><loot id="1" type="bitcoins" turns="8" total="100"/></Loot>)"));
    model.readHubFile(model.firstHub(), R"(<Server><step name="loadLoot" id="1" key="1"/>
        <step name="loadPath" id="1" floor="0" key="2"/></Server>)");
    solver::Options allLoot;
    allLoot.goal = solver::Goal::AllLoot;
    const solver::Result result = solver::solve(model, allLoot);
    ASSERT_EQ(result.status, Status::Solved);
    expectReplayWins(result);
    EXPECT_EQ(model.challengeCounter(challenge_rules::kLoot), 1);
}

class ShippedLevelsSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"levels/SD", ""});
        UPGRADE_TABLE table;
        ASSERT_TRUE(upgrades_file::load(table));
        record.initRecord(0);
        record.setUpgradeTable(table);
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    /// The level the record's address names, loaded as a fresh profile plays it.
    void loadShipped(const LevelSetup& address, LevelModel& model) {
        record.header().currentPack = address.pack;
        record.header().currentMission = address.mission;
        record.header().currentLevel = address.level;
        std::string error;
        ASSERT_TRUE(level_files::load(model, level_files::setupFromRecord(record), &error)) << error;
    }

    ProfileRecord record;
};

// The first pack's third mission's optimum was measured by hand before (9, 6 and 17 moves): the
// solver finds the same; every shipped level is won in the moves the solver says, on the model.
TEST_F(ShippedLevelsSolverTest, EveryShippedLevelIsSolvedAndItsSolutionReplays) {
    const int thirdMission[] = {9, 6, 17};
    const std::vector<LevelSetup> levels = level_check::campaignLevels();
    ASSERT_GE(levels.size(), 18u);
    for (const LevelSetup& address : levels) {
        SCOPED_TRACE(level_check::levelName(address));
        LevelModel model;
        loadShipped(address, model);
        const solver::Result result = solver::solve(model);
        ASSERT_EQ(result.status, Status::Solved);
        if (address.pack == 0 && address.mission == 2) {
            EXPECT_EQ(result.moves, thirdMission[address.level]);
        }
        for (const solver::Action& action : result.actions)
            ASSERT_TRUE(solver::play(model, action)) << solver::actionText(model, action);
        EXPECT_TRUE(model.leavingLevel());
        EXPECT_FALSE(model.attemptLost());
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), result.moves);
    }
}

// The shipped levels' files agree, and the levels are set from the solver: each turn limit is the fewest moves among the wins that
// meet the level's other offered challenges together, plus the margin of 3; every offered challenge
// can be met; a mission whose first level has a function pickup (it teaches that function) cannot
// have that level won without it; and in two levels of every three of a mission walking the plain
// route to the exit does not win.
TEST_F(ShippedLevelsSolverTest, EachTurnLimitIsTheOptimumPlusTheMarginAndLevelsAskMoreThanWalking) {
    constexpr int kTurnMargin = 3;
    const std::vector<CHALLENGE_INFO> challengeList =
        readChallenges(engine::FileUtils::getInstance()->getStringFromFile("challenges/challenges_EN.xml"), nullptr);
    ASSERT_FALSE(challengeList.empty());
    std::map<std::pair<int, int>, level_check::MissionShape> missions;
    for (const LevelSetup& address : level_check::campaignLevels()) {
        const std::string name = level_files::fileName(level_files::kNetworkFileFormat, address);
        SCOPED_TRACE(level_check::levelName(address));
        const std::vector<LEVEL_CHALLENGES> network =
            readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(name), nullptr);
        ASSERT_GT(network.size(), size_t(address.level)) << name;
        level_check::LevelSource source;
        source.setup = address;
        source.challenges = challengeList;
        const std::vector<std::string> findings = level_check::checkLevel(source);
        EXPECT_TRUE(findings.empty()) << (findings.empty() ? std::string() : findings.front());
        LevelModel model, withoutBots;
        loadShipped(address, model);
        ASSERT_TRUE(level_files::loadWithoutBots(withoutBots, level_files::setupFromRecord(record)));
        level_proof::Proof proof = level_proof::prove(model, network[size_t(address.level)]);
        level_proof::withPlainRoute(proof, model, withoutBots);
        ASSERT_EQ(proof.together.status, Status::Solved);
        EXPECT_EQ(network[size_t(address.level)].turns, proof.together.moves + kTurnMargin) << level_proof::summary(proof);
        EXPECT_TRUE(proof.sound) << level_proof::summary(proof);
        // The mission's first level with a pickup teaches its function; later pickups top it up.
        const bool teaches = address.level == 0 && std::any_of(model.actors().begin(), model.actors().end(), [](const ActorRecord& a) {
                                 return a.tag == ActorTag::kFunctionTutorial;
                             });
        if (teaches) {
            const int function = function_rules::pickupFunctionForLevel(address.pack, address.mission);
            EXPECT_NE(std::find(proof.needs.begin(), proof.needs.end(), function), proof.needs.end())
                << level_proof::summary(proof);
        }
        level_check::MissionShape& mission = missions[{address.pack, address.mission}];
        ++mission.levels;
        mission.shaped += level_proof::shapedBeyondPlainRoute(proof) ? 1 : 0;
    }
    for (const auto& [address, shape] : missions)
        EXPECT_EQ(level_check::missionShapeFinding(address.first, address.second, shape), "");
}

// A hub whose three keys are brought at once plays its last stage alone, so the loot of its second
// stage never appears; bringing them one by one shows it. The two ways meet with the loot off the map
// in both, taken in one and never shown in the other: only its timer and taken mark tell them apart,
// and the search must not merge them.
TEST(SolverLootTest, LootTakenAndLootNeverShownAreDifferentStates) {
    const std::vector<std::string> floor = {
        "N--N--N--NabN",
        "...|.........",
        "...|.........",
        "...N.........",
    };
    const std::vector<level_text::Object> objects = {
        {ObjectGid::kAvatar, 0, 0},           {ObjectGid::kServerHub, 0, 1},       {ObjectGid::kFirstHubKey, 3, 0},
        {ObjectGid::kFirstHubKey + 1, 6, 0},  {ObjectGid::kLastHubKey, 3, 3},      {ObjectGid::kLootBitcoin, 9, 0},
        {ObjectGid::kExitLevel, 12, 0},
    };
    constexpr int kHub = 1;
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;
    ASSERT_TRUE(model.buildFromString(level_text::levelTmx(floor, {}, objects), setup));
    model.applyMapEvent(MapEvent::AvatarAppeared);
    std::string error;
    model.readHubFile(kHub, "<Server><s name=\"delay\" time=\"1\" key=\"1\"/><s name=\"loadLoot\" id=\"1\" key=\"2\"/>"
                            "<s name=\"loadPath\" id=\"1\" floor=\"0\" key=\"3\"/></Server>", &error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(model.readLootFile("<Loot><loot id=\"1\" type=\"bitcoins\" turns=\"8\" total=\"100\"/></Loot>"));

    solver::Options exitOnly;
    const solver::Result fastest = solver::solve(model, exitOnly);
    ASSERT_EQ(fastest.status, Status::Solved);
    solver::Options loot;
    loot.goal = solver::Goal::AllLoot;
    const solver::Result withLoot = solver::solve(model, loot);
    ASSERT_EQ(withLoot.status, Status::Solved);
    EXPECT_GT(withLoot.moves, fastest.moves);
    for (const solver::Action& action : withLoot.actions)
        ASSERT_TRUE(solver::play(model, action)) << solver::actionText(model, action);
    EXPECT_TRUE(model.leavingLevel());
    EXPECT_TRUE(model.lootCollected(5));
}

}  // namespace
