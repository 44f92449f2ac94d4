#include "game/app/CommandLine.h"

#include <cerrno>
#include <cstdlib>


namespace {
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

bool parseSeed(const std::string& text, unsigned long long& out) {
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

/// "FILE" or "FILE@FRAME".
bool parseScreenshot(const std::string& text, std::string& file, long& frame) {
    size_t at = text.rfind('@');
    frame = -1;
    file = text;
    if (at == std::string::npos) return !file.empty();
    file = text.substr(0, at);
    return !file.empty() && parseLong(text.substr(at + 1), frame) && frame >= 0;
}
}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    bool monkeyProfileGiven = false;
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.error = why;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.run.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-video") {
            o.noVideo = true;
        } else if (a == "--frames") {
            if (!value(v) || !parseLong(v, o.run.frames) || o.run.frames < 0) return fail("--frames needs a count");
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--lang") {
            if (!value(o.language)) return fail("--lang needs a language code");
        } else if (a == "--seed") {
            if (!value(v) || !parseSeed(v, o.seed)) return fail("--seed needs a non-negative number");
            o.seedGiven = true;
        } else if (a == "--screenshot") {
            engine::Screenshot shot;
            if (!value(v) || !parseScreenshot(v, shot.file, shot.frame))
                return fail("--screenshot needs FILE or FILE@FRAME");
            // Several are fine, each at its frame; two into one file would keep only the later picture.
            for (const engine::Screenshot& earlier : o.run.screenshots)
                if (earlier.file == shot.file) return fail("--screenshot " + shot.file + " is given twice");
            o.run.screenshots.push_back(shot);
        } else if (a == "--input") {
            if (!value(o.run.inputScript)) return fail("--input needs a script file");
        } else if (a == "--record") {
            if (!value(o.run.recordFile)) return fail("--record needs a file");
        } else if (a == "--renderer") {
            if (!value(o.run.rendererName)) return fail("--renderer needs a driver name");
        } else if (a == "--frame-times") {
            if (!value(o.run.frameTimesFile)) return fail("--frame-times needs a file");
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return fail("--trace needs a file");
        } else if (a == "--monkey") {
            if (!value(v) || !parseLong(v, o.monkeyEvents) || o.monkeyEvents <= 0)
                return fail("--monkey needs a number of events");
        } else if (a == "--monkey-profile") {
            if (!value(v) || (v != "fresh" && v != "rich")) return fail("--monkey-profile needs fresh or rich");
            o.monkeyRich = v == "rich";
            monkeyProfileGiven = true;
        } else if (a == "--start") {
            if (!value(o.start)) return fail("--start needs a screen: level:P,M,L, desktop, jobs:P, network:P,M or episode:N");
        } else if (a == "--render-map") {
            if (!value(o.renderMap)) return fail("--render-map needs a .tmx file");
        } else if (a == "--out") {
            if (!value(o.renderOut)) return fail("--out needs a file");
        } else if (a == "--background") {
            if (!value(o.renderBackground)) return fail("--background needs a colour #RRGGBB or #AARRGGBB");
        } else if (a == "--objects") {
            o.renderObjects = true;
        } else if (a == "--check-level") {
            if (!value(o.checkLevel)) return fail("--check-level needs level:PACK,MISSION,LEVEL or FILE.tmx");
        } else if (a == "--check-campaign") {
            o.checkCampaign = true;
        } else if (a == "--map-root") {
            if (!value(o.mapRoot)) return fail("--map-root needs a folder");
        } else if (a == "--solve") {
            if (!value(o.solve)) return fail("--solve needs level:PACK,MISSION,LEVEL or FILE.tmx");
        } else if (a == "--goal") {
            if (!value(o.goal)) return fail("--goal needs exit, no-alert, all-loot or challenges");
        } else if (a == "--loadout") {
            if (!value(o.loadout)) return fail("--loadout needs ID:CHARGES,...");
        } else if (a == "--without") {
            if (!value(o.without)) return fail("--without needs function ids, e.g. 4 or 0,4");
        } else if (a == "--states") {
            if (!value(v) || !parseLong(v, o.stateCap) || o.stateCap <= 0) return fail("--states needs a number");
        } else if (a == "--route") {
            for (int k = 0; k < 4; ++k) {
                if (!value(v)) return fail("--route needs FILE.tmx LAYER X1,Y1 X2,Y2");
                o.route.push_back(v);
            }
        } else {
            return fail("unknown option " + a + " (see --help)");
        }
    }
    if (!o.renderMap.empty() && o.renderOut.empty()) return fail("--render-map needs --out FILE.png");
    if (o.monkeyEvents > 0 && !o.run.inputScript.empty()) return fail("--monkey makes its own input: drop --input");
    if (monkeyProfileGiven && o.monkeyEvents <= 0) return fail("--monkey-profile goes with --monkey N");
    if (o.monkeyRich && o.dataDir.empty())
        return fail("--monkey-profile rich writes its own save file: give it a --data-dir");
    if (o.monkeyEvents > 0) o.run.headless = true;
    return r;
}

std::string commandLineHelp() {
    return "usage: zembrak [options]\n"
           "  --headless             run without a display (offscreen video, silent audio)\n"
           "  --frames N             run N frames, then exit (headless default: 600, or 60 after the script)\n"
           "  --assets DIR           resource root (default: the assets folder next to the program)\n"
           "  --data-dir DIR         writable directory for the save file and settings\n"
           "  --lang CODE            device language (es gives Spanish, anything else English)\n"
           "  --seed N               seed of the random source\n"
           "  --screenshot FILE[@F]  write a PNG of frame F (default: the last frame); may be given again\n"
           "                         for more frames, each into its own file\n"
           "  --input FILE           replay a script of timed events (FRAME tap|down|move|up X Y, FRAME key NAME)\n"
           "  --record FILE          write this session's events in the script format\n"
           "  --monkey N             headless: feed N random taps, drags and keys through every screen (with\n"
           "                         --seed to repeat a run); ends with one summary line, exit 4 on a failure\n"
           "  --monkey-profile fresh|rich   the monkey's profile: a new one (default), or one with every function\n"
           "                         unlocked, charged, equipped and upgraded, plenty of bitcoins and every pack,\n"
           "                         mission and level open (with it the monkey also opens the story episodes)\n"
           "  --renderer NAME        force an SDL render driver (software, opengl, opengles2)\n"
           "  --start level:P,M,L    open pack P, mission M, level L (1-based) directly\n"
           "  --start desktop | jobs:P | network:P,M   open the desktop, a pack's jobs list or a mission's network map\n"
           "  --start episode:N      open story episode N (1 Featured, 2 RPG, 3 Review, 4 Cookies, 5 ATM,\n"
           "                         6 Spammer, 7 Politics, 8 CellPhone) as after its mission\n"
           "  --frame-times FILE     headless: draw every frame and write its wall time in ms, one \"FRAME MS\" per line\n"
           "  --render-map FILE.tmx --out FILE.png   draw a tile map's visible layers to a PNG\n"
           "  --background COLOR     with --render-map: draw over #RRGGBB or #AARRGGBB (default: transparent)\n"
           "  --objects              with --render-map: draw the tile objects too\n"
           "  --route FILE.tmx LAYER X1,Y1 X2,Y2     print the route a bot walks between two tiles\n"
           "  --check-level level:P,M,L   check that a shipped level's files agree: one line per finding, then\n"
           "                         \"level P,M,L: N findings\"; exit 0 without findings, 1 with, 2 for bad input\n"
           "  --check-level FILE.tmx  the same for a designer's map: its other files lie beside it, named as in a\n"
           "                         shipped level's folder (sector1.json, loot1.xml, server1_N.xml, serverhub1_N.xml)\n"
           "                         plus network.xml, whose first Device is this level\n"
           "  --check-campaign       check every shipped level: findings and a summary line each, then a total\n"
           "  --map-root DIR         let those tools' maps reach tilesets and images anywhere under DIR\n"
           "  --solve level:P,M,L    print the fewest moves that win the level (1-based, or FILE.tmx with the\n"
           "                         level's files beside it), then each action;\n"
           "                         exit 0 solved, 1 no solution, 3 unknown past the state cap, 2 bad input\n"
           "  --goal G               with --solve: exit (default), no-alert, all-loot or challenges\n"
           "  --loadout ID:N,...     with --solve: functions carried in (id 0..5, N charges), first tiers\n"
           "  --without ID,...       with --solve: the solution may not use these functions (what a level needs)\n"
           "  --states N             with --solve: give up as unknown after N states (default 2000000)\n"
           "  --out FILE             with --solve: also write the solution as an input script of turn lines\n"
           "                         (with --data-dir DIR, also the fresh profile with the loadout it assumes)\n"
           "  --verbose              name every missing or unreadable file\n"
           "  --trace FILE           write game events (avatar tiles, level end), one per line\n"
           "  --no-video             offer no rewarded video (the screens hide their video buttons)\n"
           "  --help                 this text\n";
}

