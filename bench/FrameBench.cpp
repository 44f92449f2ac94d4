// Cost of one frame (actions, updates and drawing) in the headless backend: 2,000 animated sprites from
// one sheet and 200 labels. Run: build/bench/frame_bench [--renderer NAME through ZEMBRAK_RENDERER].

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessBench.h"
#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 200;
constexpr int kFrameW = 48, kFrameH = 64, kFrames = 8;
const char* kFontDir = "/usr/share/fonts/truetype/dejavu";

/// One sheet of eight 48 x 64 frames with soft (alpha-blended) edges.
Animation* makeSheetAnimation() {
    const int w = kFrameW * kFrames, h = kFrameH;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored row by row, four bytes each, so with w = 384 the pixel at x = 50,
            // y = 1 starts at byte (384 + 50) * 4 = 1736.
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            int frame = x / kFrameW;
            // The casts keep the low eight bits: frame 7 gives 280, stored as 24, while its green
            // is 255 - 140 = 115. Each frame still has its own colour.
            p[0] = uint8_t(40 * frame);
            p[1] = uint8_t(255 - 20 * frame);
            p[2] = uint8_t(x * 3);
            // Alpha climbs from 0 at a frame's left column to 47 * 255 / 48 = 249 at its right
            // one, so no pixel is fully opaque.
            p[3] = uint8_t((x % kFrameW) * 255 / kFrameW);
        }
    Texture2D* sheet = Texture2D::createWithRGBA(pixels.data(), w, h);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < kFrames; ++i) {
        SpriteFrame* frame = SpriteFrame::create(sheet, Rect(float(i * kFrameW), 0.f, kFrameW, kFrameH), false,
                                                 Vec2(), Size(kFrameW, kFrameH));
        // The cache must hold these names before buildScene creates its sprites, because it looks
        // up "bench_0" there.
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, "bench_" + std::to_string(i));
        frames.push_back(frame);
    }
    return Animation::createWithSpriteFrames(frames, 0.05f);
}

Scene* buildScene() {
    Scene* scene = Scene::create();
    Animation* animation = makeSheetAnimation();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("bench_0");
        // Steps of 37 and 53 scatter the sprites the same way on every run. The pair of
        // coordinates first repeats after 45,440 sprites, so no two of the 2,000 share a position.
        sprite->setPosition(Vec2(float((i * 37) % 1136), float((i * 53) % 640)));
        // Each sprite gets its own action objects, because an action stores its target and elapsed
        // time; only the animation is passed to all of them.
        sprite->runAction(RepeatForever::create(Animate::create(animation)));
        scene->addChild(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
        Label* label = Label::createWithTTF("label " + std::to_string(i), "DejaVuSansMono.ttf", 18.f);
        label->setPosition(Vec2(float((i * 97) % 1136), float((i * 31) % 640)));
        scene->addChild(label);
    }
    return scene;
}

void BM_Frame(benchmark::State& state) {
    if (!bench::startHeadless()) return state.SkipWithError("no headless renderer");
    FileUtils::getInstance()->setResourceRoot(kFontDir);
    Director* director = Director::getInstance();
    director->runWithScene(buildScene());
    // One frame runs before timing starts, so work done only on the first frame stays out of the
    // result.
    director->runFrame();
    for (auto _ : state) {
        director->runFrame();
        // The wait belongs inside the timed loop; without it the drawing might not be counted.
        bench::waitForFrame();
    }
    state.SetLabel(bench::frameLabel());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
