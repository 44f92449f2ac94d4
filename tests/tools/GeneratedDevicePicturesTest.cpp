// The network map's device pictures ("mapObject%i.png") carry no number: beside a device a digit read
// as a count or a level. Each picture is drawn alone at the window's top-left corner, and the corner
// where a number would stand stays dark while the machine itself is lit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "support/TestApp.h"

namespace {

constexpr int kDevicePictures = 12;

int litPixels(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (p[0] > 60 || p[1] > 60 || p[2] > 60) ++lit;
        }
    return lit;
}

TEST(GeneratedDevicePictures, NoPictureCarriesANumber) {
    engine_test::TestApp app(ZEMBRAK_ASSETS);
    engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
    if (!app.startRenderer()) GTEST_SKIP() << app.error();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map.plist");
    for (int i = 1; i <= kDevicePictures; ++i) {
        SCOPED_TRACE(i);
        engine::Scene* scene = app.runScene();
        engine::Sprite* device = engine::Sprite::createWithSpriteFrameName("mapObject" + std::to_string(i) + ".png");
        ASSERT_NE(device, nullptr);
        device->setAnchorPoint(engine::Vec2(0.f, 1.f));
        device->setPosition(engine::Vec2(0.f, engine_test::TestApp::kDesignHeight));
        scene->addChild(device);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgba = app.readPixels(width, height);
        ASSERT_GT(width, 128);
        EXPECT_EQ(litPixels(rgba, width, 0, 0, 36, 30), 0) << "something is drawn in the number's corner";
        EXPECT_GT(litPixels(rgba, width, 0, 0, 128, 128), 200) << "the device itself is not drawn";
    }
}

}  // namespace
