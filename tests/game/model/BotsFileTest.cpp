// The bots file read into records: the four kinds in their order with floors, clockwise flags and
// positions; each kind of bad input dropping exactly what it spoils and saying so; damaged files
// never giving a record whose route could not be walked.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/model/BotsFile.h"
#include "game/model/NodeGraph.h"
#include "support/Damage.h"
#include "support/NodeLayerText.h"

using engine::Vec2;

namespace {

// Floor 0: a ring of six nodes. Floor 1: two nodes on the right edge, over empty ground.
const std::vector<std::string> kGround = {
    "N--N--N.",
    "|.....|.",
    "N--N--N.",
};
// No tile is a node on both layers: ground nodes have x 0, 3 or 6 and upper ones x 7. A route
// checked against the wrong floor's graph therefore fails instead of passing by luck.
const std::vector<std::string> kUpper = {
    ".......N",
    ".......|",
    ".......N",
};

using Members = std::map<std::string, std::string>;  // key → the JSON text of its value

/// Two patrol bots (the second upstairs), one vision bot, one static bot and two static vision
/// bots (the second upstairs).
Members goodMembers() {
    // Values are raw JSON text, so a string carries its own quotes and a row can swap in a number
    // or a bare true to spoil the type. Two values are odd on purpose of the expectations below:
    // the floor text "roof" reads as floor 1 just like "upper", and the empty clockwise flag of
    // botVision1 reads as false.
    return {
        {"totalBotsPatrol", "2"},        {"totalBotsVision", "1"},
        {"totalBotsIdle", "1"},          {"totalBotsVisionIdle", "2"},
        {"botPatrol1", "[[0,0],[3,0],[6,0],[6,2],[3,2],[0,2]]"},
        {"botPatrolFloor1", "\"ground\""}, {"botPatrolClockwise1", "\"yes\""},
        {"botPatrol2", "[[7,0],[7,2]]"}, {"botPatrolFloor2", "\"upper\""},
        {"botPatrolClockwise2", "\"no\""},
        {"botVision1", "[[0,2],[0,0]]"}, {"botVisionFloor1", "\"ground\""},
        {"botVisionClockwise1", "\"\""},
        {"botIdle1", "[[6,0],[6,2]]"},   {"botIdleFloor1", "\"ground\""},
        {"botIdleClockwise1", "\"yes\""},
        {"botVisionIdle1", "[[3,2],[6,2]]"}, {"botVisionIdleFloor1", "\"ground\""},
        {"botVisionIdleClockwise1", "\"no\""},
        {"botVisionIdle2", "[[7,2],[7,0]]"}, {"botVisionIdleFloor2", "\"roof\""},
        {"botVisionIdleClockwise2", "\"yes\""},
    };
}

/// The members as one object, in key order (so never in the order the bots are read).
std::string jsonOf(const Members& members) {
    // The text holds just the opening brace before the first member, so a size above 1 means a
    // comma is due. Nothing is escaped: keys must be plain, and a value that is not valid JSON
    // spoils the whole object.
    std::string text = "{";
    for (const auto& [key, value] : members) text += (text.size() > 1 ? ",\n\"" : "\"") + key + "\": " + value;
    return text + "}";
}

// Takes the map by value and changes the copy, so one good set can serve all the rows of a table.
// A key that is not there yet is added rather than refused.
Members with(Members members, const std::string& key, const std::string& value) {
    members[key] = value;
    return members;
}

// Erasing a key that does not exist changes nothing, so a misspelled key here leaves the file good
// and the row then fails on its expected records. Calls can be nested to take out several keys.
Members without(Members members, const std::string& key) {
    members.erase(key);
    return members;
}

/// Each record as "type:floor:first tile", so that a table row names the bots it keeps.
std::string recordsText(const std::vector<BOT_INFO>& bots) {
    // An empty route shows as (-1,-1), which no good bot has, instead of reading the front of an
    // empty vector. An empty list gives "", the text the table uses for "nothing was read". A
    // patrol bot upstairs that starts at (7,0) gives "0:1:(7,0)".
    std::string text;
    for (const BOT_INFO& bot : bots) {
        if (!text.empty()) text += ' ';
        text += std::to_string(bot.type) + ':' + std::to_string(bot.floor) + ':' +
                tilesText({bot.route.tiles.empty() ? Vec2{-1, -1} : bot.route.tiles.front()});
    }
    return text;
}

// What goodMembers() must give: types 0 to 3 stand for patrol, vision, static and static vision,
// and within a type the bots follow their key numbers. Change it together with goodMembers() and
// the shortened lists in the table below.
const std::string kAllBots = "0:0:(0,0) 0:1:(7,0) 1:0:(0,2) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)";

// Holds the two small floors and the last call's problem lines. Members are built in the order
// they are declared, so each layer has to stay above the graph made from it.
class BotsFileTest : public ::testing::Test {
protected:
    // Clears the lines of the previous call first, so that problems describes this text alone.
    // With upperFloor false the second graph is null, which is how a level with a single floor is
    // passed in.
    std::vector<BOT_INFO> read(const std::string& text, bool upperFloor = true) {
        problems.clear();
        return readBotsFile(text, geometry, {&groundGraph, upperFloor ? &upperGraph : nullptr}, &problems);
    }

    GridNodeLayer groundLayer = layerFromRows(kGround);
    GridNodeLayer upperLayer = layerFromRows(kUpper);
    NodeGraph groundGraph{groundLayer, NodeGids::kFirstNode, NodeGids::kLastNode, NodeGids::kLastWalkable};
    NodeGraph upperGraph{upperLayer, NodeGids::kFirstNode, NodeGids::kLastNode, NodeGids::kLastWalkable};
    // The 8 and 3 match the columns and rows of the two layers above; a layer of another size
    // needs these changed too.
    MapGeometry geometry = MapGeometry::fromSizes(8, 3, 128.f, 64.f);
    std::vector<std::string> problems;
};

TEST_F(BotsFileTest, ReadsTheFourKindsInOrderWithFloorsFlagsAndPositions) {
    const std::vector<BOT_INFO> bots = read(jsonOf(goodMembers()));
    // The streamed front() is evaluated only when the expectation fails, which is just when the
    // list has a first line.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Has to be an ASSERT: the checks below index bots[0] to bots[3] and the flag list by record
    // number.
    ASSERT_EQ(recordsText(bots), kAllBots);

    // One flag per record in reading order, from the texts yes, no, empty, yes, no, yes. Only
    // "yes" gives true here.
    const std::vector<bool> clockwise = {true, false, false, true, false, true};
    for (size_t i = 0; i < bots.size(); ++i) EXPECT_EQ(bots[i].clockwise, clockwise[i]) << "record " << i;

    const PATH_INFO& ring = bots[0].route;
    EXPECT_EQ(tilesText(ring.tiles), "(0,0) (3,0) (6,0) (6,2) (3,2) (0,2)");
    // Both lists are walked with one index below, so their lengths must agree before the loop
    // starts.
    ASSERT_EQ(ring.positions.size(), ring.tiles.size());
    for (size_t i = 0; i < ring.tiles.size(); ++i) {
        const Vec2 expected = geometry.tilePixelCoordinateFromTile(ring.tiles[i]);
        EXPECT_EQ(ring.positions[i].x, expected.x) << "tile " << i;
        EXPECT_EQ(ring.positions[i].y, expected.y) << "tile " << i;
    }
    // (3,0) and (0,3) lie on different pixels: the point's first number is x.
    const Vec2 swapped = geometry.tilePixelCoordinateFromTile({0, 3});
    EXPECT_FALSE(ring.positions[1].x == swapped.x && ring.positions[1].y == swapped.y);

    // A static bot's post and guarded node are its first two points, as written.
    EXPECT_EQ(tilesText(bots[3].route.tiles), "(6,0) (6,2)");
    // Record 3 follows two patrol bots and one vision bot, so it is botIdle1, of type 2.
    EXPECT_EQ(botTypeTag(static_cast<BotType>(bots[3].type)), ActorTag::kBotStatic);
}

// One row of the table. The flag comes last and has a default, so rows with both floors can leave
// it out.
struct BadInput {
    const char* what;
    std::string json;
    std::string records;                // recordsText of what is still read
    std::vector<std::string> problems;  // one line containing each, and no other line
    bool upperFloor = true;
};

// The damage is expected to stay local. Text that is no JSON object gives nothing, a bad total
// loses its own kind, and a bad key or route point loses its own bot while the next number of that
// kind is still read.
TEST_F(BotsFileTest, BadInputDropsWhatItSpoilsAndSaysWhy) {
    const Members good = goodMembers();
    // kAllBots without its first record. botPatrol2 must survive a spoiled botPatrol1.
    const std::string noFirstPatrol = "0:1:(7,0) 1:0:(0,2) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)";
    // Totals are judged apart from the bots. A total of 1 with two patrol bots reads one and
    // reports nothing; a total of 5 with one vision bot keeps that bot and gives one line. The
    // huge total is 2^64 - 1, too big for a signed 64-bit number: it is cut to 256 with one line,
    // and the search ending after botPatrol2 adds a second. Points are counted from 1 in the
    // messages, so the bad second point is "route point 2".
    const std::vector<BadInput> cases = {
        {"not JSON", "{\"totalBotsPatrol\": 2,", "", {"not JSON"}},
        {"empty file", "", "", {"not JSON"}},
        {"array root", "[" + jsonOf(good) + "]", "", {"not a JSON object"}},
        {"missing total", jsonOf(without(good, "totalBotsIdle")), "0:0:(0,0) 0:1:(7,0) 1:0:(0,2) 3:0:(3,2) 3:1:(7,2)",
         {"totalBotsIdle is missing"}},
        {"all totals missing", "{\"botPatrol1\": [[0,0],[3,0]]}", "",
         {"totalBotsPatrol is missing", "totalBotsVision is missing", "totalBotsIdle is missing",
          "totalBotsVisionIdle is missing"}},
        {"negative total", jsonOf(with(good, "totalBotsPatrol", "-2")), "1:0:(0,2) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)",
         {"totalBotsPatrol is negative"}},
        {"fractional total", jsonOf(with(good, "totalBotsVision", "1.5")), "0:0:(0,0) 0:1:(7,0) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)",
         {"totalBotsVision is not an integer"}},
        {"total as a string", jsonOf(with(good, "totalBotsVision", "\"1\"")),
         "0:0:(0,0) 0:1:(7,0) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)", {"totalBotsVision is not an integer"}},
        {"total below the file's bots", jsonOf(with(good, "totalBotsPatrol", "1")),
         "0:0:(0,0) 1:0:(0,2) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)", {}},
        {"huge total", jsonOf(with(good, "totalBotsPatrol", "18446744073709551615")), kAllBots,
         {"only the first 256 bots are read", "no bot after botPatrol2"}},
        // The static vision bots' keys start with "botVision" but are not vision bots.
        {"total above the file's bots", jsonOf(with(good, "totalBotsVision", "5")), kAllBots,
         {"totalBotsVision is 5 but the file has no bot after botVision1"}},
        {"total without any bot",
         jsonOf(without(without(without(good, "botVision1"), "botVisionFloor1"), "botVisionClockwise1")),
         "0:0:(0,0) 0:1:(7,0) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)", {"totalBotsVision is 1 but the file has no botVision keys"}},
        {"missing route", jsonOf(without(good, "botPatrol1")), noFirstPatrol, {"botPatrol1: botPatrol1 is missing"}},
        {"missing floor", jsonOf(without(good, "botPatrolFloor1")), noFirstPatrol,
         {"botPatrol1: botPatrolFloor1 is missing"}},
        {"missing clockwise flag", jsonOf(without(good, "botPatrolClockwise1")), noFirstPatrol,
         {"botPatrol1: botPatrolClockwise1 is missing"}},
        {"route not an array", jsonOf(with(good, "botPatrol1", "\"[[0,0],[3,0]]\"")), noFirstPatrol,
         {"botPatrol1: botPatrol1 is not an array"}},
        {"floor not a string", jsonOf(with(good, "botPatrolFloor1", "0")), noFirstPatrol,
         {"botPatrol1: botPatrolFloor1 is not a string"}},
        {"clockwise flag not a string", jsonOf(with(good, "botPatrolClockwise1", "true")), noFirstPatrol,
         {"botPatrol1: botPatrolClockwise1 is not a string"}},
        {"point of three numbers", jsonOf(with(good, "botPatrol1", "[[0,0,1],[3,0]]")), noFirstPatrol,
         {"botPatrol1: route point 1 is not an array of two integers"}},
        {"point of strings", jsonOf(with(good, "botPatrol1", "[[0,0],[\"3\",\"0\"]]")), noFirstPatrol,
         {"botPatrol1: route point 2 is not an array of two integers"}},
        {"point of fractions", jsonOf(with(good, "botPatrol1", "[[0,0],[3.5,0]]")), noFirstPatrol,
         {"botPatrol1: route point 2 is not an array of two integers"}},
        {"point as a number", jsonOf(with(good, "botPatrol1", "[[0,0],3]")), noFirstPatrol,
         {"botPatrol1: route point 2 is not an array of two integers"}},
        {"point on a path tile", jsonOf(with(good, "botPatrol1", "[[0,0],[1,0]]")), noFirstPatrol,
         {"botPatrol1: route point 2 (1,0) is not a node of floor 0"}},
        {"point off the map", jsonOf(with(good, "botPatrol1", "[[0,0],[9,-1]]")), noFirstPatrol,
         {"botPatrol1: route point 2 (9,-1) is not a node of floor 0"}},
        {"ground node on the upper floor", jsonOf(with(good, "botPatrol2", "[[7,0],[6,0]]")),
         "0:0:(0,0) 1:0:(0,2) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)", {"botPatrol2: route point 2 (6,0) is not a node of floor 1"}},
        {"one-point route", jsonOf(with(good, "botIdle1", "[[6,0]]")), "0:0:(0,0) 0:1:(7,0) 1:0:(0,2) 3:0:(3,2) 3:1:(7,2)",
         {"botIdle1: route has 1 tiles"}},
        {"empty route", jsonOf(with(good, "botVision1", "[]")), "0:0:(0,0) 0:1:(7,0) 2:0:(6,0) 3:0:(3,2) 3:1:(7,2)",
         {"botVision1: route has 0 tiles"}},
        {"upper floor on a one-floor level", jsonOf(good), "0:0:(0,0) 1:0:(0,2) 2:0:(6,0) 3:0:(3,2)",
         {"botPatrol2: floor 1 has no node graph", "botVisionIdle2: floor 1 has no node graph"}, false},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        // This call also refills problems, so it has to come before the checks on the lines.
        EXPECT_EQ(recordsText(read(c.json, c.upperFloor)), c.records);
        std::string lines;
        for (const std::string& line : problems) lines += "\n  " + line;
        // The equal count is what rules out extra lines, since the search below only proves that
        // each expected piece occurs. For that to hold, the pieces of one row must match different
        // lines.
        ASSERT_EQ(problems.size(), c.problems.size()) << lines;
        for (const std::string& expected : c.problems) {
            bool found = false;
            for (const std::string& line : problems) found = found || line.find(expected) != std::string::npos;
            EXPECT_TRUE(found) << "no line with \"" << expected << "\" in" << lines;
        }
    }
}

TEST_F(BotsFileTest, ProblemsMayGoUnheard) {
    // This input has something to report, a missing route and two bots on a floor without a graph,
    // so the null list is really put to use. Both patrol bots and the second static vision bot go,
    // which leaves three.
    const std::vector<BOT_INFO> bots =
        readBotsFile(jsonOf(without(goodMembers(), "botPatrol1")), geometry, {&groundGraph, nullptr}, nullptr);
    EXPECT_EQ(recordsText(bots), "1:0:(0,2) 2:0:(6,0) 3:0:(3,2)");
}

TEST_F(BotsFileTest, ManyBotsOfAKindAreCutAtTheLimit) {
    // 256 + 44 makes the 300 quoted in the message below; that text must change if the limit does.
    const size_t written = kMaxBotsPerType + 44;
    // The other totals are written as 0 because a missing total gives a line of its own, and the
    // test expects exactly one.
    Members members = {{"totalBotsPatrol", std::to_string(written)}, {"totalBotsVision", "0"},
                       {"totalBotsIdle", "0"}, {"totalBotsVisionIdle", "0"}};
    // Key numbers start at 1, and all the written bots are valid, so the limit alone decides how
    // many are read.
    for (size_t i = 1; i <= written; ++i) {
        const std::string n = std::to_string(i);
        members["botPatrol" + n] = "[[0,0],[3,0]]";
        members["botPatrolFloor" + n] = "\"ground\"";
        members["botPatrolClockwise" + n] = "\"no\"";
    }
    EXPECT_EQ(read(jsonOf(members)).size(), kMaxBotsPerType);
    // Stops the test before problems[0] is read from an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("totalBotsPatrol is 300; only the first 256 bots are read"), std::string::npos)
        << problems[0];
}

TEST_F(BotsFileTest, DamagedFilesGiveOnlyWalkableRoutes) {
    damage::Damager damager(jsonOf(goodMembers()), "[", 4021);
    // Indexed by a record's floor, so that each tile is looked up in the graph of the bot's own
    // floor.
    const std::array<const NodeGraph*, kFloorCount> graphs = {&groundGraph, &upperGraph};
    int roundsWithBots = 0;  // the damage must leave some files readable, or nothing below is checked
    for (int round = 0; round < 700; ++round) {
        const std::vector<BOT_INFO> bots = read(damager.variant(round));
        roundsWithBots += bots.empty() ? 0 : 1;
        for (const BOT_INFO& bot : bots) {
            SCOPED_TRACE("round " + std::to_string(round) + ": " + tilesText(bot.route.tiles));
            // These are ASSERTs because the later lines rely on them: floor indexes graphs, and
            // the equal lengths let one index serve both tiles and positions. Two tiles is the
            // least a route may have, the same rule that drops the one-point route in the table.
            ASSERT_GE(bot.type, 0);
            ASSERT_LT(bot.type, kBotTypeCount);
            ASSERT_TRUE(bot.floor == 0 || bot.floor == 1);
            ASSERT_GE(bot.route.tiles.size(), 2u);
            ASSERT_EQ(bot.route.positions.size(), bot.route.tiles.size());
            for (size_t i = 0; i < bot.route.tiles.size(); ++i) {
                ASSERT_TRUE(graphs[bot.floor]->tileNode(bot.route.tiles[i]));
                const Vec2 centre = geometry.tilePixelCoordinateFromTile(bot.route.tiles[i]);
                ASSERT_TRUE(bot.route.positions[i].x == centre.x && bot.route.positions[i].y == centre.y);
            }
        }
    }
    // More than 100 of the 700 rounds must still give a bot; otherwise the loop above would pass
    // while checking next to nothing.
    EXPECT_GT(roundsWithBots, 100);
}

}  // namespace
