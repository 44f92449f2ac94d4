// A sprite zoomed far beyond the window (tens of thousands of pixels) still paints the part of it that
// shows, with its texture where it belongs, plain or mirrored, and without the software renderer asking
// for a scratch image of the sprite's whole size.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TestApp.h"

namespace {

using engine_test::TestApp;

constexpr int kHeight = 640;
constexpr float kZoom = 40000.f;  // the 2 x 1 texture becomes 80000 x 40000 pixels

TEST(HugeSprite, OnlyTheVisiblePartIsDrawnWithTheTextureInPlace) {
    TestApp app;
    if (!app.startRenderer(1136, kHeight)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    const uint8_t redThenBlue[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    engine::Texture2D* texture = engine::Texture2D::createWithRGBA(redThenBlue, 2, 1);
    ASSERT_NE(texture, nullptr);
    engine::Scene* scene = app.runScene();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    sprite->setScale(kZoom);
    const struct {
        const char* what;
        float x;  // the sprite's centre
        bool flipped;
        int clearUpTo;  // window columns left of this show the background
        int redUpTo;    // then red up to here, then blue
    } cases[] = {
        {"centred", 568.f, false, 0, 568},
        {"centred, mirrored", 568.f, true, 0, 568},
        {"left edge on screen", 100.f + kZoom, false, 100, 100 + int(kZoom)},
        {"right half only", 300.f, false, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sprite->setPosition(c.x, 320.f);
        sprite->setFlippedX(c.flipped);
        app.advance(1);
        for (int x : {2, 50, 98, 102, 150, 290, 310, 560, 576, 800, 1130}) {
            const TestApp::Pixel p = app.pixel(x, kHeight / 2);
            const bool red = (x < c.redUpTo) != c.flipped;
            if (x < c.clearUpTo) {
                EXPECT_EQ(p.r + p.b, 0) << "column " << x;
            } else if (red) {
                EXPECT_TRUE(p.r == 255 && p.b == 0) << "column " << x << " " << int(p.r) << "," << int(p.b);
            } else {
                EXPECT_TRUE(p.r == 0 && p.b == 255) << "column " << x << " " << int(p.r) << "," << int(p.b);
            }
        }
    }
}

// Texels of 100 pixels on a sprite 6400 pixels wide: every texel that shows is where it belongs.
TEST(HugeSprite, SmallTexelsStayInPlace) {
    TestApp app;
    if (!app.startRenderer(1136, kHeight)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    constexpr int kTexels = 64;
    uint8_t stripes[kTexels * 4];
    for (int i = 0; i < kTexels; ++i) {
        const bool red = i % 2 == 0;
        const uint8_t rgba[4] = {uint8_t(red ? 255 : 0), uint8_t(i * 4), uint8_t(red ? 0 : 255), 255};
        std::copy(rgba, rgba + 4, stripes + i * 4);
    }
    engine::Texture2D* texture = engine::Texture2D::createWithRGBA(stripes, kTexels, 1);
    ASSERT_NE(texture, nullptr);
    engine::Scene* scene = app.runScene();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    scene->addChild(sprite);
    sprite->setScale(100.f);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "mirrored" : "plain");
        sprite->setFlippedX(flipped);
        sprite->setPosition(568.f, 320.f);
        app.advance(1);
        const int left = 568 - kTexels * 50;
        for (int k = 0; k < kTexels; ++k) {
            const int x = left + 100 * k + 50;  // the middle of the k-th texel from the left
            if (x < 0 || x >= 1136) continue;
            const int texel = flipped ? kTexels - 1 - k : k;
            const TestApp::Pixel p = app.pixel(x, kHeight / 2);
            EXPECT_EQ(p.g, uint8_t(texel * 4)) << "column " << x;
            EXPECT_EQ(p.r, texel % 2 == 0 ? 255 : 0) << "column " << x;
        }
    }
}

}  // namespace
