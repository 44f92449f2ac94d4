// A running level of the shipped campaign, drawn headless, allocates nothing in its steady frames:
// the tile map, the avatar's idle loop, the particles behind the map and the turn loop waiting for
// the player all run on buffers that reached their size while the level started.

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/turn/Gameplay.h"
#include "game/app/LevelStart.h"
#include "support/CountingAllocator.h"
#include "support/TestApp.h"

namespace {

TEST(LevelFrameAllocation, AWaitingLevelAllocatesNothingPerFrame) {
    if (!engine_test::kCountsAllocations) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    engine_test::TestApp app(ZEMBRAK_ASSETS);
    if (!app.startRenderer()) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
    engine::Scene* level = createLevelStartScene(LevelStart{});  // pack 1, mission 1, level 1
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->getChildren().empty());
    ASSERT_NE(dynamic_cast<Gameplay*>(level->getChildren().front()), nullptr) << "the level did not load";
    engine::Director::getInstance()->runWithScene(level);
    app.advance(300);  // loading, the avatar's appearance, glyphs and buffers at their size
    EXPECT_EQ(engine_test::allocationsDuring([&] { app.advance(240); }), 0) << "allocations in 240 steady frames";
}

}  // namespace
