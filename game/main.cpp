// zembrak: the game, and the level designers' command-line tools.

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/app/CommandLine.h"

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
    if (!cl.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(cl.assetsDir);
    if (!cl.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
    if (!cl.language.empty()) engine::setDeviceLanguageOverride(cl.language);
    // Without --seed every run differs; with it, a run (and a replay of its script) repeats exactly.
    engine::Random::instance().seed(cl.seedGiven ? cl.seed : static_cast<unsigned long long>(std::time(nullptr)));

    AppDelegate app;
    engine::Application::getInstance()->setOptions(cl.run);
    return engine::Application::getInstance()->run(app);
}
