// The function overlays on the map: target markers and blocked-node markers with their limits, the
// target paths revealed as one tree (shared steps drawn once), the ping path drawings and their
// free flag, and the hexagon wireframe's reveal and fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/functions/HighlightPath.h"
#include "game/functions/HighlightPathLoad.h"
#include "game/functions/TargetBlock.h"
#include "game/functions/TargetMarker.h"
#include "game/hud/TurnBar.h"
#include "game/level/BackMap.h"
#include "game/level/WireframeLayer.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

constexpr int kRevealLimit = 600;  // frames: far more than any reveal here takes

/// A path over node tiles three apart, each at a made-up map position.
PATH_INFO pathOver(const std::vector<Vec2>& tiles) {
    PATH_INFO path;
    path.tiles = tiles;
    for (const Vec2 t : tiles) path.positions.push_back({300.f + 64.f * (t.x - t.y), 400.f - 32.f * (t.x + t.y)});
    return path;
}

class FunctionOverlaysTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
    }
    template <typename T>
    T* add(T* node) {
        EXPECT_NE(node, nullptr);
        if (node) scene->addChild(node);
        return node;
    }
    static int shown(const std::function<engine::Node*(int)>& node, int count) {
        int visible = 0;
        for (int k = 0; k < count; ++k) visible += node(k) && node(k)->isVisible() ? 1 : 0;
        return visible;
    }
};

TEST_F(FunctionOverlaysTest, TenTargetMarkersAtMostAndEachTileFreesItsOwn) {
    TargetMarker* markers = add(TargetMarker::create());
    for (int i = 0; i < 11; ++i) markers->showMarker({10.f * i, 0.f}, {float(i), 0.f});
    EXPECT_EQ(markers->markersShown(), 10);
    EXPECT_FALSE(markers->isMarked({10, 0}));  // the eleventh found no slot
    EXPECT_EQ(markers->markerNode(3)->getPosition(), Vec2(30, 0));

    markers->hideMarker({3, 0});
    markers->hideMarker({42, 0});  // no such marker: nothing
    EXPECT_EQ(markers->markersShown(), 9);
    EXPECT_FALSE(markers->markerNode(3)->isVisible());
    markers->showMarker({5, 5}, {10, 0});  // the freed slot takes the next target
    EXPECT_TRUE(markers->isMarked({10, 0}));
    EXPECT_TRUE(markers->markerNode(3)->isVisible());

    advance(60);  // the drop-in played, the bobbing loops on
    EXPECT_EQ(markers->markerNode(0)->getNumberOfRunningActions(), 1u);
    markers->hideMarkers();
    EXPECT_EQ(markers->markersShown(), 0);
    EXPECT_EQ(markers->markerNode(0)->getNumberOfRunningActions(), 0u);
}

TEST_F(FunctionOverlaysTest, ABlockMarkerAndItsTurnBarLastExactlyItsTurns) {
    TargetBlock* blocks = add(TargetBlock::create());
    blocks->showMarker({200, 100}, 3);
    advance(60);
    ASSERT_TRUE(blocks->markerNode(0)->isVisible());
    EXPECT_EQ(blocks->turnBar(0)->getPosition(), Vec2(180, 50));
    EXPECT_EQ(blocks->turnBar(0)->currentTurn(), 3);
    EXPECT_EQ(blocks->turnBar(0)->back()->getOpacity(), 255);

    blocks->turn();
    blocks->turn();
    EXPECT_TRUE(blocks->markerNode(0)->isVisible());
    EXPECT_EQ(blocks->turnsLeft(0), 1);
    EXPECT_EQ(blocks->turnBar(0)->currentTurn(), 1);
    blocks->turn();  // the third security turn ends the block
    EXPECT_FALSE(blocks->markerNode(0)->isVisible());
    EXPECT_EQ(blocks->markersShown(), 0);
    advance(13);
    EXPECT_EQ(blocks->turnBar(0)->back()->getOpacity(), 0);
    blocks->turn();  // a free slot counts nothing
    EXPECT_EQ(blocks->turnsLeft(0), 0);
}

TEST_F(FunctionOverlaysTest, TenBlockMarkersAtMostAndNoneForABlockOfNoTurns) {
    TargetBlock* blocks = add(TargetBlock::create());
    blocks->showMarker({0, 0}, 0);
    EXPECT_EQ(blocks->markersShown(), 0);
    for (int i = 0; i < 11; ++i) blocks->showMarker({float(i), 0.f}, 2 + i);
    EXPECT_EQ(blocks->markersShown(), 10);
    for (int i = 0; i < 2; ++i) blocks->turn();
    EXPECT_EQ(blocks->markersShown(), 9);  // the two-turn block went; the others count on
    EXPECT_EQ(blocks->turnsLeft(9), 9);
}

TEST_F(FunctionOverlaysTest, TwoTargetsSharingTheirFirstStepsDrawThemOnce) {
    HighlightPath* overlay = add(HighlightPath::create());
    // Both bots lie beyond (6, 3) and (9, 3): the avatar's node, two shared steps, one branch each.
    overlay->addPath(pathOver({{3, 3}, {6, 3}, {9, 3}, {9, 6}}));
    overlay->addPath(pathOver({{3, 3}, {6, 3}, {9, 3}, {12, 3}}));
    overlay->showPath();
    EXPECT_TRUE(overlay->pathNode(0)->isVisible());  // the root, at once
    EXPECT_FALSE(overlay->segment(3)->isVisible());  // level 1 waits for the root to appear

    TargetMarker* markers = overlay->marker();
    ASSERT_LE(framesUntil([&] { return markers->markersShown() == 2; }, kRevealLimit), kRevealLimit);
    auto segment = [&](int k) { return overlay->segment(k); };
    EXPECT_EQ(shown(segment, HighlightPath::kPoolSize), 4);  // (6,3), (9,3) once, then the two branches
    for (int k : {3, 6, 9, 10}) EXPECT_TRUE(overlay->segment(k)->isVisible()) << k;
    auto pathNode = [&](int k) { return overlay->pathNode(k); };
    auto endNode = [&](int k) { return overlay->endNode(k); };
    EXPECT_EQ(shown(pathNode, HighlightPath::kPoolSize), 3);  // the root and the two shared nodes
    EXPECT_EQ(shown(endNode, HighlightPath::kPoolSize), 2);
    EXPECT_TRUE(markers->isMarked({9, 6}));
    EXPECT_TRUE(markers->isMarked({12, 3}));
    EXPECT_EQ(overlay->revealLevel(), 3);

    // Segments start off their parent node; nodes stand one unit above their tile's centre.
    const PATH_INFO shape = pathOver({{6, 3}, {9, 3}, {9, 6}});
    EXPECT_EQ(overlay->segment(9)->getPosition(), shape.positions[1] + Vec2(-12, -4));  // down-left to (9, 6)
    EXPECT_EQ(overlay->segment(10)->getPosition(), shape.positions[1] + Vec2(14, -6));  // down-right to (12, 3)
    EXPECT_EQ(overlay->endNode(9)->getPosition(), shape.positions[2] + Vec2(0, 1));

    overlay->hidePath();
    EXPECT_EQ(markers->markersShown(), 0);
    EXPECT_TRUE(overlay->tree().empty());
    EXPECT_EQ(shown(segment, HighlightPath::kPoolSize) + shown(pathNode, HighlightPath::kPoolSize) +
                  shown(endNode, HighlightPath::kPoolSize),
              0);
    advance(kRevealLimit);  // nothing left running brings any of it back
    EXPECT_EQ(shown(segment, HighlightPath::kPoolSize), 0);
}

TEST_F(FunctionOverlaysTest, APathBeyondSixNodesIsDrawnToTheTreesLastLevelOnly) {
    HighlightPath* overlay = add(HighlightPath::create());
    overlay->addPath(pathOver({{0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}, {15, 0}, {18, 0}}));
    overlay->showPath();
    ASSERT_LE(framesUntil([&] { return overlay->pathNode(15)->isVisible(); }, kRevealLimit), kRevealLimit);
    advance(kRevealLimit);
    auto segment = [&](int k) { return overlay->segment(k); };
    EXPECT_EQ(shown(segment, HighlightPath::kPoolSize), 5);
    EXPECT_EQ(overlay->revealLevel(), 5);
    EXPECT_EQ(overlay->marker()->markersShown(), 0);  // its target lies beyond the drawing
}

TEST_F(FunctionOverlaysTest, APathDrawingRevealsSegmentBySegmentAndIsFreeAgainWhenHidden) {
    HighlightPathLoad* drawing = add(HighlightPathLoad::create());
    EXPECT_TRUE(drawing->enabled());
    const PATH_INFO path = pathOver({{3, 3}, {6, 3}, {6, 6}, {6, 9}});
    drawing->addPathLoad(path);
    EXPECT_FALSE(drawing->enabled());
    drawing->showPathLoad();
    EXPECT_TRUE(drawing->pathNode(0)->isVisible());
    EXPECT_TRUE(drawing->segment(0)->isVisible());
    EXPECT_FALSE(drawing->segment(1)->isVisible());  // one segment after the other
    ASSERT_LE(framesUntil([&] { return drawing->pathNode(3)->isVisible(); }, kRevealLimit), kRevealLimit);
    for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(drawing->segment(k)->isVisible()) << k;
    EXPECT_EQ(drawing->segment(1)->getPosition(), path.positions[1] + Vec2(-12, -4));

    drawing->hidePathLoad();
    EXPECT_TRUE(drawing->enabled());
    for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(drawing->pathNode(k)->isVisible()) << k;
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(drawing->segment(k)->isVisible()) << k;

    // Used again for a shorter path: what the longer one drew stays hidden.
    drawing->addPathLoad(pathOver({{0, 0}, {3, 0}}));
    drawing->showPathLoad();
    advance(kRevealLimit);
    EXPECT_TRUE(drawing->pathNode(1)->isVisible());
    EXPECT_FALSE(drawing->pathNode(2)->isVisible());
}

// A 3 x 2 map on the level tileset: one tile of each wireframe kind, a node and an empty cell.
constexpr const char* kWireframeMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="isometric" renderorder="right-down" width="3" height="2" tilewidth="128" tileheight="64">
 <tileset firstgid="1" source="network.tsx"/>
 <layer id="1" name="wireframe" width="3" height="2">
  <data encoding="csv">
61,62,63,
64,1,0
  </data>
 </layer>
</map>)";

TEST_F(FunctionOverlaysTest, TheWireframeLightsDiagonalByDiagonalAndFadesOut) {
    std::string error;
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(kWireframeMap, "levels/SD/maps/tilesets", &error);
    ASSERT_NE(map, nullptr) << error;
    scene->addChild(map);
    engine::TMXLayer* layer = map->getLayer("wireframe");
    WireframeLayer* wireframe = WireframeLayer::createWithLayer(layer);
    ASSERT_NE(wireframe, nullptr);
    map->addChild(wireframe);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(wireframe->hexagonCount(), 12 + 10 + 6 + 3);
    EXPECT_EQ(wireframe->grid().rows(), 6);
    EXPECT_EQ(wireframe->grid().columns(), 12);
    // Cell (3 x row + i, 4 x column + j) at the tile sprite plus the kind's offset.
    ASSERT_NE(wireframe->hexagon({4, 3}), nullptr);  // kind 64, (1, 3)
    EXPECT_EQ(wireframe->hexagon({4, 3})->getPosition(), layer->getTileAt({0, 1})->getPosition() + Vec2(60, 6));
    EXPECT_EQ(wireframe->hexagon({1, 4}), nullptr);  // kind 62 has none at (1, 0)
    EXPECT_EQ(wireframe->hexagon({3, 4}), nullptr);  // the node tile has none

    wireframe->showWireframe();
    advance(3);  // the first diagonals are lit, the far corner not yet
    EXPECT_EQ(wireframe->hexagon({5, 0})->getOpacity(), wireframe_fx::kShownOpacity);
    EXPECT_EQ(wireframe->hexagon({0, 11})->getOpacity(), 0);
    ASSERT_LE(framesUntil([&] { return wireframe->hexagon({0, 11})->getOpacity() == wireframe_fx::kShownOpacity; }),
              20 * kFramesPerSecond);
    EXPECT_FALSE(wireframe->walk().empty());
    EXPECT_EQ(wireframe->walk().front().row, 5);  // the highlight starts in the last row

    wireframe->hideWireframe();
    advance(7);  // 0.1 s
    EXPECT_EQ(wireframe->hexagon({5, 0})->getOpacity(), 0);
    EXPECT_EQ(wireframe->hexagon({0, 11})->getOpacity(), 0);
    EXPECT_EQ(wireframe->getNumberOfRunningActions(), 0u);  // the highlight stopped with it
    EXPECT_EQ(WireframeLayer::createWithLayer(nullptr), nullptr);
}

TEST_F(FunctionOverlaysTest, TheBackgroundSheetsCoverTheAreaAndDriftBack) {
    BackMap* back = add(BackMap::createWithPosition({-512, 0}, 1000, 600));
    ASSERT_NE(back->sheet(1), nullptr);
    const engine::Size tile = back->sheet(0)->getChildren().front()->getContentSize();
    ASSERT_GT(tile.width, 0.f);
    const size_t tiles = size_t(int(1000 / tile.width) + 4) * size_t(int(600 / tile.height) + 4);
    EXPECT_EQ(back->sheet(0)->getChildrenCount(), tiles);
    EXPECT_EQ(back->sheet(0)->getOpacity(), 127);
    EXPECT_EQ(back->sheet(1)->getOpacity(), 51);
    advance(3 * kFramesPerSecond);
    EXPECT_NEAR(back->sheet(0)->getPosition().x, -512 + 64, 3);  // halfway through its drift
    EXPECT_NEAR(back->sheet(1)->getPosition().y, 32, 2);
    advance(3 * kFramesPerSecond + 2);
    EXPECT_NEAR(back->sheet(0)->getPosition().x, -512, 3);  // back where it started
}

}  // namespace
