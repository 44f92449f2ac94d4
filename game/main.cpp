// zembrak: the game, and the level designers' command-line tools.

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/CommandLine.h"
#include "game/app/Trace.h"
#include "game/app/MapCommands.h"
#include "game/app/ScriptTargets.h"
#include "game/turn/LevelStart.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "zembrak: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& cl = parsed.options;
    if (cl.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    engine::setVerbose(cl.verbose);
    // The level designers' tools run instead of the game.
    if (!cl.renderMap.empty()) return mapcommands::runRenderMap(cl.renderMap, cl.renderOut, cl.mapRoot, std::cerr);
    if (!cl.route.empty()) return mapcommands::runRoute(cl.route, cl.mapRoot, std::cout, std::cerr);
    if (!cl.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(cl.assetsDir);
    if (!cl.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
    if (!cl.language.empty()) engine::setDeviceLanguageOverride(cl.language);
    // Without --seed every run differs; with it, a run (and a replay of its script) repeats exactly.
    engine::Random::instance().seed(cl.seedGiven ? cl.seed : static_cast<unsigned long long>(std::time(nullptr)));

    if (!cl.traceFile.empty() && !trace::open(cl.traceFile)) {
        std::fprintf(stderr, "zembrak: cannot write the trace file %s\n", cl.traceFile.c_str());
        return 2;
    }

    AppDelegate app;
    if (!cl.start.empty()) {
        LevelStart start;
        if (!parseLevelStart(cl.start, start)) {
            std::fprintf(stderr, "zembrak: --start needs level:PACK,MISSION,LEVEL (1-based)\n");
            return 2;
        }
        app.setFirstScene([start] { return createLevelStartScene(start); });
    }
    engine::Application::getInstance()->setOptions(cl.run);
    script_targets::install();
    return engine::Application::getInstance()->run(app);
}
