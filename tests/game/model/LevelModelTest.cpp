// The level model without a scene: building from a level's map, the legal moves, and the events each
// phase of a move reports, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/LevelModel.h"
#include "game/model/PlayerMoves.h"
#include "support/LevelText.h"

using engine::Vec2;
using level_text::levelTmx;
using K = LevelEventKind;

namespace {

// Floor 0: the avatar on (0,0), joined to (3,0) (bitcoin loot) and (0,3) (a locked-camera tile);
// (3,0) to the pad (6,0); (0,3) to the exit (3,3), whose run carries on to (6,3) (a hub key).
// Floor 1: the partner pad (9,0), joined to (9,3). A server stands off the paths at (3,1).
const std::vector<std::string> kFloor0 = {
    "N--N--N...",
    "|.........",
    "|.........",
    "N--N--N...",
};
const std::vector<std::string> kFloor1 = {
    ".........N",
    ".........|",
    ".........|",
    ".........N",
};
const std::vector<level_text::Object> kObjects = {
    {ObjectGid::kAvatar, 0, 0},      {ObjectGid::kLootBitcoin, 3, 0}, {ObjectGid::kServer, 3, 1},
    {ObjectGid::kTeleport, 6, 0},    {ObjectGid::kTeleport, 9, 0},    {ObjectGid::kExitLevel, 3, 3},
    {ObjectGid::kFirstHubKey, 6, 3}, {ObjectGid::kAmbientParticles, 5, 5},
};
constexpr int kAvatar = 0, kLoot = 1, kServer = 2, kPadA = 3, kPadB = 4, kExit = 5, kKey = 6;

/// Pack 1 mission 1 level 2: not the first level, so no movement hint.
LevelSetup secondLevel() {
    LevelSetup setup;
    setup.level = 1;
    return setup;
}

std::string kindsText(const LevelEvents& events) {
    std::string text;
    for (const LevelEvent& e : events) text += std::string(text.empty() ? "" : " ") + levelEventName(e.kind);
    return text;
}

class LevelModelTest : public ::testing::Test {
protected:
    void SetUp() override { build(secondLevel()); }
    void build(const LevelSetup& setup, const std::vector<level_text::Object>& objects = kObjects) {
        std::string error;
        ASSERT_TRUE(model.buildFromString(levelTmx(kFloor0, kFloor1, objects, {{ObjectGid::kCameraLock, 0, 3}}),
                                          setup, &error))
            << error;
        model.applyMapEvent(MapEvent::AvatarAppeared);
    }
    /// A whole move by the model's phases, as the scene plays them; returns every event.
    LevelEvents walk(Vec2 tile) {
        LevelEvents events = model.startMove(tile);
        const LevelEvents end = model.endMove();
        events.insert(events.end(), end.begin(), end.end());
        return events;
    }
    const ActorRecord& avatar() const { return *model.avatar(); }

    LevelModel model;
};

TEST_F(LevelModelTest, MapObjectsBecomeRecordsInObjectOrder) {
    const std::vector<ActorRecord>& actors = model.actors();
    ASSERT_EQ(actors.size(), kObjects.size());
    struct Row {
        int tag, id;
        Vec2 tile;
        int floor;
    };
    const Row expected[] = {
        {ActorTag::kAvatar, 0, {0, 0}, 0}, {kLootKindBitcoin, 1, {3, 0}, 0}, {ActorTag::kServer, 1, {3, 1}, 0},
        {ActorTag::kTeleport, 0, {6, 0}, 0}, {ActorTag::kTeleport, 0, {9, 0}, 0}, {ActorTag::kExit, 0, {3, 3}, 0},
        {kFirstHubKeyKind, 1, {6, 3}, 0}, {ActorTag::kAmbientParticles, 0, {-1, -1}, 0},
    };
    for (size_t i = 0; i < actors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actors[i].tag, expected[i].tag);
        EXPECT_EQ(actors[i].id, expected[i].id);
        EXPECT_EQ(actors[i].tile, expected[i].tile);
        EXPECT_EQ(actors[i].floor, expected[i].floor);
    }
    EXPECT_TRUE(actors[kServer].interactuable);
    EXPECT_EQ(model.avatarIndex(), kAvatar);
    EXPECT_EQ(model.exitType(), 53);
    EXPECT_EQ(model.lootCreated(), 1);
    EXPECT_TRUE(model.lockedCamera({0, 3}));
    ASSERT_NE(model.graph(1), nullptr);
    EXPECT_EQ(model.floorTile({9, 3}), 1);
    EXPECT_EQ(model.mapState(), MapState::Play);
}

TEST_F(LevelModelTest, AnAvatarOnAFloorOneNodeStartsOnFloorOne) {
    build(secondLevel(), {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kAvatar, 9, 3}});
    EXPECT_EQ(model.avatarIndex(), 1);  // the last avatar wins
    EXPECT_EQ(avatar().floor, 1);
    EXPECT_EQ(model.tapMove({9, 0}), Vec2(9, 0));  // moves use floor 1's graph
}

TEST_F(LevelModelTest, LootTakenEarlierIsLeftOutAndLaterLootKeepsItsId) {
    LevelSetup setup = secondLevel();
    setup.lootTaken = [](int id) { return id == 1; };
    build(setup, {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kLootBitcoin, 3, 0}, {ObjectGid::kLootWallpaper, 0, 3}});
    ASSERT_EQ(model.actors().size(), 2u);
    EXPECT_EQ(model.actors()[1].tag, kLootKindWallpaper);
    EXPECT_EQ(model.actors()[1].id, 2);
    EXPECT_EQ(model.lootCreated(), 1);
}

TEST_F(LevelModelTest, AMapWithoutTheFirstNodeLayerIsRefused) {
    LevelModel refused;
    std::string error;
    EXPECT_FALSE(refused.buildFromString("<map orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"128\" "
                                         "tileheight=\"64\"><objectgroup name=\"actors\"/></map>",
                                         LevelSetup{}, &error));
    EXPECT_NE(error.find("nodes0"), std::string::npos) << error;
    EXPECT_FALSE(refused.buildFromString("not a map", LevelSetup{}, &error));
    EXPECT_EQ(refused.avatar(), nullptr);
    EXPECT_FALSE(refused.avatarMayMove());
}

TEST_F(LevelModelTest, LegalMovesComeFromTheAvatarsFloorGraph) {
    EXPECT_EQ(model.tapMove({2, 0}), Vec2(3, 0));  // next to the joined neighbour
    EXPECT_EQ(model.tapMove({1, 4}), Vec2(0, 3));
    EXPECT_EQ(model.tapMove({5, 0}), player_moves::kNoTile);
    EXPECT_TRUE(model.swipeAllowed(Direction::Right, {1, 1}));
    EXPECT_FALSE(model.swipeAllowed(Direction::Right, {3, 0}));  // three tiles away
    EXPECT_FALSE(model.swipeAllowed(Direction::Left, {0, 0}));   // no path that way
    EXPECT_EQ(model.swipeTarget(Direction::Down), Vec2(0, 3));
    EXPECT_EQ(model.swipeTarget(Direction::Up), player_moves::kNoTile);

    // No move while the avatar appears or the hacking screen is open; no swipe while a hub acts.
    struct Case {
        std::vector<MapEvent> events;
        bool tap, swipe;
    };
    const Case cases[] = {
        {{}, true, true},
        {{MapEvent::ServerScreenOpened}, false, false},
        {{MapEvent::HubTouched}, true, false},
        {{MapEvent::HubTouched, MapEvent::HubActionStarted}, true, false},
    };
    for (const Case& c : cases) {
        build(secondLevel());
        for (MapEvent e : c.events) model.applyMapEvent(e);
        SCOPED_TRACE(int(model.mapState()));
        EXPECT_EQ(model.tapMove({3, 0}) != player_moves::kNoTile, c.tap);
        EXPECT_EQ(model.swipeAllowed(Direction::Right, {0, 0}), c.swipe);
    }
    LevelModel loading;
    ASSERT_TRUE(loading.buildFromString(levelTmx(kFloor0, kFloor1, kObjects), secondLevel()));
    EXPECT_EQ(loading.tapMove({3, 0}), player_moves::kNoTile);
}

TEST_F(LevelModelTest, AMoveTakesTheTileAtOnceAndReportsItsStepsInOrder) {
    model.spawnLoot(kLoot);  // a server action showed it
    const LevelEvents start = model.startMove({3, 0});
    EXPECT_EQ(kindsText(start), "AvatarWalks CameraFollows InteractChanged");
    EXPECT_EQ(start[0].tile, Vec2(3, 0));
    EXPECT_EQ(start[2], LevelEvent(K::InteractChanged, kServer, {3, 1}, 1));  // the server is next to (3,0)
    EXPECT_EQ(avatar().tile, Vec2(3, 0));
    EXPECT_EQ(avatar().direction, Direction::Right);
    EXPECT_TRUE(model.movePending());
    EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), 1);

    // Arrival: the loot on the node is picked up, then the turn goes on.
    EXPECT_EQ(kindsText(model.endMove()), "LootCollected TurnContinues");
    EXPECT_FALSE(model.actors()[kLoot].alive);
    EXPECT_EQ(model.challengeCounter(challenge_rules::kLoot), 1);
    EXPECT_FALSE(model.movePending());

    // Back to (0,0): the server is no longer next to the avatar.
    const LevelEvents back = walk({0, 0});
    EXPECT_EQ(kindsText(back), "AvatarWalks CameraFollows InteractChanged TurnContinues");
    EXPECT_EQ(back[2].value, 0);
    EXPECT_EQ(avatar().direction, Direction::Left);
}

TEST_F(LevelModelTest, TheViewStaysOnALockedTile) {
    EXPECT_EQ(kindsText(model.startMove({0, 3})), "AvatarWalks InteractChanged");
    EXPECT_EQ(avatar().direction, Direction::Down);
}

TEST_F(LevelModelTest, TheFirstMoveOfTheFirstLevelDismissesTheMovementHint) {
    model.buildFromString(levelTmx(kFloor0, kFloor1, kObjects), LevelSetup{});
    model.applyMapEvent(MapEvent::AvatarAppearedWithHint);
    ASSERT_EQ(model.mapState(), MapState::MoveTutorial);
    EXPECT_EQ(model.startMove({3, 0}).front().kind, K::MoveTutorialDismissed);
    EXPECT_EQ(model.mapState(), MapState::Play);
}

TEST_F(LevelModelTest, MovesAreIgnoredWhileTheFunctionTeleportRuns) {
    model.applyMapEvent(MapEvent::FunctionTeleportStarted);
    EXPECT_TRUE(model.startMove({3, 0}).empty());
    EXPECT_EQ(avatar().tile, Vec2(0, 0));
    EXPECT_FALSE(model.movePending());
}

TEST_F(LevelModelTest, WalkingOntoBotsKillsEveryLivingOne) {
    struct Case {
        int bots;       // living bots placed on (3,0)
        int twoKills;   // challenge 7 afterwards
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        build(secondLevel());
        // Living bots of different kinds on (3,0), and a dead one there too.
        std::vector<BOT_INFO> bots(size_t(c.bots) + 1);
        for (size_t i = 0; i < bots.size(); ++i) {
            bots[i].type = int(i);
            bots[i].route.tiles = {{3, 0}, {6, 0}};
            bots[i].route.positions = {{}, {}};
        }
        model.addBots(bots);
        model.actors()[size_t(model.botIndices().back())].alive = false;

        const LevelEvents events = model.startMove({3, 0});
        int killed = 0;
        for (const LevelEvent& e : events) killed += e.kind == K::BotKilled;
        EXPECT_EQ(killed, c.bots);
        EXPECT_EQ(events[1].kind, K::BotKilled);  // right after the walk starts
        EXPECT_EQ(model.challengeCounter(challenge_rules::kBotsDestroyed), c.bots);
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMultiKillMoves), c.twoKills);
    }
}

TEST_F(LevelModelTest, TheExitEndsTheLevelAndNoFurtherMoveIsLegal) {
    walk({0, 3});
    EXPECT_EQ(model.endLevel(), -1);
    const LevelEvents events = walk({3, 3});
    EXPECT_EQ(kindsText(events), "AvatarWalks CameraFollows InteractChanged ExitReached TurnContinues");
    EXPECT_EQ(events[3].value, 53);
    EXPECT_EQ(model.endLevel(), 53);
    EXPECT_TRUE(model.leavingLevel());
    EXPECT_EQ(model.levelEndType(), 53);
    EXPECT_EQ(model.tapMove({6, 3}), player_moves::kNoTile);
    EXPECT_FALSE(model.swipeAllowed(Direction::Right, {3, 3}));
}

TEST_F(LevelModelTest, APadSendsTheAvatarToItsPartnerInFourPhases) {
    walk({3, 0});
    EXPECT_EQ(kindsText(model.startMove({6, 0})), "AvatarWalks CameraFollows InteractChanged");
    const LevelEvents vanish = model.endMove();
    ASSERT_EQ(kindsText(vanish), "TeleportPadActivated TeleportStarted");
    EXPECT_EQ(vanish[0].actor, kPadA);
    EXPECT_EQ(vanish[1], LevelEvent(K::TeleportStarted, kPadA, {9, 0}, 1));
    EXPECT_EQ(avatar().tile, Vec2(9, 0));  // already there, on floor 1
    EXPECT_EQ(avatar().floor, 1);
    EXPECT_TRUE(model.movePending());  // the turn waits for the arrival

    EXPECT_EQ(model.teleportVanished(), LevelEvents{LevelEvent(K::TeleportPadDeactivated, kPadA, {6, 0})});
    EXPECT_FALSE(model.actors()[kPadA].active);
    EXPECT_EQ(kindsText(model.teleportCameraArrived()), "TeleportPadActivated AvatarAppears");
    EXPECT_TRUE(model.actors()[kPadB].active);
    EXPECT_EQ(kindsText(model.teleportArrived()), "InteractChanged TurnContinues");
    EXPECT_EQ(model.mapState(), MapState::Play);

    // Floor 1's graph now; back onto the 2nd pad, the avatar goes to the 1st.
    walk({9, 3});
    const LevelEvents back = walk({9, 0});
    EXPECT_EQ(back.back(), LevelEvent(K::TeleportStarted, kPadB, {6, 0}, 0));
}

TEST_F(LevelModelTest, PadsWithoutPartnerDoNothing) {
    build(secondLevel(), {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kTeleport, 3, 0}});
    EXPECT_EQ(kindsText(walk({3, 0})), "AvatarWalks CameraFollows TurnContinues");
}

TEST_F(LevelModelTest, KeysArePickedUpWithTheirIds) {
    model.spawnLoot(kLoot);
    model.actors()[kKey].tile = {3, 0};  // beside the loot on the avatar's next node
    model.startMove({3, 0});
    const LevelEvents end = model.endMove();
    EXPECT_EQ(kindsText(end), "LootCollected KeyCollected TurnContinues");
    EXPECT_EQ(end[1], LevelEvent(K::KeyCollected, kKey, {3, 0}, 1));
    EXPECT_FALSE(model.actors()[kKey].alive);
}

// A loot the loot file does not describe has no values: it pays nothing and shows no caption.
TEST_F(LevelModelTest, ALootWithoutItsElementHasNoValues) {
    ASSERT_TRUE(model.readLootFile("<Loot><loot id=\"2\" type=\"bitcoins\" turns=\"2\" total=\"150\"/></Loot>"));
    EXPECT_EQ(model.lootInfo(kLoot), nullptr);
}

TEST_F(LevelModelTest, LootLiesOnlyOnceShownAndVanishesWhenItsTimerRunsOut) {
    ASSERT_TRUE(model.readLootFile("<Loot><loot id=\"1\" type=\"bitcoins\" turns=\"2\" total=\"150\"/>"
                                   "<loot id=\"1\" type=\"wallpaper\" turns=\"9\" total=\"1\"/></Loot>"));
    ASSERT_NE(model.lootInfo(kLoot), nullptr);
    EXPECT_EQ(model.lootInfo(kLoot)->total, 150);  // the first element of its number
    walk({3, 0});  // not shown yet: the avatar walks over it
    EXPECT_FALSE(model.lootCollected(kLoot));
    walk({0, 0});
    EXPECT_EQ(kindsText(model.spawnLoot(kLoot)), "LootSpawned");
    EXPECT_EQ(kindsText(walk({0, 3})), "AvatarWalks InteractChanged LootTicked TurnContinues");
    EXPECT_EQ(kindsText(walk({0, 0})), "AvatarWalks CameraFollows InteractChanged LootTicked LootLost TurnContinues");
    EXPECT_FALSE(model.actors()[kLoot].alive);
    LevelModel bad;
    std::string error;
    EXPECT_FALSE(bad.readLootFile("<Loot", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(LevelModelTest, SwitchesFlipAsAMoveStartsAndARedOneRaisesTheAlert) {
    // A switch that is green before the move is red on arrival.
    build(secondLevel(), {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kAlertSwitchOff, 3, 0}});
    const LevelEvents events = walk({3, 0});
    EXPECT_EQ(kindsText(events), "SwitchToggled AvatarWalks CameraFollows SwitchAlert AlertRaised TurnContinues");
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[4], LevelEvent(K::AlertRaised, 1, {3, 0}, 4, 4));
    // One red before the move is green on arrival: nothing.
    build(secondLevel(), {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kAlertSwitchOn, 3, 0}});
    EXPECT_EQ(kindsText(walk({3, 0})), "SwitchToggled AvatarWalks CameraFollows TurnContinues");
}

TEST_F(LevelModelTest, ATurnSkipStallsOneSecurityTurnCrashesTheBotsAndFreezesTheSwitches) {
    build(secondLevel(), {{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kTurnSkip, 3, 0}, {ObjectGid::kAlertSwitchOff, 0, 3}});
    BOT_INFO patrol;
    patrol.route.tiles = {{3, 3}, {6, 3}};
    patrol.route.positions = {{}, {}};
    model.addBots({patrol});
    const int bot = model.botIndices()[0];
    const LevelEvents take = walk({3, 0});
    EXPECT_NE(kindsText(take).find("TurnSkipTaken"), std::string::npos) << kindsText(take);
    EXPECT_FALSE(model.actors()[1].alive);
    EXPECT_EQ(model.securityTurnsToSkip(), 2);
    EXPECT_EQ(model.actors()[size_t(bot)].effects[0], 2);  // crashed for two turns
    EXPECT_TRUE(model.processIATurn().empty());  // the next security turn is skipped
    const bool redBefore = model.actors()[2].flag;
    walk({0, 0});
    EXPECT_EQ(model.actors()[2].flag, redBefore);  // the move after the skip leaves the switches
    EXPECT_EQ(model.securityTurnsToSkip(), 0);
}

TEST_F(LevelModelTest, TheAlertMeterStopsAtTenAndCountsEveryRise) {
    model.raiseAlert(4);
    EXPECT_FALSE(model.alertFull());
    model.raiseAlert(8);
    EXPECT_EQ(model.alert(), 10);
    EXPECT_TRUE(model.alertFull());
    EXPECT_EQ(model.challengeCounter(challenge_rules::kAlert), 12);
    model.reduceAlert();
    EXPECT_EQ(model.alert(), 0);
}

TEST_F(LevelModelTest, TheAvatarDiesOnlyOnItsOwnTile) {
    EXPECT_FALSE(model.killPlayer({3, 0}));
    EXPECT_FALSE(model.isPlayerDead());
    EXPECT_TRUE(model.killPlayer({0, 0}));
    EXPECT_TRUE(model.isPlayerDead());
    EXPECT_EQ(model.tapMove({3, 0}), player_moves::kNoTile);
}

}  // namespace
