// The level model alone, without a scene: avatar moves on the first shipped level, each move played
// through all its phases (start, arrival, and a pad's teleport when the avatar steps on one), as a
// solver or a level checker runs them. Reports moves per second.
// Run: build/bench/model_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/LevelModel.h"

namespace {

constexpr int kMovesPerRun = 10000;

const engine::TmxMap* firstLevelMap() {
    static engine::TmxMap map;
    static const bool loaded = [] {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ZEMBRAK_ASSETS);
        files->setSearchPaths({"levels/SD"});
        return bool(map.loadFromFile("maps/pack1/mission1/level1/sector1.tmx"));
    }();
    return loaded ? &map : nullptr;
}

/// One move to the `choice`-th joined neighbour that is not the exit (the level would end there);
/// false when the avatar has nowhere to go.
bool playMove(LevelModel& model, unsigned choice) {
    const ActorRecord* avatar = model.avatar();
    std::vector<engine::Vec2> next = model.graph(avatar->floor)->neighbours(avatar->tile);
    std::vector<engine::Vec2> allowed;
    for (const engine::Vec2& tile : next) {
        bool exit = false;
        for (const ActorRecord& actor : model.actors()) exit = exit || (actor.tag == ActorTag::kExit && actor.tile == tile);
        if (!exit) allowed.push_back(tile);
    }
    if (allowed.empty()) return false;
    benchmark::DoNotOptimize(model.startMove(allowed[choice % allowed.size()]));
    const LevelEvents end = model.endMove();
    if (!end.empty() && end.back().kind == LevelEventKind::TeleportStarted) {
        benchmark::DoNotOptimize(model.teleportVanished());
        benchmark::DoNotOptimize(model.teleportCameraArrived());
        benchmark::DoNotOptimize(model.teleportArrived());
    }
    return true;
}

void BM_ModelMoves(benchmark::State& state) {
    const engine::TmxMap* map = firstLevelMap();
    if (!map) return state.SkipWithError("the first level's map is not in the asset tree");
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;  // no movement hint: moves start at once
    for (auto _ : state) {
        state.PauseTiming();
        model.build(*map, setup);
        model.applyMapEvent(MapEvent::AvatarAppeared);
        state.ResumeTiming();
        unsigned seed = 12345;
        for (int i = 0; i < kMovesPerRun; ++i) {
            seed = seed * 1103515245u + 12345u;
            if (!playMove(model, seed >> 16)) return state.SkipWithError("the avatar is stuck");
        }
    }
    state.SetItemsProcessed(state.iterations() * kMovesPerRun);
    state.counters["moves"] = double(model.challengeCounter(level_rules::kChallengeMoves));
    state.SetLabel("items = avatar moves");
}
BENCHMARK(BM_ModelMoves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
