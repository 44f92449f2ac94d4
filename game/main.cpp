// zembrak: the game, and the level designers' command-line tools.

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlatformPaths.h"
#include "game/app/AppDelegate.h"
#include "game/app/CommandLine.h"
#include "game/app/SolveCommand.h"
#include "game/core/Trace.h"
#include "game/core/VideoService.h"
#include "game/app/LevelCheckCommand.h"
#include "game/app/MapCommands.h"
#include "game/app/Monkey.h"
#include "game/app/ScriptTargets.h"
#include "game/story/Episodes.h"
#include "game/app/LevelStart.h"

namespace {

/// Options that cannot work end the program before it starts, with one line on stderr.
int refuse(const std::string& why) {
    std::fprintf(stderr, "zembrak: %s\n", why.c_str());
    return engine::Application::kExitRefused;
}

/// The resource root in force must hold the asset tree; otherwise every screen would be black.
bool checkResourceRoot(const CommandLine& cl, std::string& why) {
    const std::string root = engine::FileUtils::getInstance()->getResourceRoot();
    if (AppDelegate::holdsAssetTree(root)) return true;
    if (cl.assetsDir.empty()) {
        why = "no asset tree at " + root + " (the default, beside the program); build it or name one with --assets DIR";
    } else {
        why = "--assets " + root + " is not an asset tree (a folder with interfaces/SD or levels/SD)";
    }
    return false;
}

/// The one line for a trace file that cannot be written, with the reason.
void reportTrace(const CommandLine& cl) {
    std::fprintf(stderr, "zembrak: cannot write the trace file %s (%s)\n", cl.traceFile.c_str(),
                 trace::error().c_str());
}

/// A trace that lost lines (a full disk) ends the run with one line and, unless the run failed
/// otherwise, the exit code of an output that cannot be written.
int closeTrace(const CommandLine& cl, int code) {
    if (cl.traceFile.empty() || trace::close()) return code;
    reportTrace(cl);
    return code ? code : engine::Application::kExitCannotWrite;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the kernel would kill the program at its write; ignored, the
    // write fails with EFBIG and is reported as any output that cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::installPlatformPaths();  // before anything asks for a default folder
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.ok) return refuse(parsed.error);
    const CommandLine& cl = parsed.options;
    if (cl.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    engine::setVerbose(cl.verbose);
    // The level designers' tools run instead of the game.
    if (!cl.renderMap.empty())
        return mapcommands::runRenderMap(cl.renderMap, cl.renderOut, cl.mapRoot, cl.renderBackground, cl.renderObjects,
                                         std::cerr);
    if (!cl.route.empty()) return mapcommands::runRoute(cl.route, cl.mapRoot, std::cout, std::cerr);
    if (!cl.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(cl.assetsDir);
    if (std::string why; !checkResourceRoot(cl, why)) return refuse(why);
    if (!cl.solve.empty()) return solve_command::run(cl, std::cout, std::cerr);
    if (!cl.checkLevel.empty()) return level_check_command::runCheckLevel(cl.checkLevel, cl.mapRoot, std::cout, std::cerr);
    if (cl.checkCampaign) return level_check_command::runCheckCampaign(std::cout, std::cerr);
    if (!cl.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
    if (!cl.language.empty()) engine::setDeviceLanguageOverride(cl.language);
    // Without --seed every run differs; with it, a run (and a replay of its script) repeats exactly.
    const unsigned long long seed = cl.seedGiven ? cl.seed : static_cast<unsigned long long>(std::time(nullptr));
    engine::Random::instance().seed(seed);

    AppDelegate app;
    if (episodes::isEpisodeStart(cl.start)) {
        int number = 0;
        if (std::string why; !episodes::parseEpisodeStart(cl.start, number, why))
            return refuse("--start " + cl.start + ": " + why);
        app.setFirstScene([number] { return episodes::createStartScene(number); });
    } else if (!cl.start.empty()) {
        LevelStart start;
        if (!parseLevelStart(cl.start, start))
            return refuse("--start needs level:PACK,MISSION,LEVEL, desktop, jobs:PACK, network:PACK,MISSION (1-based) or episode:N");
        if (std::string why; !checkLevelStart(start, why)) return refuse("--start " + cl.start + ": " + why);
        app.setFirstScene([start] { return createLevelStartScene(start); });
    }
    if (!cl.traceFile.empty() && !trace::open(cl.traceFile)) {
        reportTrace(cl);
        return engine::Application::kExitCannotWrite;
    }
    // The stand-in video lives as long as the program; the screens reach it through rewardedVideo().
    static VideoService video(!cl.noVideo);
    setRewardedVideo(&video);
    script_targets::install();
    if (cl.monkeyEvents <= 0) {
        engine::Application::getInstance()->setOptions(cl.run);
        return closeTrace(cl, engine::Application::getInstance()->run(app));
    }
    // The monkey ends the run itself once its events are fed (or --frames does, earlier).
    engine::RunOptions run = cl.run;
    if (run.frames < 0) run.frames = std::numeric_limits<long>::max();
    engine::Application::getInstance()->setOptions(run);
    if (cl.monkeyRich) Monkey::writeRichProfile();
    Monkey monkey(seed, cl.monkeyEvents, cl.monkeyRich);
    monkey.install();
    return closeTrace(cl, monkey.finish(engine::Application::getInstance()->run(app)));
}
