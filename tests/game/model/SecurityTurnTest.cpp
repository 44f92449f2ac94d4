// The security turn on the level model: the vision test of the detection and after-move phases, the
// ranking of bots that will share a node, the move phase with its blocked reports and the avatar
// caught, and the skipped turns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/BotRules.h"
#include "game/model/LevelModel.h"
#include "support/LevelText.h"

using engine::Vec2;
using K = LevelEventKind;

namespace {

// One floor: a row of five nodes (0,0) .. (12,0) and a spur (6,0)-(6,3)-(6,6).
const std::vector<std::string> kFloor = {
    "N--N--N--N--N",
    "......|......",
    "......|......",
    "......N......",
    "......|......",
    "......|......",
    "......N......",
};

class SecurityTurnTest : public ::testing::Test {
protected:
    /// The level with the avatar on `avatar` and the given bots (type, route).
    void build(Vec2 avatar, const std::vector<std::pair<BotType, std::vector<Vec2>>>& bots) {
        LevelSetup setup;
        setup.level = 1;
        ASSERT_TRUE(model.buildFromString(
            level_text::levelTmx(kFloor, {}, {{ObjectGid::kAvatar, int(avatar.x), int(avatar.y)}}), setup));
        model.applyMapEvent(MapEvent::AvatarAppeared);
        model.addBots(level_text::botInfos(model.geometry(), bots));
    }
    /// A whole security turn, as the scene runs it: detection, moves, after-move.
    LevelEvents securityTurn() {
        LevelEvents events = model.botsVisionDetect();
        for (const LevelEvents& phase : {model.processIATurn(), model.showBotsVision()})
            events.insert(events.end(), phase.begin(), phase.end());
        return events;
    }
    static int count(const LevelEvents& events, K kind) {
        int n = 0;
        for (const LevelEvent& e : events) n += e.kind == kind;
        return n;
    }
    static int alertRaised(const LevelEvents& events) {
        int total = 0;
        for (const LevelEvent& e : events) total += e.kind == K::AlertRaised ? e.value : 0;
        return total;
    }
    int bot(int k) const { return model.botIndices()[size_t(k)]; }
    const ActorRecord& botRecord(int k) const { return model.actors()[size_t(bot(k))]; }

    LevelModel model;
};

TEST_F(SecurityTurnTest, AnAvatarInsideAConeAtTheStartIsSeenOnce) {
    // A vision bot on (0,0) looking right sees (3,0) and (6,0); the avatar stands on (3,0).
    build({3, 0}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}}});
    const LevelEvents start = model.showBotsVision();
    EXPECT_EQ(count(start, K::AvatarSeen), 1);
    EXPECT_EQ(alertRaised(start), 3);
    // A first sighting blinks the red cone; the turn after, the cone is red without blinking.
    EXPECT_EQ(start.back(), LevelEvent(K::BotVisionAlertBlinking, bot(0), {0, 0}, 2));
    const LevelEvents again = model.showBotsVision();
    EXPECT_EQ(alertRaised(again), 0);  // still in view: no second alert
    EXPECT_EQ(again.back(), LevelEvent(K::BotVisionAlert, bot(0), {0, 0}, 2));
}

TEST_F(SecurityTurnTest, LeavingTheViewIsReportedOnceAndComingBackRaisesTheAlertAgain) {
    build({12, 0}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}}});
    EXPECT_EQ(alertRaised(model.showBotsVision()), 0);
    model.actors()[size_t(model.avatarIndex())].tile = {6, 0};  // walked into view
    EXPECT_EQ(count(model.botsVisionDetect(), K::AvatarSeen), 1);
    model.actors()[size_t(model.avatarIndex())].tile = {6, 6};  // and out of it
    const LevelEvents after = model.showBotsVision();
    EXPECT_EQ(count(after, K::AvatarLost), 1);
    EXPECT_EQ(count(model.showBotsVision(), K::AvatarLost), 0);
    model.actors()[size_t(model.avatarIndex())].tile = {6, 0};  // back in view
    EXPECT_EQ(alertRaised(model.showBotsVision()), 3);
}

TEST_F(SecurityTurnTest, ACrashedOrInfectedVisionBotSeesNothing) {
    for (int effect : {bot_rules::kEffectCrash, bot_rules::kEffectVirus}) {
        build({3, 0}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}}});
        model.actors()[size_t(bot(0))].effects[effect] = 2;
        const LevelEvents events = model.showBotsVision();
        EXPECT_EQ(count(events, K::AvatarSeen), 0) << effect;
        EXPECT_EQ(count(events, K::BotVisionShown) + count(events, K::BotVisionAlert) +
                      count(events, K::BotVisionAlertBlinking),
                  0)
            << effect;
    }
}

TEST_F(SecurityTurnTest, ACrashedBotSeenByTwoVisionBotsRaisesTheAlertOnce) {
    build({6, 6}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}},
                   {BotType::VisionIdle, {{12, 0}, {9, 0}}},
                   {BotType::Patrol, {{6, 0}, {3, 0}}}});
    model.actors()[size_t(bot(2))].effects[bot_rules::kEffectCrash] = 3;
    const LevelEvents events = model.botsVisionDetect();
    EXPECT_EQ(count(events, K::CrashedBotSeen), 1);
    EXPECT_EQ(alertRaised(events), 4);
    // In the after-move phase a crashed bot newly in view raises no alert.
    build({6, 6}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}}, {BotType::Patrol, {{6, 0}, {3, 0}}}});
    model.actors()[size_t(bot(1))].effects[bot_rules::kEffectCrash] = 3;
    const LevelEvents after = model.showBotsVision();
    EXPECT_EQ(count(after, K::CrashedBotSeen), 1);
    EXPECT_EQ(alertRaised(after), 0);
}

TEST_F(SecurityTurnTest, ASeeingBotChasesTheAvatarAndCatchesIt) {
    build({6, 0}, {{BotType::Vision, {{0, 0}, {3, 0}}}});
    const LevelEvents events = securityTurn();
    EXPECT_EQ(botRecord(0).tile, Vec2(3, 0));  // one step along the chase
    EXPECT_EQ(count(events, K::AvatarKilled), 0);
    const LevelEvents caught = securityTurn();
    EXPECT_EQ(count(caught, K::AvatarKilled), 1);
    EXPECT_TRUE(model.isPlayerDead());
    // The model loses the attempt itself, right after the capture, once.
    ASSERT_TRUE(model.attemptLost());
    EXPECT_EQ(model.defeatType(), level_rules::kDefeatCaught);
    EXPECT_EQ(count(caught, K::AttemptLost), 1);
    EXPECT_FALSE(model.avatarMayMove());
}

// Each rise is an AlertRaised with the total after it; the one that fills the meter loses the attempt
// (once, whatever rises after it), and a lost hacking game rises by 4 like any other cause.
TEST_F(SecurityTurnTest, TheAlertThatFillsTheMeterLosesTheAttemptOnce) {
    build({12, 0}, {});
    LevelEvents events;
    for (int hack = 0; hack < 4; ++hack) {
        const LevelEvents lost = model.lostHack(-1);
        events.insert(events.end(), lost.begin(), lost.end());
    }
    EXPECT_EQ(events, (LevelEvents{{K::AlertRaised, -1, {}, 4, 4},
                                   {K::AlertRaised, -1, {}, 4, 8},
                                   {K::AlertRaised, -1, {}, 4, 10},
                                   {K::AttemptLost, model.avatarIndex(), {12, 0}, level_rules::kDefeatFullAlert},
                                   {K::AlertRaised, -1, {}, 4, 10}}));
    EXPECT_EQ(model.challengeCounter(challenge_rules::kAlert), 16);
}

// Two bots that see the avatar at the level's first look raise the alert one after the other, each
// sighting with its own rise (the scene shows and traces them so).
TEST_F(SecurityTurnTest, EverySightingRaisesItsOwnAlert) {
    build({6, 0}, {{BotType::VisionIdle, {{0, 0}, {3, 0}}}, {BotType::VisionIdle, {{12, 0}, {9, 0}}}});
    LevelEvents rises;
    for (const LevelEvent& e : model.showBotsVision())
        if (e.kind == K::AvatarSeen || e.kind == K::AlertRaised) rises.push_back(e);
    EXPECT_EQ(rises, (LevelEvents{{K::AvatarSeen, bot(0), {6, 0}},
                                  {K::AlertRaised, bot(0), {6, 0}, 3, 3},
                                  {K::AvatarSeen, bot(1), {6, 0}},
                                  {K::AlertRaised, bot(1), {6, 0}, 3, 6}}));
}

TEST_F(SecurityTurnTest, AStaticGuardStepsOntoItsGuardedNodeWhenTheAvatarStandsThere) {
    build({6, 3}, {{BotType::Idle, {{6, 6}, {6, 3}}}});
    const LevelEvents events = model.processIATurn();
    EXPECT_EQ(botRecord(0).tile, Vec2(6, 3));
    EXPECT_EQ(count(events, K::AvatarKilled), 1);
    EXPECT_EQ(events.back().kind, K::BotsWalk);
}

TEST_F(SecurityTurnTest, BotsPredictedOnOneNodeTakeRanksInActorOrder) {
    struct Case {
        std::vector<BotType> types;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {{BotType::Patrol}, {0}},
        {{BotType::Patrol, BotType::Patrol}, {2, 1}},
        {{BotType::Patrol, BotType::Patrol, BotType::Patrol}, {3, 2, 1}},
        {{BotType::Vision, BotType::Patrol}, {0, 1}},  // the vision bot is centred but uses up a place
    };
    for (const Case& c : cases) {
        std::vector<std::pair<BotType, std::vector<Vec2>>> bots;
        for (BotType type : c.types) bots.push_back({type, {{0, 0}, {3, 0}}});  // all bound for (3,0)
        build({12, 0}, bots);
        model.processIATurn();
        for (size_t k = 0; k < c.ranks.size(); ++k)
            EXPECT_EQ(model.botState(bot(int(k)))->orderInTile, c.ranks[k]) << c.types.size() << " bots, bot " << k;
    }
}

TEST_F(SecurityTurnTest, ABlockedBotIsReportedOnceWithTheAlert) {
    build({12, 0}, {{BotType::Patrol, {{0, 0}, {3, 0}}}});
    model.graph(0)->blockTile({3, 0}, -1);
    LevelEvents events = model.processIATurn();
    EXPECT_EQ(count(events, K::BotBlocked), 1);
    EXPECT_EQ(alertRaised(events), 2);
    EXPECT_EQ(count(events, K::BotsWalk), 0);
    EXPECT_EQ(count(model.processIATurn(), K::BotBlocked), 0);
}

TEST_F(SecurityTurnTest, SkippedTurnsStopTheBotsButNotTheirEyesNorTheBlocks) {
    build({12, 0}, {{BotType::Patrol, {{0, 0}, {3, 0}}}});
    model.actors()[size_t(bot(0))].effects[bot_rules::kEffectVirus] = 2;
    model.graph(0)->blockTile({9, 0}, 1);
    model.setSecurityTurnsToSkip(1);
    const LevelEvents detect = model.botsVisionDetect();
    EXPECT_FALSE(model.graph(0)->tileBlocked({9, 0}));  // the block counted down
    EXPECT_EQ(detect.front().kind, K::BotVisionsHidden);
    EXPECT_TRUE(model.processIATurn().empty());
    EXPECT_EQ(botRecord(0).tile, Vec2(0, 0));
    EXPECT_EQ(botRecord(0).effects[bot_rules::kEffectVirus], 2);  // no countdown either
    EXPECT_EQ(model.securityTurnsToSkip(), 0);
    model.processIATurn();
    EXPECT_EQ(botRecord(0).tile, Vec2(3, 0));
}

TEST_F(SecurityTurnTest, EveryBotRecordCountsAndBotsOnAMissingFloorAreLeftOut) {
    BOT_INFO upstairs;
    upstairs.floor = 1;
    upstairs.route.tiles = {{0, 0}, {3, 0}};
    upstairs.route.positions = {{}, {}};
    build({12, 0}, {{BotType::Patrol, {{0, 0}, {3, 0}}}});
    model.addBots({upstairs});
    EXPECT_EQ(model.botsPlaced(), 2);
    EXPECT_EQ(model.botIndices().size(), 1u);
    EXPECT_EQ(botRecord(0).tag, ActorTag::kBotPatrol);
}

}  // namespace
