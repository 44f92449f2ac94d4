// Drawing through SDL's software renderer on the offscreen video driver, checked pixel by pixel.
// The window is 1136 x 640, so one design point is one pixel; pixel rows count from the top.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

constexpr int kHeight = 640;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!app.startRenderer(1136, kHeight)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
        scene = app.runScene();
    }

    /// The pixel under design point (x, y).
    TestApp::Pixel at(float x, float y) const { return app.pixel(int(x), kHeight - 1 - int(y)); }

    static void expectColour(TestApp::Pixel p, int r, int g, int b, const char* what) {
        EXPECT_NEAR(p.r, r, 2) << what;
        EXPECT_NEAR(p.g, g, 2) << what;
        EXPECT_NEAR(p.b, b, 2) << what;
    }

    DrawNode* rect(Node* parent, Vec2 from, Vec2 to, Color4F colour) {
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(from, to, colour);
        parent->addChild(d);
        return d;
    }

    /// A 2 x 2 texture: top row opaque blue, bottom row green at half opacity.
    static Texture2D* twoRowTexture() {
        const uint8_t rgba[16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 128, 0, 255, 0, 128};
        Texture2D* t = Texture2D::createWithRGBA(rgba, 2, 2);
        t->setAliasTexParameters();
        return t;
    }

    static Texture2D* white() { return TextureCache::getInstance()->whiteTexture(); }

    TestApp app;
    Scene* scene = nullptr;
};

TEST_F(ScreenshotTest, ShapesSpritesBlendingClippingAndRenderTextures) {
    // A coloured rectangle.
    rect(scene, Vec2(0.f, 0.f), Vec2(100.f, 100.f), Color4F(1.f, 0.f, 0.f, 1.f));

    // A sprite from an RGBA texture, scaled 20x: y 280..320 blue above, translucent green below.
    Sprite* sprite = Sprite::createWithTexture(twoRowTexture());
    sprite->setPosition(Vec2(300.f, 300.f));
    sprite->setScale(20.f);
    scene->addChild(sprite);

    // Additive: a red sprite (x 520..580) half over a green rectangle (x 450..550) adds up where they meet.
    rect(scene, Vec2(450.f, 50.f), Vec2(550.f, 150.f), Color4F(0.f, 100.f / 255.f, 0.f, 1.f));
    Sprite* glow = Sprite::createWithTexture(white());
    glow->setColor(Color3B(100, 0, 0));
    glow->setBlendMode(BlendMode::Additive);
    glow->setScale(60.f);
    glow->setPosition(Vec2(550.f, 100.f));
    scene->addChild(glow);

    // A clipping rectangle lets through only x 700..750 of a wider yellow rectangle.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(700.f, 0.f, 50.f, 100.f));
    scene->addChild(clip);
    rect(clip, Vec2(650.f, 0.f), Vec2(800.f, 100.f), Color4F(1.f, 1.f, 0.f, 1.f));

    // A render texture with its left half magenta, shown at (900, 300).
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    DrawNode* content = DrawNode::create();
    content->drawSolidRect(Vec2(0.f, 0.f), Vec2(32.f, 64.f), Color4F(1.f, 0.f, 1.f, 1.f));
    target->drawNode(content);
    target->setPosition(Vec2(900.f, 300.f));
    scene->addChild(target);

    app.advance(1);

    expectColour(at(50.f, 50.f), 255, 0, 0, "rectangle");
    expectColour(at(150.f, 50.f), 0, 0, 0, "outside the rectangle");
    expectColour(at(300.f, 310.f), 0, 0, 255, "sprite, top row");
    expectColour(at(300.f, 290.f), 0, 128, 0, "sprite, translucent bottom row");
    expectColour(at(300.f, 330.f), 0, 0, 0, "above the sprite");
    expectColour(at(500.f, 100.f), 0, 100, 0, "green alone");
    expectColour(at(535.f, 100.f), 100, 100, 0, "additive over green");
    expectColour(at(565.f, 100.f), 100, 0, 0, "additive over black");
    expectColour(at(725.f, 50.f), 255, 255, 0, "inside the clip");
    expectColour(at(675.f, 50.f), 0, 0, 0, "left of the clip");
    expectColour(at(775.f, 50.f), 0, 0, 0, "right of the clip");
    expectColour(at(916.f, 332.f), 255, 0, 255, "render texture, drawn half");
    expectColour(at(948.f, 332.f), 0, 0, 0, "render texture, clear half");

    std::vector<uint8_t> texels = target->readPixels();
    ASSERT_EQ(texels.size(), 64u * 64u * 4u);
    const uint8_t* left = &texels[(32 * 64 + 8) * 4];
    const uint8_t* right = &texels[(32 * 64 + 48) * 4];
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 255);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[3], 0) << "cleared to transparent";
}

TEST_F(ScreenshotTest, SpritesFromAPngThroughTheResourceRoot) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    std::filesystem::create_directories(app.resourcePath("images"));
    ASSERT_EQ(IMG_SavePNG(s, app.resourcePath("images/tile.png").c_str()), 0);
    SDL_FreeSurface(s);

    Sprite* tile = Sprite::create("images/tile.png");
    tile->setScale(10.f);
    tile->setPosition(Vec2(200.f, 200.f));
    scene->addChild(tile);
    Sprite* missing = Sprite::create("images/none.png");  // an empty sprite, drawn as nothing
    missing->setPosition(Vec2(400.f, 200.f));
    scene->addChild(missing);
    app.advance(1);
    EXPECT_EQ(tile->getContentSize(), Size(4.f, 4.f));
    expectColour(at(200.f, 200.f), 10, 200, 30, "png sprite");
    expectColour(at(400.f, 200.f), 0, 0, 0, "missing png");
}

TEST_F(ScreenshotTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    Texture2D* texture = twoRowTexture();
    auto addSprites = [&](int count, float y) {
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setScale(8.f);
            s->setPosition(Vec2(40.f + 30.f * float(i), y));
            scene->addChild(s);
        }
    };
    addSprites(20, 100.f);
    app.advanceDrawn();
    Renderer* renderer = app.director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getQuadsDrawn(), 20);
    EXPECT_EQ(renderer->getDrawCalls(), 1);

    // A shape between two runs of sprites splits them; so does another blend mode.
    rect(scene, Vec2(0.f, 300.f), Vec2(10.f, 310.f), Color4F(1.f, 1.f, 1.f, 1.f));
    addSprites(5, 400.f);
    app.advanceDrawn();
    EXPECT_EQ(renderer->getDrawCalls(), 3);
    Sprite* additive = Sprite::createWithTexture(texture);
    additive->setBlendMode(BlendMode::Additive);
    scene->addChild(additive);
    addSprites(1, 500.f);
    app.advanceDrawn();
    EXPECT_EQ(renderer->getDrawCalls(), 5);
    // An invisible sprite costs nothing and no longer splits the run.
    additive->setVisible(false);
    app.advanceDrawn();
    EXPECT_EQ(renderer->getDrawCalls(), 3);
}

TEST_F(ScreenshotTest, LabelLettersShareTheAtlasAndDrawInOneCall) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")) GTEST_SKIP() << "no DejaVu fonts";
    FileUtils::getInstance()->setResourceRoot("/usr/share/fonts/truetype/dejavu");
    Label* label = Label::createWithTTF("HHHHHHHHHH", "DejaVuSansMono.ttf", 40.f);
    label->setPosition(Vec2(568.f, 320.f));
    scene->addChild(label);
    app.advanceDrawn();
    EXPECT_EQ(app.director()->getRenderer()->getDrawCalls(), 1);
    EXPECT_EQ(app.director()->getRenderer()->getQuadsDrawn(), 10);
    // The middle of the first H's left stem is lit.
    Sprite* h = label->getLetter(0);
    ASSERT_NE(h, nullptr);
    Rect box = h->getBoundingBox();
    Vec2 origin = label->convertToWorldSpace(box.origin);
    int lit = 0;
    for (float x = origin.x; x < origin.x + box.size.width; x += 1.f) lit += at(x, origin.y + box.size.height * 0.5f).r > 128;
    EXPECT_GE(lit, 4) << "two stems and a bar cross the middle row";
}

/// Sprites of a 4 x 2 image, plain, flipped and (where the renderer can) from a frame turned in its
/// sheet, each scaled 10x, must show the image's pixels in the right places.
void expectFramesShowTheOriginalImage(TestApp& app, Scene* scene, bool withTurnedFrames) {
    // Pixel (c, r) of the image, r from the top, has red 30 * (r * 4 + c + 1).
    auto red = [](int c, int r) { return 30 * (r * 4 + c + 1); };
    std::vector<uint8_t> plain, turned(2 * 4 * 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) plain.insert(plain.end(), {uint8_t(red(c, r)), 0, 0, 255});
    // A packer's turned copy: 90 degrees clockwise, 2 wide and 4 high; (c, r) lands at (1 - r, c).
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            uint8_t* p = &turned[(size_t(c) * 2 + size_t(1 - r)) * 4];
            p[0] = uint8_t(red(c, r));
            p[3] = 255;
        }
    Texture2D* plainTexture = Texture2D::createWithRGBA(plain.data(), 4, 2);
    Texture2D* turnedTexture = Texture2D::createWithRGBA(turned.data(), 2, 4);
    plainTexture->setAliasTexParameters();
    turnedTexture->setAliasTexParameters();
    SpriteFrame* turnedFrame = SpriteFrame::create(turnedTexture, Rect(0.f, 0.f, 4.f, 2.f), true, Vec2(), Size(4.f, 2.f));

    struct Case {
        const char* name;
        Sprite* sprite;
        bool mirrorX, mirrorY;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, Sprite* sprite, bool flipX, bool flipY) {
        sprite->setFlippedX(flipX);
        sprite->setFlippedY(flipY);
        cases.push_back({name, sprite, flipX, flipY});
    };
    add("plain", Sprite::createWithTexture(plainTexture), false, false);
    add("flipped x", Sprite::createWithTexture(plainTexture), true, false);
    add("flipped y", Sprite::createWithTexture(plainTexture), false, true);
    add("flipped both", Sprite::createWithTexture(plainTexture), true, true);
    if (withTurnedFrames) {
        add("turned in the sheet", Sprite::createWithSpriteFrame(turnedFrame), false, false);
        add("turned and flipped x", Sprite::createWithSpriteFrame(turnedFrame), true, false);
        add("turned and flipped y", Sprite::createWithSpriteFrame(turnedFrame), false, true);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].sprite->setScale(10.f);
        cases[i].sprite->setPosition(Vec2(100.f + 100.f * float(i), 300.f));
        scene->addChild(cases[i].sprite);
    }
    app.advance(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.sprite->getContentSize(), Size(4.f, 2.f)) << c.name;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 4; ++col) {
                int shownC = c.mirrorX ? 3 - col : col, shownR = c.mirrorY ? 1 - r : r;
                int px = 100 * int(i + 1) - 20 + 10 * shownC + 5, py = 310 - 10 * shownR - 5;
                EXPECT_EQ(app.pixel(px, kHeight - 1 - py).r, red(col, r)) << c.name << ", image pixel " << col << "," << r;
            }
    }
}

TEST_F(ScreenshotTest, FlippedSpritesMirrorTheirImage) { expectFramesShowTheOriginalImage(app, scene, false); }

// SDL's software renderer cannot show a frame turned in its sheet exactly (no rectangle copy can turn,
// and its triangles misplace texels by up to one): the turn is checked on the OpenGL renderer.
TEST(ScreenshotOpenGLTest, FramesTurnedInTheSheetAndFlipped) {
    TestApp app;
    if (!app.startRenderer(1136, kHeight, "opengl")) GTEST_SKIP() << "no OpenGL renderer: " << app.error();
    expectFramesShowTheOriginalImage(app, app.runScene(), true);
}

}  // namespace
