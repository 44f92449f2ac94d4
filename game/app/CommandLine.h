#pragma once
// The program's command line: what to run (the game, or a level-designer tool) and how.

#include <string>
#include <vector>

#include "engine/app/Application.h"


struct CommandLine {
    engine::RunOptions run;
    std::string assetsDir;  // resource root override
    std::string dataDir;    // writable directory override
    std::string language;   // device language override ("es", "en", ...)
    bool seedGiven = false;
    unsigned long long seed = 0;
    bool verbose = false;
    bool help = false;
    /// "--no-video": the rewarded-video service has no video to offer.
    bool noVideo = false;
    /// "--trace FILE": write the game's events (avatar moves, level end) one per line, for tests.
    std::string traceFile;
    /// "--monkey N": feed N random events through the screens, headless (0: not a monkey run).
    long monkeyEvents = 0;
    /// "--monkey-profile rich": the monkey starts from a profile with everything open (default: a fresh one).
    bool monkeyRich = false;
    /// "--start level:PACK,MISSION,LEVEL" (1-based): open that level directly.
    std::string start;
    /// Level-designer tools.
    std::string renderMap;
    std::string renderOut;  // "--out FILE": --render-map's PNG, or --solve's solution as an input script
    std::string renderBackground;  // "--background COLOR" of --render-map (empty: transparent)
    bool renderObjects = false;    // "--objects": --render-map also draws the tile objects
    std::vector<std::string> route;  // FILE LAYER X1,Y1 X2,Y2
    /// "--check-level level:P,M,L" or "--check-level FILE.tmx": check that a level's files agree.
    std::string checkLevel;
    /// "--check-campaign": the same checks over every shipped level.
    bool checkCampaign = false;
    /// "--map-root DIR": the folder a designer tool's map may reach into (default: the map's folder).
    std::string mapRoot;
    /// "--solve level:PACK,MISSION,LEVEL": the fewest moves that win the level, and how.
    std::string solve;
    std::string goal = "exit";  // "--goal": exit, no-alert, all-loot, challenges
    std::string loadout;        // "--loadout ID:CHARGES,...": the functions carried in
    std::string without;        // "--without ID,...": functions the solution may not use
    long stateCap = 0;          // "--states N": the solver's state cap (0: its default)
};

struct CommandLineResult {
    CommandLine options;
    bool ok = true;
    std::string error;  // one line
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string commandLineHelp();

