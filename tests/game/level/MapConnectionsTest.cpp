// The node graph as a scene node: the drawing of broken-path repairs and the effect slots. The
// graph's rules themselves are covered by NodeGraphTest.

#include <gtest/gtest.h>

#include <memory>

#include "support/NodeLayerText.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/FileUtils.h"
#include "support/LevelFixture.h"
#include "game/world/MapConnectionAnimate.h"
#include "game/world/MapConnections.h"

namespace {

// x:              0123456
const std::vector<std::string> kBroken = {
    "N-abN..",  // y0: (0,0) and (4,0) joined once the group-1 pair is repaired
    "|......",  // y1
    "N-cdN..",  // y2: a mirrored pair of group 1
    "|......",  // y3
    "N-ABN..",  // y4: a pair of group 2
};

class MapConnectionsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useResourceRoot(writablePath());  // without the effect layout; the last test brings its own
        auto owned = std::make_unique<GridDrawnLayer>(kBroken);
        layer = owned.get();
        graph = MapConnections::createWithInfo(std::move(owned), 1, 18, 21);
        ASSERT_NE(graph, nullptr);
        scene->addChild(graph, 15);
    }
    GridDrawnLayer* layer = nullptr;
    MapConnections* graph = nullptr;
};

TEST_F(MapConnectionsTest, EffectSlotsStartHiddenAndFree) {
    MapConnectionAnimate* effects = graph->animationLayer();
    ASSERT_NE(effects, nullptr);
    for (int slot = 0; slot < MapConnectionAnimate::kSlotCount; ++slot) {
        ASSERT_NE(effects->effectNode(slot), nullptr);
        EXPECT_FALSE(effects->effectNode(slot)->isVisible());
        EXPECT_TRUE(effects->slotFree(slot));
        EXPECT_EQ(effects->effectNode(slot)->getContentSize(), engine::Director::getInstance()->getVisibleSize());
    }
    EXPECT_EQ(effects->effectNode(MapConnectionAnimate::kSlotCount), nullptr);
}

TEST_F(MapConnectionsTest, RepairHidesPiecesPlaysEffectsThenRelinksOnce) {
    int calls = 0;
    graph->reconnect(1, [&] {
        ++calls;
        // By the time the caller hears of it, the pieces are path tiles and shown again.
        EXPECT_TRUE(layer->isTileVisible(2, 0));
        EXPECT_EQ(graph->neighbours({0, 0}).size(), 2u);
    });
    // Started: every group-1 piece is hidden, group 2 untouched, nothing relinked yet.
    for (engine::Vec2 t : {engine::Vec2(2, 0), engine::Vec2(3, 0), engine::Vec2(2, 2), engine::Vec2(3, 2)})
        EXPECT_FALSE(layer->isTileVisible(int(t.x), int(t.y))) << t.x << "," << t.y;
    EXPECT_TRUE(layer->isTileVisible(2, 4));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(graph->repairAnimating());

    // One effect per effect piece, in scan order: (2,0) plain, then (2,2) mirrored.
    MapConnectionAnimate* effects = graph->animationLayer();
    engine::Node* plain = effects->effectNode(0);
    engine::Node* mirrored = effects->effectNode(1);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getPosition(), engine::Vec2(200 + 18, 0 + 9));
    EXPECT_EQ(plain->getScaleX(), 1.f);
    EXPECT_TRUE(mirrored->isVisible());
    EXPECT_EQ(mirrored->getPosition(), engine::Vec2(200 + 78, 20 + 9));
    EXPECT_EQ(mirrored->getScaleX(), -1.f);
    EXPECT_TRUE(effects->slotFree(2));

    advance(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(graph->repairAnimating());
    EXPECT_EQ(graph->gid({2, 0}), 21);
    EXPECT_EQ(graph->gid({3, 2}), 19);
    EXPECT_EQ(graph->gid({2, 4}), 31);
    EXPECT_EQ(graph->nodeConnection({0, 0}).distance[1], 4);
    for (int x = 2; x <= 3; ++x) {
        EXPECT_TRUE(layer->isTileVisible(x, 0));
        EXPECT_TRUE(layer->isTileVisible(x, 2));
    }
    // Slots stay spent for the rest of the level.
    EXPECT_FALSE(effects->slotFree(0));
    EXPECT_FALSE(effects->slotFree(1));
    advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(MapConnectionsTest, GroupWithoutBrokenPiecesCompletesAtOnce) {
    graph->reconnect(1, [] {});
    advance(3);
    int calls = 0;
    graph->reconnect(1, [&] { ++calls; });  // group 1 is already repaired
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(graph->repairAnimating());
}

TEST_F(MapConnectionsTest, RepairStillCompletesWhenEveryEffectSlotIsSpent) {
    MapConnectionAnimate* effects = graph->animationLayer();
    for (int i = 0; i < MapConnectionAnimate::kSlotCount; ++i) effects->showPath({0, 0}, false, nullptr);
    advance(2);
    int calls = 0;
    graph->reconnect(2, [&] { ++calls; });
    EXPECT_FALSE(layer->isTileVisible(2, 4));
    advance(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(graph->gid({3, 4}), 21);
    EXPECT_TRUE(layer->isTileVisible(2, 4));
    EXPECT_FALSE(effects->hasPendingCallback());
}

TEST_F(MapConnectionsTest, ACallbackStartingTheNextRepairIsHonoured) {
    int secondCalls = 0;
    graph->reconnect(1, [&] { graph->reconnect(2, [&] { ++secondCalls; }); });
    advance(3);
    EXPECT_EQ(graph->gid({2, 0}), 21);
    advance(3);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(graph->gid({2, 4}), 21);
    EXPECT_EQ(graph->neighbours({0, 4}).size(), 2u);
}

// With the layout of the effect present, the repair waits for the last frame of "animStart",
// then the slot plays "animEnd".
TEST_F(MapConnectionsTest, RepairEndsOnTheLastFrameOfTheStartAnimation) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(ZEMBRAK_TEST_DATA) + "/levels/world");
    files->setSearchPaths({});
    MapConnections* withLayout = MapConnections::createWithInfo(std::make_unique<GridDrawnLayer>(kBroken), 1, 18, 21);
    ASSERT_NE(withLayout, nullptr);
    scene->addChild(withLayout);
    int calls = 0;
    withLayout->reconnect(1, [&] { ++calls; });
    engine::ActionTimeline* timeline = withLayout->animationLayer()->effectTimeline(0);
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->isAnimationInfoExists("animStart"));
    advance(20);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(withLayout->repairAnimating());
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline->getStartFrame(), 21);  // "animEnd"
    EXPECT_EQ(withLayout->gid({2, 0}), 21);
    advance(30);
    EXPECT_EQ(calls, 1);
}

}  // namespace
