// The shipped level maps and the fixture level hold what the level loader needs: isometric 128 x 64
// tiles, the node layers, the "actors" and "cameras" groups, objects on tile corners, the avatar and
// the exit on nodes three tiles apart, and a route from the avatar to the exit.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/NodeLayerText.h"
#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/core/Constants.h"
#include "game/world/Actor.h"
#include "game/model/NodeGraph.h"

using engine::Vec2;

namespace {

constexpr int kTileWidth = 128;
constexpr int kTileHeight = 64;
constexpr int kNodeSpacing = 3;
constexpr int kAvatarGid = 51;
constexpr int kTeleportGid = 55;
constexpr int kCameraGid = 59;
constexpr int kLastNodeGid = NodeGids::kLastNode;
constexpr int kLastWalkableGid = NodeGids::kLastWalkable;

struct MapObject {
    int gid;
    Vec2 tile;
};

GridNodeLayer nodeLayerOf(const engine::TmxLayer& layer) {
    GridNodeLayer grid(layer.width, layer.height);
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) grid.setGid(x, y, static_cast<int>(layer.gid(x, y)));
    return grid;
}

/// The objects of a group with their tiles; fails when an object is not on a tile corner.
std::vector<MapObject> objectsOf(const engine::TmxObjectGroup& group) {
    std::vector<MapObject> objects;
    for (const engine::ValueMap& object : group.objects) {
        const double x = object.at("x").asDouble(), y = object.at("y").asDouble();
        EXPECT_EQ(static_cast<long>(x) % kTileHeight, 0) << group.name << " object at x " << x;
        EXPECT_EQ(static_cast<long>(y) % kTileHeight, 0) << group.name << " object at y " << y;
        objects.push_back({object.at("gid").asInt(), Vec2(float(x / kTileHeight - 1), float(y / kTileHeight - 1))});
    }
    return objects;
}

std::vector<Vec2> tilesWithGid(const std::vector<MapObject>& objects, int gid) {
    std::vector<Vec2> tiles;
    for (const MapObject& o : objects)
        if (o.gid == gid) tiles.push_back(o.tile);
    return tiles;
}

/// Every node is joined to another, and every connection runs three tiles to the next node.
void expectNodesJoinedThreeApart(const NodeGraph& graph, const std::string& layer) {
    for (const Vec2& node : graph.neighbours(Vec2(0, 0), 0)) {
        const NODE_CONNECTION c = graph.nodeConnection(node);
        bool joined = false;
        for (int d = 0; d < kDirectionCount; ++d) {
            if (c.distance[d] == 0) continue;
            joined = true;
            EXPECT_EQ(c.distance[d], kNodeSpacing) << layer << " " << tilesText({node}) << " direction " << d;
        }
        // Nodes behind broken paths are joined only once repaired; those are checked by their level.
        if (!joined) ADD_FAILURE() << layer << ": node " << tilesText({node}) << " is joined to nothing";
    }
}

class LevelMapTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    /// Loads a map from a resource root with the game's search paths; fails the test when it does not load.
    static bool load(engine::TmxMap& map, const std::string& root, const std::string& name) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths({"interfaces/SD", "levels/SD"});
        const engine::TmxLoadResult result = map.loadFromFile(name);
        EXPECT_TRUE(result.ok) << name << ": " << result.error;
        return result.ok;
    }

    static void expectLevelShape(const engine::TmxMap& map) {
        EXPECT_EQ(map.orientation(), engine::TmxOrientation::Isometric);
        EXPECT_EQ(map.tileWidth(), kTileWidth);
        EXPECT_EQ(map.tileHeight(), kTileHeight);
        ASSERT_EQ(map.tilesets().size(), 1u);
        EXPECT_EQ(map.tilesets()[0].firstGid, 1u);
        EXPECT_EQ(map.tilesets()[0].source, "maps/tilesets/network.tsx");
        ASSERT_NE(map.layer(constants::kLayerNodes0), nullptr);
        ASSERT_NE(map.objectGroup(constants::kLayerActors), nullptr);
        ASSERT_NE(map.objectGroup(constants::kLayerCameras), nullptr);
    }
};

struct ShippedLevel {
    int level;
    int exitGid;
    int patrolBots;
};

/// The patrol routes of a bots file; fails the test when the file is not as the level loader reads it.
std::vector<std::vector<Vec2>> patrolRoutes(const std::string& name) {
    std::vector<std::vector<Vec2>> routes;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(name);
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    EXPECT_FALSE(document.HasParseError()) << name;
    if (document.HasParseError() || !document.IsObject()) return routes;
    for (const char* total : {"totalBotsPatrol", "totalBotsVision", "totalBotsIdle", "totalBotsVisionIdle"})
        EXPECT_TRUE(document.HasMember(total) && document[total].IsInt()) << name << ": " << total;
    if (!document.HasMember("totalBotsPatrol") || !document["totalBotsPatrol"].IsInt()) return routes;
    for (int i = 1; i <= document["totalBotsPatrol"].GetInt(); ++i) {
        const std::string key = "botPatrol" + std::to_string(i);
        EXPECT_TRUE(document.HasMember(("botPatrolFloor" + std::to_string(i)).c_str())) << key;
        EXPECT_TRUE(document.HasMember(("botPatrolClockwise" + std::to_string(i)).c_str())) << key;
        if (!document.HasMember(key.c_str()) || !document[key.c_str()].IsArray()) {
            ADD_FAILURE() << name << ": " << key << " is not a route";
            continue;
        }
        routes.emplace_back();
        for (const auto& point : document[key.c_str()].GetArray())
            if (point.IsArray() && point.Size() == 2 && point[0].IsInt() && point[1].IsInt())
                routes.back().emplace_back(float(point[0].GetInt()), float(point[1].GetInt()));
        EXPECT_EQ(routes.back().size(), document[key.c_str()].Size()) << key << " has a malformed point";
    }
    return routes;
}

class ShippedLevelTest : public LevelMapTest, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelTest, LoadsAndLeadsFromTheAvatarToTheExit) {
    const ShippedLevel level = GetParam();
    engine::TmxMap map;
    const std::string name = "maps/pack1/mission1/level" + std::to_string(level.level) + "/sector1.tmx";
    ASSERT_TRUE(load(map, ZEMBRAK_ASSETS, name));
    expectLevelShape(map);
    EXPECT_EQ(map.layer(constants::kLayerNodes1), nullptr);  // one floor in this mission

    GridNodeLayer layer = nodeLayerOf(*map.layer(constants::kLayerNodes0));
    NodeGraph graph(layer, 1, kLastNodeGid, kLastWalkableGid);
    expectNodesJoinedThreeApart(graph, name);

    const std::vector<MapObject> actors = objectsOf(*map.objectGroup(constants::kLayerActors));
    const std::vector<Vec2> avatars = tilesWithGid(actors, kAvatarGid);
    const std::vector<Vec2> exits = tilesWithGid(actors, level.exitGid);
    ASSERT_EQ(avatars.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(graph.tileNode(avatars[0])) << tilesText(avatars);
    EXPECT_TRUE(graph.tileNode(exits[0])) << tilesText(exits);

    const std::vector<Vec2> route = graph.path(avatars[0], exits[0]);
    ASSERT_GE(route.size(), 2u) << "no route from " << tilesText(avatars) << " to " << tilesText(exits);
    EXPECT_EQ(route.back(), exits[0]);

    // Patrol bots walk closed loops of joined nodes, one node per turn, and start off the avatar.
    const std::string bots = "maps/pack1/mission1/level" + std::to_string(level.level) + "/sector1.json";
    const std::vector<std::vector<Vec2>> routes = patrolRoutes(bots);
    EXPECT_EQ(int(routes.size()), level.patrolBots);
    for (const std::vector<Vec2>& patrol : routes) {
        ASSERT_GE(patrol.size(), 2u) << bots;
        EXPECT_NE(patrol.front(), avatars[0]) << bots;
        for (size_t i = 0; i < patrol.size(); ++i) {
            const Vec2 from = patrol[i], to = patrol[(i + 1) % patrol.size()];
            const std::vector<Vec2> joined = graph.neighbours(from);
            EXPECT_NE(std::find(joined.begin(), joined.end(), to), joined.end())
                << bots << ": " << tilesText({from}) << " is not joined to " << tilesText({to});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PackOneMissionOne, ShippedLevelTest,
                         ::testing::Values(ShippedLevel{1, 53, 0}, ShippedLevel{2, 53, 1}, ShippedLevel{3, 56, 2}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

// The fixture: floor 0 holds the avatar, a teleport pad and two broken paths; floor 1 the partner
// pad and the exit; camera marks on one tile of each floor.
TEST_F(LevelMapTest, FixtureHasTwoFloorsJoinedByATeleportPair) {
    engine::TmxMap map;
    ASSERT_TRUE(load(map, std::string(ZEMBRAK_TEST_DATA) + "/levels/fixture", "maps/pack1/mission1/level1/sector1.tmx"));
    expectLevelShape(map);
    ASSERT_NE(map.layer(constants::kLayerNodes1), nullptr);

    GridNodeLayer layer0 = nodeLayerOf(*map.layer(constants::kLayerNodes0));
    GridNodeLayer layer1 = nodeLayerOf(*map.layer(constants::kLayerNodes1));
    NodeGraph floor0(layer0, 1, kLastNodeGid, kLastWalkableGid);
    NodeGraph floor1(layer1, 1, kLastNodeGid, kLastWalkableGid);
    expectNodesJoinedThreeApart(floor1, "nodes1");

    const std::vector<MapObject> actors = objectsOf(*map.objectGroup(constants::kLayerActors));
    const std::vector<Vec2> avatar = tilesWithGid(actors, kAvatarGid);
    const std::vector<Vec2> pads = tilesWithGid(actors, kTeleportGid);
    const std::vector<Vec2> exits = tilesWithGid(actors, 53);
    ASSERT_EQ(avatar.size(), 1u);
    ASSERT_EQ(pads.size(), 2u);
    ASSERT_EQ(exits.size(), 1u);

    // Pad 1 on floor 0, reached from the avatar; pad 2 only on floor 1, from which the exit is reached.
    EXPECT_TRUE(floor0.tileNode(pads[0]));
    EXPECT_FALSE(floor0.tileNode(pads[1]));
    EXPECT_TRUE(floor1.tileNode(pads[1]));
    EXPECT_EQ(floor0.path(avatar[0], pads[0]).back(), pads[0]);
    EXPECT_EQ(floor1.path(pads[1], exits[0]).back(), exits[0]);
    EXPECT_EQ(floor0.path(avatar[0], exits[0]).size(), 1u);  // the exit is not on floor 0

    // Node (6, 6) lies behind broken paths of group 1 in both orientations; a repair joins it.
    const Vec2 behind(6, 6);
    EXPECT_EQ(floor0.path(avatar[0], behind).size(), 1u);
    EXPECT_TRUE(floor0.neighbours(behind).empty());
    floor0.reconnect(1);
    if (floor0.repairAnimating()) floor0.onConnectionAnimationEnd();
    EXPECT_EQ(tilesText(floor0.neighbours(behind)), "(3,6) (6,3)");
    expectNodesJoinedThreeApart(floor0, "nodes0 repaired");

    const std::vector<MapObject> cameras = objectsOf(*map.objectGroup(constants::kLayerCameras));
    const std::vector<Vec2> marks = tilesWithGid(cameras, kCameraGid);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(floor0.tileNode(marks[0]));
    EXPECT_TRUE(floor1.tileNode(marks[1]));
}

}  // namespace
