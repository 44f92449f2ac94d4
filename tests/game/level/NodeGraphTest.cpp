// The node graph's rules on small layers drawn in the tests (legend in LayerFixture.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/NodeGraph.h"
#include "support/NodeLayerText.h"

namespace {

// x:            0123456
const std::vector<std::string> kNetwork = {
    "N--NabN",  // y0: (3,0) -> (6,0) is broken next to (3,0) and next to (6,0)
    "|.....|",  // y1
    "N-N.N.N",  // y2: (4,2) is a lone node
    "|.|...|",  // y3
    "|.N-N-N",  // y4: (4,4) has paths left and right only
    "a.....|",  // y5: a broken piece in the middle of the run (0,2) -> (0,6)
    "N.N.N.|",  // y6: unjoined nodes; the run below (6,4) ends at the edge
};

class NetworkGraph : public ::testing::Test {
protected:
    GridNodeLayer layer = layerFromRows(kNetwork);
    NodeGraph graph{layer, 1, 18, 21};
};

std::string connectionText(const NODE_CONNECTION& c) {
    return std::to_string(c.distance[0]) + " " + std::to_string(c.distance[1]) + " " +
           std::to_string(c.distance[2]) + " " + std::to_string(c.distance[3]);
}

struct ConnectionCase {
    engine::Vec2 tile;
    const char* connection;  // distances for directions 0..3
    const char* neighbours;
};

TEST_F(NetworkGraph, ConnectionTableAndNeighbours) {
    const ConnectionCase cases[] = {
        {{0, 0}, "0 3 0 2", "(3,0) (0,2)"},
        // The piece next to (3,0) on the right is broken: no connection, though (6,0) lies beyond.
        {{3, 0}, "3 0 0 0", "(0,0)"},
        {{6, 0}, "0 0 0 2", "(6,2)"},
        // A broken piece inside a run does not cut it: only the piece next to the node decides.
        {{0, 2}, "0 2 2 4", "(2,2) (0,0) (0,6)"},
        {{2, 2}, "2 0 0 2", "(0,2) (2,4)"},
        {{4, 2}, "0 0 0 0", ""},
        {{2, 4}, "0 2 2 0", "(4,4) (2,2)"},
        {{4, 4}, "2 2 0 0", "(2,4) (6,4)"},
        // A run reaching the edge without a node counts the tiles up to the edge.
        {{6, 4}, "2 0 2 2", "(4,4) (6,2) (6,6)"},
        // The run from (0,2) reaches (0,6), but the piece next to (0,6) is broken: one way only.
        {{0, 6}, "0 0 0 0", ""},
        {{1, 0}, "0 0 0 0", ""},   // a path piece is not a node
        {{-1, 0}, "0 0 0 0", ""},  // outside the layer
        {{7, 6}, "0 0 0 0", ""},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(tilesText({c.tile}));
        EXPECT_EQ(connectionText(graph.nodeConnection(c.tile)), c.connection);
        EXPECT_EQ(tilesText(graph.neighbours(c.tile)), c.neighbours);
    }
}

TEST_F(NetworkGraph, DistanceNodeWalksOverAnyTileToTheNextNodeOrTheEdge) {
    EXPECT_EQ(graph.distanceNode({0, 2}, static_cast<Direction>(3)), 4);  // over the broken piece at (0,5)
    EXPECT_EQ(graph.distanceNode({3, 0}, static_cast<Direction>(1)), 3);  // over the broken pair; the table still says 0
    EXPECT_EQ(graph.distanceNode({6, 4}, static_cast<Direction>(3)), 2);  // to the edge
    EXPECT_EQ(graph.distanceNode({0, 0}, static_cast<Direction>(0)), 0);  // already at the edge
    EXPECT_EQ(graph.distanceNode({0, 0}, static_cast<Direction>(4)), 0);  // not a direction
}

TEST_F(NetworkGraph, NeighboursWithALimitAreAllNodesInScanOrder) {
    const char* allNodes = "(0,0) (3,0) (6,0) (0,2) (2,2) (4,2) (6,2) (2,4) (4,4) (6,4) (0,6) (2,6) (4,6)";
    EXPECT_EQ(tilesText(graph.neighbours({4, 4}, 1)), allNodes);
    EXPECT_EQ(tilesText(graph.neighbours({0, 0}, 0)), allNodes);
}

// Directions by number, as the level files and the tables of the rules count them; 4 is none.
struct DirectionCase {
    engine::Vec2 tile;
    int direction;
    int count;
    const char* expected;
};

TEST_F(NetworkGraph, TilesInDirectionListsNodesJoinedOrNot) {
    const DirectionCase cases[] = {
        {{4, 6}, 0, 2, "(2,6) (0,6)"},  // nearest first, no path between them
        {{4, 6}, 0, 1, "(2,6)"},
        {{6, 4}, 0, 0, "(4,4) (2,4)"},   // 0: every node up to the edge
        {{6, 4}, 0, -3, "(4,4) (2,4)"},  // below 0 likewise
        {{0, 0}, 3, 0, "(0,2) (0,6)"},
        {{0, 6}, 2, 2, "(0,2) (0,0)"},
        {{3, 0}, 1, 5, "(6,0)"},  // fewer nodes than asked before the edge
        {{6, 6}, 1, 3, ""},
        {{1, 0}, 1, 1, "(3,0)"},  // the start need not be a node
        {{2, 2}, 4, 1, ""},       // not a direction
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(tilesText({c.tile}) + " direction " + std::to_string(c.direction) + " count " +
                     std::to_string(c.count));
        EXPECT_EQ(tilesText(graph.tilesInDirection(c.tile, static_cast<Direction>(c.direction), c.count)), c.expected);
    }
}

TEST_F(NetworkGraph, TilesInDirectionConnectedFollowsTheChainOfLinks) {
    const DirectionCase cases[] = {
        {{2, 4}, 1, 1, "(4,4)"},
        {{2, 6}, 1, 1, ""},   // (4,6) lies to the right but no path leads there
        {{3, 0}, 1, 1, ""},   // the piece to the right is broken
        {{2, 4}, 1, 0, "(4,4) (6,4)"},
        {{0, 2}, 1, 0, "(2,2)"},  // stops at (2,2), which has no link onward to (4,2)
        {{0, 0}, 3, 2, "(0,2) (0,6)"},
        {{0, 6}, 2, 2, ""},  // the one-way run: (0,6) has no link up
        {{6, 4}, 3, 1, ""},  // the link down runs off the edge without a node
        {{1, 0}, 1, 1, ""},  // from a path piece
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(tilesText({c.tile}) + " direction " + std::to_string(c.direction) + " count " +
                     std::to_string(c.count));
        EXPECT_EQ(tilesText(graph.tilesInDirectionConnected(c.tile, static_cast<Direction>(c.direction), c.count)), c.expected);
    }
}

TEST_F(NetworkGraph, PathBlockedLooksOnlyAtThePieceNextToTheStart) {
    struct Case {
        engine::Vec2 from, to;
        bool blocked;
    };
    const Case cases[] = {
        {{3, 0}, {6, 0}, true},
        {{6, 0}, {3, 0}, true},
        {{0, 0}, {3, 0}, false},
        {{0, 6}, {0, 2}, true},   // along y
        {{0, 2}, {0, 6}, false},  // the broken piece is inside the run, not next to (0,2)
        {{3, 0}, {4, 6}, true},   // x differs: the step is along x
        {{0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph.pathBlocked(c.from, c.to), c.blocked) << tilesText({c.from, c.to});
}

TEST_F(NetworkGraph, PathIgnoresBlocksOfTheBlockFunction) {
    graph.blockTile({4, 4}, 3);
    EXPECT_EQ(tilesText(graph.path({2, 4}, {6, 4})), "(2,4) (4,4) (6,4)");
}

// --- blocks ---------------------------------------------------------------------------------------

std::string blocksText(const NodeGraph& graph) {
    std::string text;
    for (const BLOCK_TILE& b : graph.blockedTiles()) {
        if (!text.empty()) text += ' ';
        text += tilesText({{b.x, b.y}}) + ':' + std::to_string(b.turns);
    }
    return text;
}

TEST_F(NetworkGraph, BlocksCountDownOncePerTurnAndGoAtZero) {
    graph.blockTile({0, 0}, 3);
    graph.blockTile({2, 2}, 0);
    graph.blockTile({4, 4}, -1);
    graph.blockTile({6, 4}, 1);
    const char* afterTurns[] = {
        "(0,0):2 (4,4):-1",  // 0 turns goes at the next turn, 1 turn likewise
        "(0,0):1 (4,4):-1",
        "(4,4):-1",  // 3 turns: still listed after two turns, gone after the third
        "(4,4):-1",  // negative turns stay
    };
    for (const char* expected : afterTurns) {
        graph.turn();
        EXPECT_EQ(blocksText(graph), expected);
    }
    EXPECT_TRUE(graph.tileBlocked({4, 4}));
    EXPECT_FALSE(graph.tileBlocked({0, 0}));
    graph.unblockTile({4, 4});
    EXPECT_FALSE(graph.tileBlocked({4, 4}));
}

TEST_F(NetworkGraph, UnblockRemovesOnlyTheFirstRecordOfTheTile) {
    graph.blockTile({2, 2}, 5);
    graph.blockTile({4, 4}, 2);
    graph.blockTile({2, 2}, 1);
    graph.unblockTile({2, 2});
    EXPECT_EQ(blocksText(graph), "(4,4):2 (2,2):1");
    EXPECT_TRUE(graph.tileBlocked({2, 2}));
    graph.unblockTile({6, 6});  // not blocked: nothing happens
    EXPECT_EQ(blocksText(graph), "(4,4):2 (2,2):1");
}

// --- repair of broken paths -----------------------------------------------------------------------

std::string piecesText(const std::vector<REPAIR_PIECE>& pieces) {
    std::string text;
    for (const REPAIR_PIECE& p : pieces) {
        if (!text.empty()) text += ' ';
        text += tilesText({p.tile}) + ':' + std::to_string(p.gid) + ':';
        switch (p.picture) {
            case RepairPicture::Effect: text += "effect"; break;
            case RepairPicture::MirroredEffect: text += "mirrored"; break;
            case RepairPicture::Hidden: text += "hidden"; break;
        }
        if (p.endsRepair) text += ":ends";
    }
    return text;
}

TEST_F(NetworkGraph, RepairWaitsForTheFirstEffectThenRebuildsTheLinks) {
    const std::vector<REPAIR_PIECE> pieces = graph.reconnect(1);
    EXPECT_EQ(piecesText(pieces), "(4,0):26:effect:ends (5,0):27:hidden (0,5):26:effect");
    EXPECT_TRUE(graph.repairAnimating());
    EXPECT_EQ(tilesText(graph.neighbours({3, 0})), "(0,0)");  // nothing changes before the end

    EXPECT_EQ(tilesText(graph.onConnectionAnimationEnd()), "(4,0) (5,0) (0,5)");
    EXPECT_FALSE(graph.repairAnimating());
    EXPECT_EQ(layer.gid(4, 0), 21);
    EXPECT_EQ(layer.gid(5, 0), 21);
    EXPECT_EQ(layer.gid(0, 5), 21);
    EXPECT_EQ(tilesText(graph.neighbours({3, 0})), "(0,0) (6,0)");
    EXPECT_EQ(tilesText(graph.neighbours({0, 6})), "(0,2)");
    EXPECT_EQ(tilesText(graph.path({0, 0}, {6, 0})), "(0,0) (3,0) (6,0)");

    EXPECT_TRUE(graph.onConnectionAnimationEnd().empty());  // a stray end finds nothing to repair
}

TEST(NodeGraphRepair, GroupsAreSeparateAndMirroredPairsBecomeGid19) {
    GridNodeLayer layer = layerFromRows({"NcdNABN"});
    NodeGraph graph(layer, 1, 18, 21);
    // Before the first repair the current group is 0, which reads as group 2's gids.
    EXPECT_TRUE(graph.isBlockedPath(31));
    EXPECT_FALSE(graph.isBlockedPath(26));

    EXPECT_EQ(piecesText(graph.reconnect(2)), "(4,0):31:effect:ends (5,0):32:hidden");
    graph.onConnectionAnimationEnd();
    EXPECT_EQ(layer.gid(4, 0), 21);
    EXPECT_EQ(layer.gid(1, 0), 28);  // group 1 is left broken
    EXPECT_EQ(tilesText(graph.neighbours({3, 0})), "(6,0)");

    EXPECT_EQ(piecesText(graph.reconnect(1)), "(1,0):28:mirrored:ends (2,0):29:hidden");
    graph.onConnectionAnimationEnd();
    EXPECT_EQ(layer.gid(1, 0), 19);
    EXPECT_EQ(layer.gid(2, 0), 19);
    EXPECT_EQ(tilesText(graph.neighbours({3, 0})), "(0,0) (6,0)");
}

TEST(NodeGraphRepair, WithoutAnEffectToWaitForTheRepairCompletesAtOnce) {
    struct Case {
        const char* row;
        int group;
        const char* after;  // neighbours of (0,0) once repaired
    };
    const Case cases[] = {
        {"NbNxN", 1, "(2,0)"},  // only a partner piece: repaired, gid 30 belongs to no group
        {"NbNxN", 2, ""},       // nothing of group 2 on this layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " group " + std::to_string(c.group));
        GridNodeLayer layer = layerFromRows({c.row});
        NodeGraph graph(layer, 1, 18, 21);
        EXPECT_TRUE(graph.reconnect(c.group).empty());
        EXPECT_FALSE(graph.repairAnimating());
        EXPECT_EQ(tilesText(graph.neighbours({0, 0})), c.after);
        EXPECT_EQ(layer.gid(3, 0), 30);
        EXPECT_TRUE(graph.pathBlocked({2, 0}, {4, 0}));
    }
}

}  // namespace
