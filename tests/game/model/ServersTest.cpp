// Server and hub scripts: the file rules (the kind that carries over, loot already taken dropping with
// the goto before it, hub stages), and in the level model a server taken, keys waiting at and
// delivered to a hub, and a script played step by step with the steps that cannot be played skipped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/LevelModel.h"
#include "game/model/ServerScript.h"
#include "support/LevelText.h"

using engine::Vec2;
using level_text::levelTmx;
using K = LevelEventKind;

namespace {

constexpr int kGoto = 0, kLoadPath = 1, kGoPlayer = 2, kDelay = 3, kLoadLoot = 4;

/// Loot 2 was taken in an earlier play.
bool lootTwoTaken(int id) { return id == 2; }

std::string wrap(const std::string& steps) { return "<Server>" + steps + "</Server>"; }

TEST(ServerFileTest, StepsFollowTheAttributeRules) {
    const struct {
        const char* steps;
        ServerScript expected;
    } cases[] = {
        {R"(<a name="goto" tileX="4" tileY="7"/><a name="delay" time="3"/>)", {{kGoto, 4, 7}, {kDelay, 3, 0}}},
        {R"(<a name="loadPath" time="2" floor="1"/><a name="goplayer"/>)", {{kLoadPath, 2, 1}, {kGoPlayer, 0, 0}}},
        // The kind carries over to an element without a name; values start at 0 on every element.
        {R"(<a name="delay" time="2"/><b/><c time="1"/>)", {{kDelay, 2, 0}, {kDelay, 0, 0}, {kDelay, 1, 0}}},
        // Before any name, an element is no step.
        {R"(<b time="5"/><a name="goplayer"/>)", {{kGoPlayer, 0, 0}}},
        // Loot taken earlier: the step goes, and the goto right before it too.
        {R"(<a name="goto" tileX="1" tileY="1"/><a name="loadLoot" id="2"/><a name="goplayer"/>)", {{kGoPlayer, 0, 0}}},
        // ... but a goto before another step stays.
        {R"(<a name="goto" tileX="1" tileY="1"/><a name="delay" time="1"/><a name="loadLoot" id="2"/>)",
         {{kGoto, 1, 1}, {kDelay, 1, 0}}},
        {R"(<a name="loadLoot" id="1"/>)", {{kLoadLoot, 1, 0}}},
        // "id" before "name" is read while the kind is not yet loadLoot: the step stays.
        {R"(<a name="delay"/><a id="2" name="loadLoot"/>)", {{kDelay, 0, 0}, {kLoadLoot, 2, 0}}},
        // An unknown name is no step and keeps the kind read before.
        {R"(<a name="delay" time="1"/><a name="teleport" time="9"/><b time="2"/>)", {{kDelay, 1, 0}, {kDelay, 2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        std::string error;
        const ServerFile file = readServerFile(wrap(c.steps), lootTwoTaken, &error);
        EXPECT_EQ(file.actions, c.expected);
        EXPECT_FALSE(file.flipped);
    }
}

TEST(ServerFileTest, FlippedAndBadFiles) {
    EXPECT_TRUE(readServerFile(wrap(R"(<a name="delay" flipped="true"/>)"), nullptr, nullptr).flipped);
    EXPECT_FALSE(readServerFile(wrap(R"(<a name="delay" flipped="yes"/>)"), nullptr, nullptr).flipped);
    for (const char* text : {"", "<Server><a name=", "<Hub><a name=\"delay\"/></Hub>"}) {
        std::string error;
        EXPECT_TRUE(readServerFile(text, nullptr, &error).actions.empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(HubFileTest, StepsGoToTheStageTheirKeyNames) {
    std::string error;
    const HubFile file = readHubFile(
        wrap(R"(<s name="delay" time="9"/>)"                       // before any key: ignored
             R"(<s name="goto" tileX="3" tileY="3" key="1"/><s name="loadPath" time="1"/>)"  // stage 1
             R"(<s name="goplayer" key="3"/>)"                     // stage 3
             R"(<s name="delay" time="1" key="4"/>)"),             // no such stage
        nullptr, &error);
    EXPECT_EQ(file.stages[0], (ServerScript{{kGoto, 3, 3}, {kLoadPath, 1, 0}}));
    EXPECT_TRUE(file.stages[1].empty());
    EXPECT_EQ(file.stages[2], (ServerScript{{kGoPlayer, 0, 0}}));
    EXPECT_NE(error.find("stage 4"), std::string::npos) << error;
}

// ---- in the level ------------------------------------------------------------------------------------

// The avatar on (0,0) beside a server on (1,1) and a hub on (4,1); keys 1..3 on (3,0), (6,0), (6,3);
// loot 1 on (0,3). A broken run of group 1 lies between (6,3) and (9,3).
const std::vector<std::string> kFloor0 = {
    "N--N--N...",
    "|.....|...",
    "|.....|...",
    "N.....NabN",
};
const std::vector<level_text::Object> kObjects = {
    {ObjectGid::kAvatar, 0, 0},          {ObjectGid::kServer, 1, 1},          {ObjectGid::kServerHub, 4, 1},
    {ObjectGid::kFirstHubKey, 3, 0},     {ObjectGid::kFirstHubKey + 1, 6, 0}, {ObjectGid::kLastHubKey, 6, 3},
    {ObjectGid::kLootBitcoin, 0, 3},
};
constexpr int kServer = 1, kHub = 2, kLoot = 6;

class ServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        LevelSetup setup;
        setup.level = 1;
        ASSERT_TRUE(model.buildFromString(levelTmx(kFloor0, {}, kObjects), setup, &error)) << error;
        model.applyMapEvent(MapEvent::AvatarAppeared);
    }
    LevelEvents walk(Vec2 tile) {
        model.startMove(tile);
        return model.endMove();
    }
    std::vector<SERVER_ACTION_INFO> playAll(std::vector<std::string>* skipped) {
        std::vector<SERVER_ACTION_INFO> played;
        SERVER_ACTION_INFO step;
        while (model.nextServerAction(step, skipped)) played.push_back(step);
        return played;
    }
    LevelModel model;
};

TEST_F(ServersTest, ATakenServerIsNoLongerOffered) {
    ASSERT_TRUE(model.actors()[kServer].interactuable);
    const LevelEvents taken = model.setHackedServer(kServer);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, K::ServerTaken);
    EXPECT_TRUE(model.serverHacked(kServer));
    EXPECT_FALSE(model.actors()[kServer].interactuable);
    EXPECT_TRUE(model.setHackedServer(kServer).empty()) << "once";
    walk({3, 0});
    walk({0, 0});  // back beside it: the server is not offered
    EXPECT_FALSE(model.actors()[kServer].interactEnabled);
}

TEST_F(ServersTest, AStepThatCannotBePlayedIsSkippedAndTheScriptStillEnds) {
    ASSERT_TRUE(model.readLootFile(R"(<Loot><loot id="1" type="bitcoins" turns="3" total="50"/></Loot>)"));
    model.readServerFile(kServer, wrap(R"(<a name="goto" tileX="40" tileY="2"/>)"       // off the map
                                       R"(<a name="loadPath" time="2"/>)"               // no group-2 pieces
                                       R"(<a name="loadPath" time="1" floor="1"/>)"     // no upper floor
                                       R"(<a name="loadLoot" id="7"/>)"                 // no such loot
                                       R"(<a name="delay" time="100000"/>)"             // shortened
                                       R"(<a name="loadPath" time="1"/><a name="loadLoot" id="1"/>)"));
    model.startServerScript(ServerScriptSource::Server, kServer);
    std::vector<std::string> skipped;
    const std::vector<SERVER_ACTION_INFO> played = playAll(&skipped);
    EXPECT_EQ(played, (std::vector<SERVER_ACTION_INFO>{
                          {kDelay, server_script::kMaxDelaySeconds, 0}, {kLoadPath, 1, 0}, {kLoadLoot, 1, 0}}));
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_NE(skipped[0].find("off the map"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[3].find("no loot 7"), std::string::npos) << skipped[3];
    EXPECT_EQ(model.lootActor(1), kLoot);
    // A loot the loot file does not describe is not shown either.
    model.readLootFile("<Loot/>");
    model.startServerScript(ServerScriptSource::Server, kServer);
    skipped.clear();
    const std::vector<SERVER_ACTION_INFO> withoutValues = playAll(&skipped);
    EXPECT_EQ(withoutValues.size(), 2u);
    EXPECT_NE(skipped.back().find("not in the loot file"), std::string::npos) << skipped.back();
}

// Two keys collected before the hub is touched: one touch lights the last key's shape, the delivery
// advances two stages, and the second stage's script is the one that plays.
TEST_F(ServersTest, KeysWaitAtTheHubAndOneTouchDeliversThemAll) {
    model.readHubFile(kHub, wrap(R"(<s name="delay" time="1" key="1"/><s name="delay" time="2" key="2"/>)"));
    EXPECT_TRUE(model.touchHub(kHub).empty()) << "no key waiting: nothing lights";
    EXPECT_FALSE(model.deliverHubKeys(kHub));
    EXPECT_EQ(model.hubStage(kHub), -1);

    const LevelEvents first = walk({3, 0});
    EXPECT_NE(std::find_if(first.begin(), first.end(), [](const LevelEvent& e) { return e.kind == K::KeyCollected; }),
              first.end());
    walk({6, 0});
    EXPECT_EQ(model.hubLastKey(kHub), 2);
    const LevelEvents lit = model.touchHub(kHub);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0], LevelEvent(K::HubShapeLit, kHub, {4, 1}, 2));
    EXPECT_TRUE(model.touchHub(kHub).empty()) << "the shape lights once";
    EXPECT_TRUE(model.deliverHubKeys(kHub));
    EXPECT_EQ(model.hubStage(kHub), 1);
    EXPECT_FALSE(model.deliverHubKeys(kHub)) << "nothing waits any more";

    model.startServerScript(ServerScriptSource::Hub, -1);
    EXPECT_EQ(model.scriptActor(), kHub);
    EXPECT_EQ(playAll(nullptr), (std::vector<SERVER_ACTION_INFO>{{kDelay, 2, 0}}));
}

TEST_F(ServersTest, AnEmptyScriptEndsAtOnce) {
    model.startServerScript(ServerScriptSource::Server, kServer);
    SERVER_ACTION_INFO step;
    EXPECT_FALSE(model.nextServerAction(step));
    model.startServerScript(ServerScriptSource::Hub, -1);
    EXPECT_FALSE(model.nextServerAction(step)) << "no stage opened yet";
}

}  // namespace
