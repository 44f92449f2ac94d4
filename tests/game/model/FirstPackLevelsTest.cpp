// The first pack's missions 3 to 6, played on the level model alone, built from the shipped files:
// every level is won through its exit along a measured route — functions, servers, hubs, pads and
// both floors included, each hacking game given as won — within the turn limit of its network file,
// and levels are lost as the player loses them: caught where a function was needed, or the alert
// filled by lost hacking games. No scene: what a level checker or a solver drives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/model/Challenges.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelTurns.h"
#include "game/model/UpgradesFile.h"

using engine::Vec2;

namespace {

/// A step: "X,Y" a move onto that node (the upper floor's when the avatar is there), "fn X,Y" the
/// function in slot 1 used on that node or bot, "server X,Y" the hacking game of the server on that
/// tile won ("server N": the server with id N; "lost X,Y": lost), "hub" a touch of the level's hub.
using Step = std::string;

struct Route {
    int mission;  // 1-based, as the file names
    int level;
    std::vector<Step> steps;
    int exitType;  // 53 a level's exit, 56 the mission's
};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

Vec2 tileOf(const std::string& text) {
    const size_t comma = text.find(',');
    return Vec2(std::stof(text.substr(0, comma)), std::stof(text.substr(comma + 1)));
}

class FirstPackLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"levels/SD", "debriefing", ""});
        UPGRADE_TABLE table;
        ASSERT_TRUE(upgrades_file::load(table));
        record.initRecord(0);
        record.setUpgradeTable(table);  // the first tiers: no upgrade bought
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    void load(int mission, int level) {
        PROFILE_HEADER& header = record.header();
        header.currentPack = 0;
        header.currentMission = mission - 1;
        header.currentLevel = level - 1;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(level_files::load(model, level_files::setupFromRecord(record), &error, &notes)) << error;
        EXPECT_TRUE(notes.empty()) << notes.front();
    }
    int actorOn(int tag, Vec2 tile) const {
        for (size_t i = 0; i < model.actors().size(); ++i)
            if (model.actors()[i].tag == tag && model.actors()[i].tile == tile) return int(i);
        return -1;
    }
    /// The server on tile "X,Y", or the one with id "N".
    int server(const std::string& which) const {
        if (which.find(',') != std::string::npos) return actorOn(ActorTag::kServer, tileOf(which));
        for (size_t i = 0; i < model.actors().size(); ++i)
            if (model.actors()[i].tag == ActorTag::kServer && model.actors()[i].id == std::stoi(which)) return int(i);
        return -1;
    }
    /// Plays one step; false when the model refused it.
    bool play(const Step& step) {
        LevelEvents events;
        if (step == "hub") {
            events = level_turns::touchHub(model, model.firstHub());
        } else if (startsWith(step, "fn ")) {
            events = level_turns::useFunction(model, model.functions().slotFunction(0), tileOf(step.substr(3)));
        } else if (startsWith(step, "server ") || startsWith(step, "lost ")) {
            const bool won = startsWith(step, "server ");
            events = level_turns::hackServer(model, server(step.substr(won ? 7 : 5)), won);
        } else {
            events = level_turns::move(model, tileOf(step));
            ++moves;
        }
        return !events.empty();
    }
    int turnLimit(int mission, int level) const {
        const std::string name = "networks/pack1/mission" + std::to_string(mission) + "/network.xml";
        const std::vector<LEVEL_CHALLENGES> network =
            readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(name), nullptr);
        return level - 1 < int(network.size()) ? network[size_t(level - 1)].turns : 0;
    }

    ProfileRecord record;
    LevelModel model;
    int moves = 0;
};

const Route kRoutes[] = {
    {3, 1, {"6,6", "6,9", "server 1", "6,6", "9,6", "9,3", "12,3", "12,6", "15,6", "18,6"}, 53},
    {3, 2, {"6,6", "server 1", "9,6", "9,3", "15,3", "15,6", "18,6", "21,6"}, 53},
    {3, 3, {"6,12", "6,15", "server 1", "6,12", "9,12", "12,12", "12,9", "15,9", "18,9", "18,12", "18,15", "15,15",
            "server 2", "18,15", "18,12", "21,12", "24,12", "27,12", "27,15"}, 56},
    {4, 1, {"6,6", "fn 9,6", "9,6", "12,6", "15,6"}, 53},
    {4, 2, {"6,6", "server 6,5", "9,6", "12,6", "12,3", "12,6", "15,6"}, 53},
    {4, 3, {"6,6", "fn 9,6", "9,6", "12,6", "server 12,7", "12,3", "12,6", "15,6", "18,6"}, 56},
    {5, 1, {"18,24", "18,21", "21,21", "6,9", "9,9", "9,6", "12,6", "12,3", "27,18", "27,21"}, 53},
    {5, 2, {"18,21", "18,24", "18,21", "21,21", "hub", "18,21", "21,21", "24,21", "27,21", "27,24", "24,24", "24,21",
            "21,21", "hub", "21,24", "3,6", "6,6", "9,6", "12,6", "9,6", "6,6", "3,6", "3,9", "21,21", "hub", "21,24",
            "6,9", "9,9", "12,9", "12,12"}, 53},
    {5, 3, {"15,18", "15,21", "18,21", "hub", "18,24", "9,9", "12,9", "12,6", "9,6", "9,9", "9,12", "18,21", "hub",
            "21,21", "21,18", "21,21", "24,21", "27,21", "24,21", "21,21", "18,21", "hub", "18,24", "9,9", "6,9",
            "3,9"}, 56},
    {6, 1, {"6,3", "fn 9,3", "6,6", "9,6", "12,6", "15,6"}, 53},
    {6, 2, {"9,6", "9,9", "9,12", "12,12", "15,12"}, 53},
    {6, 3, {"6,6", "6,9", "fn 12,9", "6,6", "9,6", "12,6", "15,6", "18,6"}, 56},
};

TEST_F(FirstPackLevelsTest, EveryLevelIsWonThroughItsExitWithinItsTurnLimit) {
    for (const Route& route : kRoutes) {
        SCOPED_TRACE("mission " + std::to_string(route.mission) + " level " + std::to_string(route.level));
        moves = 0;
        ASSERT_NO_FATAL_FAILURE(load(route.mission, route.level));
        for (const Step& step : route.steps) {
            ASSERT_FALSE(model.leavingLevel()) << "the exit before " << step;
            ASSERT_TRUE(play(step)) << "refused: " << step;
            ASSERT_FALSE(model.attemptLost()) << "lost at " << step;
        }
        EXPECT_EQ(model.levelEndType(), route.exitType);
        EXPECT_LE(moves, turnLimit(route.mission, route.level));
        EXPECT_EQ(model.challengeCounter(challenge_rules::kMoves), moves);
    }
}

TEST_F(FirstPackLevelsTest, AttemptsAreLostAsThePlayerLosesThem) {
    struct Loss {
        int mission, level;
        std::vector<Step> steps;
        int defeat;
    };
    const Loss losses[] = {
        // Without the block the patrol bot steps onto (9,6) as the avatar reaches it.
        {4, 1, {"6,6", "9,6"}, level_rules::kDefeatCaught},
        // Without the ping the static guard steps down onto the node it guards.
        {6, 1, {"6,3", "6,6", "9,6"}, level_rules::kDefeatCaught},
        // Three lost hacking games fill the alert (4 each).
        {4, 2, {"6,6", "lost 6,5", "lost 6,5", "lost 6,5"}, level_rules::kDefeatFullAlert},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE("mission " + std::to_string(loss.mission) + " level " + std::to_string(loss.level));
        ASSERT_NO_FATAL_FAILURE(load(loss.mission, loss.level));
        for (const Step& step : loss.steps) {
            ASSERT_FALSE(model.attemptLost()) << "lost before " << step;
            ASSERT_TRUE(play(step)) << "refused: " << step;
        }
        EXPECT_TRUE(model.attemptLost());
        EXPECT_EQ(model.defeatType(), loss.defeat);
        EXPECT_FALSE(model.avatarMayMove());
        EXPECT_TRUE(level_turns::move(model, {12, 6}).empty()) << "no move after the attempt is lost";
    }
}

}  // namespace
