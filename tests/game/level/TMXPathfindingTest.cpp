// Route search on small layers drawn in the tests (legend in LayerFixture.h). Routes list node
// tiles only, so the layers where the exact way matters are made of nodes alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/TMXPathfinding.h"
#include "support/NodeLayerText.h"
#include "support/ReferencePathSearch.h"

namespace {

struct RouteCase {
    const char* name;
    std::vector<std::string> rows;
    engine::Vec2 from, to;
    const char* route;
};

// Test output names the case, not its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Route, IsExactly) {
    const RouteCase& c = GetParam();
    const GridNodeLayer layer = layerFromRows(c.rows);
    TMXPathfinding search(layer, 18, 21);
    EXPECT_EQ(tilesText(search.path(c.from, c.to)), c.route);
}

// x:                              0123456
const std::vector<std::string> kNetwork = {"N--NabN",  // y0
                                           "|.....|",  // y1
                                           "N-N.N.N",  // y2
                                           "|.|...|",  // y3
                                           "|.N-N-N",  // y4
                                           "a.....|",  // y5
                                           "N.N.N.|"}; // y6

// A ring of four nodes: both ways from one corner to the opposite one are 4 steps long.
const std::vector<std::string> kRing = {"N-N",
                                        "|.|",
                                        "N-N"};

// Every walkable tile is a node, so the route shows every step. From (5,1) the search first
// follows the top row ((5,0) has the smaller estimate), reaching (3,2) from (3,1) with g = 4.
// When (4,2) is closed later it would reach (3,2) with g = 2, but the open record keeps its first
// cost and parent: the route makes the loop over the top, 10 steps where 8 suffice
// ((5,1) (5,2) (4,2) (3,2) (2,2) (1,2) (1,1) (0,1) (0,0)). The last stretch also shows the tie
// rule: (0,2) and (1,1) both score 9 and (0,2), opened first, wins.
const std::vector<std::string> kLoop = {"N..NNN",
                                        "NN.N.N",
                                        "NNNNNN"};

INSTANTIATE_TEST_SUITE_P(
    PathSearch, Route,
    ::testing::Values(
        RouteCase{"startIsGoal", kNetwork, {2, 2}, {2, 2}, "(2,2)"},
        RouteCase{"straightRun", kNetwork, {0, 0}, {3, 0}, "(0,0) (3,0)"},
        RouteCase{"throughNodes", kNetwork, {0, 0}, {6, 4}, "(0,0) (0,2) (2,2) (2,4) (4,4) (6,4)"},
        // The short way along the top row is broken: the route goes round.
        RouteCase{"aroundBrokenPieces", kNetwork, {0, 0}, {6, 0},
                  "(0,0) (0,2) (2,2) (2,4) (4,4) (6,4) (6,2) (6,0)"},
        RouteCase{"behindABrokenPiece", kNetwork, {0, 0}, {0, 6}, "(0,0)"},
        RouteCase{"loneNode", kNetwork, {0, 0}, {4, 2}, "(0,0)"},
        RouteCase{"targetIsAPathPiece", kNetwork, {0, 0}, {1, 0}, "(0,0)"},
        RouteCase{"targetIsEmpty", kNetwork, {0, 0}, {5, 5}, "(0,0)"},
        RouteCase{"targetOutsideTheLayer", kNetwork, {0, 0}, {9, 0}, "(0,0)"},
        // Ties go to the record opened first; neighbours open in the order x-1, x+1, y-1, y+1.
        RouteCase{"tieTopLeftToBottomRight", kRing, {0, 0}, {2, 2}, "(0,0) (2,0) (2,2)"},
        RouteCase{"tieBottomRightToTopLeft", kRing, {2, 2}, {0, 0}, "(2,2) (0,2) (0,0)"},
        RouteCase{"tieTopRightToBottomLeft", kRing, {2, 0}, {0, 2}, "(2,0) (0,0) (0,2)"},
        RouteCase{"unrevisedOpenRecord", kLoop, {5, 1}, {0, 0},
                  "(5,1) (5,0) (4,0) (3,0) (3,1) (3,2) (2,2) (1,2) (0,2) (0,1) (0,0)"},
        // Gid 18 is still a node, gid 21 still walkable, gid 22 neither.
        RouteCase{"lastNodeGidCounts", {"N-M-N"}, {0, 0}, {4, 0}, "(0,0) (2,0) (4,0)"},
        RouteCase{"gid22IsNotWalkable", {"N-!-N"}, {0, 0}, {4, 0}, "(0,0)"},
        RouteCase{"gid21IsWalkable", {"N+N"}, {0, 0}, {2, 0}, "(0,0) (2,0)"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(PathSearch, TheOpenRecordKeepsItsFirstParent) {
    const GridNodeLayer layer = layerFromRows(kLoop);
    TMXPathfinding search(layer, 18, 21);
    search.path({5, 1}, {0, 0});
    const std::vector<PathNode>& closed = search.closedList();
    const auto record = std::find_if(closed.begin(), closed.end(),
                                     [](const PathNode& n) { return n.x == 3.f && n.y == 2.f; });
    ASSERT_NE(record, closed.end());
    EXPECT_EQ(record->g, 4);
    EXPECT_EQ(record->parentX, 3.f);
    EXPECT_EQ(record->parentY, 1.f);
}

TEST(PathSearch, RoutesReachingTheCostLimitCountAsNoRoute) {
    // A run of 10001 tiles: the last records score 9999 or more and are never picked.
    std::string longRun(10001, '-');
    longRun.front() = 'N';
    longRun.back() = 'N';
    longRun[9000] = 'N';
    const GridNodeLayer layer = layerFromRows({longRun});
    TMXPathfinding search(layer, 18, 21);
    EXPECT_EQ(tilesText(search.path({0, 0}, {10000, 0})), "(0,0)");
    EXPECT_EQ(tilesText(search.path({0, 0}, {9000, 0})), "(0,0) (9000,0)");
}

TEST(PathSearch, ManhattamDistanceTruncatesEachDifference) {
    EXPECT_EQ(TMXPathfinding::manhattamDistance({1, 5}, {4, 1}), 7);
    EXPECT_EQ(TMXPathfinding::manhattamDistance({0, 0}, {2.9f, -1.9f}), 3);
}

/// The routes of the heap-ordered search and of the list-scanning reference, for every pair given.
void expectSameRoutes(const GridNodeLayer& layer, const std::vector<std::pair<engine::Vec2, engine::Vec2>>& pairs) {
    TMXPathfinding search(layer, 18, 21);
    ReferencePathSearch reference(layer, 18, 21);
    for (const auto& [from, to] : pairs) {
        const std::string expected = tilesText(reference.path(from, to));
        ASSERT_EQ(tilesText(search.path(from, to)), expected)
            << "from " << from.x << ',' << from.y << " to " << to.x << ',' << to.y;
    }
}

// Random grids of nodes, path pieces, broken pieces and holes, between random tiles (walkable or
// not, some outside the layer, some starts between tiles): the same route as the reference, for
// each of thousands of pairs, the search object reused from one to the next as a bot reuses it.
TEST(PathSearch, GivesTheReferenceRoutesOnRandomGrids) {
    std::mt19937 random(20270104);
    const int kinds[] = {1, 1, 1, 18, 19, 20, 21, 22, 26, 0, 0};
    for (int grid = 0; grid < 60; ++grid) {
        const int width = 2 + int(random() % 24), height = 2 + int(random() % 24);
        GridNodeLayer layer(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) layer.setGid(x, y, kinds[random() % std::size(kinds)]);
        std::vector<std::pair<engine::Vec2, engine::Vec2>> pairs;
        const auto anyTile = [&](int margin) {
            return engine::Vec2{float(int(random() % unsigned(width + 2 * margin)) - margin),
                                float(int(random() % unsigned(height + 2 * margin)) - margin)};
        };
        for (int pair = 0; pair < 60; ++pair) pairs.push_back({anyTile(pair % 10 == 0 ? 1 : 0), anyTile(0)});
        for (int pair = 0; pair < 40; ++pair) {
            const engine::Vec2 from = anyTile(0);
            const engine::Vec2 between{from.x + float(random() % 1000) / 997.f, from.y + float(random() % 1000) / 991.f};
            pairs.push_back({between, {between.x + float(random() % 5), between.y + float(random() % 5)}});
        }
        SCOPED_TRACE("grid " + std::to_string(grid));
        expectSameRoutes(layer, pairs);
    }
}

// Every shipped level's node layers, between every pair of their node tiles.
TEST(PathSearch, GivesTheReferenceRoutesOnTheShippedLevels) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    files->setSearchPaths({"levels/SD", ""});
    const std::filesystem::path root = std::filesystem::path(ZEMBRAK_ASSETS) / "levels/SD";
    int levels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "maps")) {
        if (entry.path().extension() != ".tmx") continue;
        engine::TmxMap map;
        const engine::TmxLoadResult loaded = map.loadFromFile(entry.path().lexically_relative(root).string());
        ASSERT_TRUE(loaded.ok) << entry.path() << ": " << loaded.error;
        for (const char* name : {"nodes0", "nodes1"}) {
            const engine::TmxLayer* tiles = map.layer(name);
            if (!tiles) continue;
            GridNodeLayer layer(tiles->width, tiles->height);
            std::vector<engine::Vec2> nodes;
            for (int y = 0; y < tiles->height; ++y)
                for (int x = 0; x < tiles->width; ++x) {
                    layer.setGid(x, y, int(tiles->gid(x, y)));
                    if (tiles->gid(x, y) >= 1 && tiles->gid(x, y) <= 18) nodes.push_back({float(x), float(y)});
                }
            std::vector<std::pair<engine::Vec2, engine::Vec2>> pairs;
            for (engine::Vec2 from : nodes)
                for (engine::Vec2 to : nodes) pairs.push_back({from, to});
            SCOPED_TRACE(entry.path().string() + " " + name);
            expectSameRoutes(layer, pairs);
        }
        ++levels;
    }
    engine::FileUtils::destroyInstance();
    EXPECT_GE(levels, 18);
}

}  // namespace
