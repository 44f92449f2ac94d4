// The geometry helper as the level uses it: through the singleton, with the map node's position
// taken into account, and frame lists drawn from the sprite-frame cache.

#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "game/world/LibHelper.h"

namespace {

class LibHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        map = engine::Node::create();
        map->retain();
        LibHelper::getInstance()->setMap(map, MapGeometry{20, 20, 128.f, 64.f, 1.f});
    }
    void TearDown() override {
        LibHelper::destroyInstance();
        map->release();
        engine::SpriteFrameCache::destroyInstance();
        engine::AutoreleasePool::instance().drain();
    }
    engine::Node* map = nullptr;
};

// The worked tiles of a 20 x 20 map of 128 x 64 tiles: centre, and the touch that gives it back.
TEST_F(LibHelperTest, WorkedTilesConvertBothWays) {
    struct Case {
        engine::Vec2 tile;
        engine::Vec2 centre;
    };
    const Case cases[] = {
        {{0, 0}, {1280, 1247}},
        {{1, 0}, {1344, 1215}},
        {{0, 1}, {1216, 1215}},
        {{5, 7}, {1152, 863}},
    };
    LibHelper* helper = LibHelper::getInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(helper->tilePixelCoordinateFromTile(c.tile), c.centre) << c.tile.x << "," << c.tile.y;
        EXPECT_EQ(helper->tileCoordinateFromPixel(c.centre.x, c.centre.y, 1.f), c.tile) << c.tile.x << "," << c.tile.y;
    }
}

TEST_F(LibHelperTest, TouchesFollowTheMapNodeAndClampToTheEdges) {
    LibHelper* helper = LibHelper::getInstance();
    map->setPosition(-700.f, -300.f);
    const engine::Vec2 onScreen = engine::Vec2(1152, 863) * 0.9f + map->getPosition();
    EXPECT_EQ(helper->tileCoordinateFromPixel(onScreen.x, onScreen.y, 0.9f), engine::Vec2(5, 7));

    map->setPosition(0.f, 0.f);
    struct Case {
        engine::Vec2 touch;
        engine::Vec2 tile;
    };
    const Case cases[] = {
        {{1280, 5000}, {0, 0}},     // above the top corner
        {{-3000, 640}, {0, 19}},    // far left: x clamps to 0, y to the last row
        {{5000, 640}, {19, 0}},     // far right
        {{1280, -5000}, {19, 19}},  // below the bottom corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper->tileCoordinateFromPixel(c.touch.x, c.touch.y, 1.f), c.tile) << c.touch.x << "," << c.touch.y;
}

TEST_F(LibHelperTest, ClearMapForgetsOnlyItsOwnMap) {
    LibHelper* helper = LibHelper::getInstance();
    engine::Node* other = engine::Node::create();
    helper->clearMap(other);
    EXPECT_EQ(helper->getMap(), map);
    helper->clearMap(map);
    EXPECT_EQ(helper->getMap(), nullptr);
    // Without a map, touches still give a number instead of touching freed memory.
    helper->tileCoordinateFromPixel(10.f, 10.f, 1.f);
}

TEST_F(LibHelperTest, AnimationFramesAreFilledInOrderAndRetained) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 13; ++i) {
        if (i == 5) continue;  // a frame the sheet lacks
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create(nullptr, engine::Rect(float(i), 0, 1, 1), false, {}, {1, 1});
        cache->addSpriteFrame(frame, "playerIdleFront" + std::to_string(i) + ".png");
    }
    const SpriteFrameList frames = LibHelper::getInstance()->getAnimation("playerIdleFront%i.png", 6, 3);
    ASSERT_EQ(frames.size(), 3u);  // 3, 4, 6: the missing 5 is left out
    EXPECT_EQ(frames[0]->getRect().origin.x, 3.f);
    EXPECT_EQ(frames[1]->getRect().origin.x, 4.f);
    EXPECT_EQ(frames[2]->getRect().origin.x, 6.f);
    const unsigned before = frames[0]->getReferenceCount();
    {
        const SpriteFrameList again = LibHelper::getInstance()->getAnimation("playerIdleFront%i.png", 3, 3);
        EXPECT_EQ(frames[0]->getReferenceCount(), before + 1);
    }
    EXPECT_EQ(frames[0]->getReferenceCount(), before);
    // The list outlives the cache's own references.
    engine::SpriteFrameCache::destroyInstance();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(frames[2]->getRect().origin.x, 6.f);
    EXPECT_EQ(LibHelper::framePointers(frames).size(), 3u);
    EXPECT_TRUE(LibHelper::getInstance()->getAnimation("%i%%%i", 1, 2).empty());
}

}  // namespace
