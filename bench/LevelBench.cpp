// A level in the headless backend: the time from creating its scene to its first drawn frame, and the
// cost of one frame of the running level. Runs on the built asset tree (ZEMBRAK_ASSETS).
// Run: build/bench/level_bench

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/turn/LevelStart.h"

using namespace engine;

namespace {

bool startHeadless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RunOptions options;
    options.headless = true;
    if (const char* forced = std::getenv("ZEMBRAK_RENDERER")) options.rendererName = forced;
    Application::getInstance()->setOptions(options);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    files->setSearchPaths({"interfaces/SD", "levels/SD"});
    char dataDir[] = "/tmp/zembrak-bench-XXXXXX";
    if (mkdtemp(dataDir)) files->setWritablePath(dataDir);
    if (!GLView::createWithRect("bench", Rect(0.f, 0.f, 1136.f, 640.f))) return false;
    Director::getInstance()->setDesignResolutionSize(1136.f, 640.f, ResolutionPolicy::FixedWidth);
    return true;
}

bool started() {
    static bool ok = startHeadless();
    return ok;
}

/// Reading one pixel waits until the frame is really drawn.
void waitForFrame() {
    static uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(Director::getInstance()->getRenderer()->getSDLRenderer(), &one,
                         SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
}

void BM_LevelSceneToFirstFrame(benchmark::State& state) {
    if (!started()) return state.SkipWithError("no headless renderer");
    Director* director = Director::getInstance();
    LevelStart start;  // pack 1, mission 1, level 1
    for (auto _ : state) {
        Scene* scene = createLevelStartScene(start);
        if (!director->getRunningScene())
            director->runWithScene(scene);
        else
            director->replaceScene(scene);
        director->runFrame();
        waitForFrame();
    }
}
BENCHMARK(BM_LevelSceneToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFrame(benchmark::State& state) {
    if (!started()) return state.SkipWithError("no headless renderer");
    Director* director = Director::getInstance();
    Scene* scene = createLevelStartScene(LevelStart{});
    if (!director->getRunningScene())
        director->runWithScene(scene);
    else
        director->replaceScene(scene);
    for (int i = 0; i < 120; ++i) director->runFrame();  // past loading and the avatar's appearance
    for (auto _ : state) {
        director->runFrame();
        waitForFrame();
    }
    state.SetLabel(std::to_string(director->getRenderer()->getDrawCalls()) + " draw calls");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
