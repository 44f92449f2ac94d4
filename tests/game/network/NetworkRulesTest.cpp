// The network map's rules without a screen: the network file's devices, where the map's devices stand
// and the cables between consecutive ones, what the opening shows and animates, what a tap selects or
// starts, and damaged files that leave defaults instead of a crash.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/model/Challenges.h"
#include "game/model/NetworkRules.h"
#include "game/network/NetworkFixture.h"
#include "support/Damage.h"

using engine::Vec2;
using network_test::NetworkOnMap;
using network_test::networkTmx;

namespace {

// There is no check that the file opened: a missing asset comes back as an empty string, which the
// callers' size and load expectations then report. Binary mode keeps the bytes as they are on
// disk.
std::string readAsset(const std::string& relative) {
    std::ifstream in(std::string(ZEMBRAK_ASSETS) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- the network file ---------------------------------------------------------------------------

struct DeviceCase {
    // The case's label, handed to SCOPED_TRACE so that a failed expectation says which XML it came
    // from.
    const char* what;
    const char* xml;
    // The expected names and ids run in parallel, one entry per expected device. The length of
    // `names` is also the expected device count, so both lists must grow together when a case is
    // added.
    std::vector<std::string> names;
    std::vector<std::vector<int>> ids;
};

// The cases pin three different fallbacks. A device with neither child repeats the one before it,
// a name resets the three ids to -1, and a challenges element reads an id it lacks as 0. So a name
// followed by `id2="x"` gives 0, 0, 0, while the name alone gives -1, -1, -1.
TEST(NetworkDevicesTest, DevicesAreReadInOrderAndInheritWhatTheyDoNotSay) {
    const std::vector<DeviceCase> cases = {
        {"two devices", R"(<Devices><Device><name text="A"/><challenges id1="5" id2="-1" id3="-1"/></Device>
                           <Device><name text="B"/><challenges id1="0" id2="2" id3="7"/></Device></Devices>)",
         {"A", "B"}, {{5, -1, -1}, {0, 2, 7}}},
        {"a name alone empties the ids", R"(<Devices><Device><challenges id1="1" id2="2" id3="3"/></Device>
                           <Device><name text="B"/></Device></Devices>)",
         {"", "B"}, {{1, 2, 3}, {-1, -1, -1}}},
        {"a device without a name keeps the previous one's name and ids",
         R"(<Devices><Device><name text="A"/><challenges id1="4" id2="5" id3="6"/></Device><Device/></Devices>)",
         {"A", "A"}, {{4, 5, 6}, {4, 5, 6}}},
        {"absent and unreadable ids read 0", R"(<Devices><Device><name text="A"/><challenges id2="x"/></Device></Devices>)",
         {"A"}, {{0, 0, 0}}},
        {"other children of the root are not devices",
         R"(<Devices><Server/><Device><name text="A"/></Device></Devices>)", {"A"}, {{-1, -1, -1}}},
        {"wrong root", R"(<Jobs><Device><name text="A"/></Device></Jobs>)", {}, {}},
        {"not XML", "<Devices><Device>", {}, {}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DEVICE_DATA> devices = readNetworkDevices(c.xml, nullptr);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // lists by the number of devices actually read.
        ASSERT_EQ(devices.size(), c.names.size());
        for (size_t i = 0; i < devices.size(); ++i) {
            EXPECT_EQ(devices[i].name, c.names[i]);
            // `ids` is a plain array of three, copied into a vector here so that one comparison
            // covers the three slots and a failure prints them together.
            EXPECT_EQ(std::vector<int>(devices[i].ids, devices[i].ids + 3), c.ids[i]);
        }
    }
}

TEST(NetworkDevicesTest, TheMissionCountsChallengesOfferedAndFlagsMet) {
    const std::vector<DEVICE_DATA> devices = readNetworkDevices(
        R"(<Devices><Device><name text="A"/><challenges id1="5" id2="-1" id3="-1"/></Device>
           <Device><name text="B"/><challenges id1="0" id2="2" id3="7"/></Device></Devices>)",
        nullptr);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(usedSlots(devices[0]), 1);  // one challenge box
    // The tally skips slots of -1 but counts id 0 as a real challenge: device A offers one (5) and
    // device B three (0, 2, 7), which makes 4. The callback is asked by level, the device's index,
    // and answers 2 for level 1 and 0 otherwise, so 2 are completed.
    const network_rules::ChallengeTally tally =
        network_rules::missionChallenges(devices, [](int level) { return level == 1 ? 2 : 0; });
    EXPECT_EQ(tally.available, 4);
    EXPECT_EQ(tally.completed, 2);
    // An empty network must give zero without calling the callback, which is null here.
    EXPECT_EQ(network_rules::missionChallenges({}, nullptr).available, 0);
}

// --- devices and cables on the map ------------------------------------------------------------------

// Three devices: (0,0) to (4,0) along x, then (4,0) to (4,3) along y.
const std::vector<std::string> kChain = {
    "D---D",
    "....|",
    "....|",
    "....D",
};
// Tiles are {column, row} into kChain, listed in level order. Moving a D in the drawing means
// moving its entry here too, since the cables are searched between neighbours in this list.
const std::vector<Vec2> kChainDevices = {{0, 0}, {4, 0}, {4, 3}};

TEST(NetworkMapTest, DevicesStandOnTheirTilesAndCablesJoinConsecutiveDevices) {
    NetworkOnMap network(networkTmx(kChain, kChainDevices));
    ASSERT_TRUE(network.loaded);
    ASSERT_EQ(network.spots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(network.spots[i].tile, kChainDevices[i]);
        EXPECT_EQ(network.spots[i].level, int(i));
        // Levels count from 0 and icon gids from 1, so the device of level 2 carries gid 3.
        EXPECT_EQ(network.spots[i].gid, int(i) + 1);
        // The icon stands on its tile's centre (the two formulas round one point apart).
        const Vec2 centre = network.geometry.tilePixelCoordinateFromTile(kChainDevices[i]);
        EXPECT_NEAR(network.spots[i].position.x, centre.x, 1.f);
        EXPECT_NEAR(network.spots[i].position.y, centre.y, 1.f);
    }
    // Three devices give two cables: cable i joins device i to device i + 1. Both end tiles belong
    // to the cable, which is why (4,0) closes the first one and opens the second.
    ASSERT_EQ(network.cables.size(), 2u);
    const NET_PATH_INFO& first = network.cables[0];
    ASSERT_EQ(first.tiles.size(), 5u);
    EXPECT_EQ(first.tiles.front(), Vec2(0, 0));
    EXPECT_EQ(first.tiles.back(), Vec2(4, 0));
    // The gids follow the tiles one for one: the pad's 1 at each end and three horizontal pieces
    // of 33 between them.
    EXPECT_EQ(first.gids, (std::vector<int>{1, 33, 33, 33, 1}));
    EXPECT_EQ(first.positions[2], network.geometry.tilePixelCoordinateFromTile({2, 0}));
    EXPECT_EQ(network.cables[1].tiles, (std::vector<Vec2>{{4, 0}, {4, 1}, {4, 2}, {4, 3}}));
    // A cable of k tiles animates the k - 2 pieces between its devices.
    EXPECT_EQ(network_rules::animatedSegments(first), 3);
    // A cable without tiles must count 0 pieces. Taking 2 from a size of 0 would otherwise give a
    // negative or a wrapped number.
    EXPECT_EQ(network_rules::animatedSegments(NET_PATH_INFO{}), 0);
}

TEST(NetworkMapTest, DevicesWithoutACableBetweenThemHaveAnEmptyCable) {
    NetworkOnMap network(networkTmx({"D-D.D"}, {{0, 0}, {2, 0}, {4, 0}}));
    // The gap at x = 3 breaks the second cable, but its entry stays in the list, empty. Dropping
    // it would shift the later cables and break the rule that cable i starts at device i.
    ASSERT_EQ(network.cables.size(), 2u);
    EXPECT_EQ(network.cables[0].tiles.size(), 3u);
    EXPECT_TRUE(network.cables[1].tiles.empty());
}

TEST(NetworkMapTest, ALongCableIsCutAtTheStepsTheAnimationHolds) {
    // The row is 1 + 25 + 1 = 27 tiles long, so the devices stand at x = 0 and x = 26. The
    // expectation can hold only while kMaxPathSteps is at most 27; a higher limit needs a longer
    // row.
    const std::string row = "D" + std::string(25, '-') + "D";
    NetworkOnMap network(networkTmx({row}, {{0, 0}, {26, 0}}));
    ASSERT_EQ(network.cables.size(), 1u);
    EXPECT_EQ(network.cables[0].tiles.size(), size_t(network_rules::kMaxPathSteps));
}

TEST(NetworkMapTest, CableGidsNameTheirAnimations) {
    // The four names are taken at the ends of two gid runs, 33 to 38 and 41 to 46. The null checks
    // below probe the neighbours just outside them (32, 39, 40 and 47) and the pad's own gid, 1.
    EXPECT_STREQ(network_rules::cableAnimation(33), "animAppearRight");
    EXPECT_STREQ(network_rules::cableAnimation(38), "animAppearLeftUp");
    EXPECT_STREQ(network_rules::cableAnimation(41), "animAppearLeft");
    EXPECT_STREQ(network_rules::cableAnimation(46), "animAppearDownRight");
    for (int gid : {1, 32, 39, 40, 47}) EXPECT_EQ(network_rules::cableAnimation(gid), nullptr) << gid;
}

// --- the opening ------------------------------------------------------------------------------------

struct OpeningCase {
    const char* what;
    // `lastLevel` is the raw record, before it is limited to the network; `shownLevel` below is
    // what remains of it, for example 7 with two devices becomes 1.
    int lastLevel, devices;
    bool completed;
    // `visible` has one entry per device and `cableHidden` one per cable, so it is one shorter,
    // and empty for a network of one device or none.
    std::vector<bool> visible, cableHidden;
    bool done, animate;
    int shownLevel;
};

TEST(NetworkOpeningTest, ReachedDevicesShowAndTheCableToTheLastOneDrawsItself) {
    const std::vector<OpeningCase> cases = {
        {"first level reached: device 0 alone, nothing to draw", 0, 3, false, {true, false, false}, {true, true}, false,
         false, 0},
        {"second level reached: device 1 waits for its cable", 1, 3, false, {true, false, false}, {true, true}, false,
         true, 1},
        {"last level reached, not completed", 2, 3, false, {true, true, false}, {false, true}, false, true, 2},
        {"whole network done: all at once", 2, 3, true, {true, true, true}, {false, false}, true, false, 2},
        {"a completed level before the last is not the end", 1, 3, true, {true, false, false}, {true, true}, false,
         true, 1},
        {"a record beyond the network names its last device", 7, 2, true, {true, true}, {false}, true, false, 1},
        {"one device", 0, 1, false, {true}, {}, false, false, 0},
        {"no devices", 0, 0, false, {}, {}, false, false, 0},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record passes through lastLevel first, as openingView expects a level inside the
        // network. With record 2 of three devices, not completed, devices 0 and 1 show, cable 0 is
        // drawn, and cable 1 stays hidden until it is animated towards device 2. The completed
        // flag ends the opening only when that level is the network's last.
        const network_rules::NetworkOpening view = network_rules::openingView(
            network_rules::lastLevel({c.lastLevel}, c.devices), c.devices, c.completed);
        EXPECT_EQ(view.deviceVisible, c.visible);
        EXPECT_EQ(view.cableHidden, c.cableHidden);
        EXPECT_EQ(view.done, c.done);
        EXPECT_EQ(view.animateCable, c.animate);
        EXPECT_EQ(view.lastLevel, c.shownLevel);
    }
}

TEST(NetworkOpeningTest, TheLastLevelIsTheHighestRecordAndDevicesUpToItAreUnlocked) {
    // Without records the answer is level 0, so a new player still has the first device. The next
    // line puts the highest record in the middle, so taking the last entry would fail.
    EXPECT_EQ(network_rules::lastLevel({}, 3), 0);
    EXPECT_EQ(network_rules::lastLevel({0, 2, 1}, 3), 2);
    EXPECT_TRUE(network_rules::deviceUnlocked(0, 0));
    EXPECT_TRUE(network_rules::deviceUnlocked(2, 2));
    EXPECT_FALSE(network_rules::deviceUnlocked(3, 2));
    EXPECT_FALSE(network_rules::deviceUnlocked(-1, 2));
}

// --- taps -------------------------------------------------------------------------------------------

TEST(NetworkTapTest, TheTappedTileIsMovedUpTheIconAndFurtherOnWideFrames) {
    // On a frame 1136 wide the tile (4,4) moves by (1,3); on the widths below it moves by (3,5).
    // As 1024 is among those, the larger shift does not depend on a simple minimum width.
    EXPECT_EQ(network_rules::touchTile({4, 4}, 1136), Vec2(5, 7));
    for (int wide : {1024, 2048, 2732}) EXPECT_EQ(network_rules::touchTile({4, 4}, wide), Vec2(7, 9)) << wide;
}

TEST(NetworkTapTest, AFirstTapSelectsADeviceAndASecondStartsItsLevel) {
    std::vector<NETWORK_SPOT> spots(3);
    spots[0].tile = {2, 2};
    spots[1].tile = {8, 2};
    spots[2].tile = {8, 8};
    // Device 2 has a tile but is hidden, which lets a tap exactly on (8,8) show that visibility is
    // tested as well as distance.
    const std::vector<bool> visible = {true, true, false};
    struct Case {
        const char* what;
        Vec2 tile, selected;
        bool moved;
        // -1 means none in both: `start` is the level to play and `chosen` the index of the device
        // that was hit. A first tap sets just `chosen`; a tap on the device already selected sets
        // both.
        int start, chosen;
        Vec2 selectedAfter;
    };
    const std::vector<Case> cases = {
        {"on the selected device: its level starts", {2, 2}, {2, 2}, false, 0, 0, {2, 2}},
        {"near another device: it becomes the selection", {9, 3}, {2, 2}, false, -1, 1, {8, 2}},
        {"two tiles off still reaches it", {10, 4}, {8, 2}, false, 1, 1, {8, 2}},
        {"three tiles off does not", {11, 2}, {8, 2}, false, -1, -1, {8, 2}},
        {"a hidden device cannot be tapped", {8, 8}, {2, 2}, false, -1, -1, {2, 2}},
        {"a drag never starts a level", {2, 2}, {2, 2}, true, -1, -1, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reach is two tiles along each axis: (10,4) is 2 and 2 away from (8,2) and hits, (11,2)
        // is 3 away and misses. A miss or a drag leaves the selected tile as it was, so the map
        // always keeps a selection to return to.
        const network_rules::DeviceTap tap = network_rules::tapDevices(spots, visible, c.tile, c.selected, c.moved);
        EXPECT_EQ(tap.startLevel, c.start);
        EXPECT_EQ(tap.selected, c.chosen);
        EXPECT_EQ(tap.selectedTile, c.selectedAfter);
    }
}

// --- the shipped networks ---------------------------------------------------------------------------

/// A shipped mission's network: one named device with a challenge per level in its file, and on its map
/// one device per level on its pad, with an icon that exists, joined by uncut cables.
void expectDevicePerLevelJoinedByCables(const std::string& folder, int levels) {
    // The loops below call this once per mission, so the trace names the folder. A failed ASSERT
    // leaves this helper alone, and the remaining missions are still checked.
    SCOPED_TRACE(folder);
    std::string error;
    const std::vector<DEVICE_DATA> devices = readNetworkDevices(readAsset(folder + "network.xml"), &error);
    EXPECT_EQ(int(devices.size()), levels) << error;
    for (const DEVICE_DATA& device : devices) {
        EXPECT_FALSE(device.name.empty());
        EXPECT_GE(usedSlots(device), 1);
    }
    NetworkOnMap network(readAsset(folder + "network.tmx"), folder);
    ASSERT_TRUE(network.loaded);
    ASSERT_EQ(int(network.spots.size()), levels);
    for (const NETWORK_SPOT& spot : network.spots) {
        EXPECT_EQ(network.graph->gid(spot.tile), 1) << "a device stands on its pad";
        EXPECT_TRUE(spot.gid >= 1 && spot.gid <= 12) << "icons mapObject1..12 exist";
    }
    for (size_t i = 0; i < network.cables.size(); ++i) {
        const NET_PATH_INFO& cable = network.cables[i];
        ASSERT_GE(cable.tiles.size(), 3u) << "cable " << i;
        // Strictly less, because a cut cable has exactly kMaxPathSteps tiles and could not be told
        // from a whole one of that length.
        EXPECT_LT(cable.tiles.size(), size_t(network_rules::kMaxPathSteps)) << "cable " << i << " is not cut";
        // The first and last tiles are the devices' pads, which have no animation, so the check
        // covers the pieces between them.
        for (size_t k = 1; k + 1 < cable.tiles.size(); ++k)
            EXPECT_NE(network_rules::cableAnimation(cable.gids[k]), nullptr) << "cable " << i << " tile " << k;
    }
}

TEST(ShippedNetworksTest, EveryMissionOfTheFirstPackHasADevicePerLevelJoinedByCables) {
    engine::FileUtils::getInstance()->setResourceRoot(ZEMBRAK_ASSETS);  // the maps' tileset is read through it
    for (int mission = 1; mission <= 6; ++mission)
        expectDevicePerLevelJoinedByCables("networks/pack1/mission" + std::to_string(mission) + "/", 3);
}

TEST(ShippedNetworksTest, TheSecondPacksFirstTwoMissionsHaveADevicePerLevelJoinedByCables) {
    // Set here again rather than relying on the test above, so that this one also passes when run
    // alone or in another order.
    engine::FileUtils::getInstance()->setResourceRoot(ZEMBRAK_ASSETS);
    for (int mission = 1; mission <= 2; ++mission)
        expectDevicePerLevelJoinedByCables("networks/pack2/mission" + std::to_string(mission) + "/", 3);
}

// --- damaged files ----------------------------------------------------------------------------------

TEST(DamagedNetworkTest, DamagedNetworkFilesLeaveDefaultsAndTheRulesStillAnswer) {
    engine::FileUtils::getInstance()->setResourceRoot(ZEMBRAK_ASSETS);  // the map's tileset is read through it
    damage::Damager xml(readAsset("networks/pack1/mission1/network.xml"), "<Device>", 11);
    int mapsRead = 0;
    damage::Damager tmx(readAsset("networks/pack1/mission1/network.tmx"), "<layer>", 12);
    for (int round = 0; round < 200; ++round) {
        const std::vector<DEVICE_DATA> devices = readNetworkDevices(xml.variant(round), nullptr);
        for (const DEVICE_DATA& device : devices) EXPECT_LE(usedSlots(device), 3);
        NetworkOnMap network(tmx.variant(round), "networks/pack1/mission1");
        if (network.loaded) ++mapsRead;
        // The empty case is split off because `size() - 1` is unsigned and would wrap to a huge
        // number when a damaged map yields no devices.
        EXPECT_EQ(network.cables.size(), network.spots.empty() ? 0u : network.spots.size() - 1);
        for (const NET_PATH_INFO& cable : network.cables) {
            EXPECT_LE(cable.tiles.size(), size_t(network_rules::kMaxPathSteps));
            // Tiles and gids are read by the same index, so damage must never leave one list
            // longer than the other.
            EXPECT_EQ(cable.tiles.size(), cable.gids.size());
        }
        // The record rises from 0 to 199, soon far beyond the map's devices, and the map may have
        // none at all; the level passed on must suit both.
        const int last = network_rules::lastLevel({round}, int(network.spots.size()));
        const network_rules::NetworkOpening view = network_rules::openingView(last, int(network.spots.size()), true);
        EXPECT_EQ(view.deviceVisible.size(), network.spots.size());
        // The result is not compared, since the surviving devices differ from round to round. The
        // call is here to show that the tap rules return on such maps.
        network_rules::tapDevices(network.spots, view.deviceVisible, {3, 5}, {2, 2}, false);
    }
    EXPECT_GT(mapsRead, 0) << "some damaged maps still read, so their devices and cables were exercised";
}

}  // namespace
