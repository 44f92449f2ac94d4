// Damaged copies of sprite sheets (the dictionary formats 0 and 2): loading either refuses the sheet or
// adds frames whose rectangles are finite and non-empty, and sprites of those frames draw in a software
// renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "support/Damage.h"
#include "support/TestApp.h"

namespace {

using engine::SpriteFrameCache;

// A file that cannot be opened gives an empty string, which is why callers assert on the result.
// Binary mode keeps the image's bytes unchanged.
std::string testFile(const std::string& name) {
    std::ifstream in(std::string(ZEMBRAK_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DamagedSpriteSheet, IsRefusedOrGivesFramesThatDraw) {
    engine_test::TestApp app;
    if (!app.startRenderer(568, 320)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    const std::string image = testFile("layouts/ui.png");
    ASSERT_FALSE(image.empty());
    // The image stays intact under both names; only the plist is damaged.
    app.writeResource("sheets/hub.png", image);
    app.writeResource("sheets/botPatrol.png", image);
    engine::Scene* scene = app.runScene();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const struct {
        const char* fixture;
        std::vector<std::string> frames;
    } sheets[] = {
        {"plist/sheet_format0.plist", {"hub.png"}},
        {"plist/sheet_format2.plist", {"botPatrolIdleFront1.png", "botPatrolIdleBack1.png"}},
    };
    int added = 0, refused = 0;
    // Fixed seeds, 3 for the first sheet and 4 for the second, rather than ones that change with
    // each run.
    uint32_t seed = 3;
    for (const auto& sheet : sheets) {
        const std::string original = testFile(sheet.fixture);
        ASSERT_FALSE(original.empty()) << sheet.fixture;
        damage::Damager damager(original, "<dict>", seed++);
        for (int round = 0; round < 200; ++round) {
            app.writeResource("sheets/damaged.plist", damager.variant(round));
            if (!cache->addSpriteFramesWithFile("sheets/damaged.plist")) {
                ++refused;
                // A refused sheet must not be remembered as loaded, since the next round writes a
                // new variant under the same name.
                EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/damaged.plist"));
                continue;
            }
            ++added;
            for (const std::string& name : sheet.frames) {
                engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
                if (!frame) continue;  // its entry was damaged away
                const engine::Rect& r = frame->getRect();
                EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y)) << round;
                // The comparison with zero already fails for NaN, so isfinite is there for an
                // infinite width.
                EXPECT_TRUE(r.size.width > 0.f && std::isfinite(r.size.width)) << round;
                EXPECT_TRUE(r.size.height > 0.f && std::isfinite(r.size.height)) << round;
                engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
                ASSERT_NE(sprite, nullptr);
                sprite->setPosition(284.f, 160.f);
                scene->addChild(sprite);
            }
            // Draws the sprites once; a bad rectangle that got past the checks above would reach
            // the renderer here.
            app.advance(1);
            scene->removeAllChildren();
            // The sprites go first, then their frames. Every round reuses this file name, so a
            // frame left behind could be found by a later round and pass for one of its own.
            cache->removeSpriteFramesFromFile("sheets/damaged.plist");
            EXPECT_EQ(cache->getSpriteFrameByName(sheet.frames[0]), nullptr) << "the sheet's frames go with it";
        }
    }
    // Both outcomes must occur within the 400 rounds. If every variant were refused, the checks on
    // rectangles and drawing would never run and the test would still pass.
    EXPECT_GT(added, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
