// Damaged copies of Tiled maps (every layer encoding, object groups with templates and an external
// tileset, an image layer): each is refused with one line, or builds a map that draws in a software
// renderer, zoomed in and out.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TilemapTestSupport.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/Damage.h"
#include "support/TestApp.h"

namespace {

using engine::TMXTiledMap;

// Feeds damaged variants of three map fixtures to the map loader and sorts the results into
// refused and built. A refusal must carry a non-empty error without a line break; a built map is
// put in the running scene and drawn at three scales. No pixels are compared, so drawing passes by
// completing. testFile() returns an empty string when a file can't be opened, which the test
// checks before damaging anything.
std::string testFile(const std::string& name) {
    std::ifstream in(std::string(ZEMBRAK_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DamagedTileMap, IsRefusedOnOneLineOrBuildsAMapThatDraws) {
    engine_test::TestApp app;
    if (!app.startRenderer(568, 320)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    const struct {
        const char* name;
        int w, h;
    } images[] = {{"maps/nodes.png", 64, 32}, {"maps/img/server.png", 16, 16}, {"maps/img/hub.png", 16, 16},
                  {"maps/img/sky.png", 32, 16}, {"maps/img/drone.png", 16, 16}, {"maps/img/patrol.png", 16, 16}};
    for (const auto& image : images) {
        app.writeResource(image.name, "");
        const tilemaptest::Image tiles = tilemaptest::tilesetImage(4, 2, image.w, image.h);
        ASSERT_TRUE(tilemaptest::savePng(app.resourcePath(image.name), tiles));
    }
    app.writeResource("maps/props.tsx", testFile("tmx/props.tsx"));
    engine::Scene* scene = app.runScene();
    int built = 0, refused = 0;
    // The fixtures get seeds 17, 18 and 19, the same on every run.
    uint32_t seed = 17;
    for (const char* fixture : {"tmx/encodings.tmx", "tmx/objects.tmx", "tmx/route.tmx"}) {
        const std::string original = testFile(fixture);
        ASSERT_FALSE(original.empty()) << fixture;
        damage::Damager damager(original, "<group>", seed++);
        // Each round overwrites the same map file, 3 x 150 = 450 loads in all.
        for (int round = 0; round < 150; ++round) {
            app.writeResource("maps/damaged.tmx", damager.variant(round));
            std::string error;
            TMXTiledMap* map = TMXTiledMap::create("maps/damaged.tmx", &error);
            if (!map) {
                ++refused;
                EXPECT_FALSE(error.empty()) << fixture << " round " << round;
                EXPECT_EQ(error.find('\n'), std::string::npos) << error;
                continue;
            }
            ++built;
            scene->addChild(map);
            for (float scale : {1.f, 0.01f, 40.f}) {
                map->setScale(scale);
                app.advance(1);
            }
            // Leaves the scene empty for the next round, so each frame draws one damaged map at
            // most.
            map->removeFromParent();
        }
    }
    app.advance(1);
    // Both outcomes must occur: with no map built the drawing would go untested, and with none
    // refused the error checks would.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
