// A level in the headless backend: the time from creating its scene to its first drawn frame, and the
// cost of one frame of the running level. Runs on the built asset tree (ZEMBRAK_ASSETS).
// Run: build/bench/level_bench

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "HeadlessBench.h"
#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/LevelStart.h"

using namespace engine;

namespace {

/// The built asset tree with the start-up search paths, and a writable folder of its own.
bool startLevelBench() {
    static const bool started = [] {
        if (!bench::startHeadless()) return false;
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"interfaces/SD", "levels/SD"});
        char dataDir[] = "/tmp/zembrak-bench-XXXXXX";
        if (mkdtemp(dataDir)) files->setWritablePath(dataDir);
        return true;
    }();
    return started;
}

void BM_LevelSceneToFirstFrame(benchmark::State& state) {
    if (!startLevelBench()) return state.SkipWithError("no headless renderer");
    Director* director = Director::getInstance();
    LevelStart start;  // pack 1, mission 1, level 1
    for (auto _ : state) {
        Scene* scene = createLevelStartScene(start);
        if (!director->getRunningScene())
            director->runWithScene(scene);
        else
            director->replaceScene(scene);
        director->runFrame();
        bench::waitForFrame();
    }
}
BENCHMARK(BM_LevelSceneToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFrame(benchmark::State& state) {
    if (!startLevelBench()) return state.SkipWithError("no headless renderer");
    Director* director = Director::getInstance();
    Scene* scene = createLevelStartScene(LevelStart{});
    if (!director->getRunningScene())
        director->runWithScene(scene);
    else
        director->replaceScene(scene);
    for (int i = 0; i < 120; ++i) director->runFrame();  // past loading and the avatar's appearance
    for (auto _ : state) {
        director->runFrame();
        bench::waitForFrame();
    }
    state.SetLabel(bench::frameLabel());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
