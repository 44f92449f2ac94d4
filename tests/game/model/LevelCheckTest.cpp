// The level checker on a small level written by the test: the level as written agrees with itself,
// and each fault put into one of its files gives the finding that names it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/model/LevelCheck.h"
#include "support/LevelText.h"
#include "support/TempDir.h"

namespace {

using level_text::Object;

// Nodes (0,0), (3,0), (6,0) over (0,3), (3,3), (6,3), joined down both sides; between (3,3) and
// (6,3) a broken piece of group 1 that the server repairs.
const std::vector<std::string> kFloor = {
    "N--N--N",
    "|.....|",
    "|.....|",
    "N--N-aN",
};

// Order and positions matter to the rows below: the map finding calls the bitcoin object loot 1 at
// 3,0, and the server script goes to 3,0 before showing it. The server stands at 1,1, off every
// node, which gives no finding, while the avatar and the exit must stand on nodes.
const std::vector<Object> kObjects = {{ObjectGid::kAvatar, 0, 0},
                                      {ObjectGid::kExitLevel, 6, 0},
                                      {ObjectGid::kServer, 1, 1},
                                      {ObjectGid::kLootBitcoin, 3, 0}};

// These paths must match the ones the checker builds for a default LevelSource, level 1 of mission
// 1 of pack 1. A file written under another name would count as missing.
constexpr const char* kMap = "maps/pack1/mission1/level1/sector1.tmx";
constexpr const char* kBots = "maps/pack1/mission1/level1/sector1.json";
constexpr const char* kServer = "maps/pack1/mission1/level1/server1_1.xml";
constexpr const char* kHub = "maps/pack1/mission1/level1/serverhub1_1.xml";
constexpr const char* kLoot = "maps/pack1/mission1/level1/loot1.xml";
constexpr const char* kNetwork = "networks/pack1/mission1/network.xml";

// Both arguments are JSON arrays of [x, y] tiles. For the patrol bot they form a loop, so the last
// point must also join the first. For the idle bot the first tile is its post and the second the
// node it guards. The totals are fixed at one bot of each kind, so a fault can only come from the
// tiles.
std::string bots(const std::string& patrol, const std::string& idle) {
    return "{\"totalBotsPatrol\": 1, \"totalBotsVision\": 0, \"totalBotsIdle\": 1, \"totalBotsVisionIdle\": 0,"
           "\"botPatrol1\": " + patrol + ", \"botPatrolFloor1\": \"ground\", \"botPatrolClockwise1\": \"yes\","
           "\"botIdle1\": " + idle + ", \"botIdleFloor1\": \"ground\", \"botIdleClockwise1\": \"no\"}";
}

// The patrol bot's loop crosses the broken piece (it waits there until the repair).
const std::string kBotsText = bots("[[3, 3], [6, 3]]", "[[0, 3], [0, 0]]");

std::string script(const std::string& steps) { return "<Server>" + steps + "</Server>"; }
// Exactly four steps: rows that append one expect its fault at step 5, and the loot rows expect
// loadLoot at step 2. Adding or removing a step here shifts those numbers.
const std::string kServerSteps =
    "<step name=\"goto\" tileX=\"3\" tileY=\"0\"/><step name=\"loadLoot\" id=\"1\"/>"
    "<step name=\"loadPath\" id=\"1\" floor=\"0\"/><step name=\"goplayer\"/>";

std::string loot(const std::string& attributes) { return "<Loot><loot " + attributes + "/></Loot>"; }
const std::string kLootText = loot("id=\"1\" type=\"bitcoins\" turns=\"4\" total=\"150\"");

// The single Device stands for level 1, since the checker matches devices to levels by position in
// the file.
std::string network(const std::string& challenges) {
    return "<Devices><Device><name text=\"GATE\"/><challenges " + challenges + "/></Device></Devices>";
}
// Ids 0 and 2 are the lowest and highest of the three challenges that check() provides, and -1
// marks an empty slot, so all three slots are valid.
const std::string kNetworkText = network("id1=\"0\" id2=\"2\" id3=\"-1\" turns=\"9\"");

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion, so that SetUp stops here instead of making an empty path the resource
        // root and writing the level there.
        ASSERT_FALSE(dir_.path().empty());
        engine::FileUtils::getInstance()->setResourceRoot(dir_.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        write(kMap, level_text::levelTmx(kFloor, {}, kObjects));
        write(kBots, kBotsText);
        write(kServer, script(kServerSteps));
        write(kLoot, kLootText);
        write(kNetwork, kNetworkText);
    }
    // FileUtils is a singleton, so dropping it keeps this test's root and search paths from
    // reaching the next test.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    void write(const std::string& name, const std::string& text) { dir_.write(name, text); }
    void remove(const std::string& name) { std::filesystem::remove(dir_.file(name)); }

    std::vector<std::string> check() {
        level_check::LevelSource source;
        // Only the number of entries matters here: it sets the range the challenge slots are
        // judged against, so id 3 is the first one too high.
        source.challenges.resize(3);  // ids 0..2
        return level_check::checkLevel(source);
    }

    TempDir dir_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST_F(LevelCheckTest, LevelWhoseFilesAgreeHasNoFindings) {
    EXPECT_EQ(check(), std::vector<std::string>{});
}

/// One file of the level replaced (an empty text removes it), and the findings it must give.
struct Fault {
    // Also becomes the test's name, so it must stay unique even after spaces and punctuation turn
    // into underscores.
    const char* what;
    const char* file;
    std::string text;
    // Each entry is only the beginning of a finding, but their number and order must match
    // exactly.
    std::vector<std::string> findings;
};

std::string mapWith(const std::vector<Object>& objects) { return level_text::levelTmx(kFloor, {}, objects); }

// Renames the layer instead of cutting it out, so the XML stays well formed and only the name is
// missing. The name must occur in the map text: otherwise find returns npos and replace throws
// std::out_of_range.
std::string mapWithout(const char* layer) {
    std::string tmx = mapWith(kObjects);
    tmx.replace(tmx.find(layer), std::string(layer).size(), "decor");
    return tmx;
}

// String copies of the paths, because two character pointers cannot be joined with +. They must be
// defined above kFaults, whose initializers read them.
const std::string kMapFile = kMap;
const std::string kBotsFile = kBots;
const std::string kServerFile = kServer;
const std::string kHubFile = kHub;
const std::string kLootFile = kLoot;
const std::string kNetworkFile = kNetwork;

// One fault may give several findings. The route 0,0 - 6,0 - 6,3 skips node 3,0 between points 1
// and 2, and its closing leg from point 3 back to point 1 has no path either, so two findings
// follow; the leg from 6,0 to 6,3 is joined and gives none. Likewise, without the server script
// nothing shows loot 1, which adds a finding on the map.
const Fault kFaults[] = {
    {"map not XML", kMap, "<map", {kMapFile + ": the map cannot be read"}},
    {"map without nodes0", kMap, mapWithout("nodes0"), {kMapFile + ": the map has no \"nodes0\" layer"}},
    {"no exit", kMap,
     mapWith({{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kServer, 1, 1}, {ObjectGid::kLootBitcoin, 3, 0}}),
     {kMapFile + ": no exit (an object of gid 53, 56, 73 or 74)"}},
    {"exit off the nodes", kMap,
     mapWith({{ObjectGid::kAvatar, 0, 0}, {ObjectGid::kExitMission, 2, 2}, {ObjectGid::kServer, 1, 1},
              {ObjectGid::kLootBitcoin, 3, 0}}),
     {kMapFile + ": the exit at 2,2 is not on a node"}},
    {"no avatar", kMap,
     mapWith({{ObjectGid::kExitLevel, 6, 0}, {ObjectGid::kServer, 1, 1}, {ObjectGid::kLootBitcoin, 3, 0}}),
     {kMapFile + ": no avatar (an object of gid 51)"}},
    {"avatar off the nodes", kMap,
     mapWith({{ObjectGid::kAvatar, 1, 0}, {ObjectGid::kExitLevel, 6, 0}, {ObjectGid::kServer, 1, 1},
              {ObjectGid::kLootBitcoin, 3, 0}}),
     {kMapFile + ": the avatar at 1,0 is not on a node"}},
    {"route point off the nodes", kBots, bots("[[3, 3], [4, 3]]", "[[0, 3], [0, 0]]"),
     {kBotsFile + ": botPatrol1: route point 2 (4,3) is not a node of floor 0; bot dropped"}},
    {"route points not next to each other", kBots, bots("[[0, 0], [6, 0], [6, 3]]", "[[0, 3], [0, 0]]"),
     {kBotsFile + ": botPatrol1: route points 1 0,0 and 2 6,0 are not joined by a path on floor 0",
      kBotsFile + ": botPatrol1: route points 3 6,3 and 1 0,0 are not joined by a path on floor 0"}},
    {"guarded node away from the post", kBots, bots("[[3, 3], [6, 3]]", "[[0, 3], [6, 3]]"),
     {kBotsFile + ": botIdle1: the post 0,3 and the guarded node 6,3 are not joined by a path on floor 0"}},
    {"guarded node is the post", kBots, bots("[[3, 3], [6, 3]]", "[[0, 3], [0, 3]]"),
     {kBotsFile + ": botIdle1: the post 0,3 and the guarded node 0,3 are not joined by a path on floor 0"}},
    {"server without its script", kServer, "",
     {kServerFile + ": missing: the server at 1,1 has no script",
      kMapFile + ": loot 1 at 3,0 is never shown by a server or hub script"}},
    {"goto off the map", kServer, script(kServerSteps + "<step name=\"goto\" tileX=\"40\" tileY=\"0\"/>"),
     {kServerFile + ": step 5: tile 40,0 is off the map"}},
    {"repair of a group without pieces", kServer, script(kServerSteps + "<step name=\"loadPath\" id=\"2\" floor=\"0\"/>"),
     {kServerFile + ": step 5: floor 0 has no broken path of group 2"}},
    {"repair of a group that does not exist", kServer,
     script(kServerSteps + "<step name=\"loadPath\" id=\"3\" floor=\"0\"/>"),
     {kServerFile + ": step 5: path group 3 is not 1 or 2"}},
    {"repair on a floor the level lacks", kServer,
     script(kServerSteps + "<step name=\"loadPath\" id=\"1\" floor=\"1\"/>"),
     {kServerFile + ": step 5: floor 1 has no broken path of group 1"}},
    {"loot that is not on the map", kServer, script(kServerSteps + "<step name=\"loadLoot\" id=\"5\"/>"),
     {kServerFile + ": step 5: no loot 5 on the map"}},
    {"unknown step", kServer, script(kServerSteps + "<step name=\"explode\"/>"),
     {kServerFile + ": step 5 has an unknown name \"explode\""}},
    {"loot never shown", kServer, script("<step name=\"goplayer\"/>"),
     {kMapFile + ": loot 1 at 3,0 is never shown by a server or hub script"}},
    {"loot file missing", kLoot, "",
     {kLootFile + ": missing: the map has 1 loot", kServerFile + ": step 2: loot 1 is not in the loot file"}},
    {"loot file describes other loot", kLoot, loot("id=\"2\" type=\"bitcoins\" turns=\"4\" total=\"150\""),
     {kLootFile + ": no element for loot 1 at 3,0",
      kLootFile + ": element 1 describes loot 2, which is not on the map",
      kServerFile + ": step 2: loot 1 is not in the loot file"}},
    {"loot described twice", kLoot,
     "<Loot><loot id=\"1\" type=\"bitcoins\" turns=\"4\" total=\"150\"/><loot id=\"1\" turns=\"0\"/></Loot>",
     {kLootFile + ": element 2 describes loot 1 again; only the first counts"}},
    {"loot values out of range", kLoot, loot("id=\"1\" type=\"gold\" turns=\"9\" total=\"10\""),
     {kLootFile + ": loot 1: the type is neither \"bitcoins\" nor \"wallpaper\"",
      kLootFile + ": loot 1 lies for 9 moves, not 1..8", kLootFile + ": loot 1 pays 10 bitcoins, not 50..300"}},
    {"wallpaper loot pays no bitcoins", kLoot, loot("id=\"1\" type=\"wallpaper\" turns=\"0\""),
     {kLootFile + ": loot 1 lies for 0 moves, not 1..8"}},
    {"network file missing", kNetwork, "", {kNetworkFile + ": missing: the mission has no network file"}},
    {"network file without the level", kNetwork, "<Devices/>",
     {kNetworkFile + ": no Device for level 1 (the file lists 0)"}},
    {"challenge id outside the list", kNetwork, network("id1=\"0\" id2=\"3\" id3=\"-2\" turns=\"9\""),
     {kNetworkFile + ": level 1: challenge slot 2 names challenge 3, not -1 or 0..2",
      kNetworkFile + ": level 1: challenge slot 3 names challenge -2, not -1 or 0..2"}},
    {"no turn limit", kNetwork, network("id1=\"0\" id2=\"-1\" id3=\"-1\""),
     {kNetworkFile + ": level 1: the turn limit is 0; it must be above 0"}},
};

// SetUp writes the whole valid level anew for every row, so faults never add up from one row to
// the next.
class LevelCheckFaultTest : public LevelCheckTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(LevelCheckFaultTest, FindsTheFault) {
    const Fault& fault = GetParam();
    if (fault.text.empty())
        remove(fault.file);
    else
        write(fault.file, fault.text);
    const std::vector<std::string> findings = check();
    // Fatal on purpose: the loop below indexes both lists with the same i, so unequal sizes would
    // read past the end of the shorter one.
    ASSERT_EQ(findings.size(), fault.findings.size()) << joined(findings);
    // rfind with position 0 can only match at the start, so this is a prefix test: a finding may
    // carry further detail after the expected text.
    for (size_t i = 0; i < findings.size(); ++i)
        EXPECT_EQ(findings[i].rfind(fault.findings[i], 0), 0u) << findings[i] << "\nexpected " << fault.findings[i];
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, LevelCheckFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "map not XML" becomes "map_not_XML". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Key k opens stage k of the level's first hub.
TEST_F(LevelCheckTest, HubKeysMatchTheHubsStages) {
    // Steps exist for stages 1 and 3 but not for stage 2; the cases below vary the keys and hubs
    // around that gap.
    const std::string hubScript = script(
        "<step name=\"goto\" tileX=\"3\" tileY=\"3\" key=\"1\"/><step name=\"loadPath\" id=\"1\" floor=\"0\"/>"
        "<step name=\"goplayer\" key=\"3\"/>");
    struct Case {
        std::vector<Object> extra;
        std::vector<std::string> findings;
    };
    // With keys 1, 2 and 3 on the map only the empty stage 2 is reported; with key 1 alone, stage
    // 3 lacks its key. A key without a hub gives just the map finding, although the hub script is
    // on disk. Two hubs without keys report the second hub, then both stages of the first.
    const Case cases[] = {
        {{{ObjectGid::kServerHub, 2, 1}, {ObjectGid::kFirstHubKey, 3, 3}, {ObjectGid::kFirstHubKey + 1, 6, 3},
          {ObjectGid::kLastHubKey, 3, 0}},
         {kHubFile + ": stage 2 has no steps, so key 2 opens nothing"}},
        {{{ObjectGid::kServerHub, 2, 1}, {ObjectGid::kFirstHubKey, 3, 3}},
         {kHubFile + ": stage 3 has steps but the map has no key 3"}},
        {{{ObjectGid::kFirstHubKey, 3, 3}}, {kMapFile + ": 1 hub key(s) but no server hub"}},
        {{{ObjectGid::kServerHub, 2, 1}, {ObjectGid::kServerHub, 4, 1}},
         {kMapFile + ": the hub at 4,1 is never used: keys and scripts go to the first hub",
          kHubFile + ": stage 1 has steps but the map has no key 1",
          kHubFile + ": stage 3 has steps but the map has no key 3"}},
    };
    write(kHub, hubScript);
    // Gives the second hub of the last case a script too; the expected findings still name only
    // the first hub's file.
    write("maps/pack1/mission1/level1/serverhub1_2.xml", hubScript);
    for (const Case& c : cases) {
        // Starts from a fresh copy of the valid objects, so extras from one case do not leak into
        // the next and the findings come from hubs and keys alone.
        std::vector<Object> objects = kObjects;
        objects.insert(objects.end(), c.extra.begin(), c.extra.end());
        write(kMap, mapWith(objects));
        // Compares whole strings here, not prefixes as in the fault test.
        EXPECT_EQ(check(), c.findings);
    }
}

// Without the challenge list the slots cannot be judged: one finding says so, not one per slot.
TEST_F(LevelCheckTest, MissingChallengeListIsOneFinding) {
    // Left with an empty challenge list, unlike in check(), while the network file still fills its
    // slots.
    level_check::LevelSource source;
    EXPECT_EQ(level_check::checkLevel(source),
              std::vector<std::string>{kNetworkFile + ": no challenge list to check the challenge slots against"});
}

TEST_F(LevelCheckTest, SummaryLineCountsTheFindings) {
    // A default LevelSetup prints as 1,1,1. The three lines cover a count of zero, the singular
    // "finding" for exactly one, and the plural.
    EXPECT_EQ(level_check::summaryLine(level_check::levelName(LevelSetup{}), {}), "level 1,1,1: 0 findings");
    EXPECT_EQ(level_check::summaryLine("level 2,3,1", {"a: b"}), "level 2,3,1: 1 finding");
    EXPECT_EQ(level_check::campaignLine(18, 2), "campaign: 18 levels, 2 findings");
}

}  // namespace
