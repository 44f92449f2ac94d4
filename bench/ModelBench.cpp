// The level model alone, without a scene: avatar moves on the first shipped level, each move played
// through all its phases (start, arrival, and a pad's teleport when the avatar steps on one), as a
// solver or a level checker runs them, and whole security turns of 64 bots on one node graph (the
// walks complete at once: the model has no animation to wait for). Reports moves and turns per second.
// Run: build/bench/model_bench

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelModel.h"
#include "game/model/Solver.h"
#include "game/model/TMXPathfinding.h"
#include "game/model/UpgradesFile.h"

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
    state.counters["moves"] = double(model.challengeCounter(challenge_rules::kMoves));
    state.SetLabel("items = avatar moves");
}
BENCHMARK(BM_ModelMoves)->Unit(benchmark::kMillisecond);

/// A square grid of nodes three tiles apart, every neighbour joined; the avatar on `avatar`.
std::string gridLevel(int nodes, std::vector<engine::Vec2>& nodeTiles, engine::Vec2 avatar = {0, 0}) {
    const int side = (nodes - 1) * 3 + 1;
    std::string csv;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool node = x % 3 == 0 && y % 3 == 0;
            const bool path = (y % 3 == 0) != (x % 3 == 0);
            csv += node ? "1" : path ? "21" : "0";
            if (x + 1 < side || y + 1 < side) csv += ',';
            if (node) nodeTiles.push_back({float(x), float(y)});
        }
        csv += '\n';
    }
    const std::string size = std::to_string(side);
    return "<map orientation=\"isometric\" width=\"" + size + "\" height=\"" + size +
           "\" tilewidth=\"128\" tileheight=\"64\"><layer name=\"nodes0\" width=\"" + size + "\" height=\"" +
           size + "\"><data encoding=\"csv\">" + csv +
           "</data></layer><objectgroup name=\"actors\"><object gid=\"51\" x=\"" + std::to_string(int(avatar.x + 1) * 64) +
           "\" y=\"" + std::to_string(int(avatar.y + 1) * 64) + "\"/></objectgroup><objectgroup name=\"cameras\"/></map>";
}

/// 64 bots of the four kinds, each on a square loop of four nodes somewhere on the grid.
std::vector<BOT_INFO> sixtyFourBots(const LevelModel& model) {
    std::vector<BOT_INFO> bots;
    for (int i = 0; i < 64; ++i) {
        const float x = float((i % 8) * 6 + 3), y = float((i / 8) * 6 + 3);
        BOT_INFO info;
        info.type = i % kBotTypeCount;
        info.route.tiles = {{x, y}, {x + 3, y}, {x + 3, y + 3}, {x, y + 3}};
        for (const engine::Vec2& t : info.route.tiles)
            info.route.positions.push_back(model.geometry().tilePixelCoordinateFromTile(t));
        bots.push_back(info);
    }
    return bots;
}

void BM_SecurityTurn64Bots(benchmark::State& state) {
    std::vector<engine::Vec2> nodes;
    const std::string tmx = gridLevel(16, nodes);
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;
    if (!model.buildFromString(tmx, setup)) return state.SkipWithError("the grid level does not build");
    model.applyMapEvent(MapEvent::AvatarAppeared);
    model.addBots(sixtyFourBots(model));
    if (model.botIndices().size() != 64) return state.SkipWithError("not every bot was placed");
    size_t events = 0;
    for (auto _ : state) {
        LevelEvents detect = model.botsVisionDetect();
        LevelEvents moves = model.processIATurn();
        LevelEvents after = model.showBotsVision();
        events += detect.size() + moves.size() + after.size();
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["events_per_turn"] = double(events) / double(state.iterations());
    state.SetLabel("items = security turns of 64 bots");
}
BENCHMARK(BM_SecurityTurn64Bots)->Unit(benchmark::kMicrosecond);

/// Every function's targets from the avatar's node, at the widest reach the tiers give (4 node steps;
/// ping 5, delete 3), on an 8 x 8 grid of 64 nodes with 32 bots of the four kinds pacing squares round
/// the avatar in the middle.
void BM_FunctionTargets64Nodes32Bots(benchmark::State& state) {
    std::vector<engine::Vec2> nodes;
    const std::string tmx = gridLevel(8, nodes, {9, 9});
    LevelModel model;
    LevelSetup setup;
    setup.level = 1;
    if (!model.buildFromString(tmx, setup)) return state.SkipWithError("the grid level does not build");
    model.applyMapEvent(MapEvent::AvatarAppeared);
    std::vector<BOT_INFO> bots;
    for (int i = 0; i < 32; ++i) {
        const float x = float((i % 7) * 3), y = float((i / 7) * 3);
        BOT_INFO info;
        info.type = i % kBotTypeCount;
        info.route.tiles = {{x, y}, {x + 3, y}, {x + 3, y + 3}, {x, y + 3}};
        for (const engine::Vec2& t : info.route.tiles)
            info.route.positions.push_back(model.geometry().tilePixelCoordinateFromTile(t));
        bots.push_back(info);
    }
    model.addBots(bots);
    if (model.botIndices().size() != 32) return state.SkipWithError("not every bot was placed");
    const int reach[6] = {4, 4, 4, 4, 5, 3};
    size_t targets = 0;
    // The avatar stands on (9,9) and (12,9) by turns, so that every iteration searches afresh (the
    // routes found are kept only while the avatar stays on its node).
    engine::Vec2& avatar = model.actors()[size_t(model.avatarIndex())].tile;
    bool other = false;
    for (auto _ : state) {
        avatar = (other = !other) ? engine::Vec2(12, 9) : engine::Vec2(9, 9);
        for (int function : {0, 2}) targets += model.nodeTargets(function, reach[function]).size();
        for (int function : {1, 3, 4, 5}) targets += model.botTargets(function, reach[function]).size();
        model.clearTargets();
        benchmark::DoNotOptimize(targets);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["targets"] = double(targets) / double(state.iterations());
    state.SetLabel("items = all six functions' targets");
}
BENCHMARK(BM_FunctionTargets64Nodes32Bots)->Unit(benchmark::kMicrosecond);

}  // namespace

/// Every shipped level of the first pack solved for the fewest moves to its exit, one after the
/// other: the time of all of them, the states found, the states a second, and the level that took
/// the most states (pack, mission, level, 1-based) with its states and moves.
void BM_SolveFirstPack(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    files->setSearchPaths({"levels/SD", ""});
    UPGRADE_TABLE table;
    upgrades_file::load(table);
    ProfileRecord record;
    record.initRecord(0);
    record.setUpgradeTable(table);
    size_t states = 0, hardestStates = 0;
    int hardest = 0, hardestMoves = 0;
    for (auto _ : state) {
        states = 0;
        for (int level = 0; level < 18; ++level) {
            state.PauseTiming();
            record.header().currentMission = level / 3;
            record.header().currentLevel = level % 3;
            LevelModel model;
            if (!level_files::load(model, level_files::setupFromRecord(record))) return state.SkipWithError("a level is missing");
            state.ResumeTiming();
            const solver::Result result = solver::solve(model);
            if (result.status != solver::Result::Status::Solved) return state.SkipWithError("a level is not solved");
            states += result.states;
            if (result.states > hardestStates) {
                hardestStates = result.states;
                hardest = 100 + (level / 3 + 1) * 10 + level % 3 + 1;
                hardestMoves = result.moves;
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * states));
    state.counters["states"] = double(states);
    state.counters["hardest"] = hardest;
    state.counters["hardest_states"] = double(hardestStates);
    state.counters["hardest_moves"] = hardestMoves;
    state.SetLabel("items = states");
}
BENCHMARK(BM_SolveFirstPack)->Unit(benchmark::kMillisecond);

/// The level of the first pack whose search finds the most states (1,5,2: three keys to a hub over
/// two floors), solved from its start: the time a hint or a level check takes at its worst.
void BM_SolveHardestLevel(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZEMBRAK_ASSETS);
    files->setSearchPaths({"levels/SD", ""});
    ProfileRecord record;
    record.initRecord(0);
    record.header().currentMission = 4;
    record.header().currentLevel = 1;
    LevelModel model;
    if (!level_files::load(model, level_files::setupFromRecord(record))) return state.SkipWithError("no level 1,5,2");
    solver::Result result;
    for (auto _ : state) result = solver::solve(model);
    state.SetItemsProcessed(int64_t(state.iterations() * result.states));
    state.counters["states"] = double(result.states);
    state.counters["moves"] = result.moves;
    state.SetLabel("items = states");
}
BENCHMARK(BM_SolveHardestLevel)->Unit(benchmark::kMillisecond);

// A route corner to corner on a full grid of nodes, N x N tiles: the search's cost in the cells it
// meets (798 steps at 400 x 400, 160,000 tiles).
void BM_RouteFullGrid(benchmark::State& state) {
    const int side = int(state.range(0));
    GridNodeLayer grid(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) grid.setGid(x, y, 2);
    TMXPathfinding search(grid, 18, 21);
    const engine::Vec2 corner{float(side - 1), float(side - 1)};
    for (auto _ : state) {
        const std::vector<engine::Vec2> route = search.path({0, 0}, corner);
        benchmark::DoNotOptimize(route.data());
        if (route.back() != corner) state.SkipWithError("no route");
    }
}
BENCHMARK(BM_RouteFullGrid)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
