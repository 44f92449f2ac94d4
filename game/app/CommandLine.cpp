/*
 * Turns the program's words into a CommandLine, or into a one-line reason why they cannot work.
 * Each word is looked up in one table of options, which says how many values to take from the
 * words after it; the values then go to a switch, a text field or a checked number. Rules that
 * join several options are tested after the last word, so the order in which options are given
 * does not matter. The first problem ends the parsing.
 */
#include "game/app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>


namespace {
// Accepts a whole decimal number and leaves `out` alone on failure. The empty text is refused
// first because strtol would read nothing and stop at the terminator, which looks like a complete
// 0.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have reached the terminator: "30x" stops at the x and is refused, and
    // so is "abc", where nothing was read.
    if (errno || *end != '\0') return false;
    out = v;
    return true;
}

// Seeds have their own reader because they use the full unsigned 64-bit range, beyond what
// parseLong can hold. A leading minus is refused up front, since strtoull accepts it and wraps
// "-1" round to the largest value.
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
    // -1 stands for "no frame was asked for", which is why a frame typed by the user has to be 0
    // or more.
    frame = -1;
    file = text;
    if (at == std::string::npos) return !file.empty();
    file = text.substr(0, at);
    // "shot.png@" fails here, as parseLong refuses the empty text after the @, and "@30" fails for
    // want of a file name.
    return !file.empty() && parseLong(text.substr(at + 1), frame) && frame >= 0;
}

// Every option the program knows: how many words follow it, whether it may be given again, and what
// those words must be (the refusal says it).
struct OptionSpec {
    const char* name;
    int values;       // 0 for a flag
    bool repeatable;  // only --screenshot: one picture per file, as many files as wanted
    // Completes the message "NAME needs ...", both when a value is missing and when it is refused.
    // Flags leave it empty because they take no value and applyOption accepts them outright.
    const char* needs;
};

// A row only makes the option known and fixes its word count. It also needs a branch in flagOf,
// textOf or readValues to have an effect, and a line in commandLineHelp, which is written by hand
// and not built from this table.
constexpr OptionSpec kOptions[] = {
    {"--help", 0, false, ""},
    {"-h", 0, false, ""},
    {"--headless", 0, false, ""},
    {"--verbose", 0, false, ""},
    {"--no-video", 0, false, ""},
    {"--objects", 0, false, ""},
    {"--check-campaign", 0, false, ""},
    {"--frames", 1, false, "a count"},
    {"--assets", 1, false, "a folder"},
    {"--data-dir", 1, false, "a folder"},
    {"--lang", 1, false, "a language code"},
    {"--seed", 1, false, "a non-negative number"},
    {"--screenshot", 1, true, "FILE or FILE@FRAME"},
    {"--input", 1, false, "a script file"},
    {"--record", 1, false, "a file"},
    {"--renderer", 1, false, "a driver name"},
    {"--frame-times", 1, false, "a file"},
    {"--trace", 1, false, "a file"},
    {"--monkey", 1, false, "a number of events"},
    {"--monkey-profile", 1, false, "fresh or rich"},
    {"--start", 1, false, "a screen: level:P,M,L, desktop, jobs:P, network:P,M or episode:N"},
    {"--render-map", 1, false, "a .tmx file"},
    {"--out", 1, false, "a file"},
    {"--background", 1, false, "a colour #RRGGBB or #AARRGGBB"},
    {"--check-level", 1, false, "level:PACK,MISSION,LEVEL or FILE.tmx"},
    {"--map-root", 1, false, "a folder"},
    {"--solve", 1, false, "level:PACK,MISSION,LEVEL or FILE.tmx"},
    {"--goal", 1, false, "exit, no-alert, all-loot or challenges"},
    {"--loadout", 1, false, "ID:CHARGES,..."},
    {"--without", 1, false, "function ids, e.g. 4 or 0,4"},
    {"--states", 1, false, "a number"},
    {"--route", 4, false, "FILE.tmx LAYER X1,Y1 X2,Y2"},
};

// The whole word must match: there are no abbreviations and no "--name=value" form, so
// "--frames=30" is an unknown option.
const OptionSpec* findOption(const std::string& word) {
    for (const OptionSpec& spec : kOptions)
        if (word == spec.name) return &spec;
    return nullptr;
}

/// A word that can stand as an option's value: not empty (an empty word is a slip of the shell, not
/// "use the default") and not an option, so that "--start --frames 30" says what --start lacks.
bool isValueWord(const std::string& word) { return !word.empty() && word.rfind("--", 0) != 0; }

/// The switch a flag turns on; null for an option with a value.
bool* flagOf(const std::string& name, CommandLine& o) {
    if (name == "--help" || name == "-h") return &o.help;
    if (name == "--headless") return &o.run.headless;
    if (name == "--verbose") return &o.verbose;
    if (name == "--no-video") return &o.noVideo;
    if (name == "--objects") return &o.renderObjects;
    if (name == "--check-campaign") return &o.checkCampaign;
    return nullptr;
}

/// Where an option whose value is any word (a file, a folder, a name) keeps it; null for the others.
std::string* textOf(const std::string& name, CommandLine& o) {
    // Words kept through this function are not checked here beyond being present. "--goal" or
    // "--start" with a word that means nothing still parses, and whoever uses the field has to
    // judge it.
    if (name == "--assets") return &o.assetsDir;
    if (name == "--data-dir") return &o.dataDir;
    if (name == "--lang") return &o.language;
    if (name == "--input") return &o.run.inputScript;
    if (name == "--record") return &o.run.recordFile;
    if (name == "--renderer") return &o.run.rendererName;
    if (name == "--frame-times") return &o.run.frameTimesFile;
    if (name == "--trace") return &o.traceFile;
    if (name == "--start") return &o.start;
    if (name == "--render-map") return &o.renderMap;
    if (name == "--out") return &o.renderOut;
    if (name == "--background") return &o.renderBackground;
    if (name == "--check-level") return &o.checkLevel;
    if (name == "--map-root") return &o.mapRoot;
    if (name == "--solve") return &o.solve;
    if (name == "--goal") return &o.goal;
    if (name == "--loadout") return &o.loadout;
    if (name == "--without") return &o.without;
    return nullptr;
}

/// Reads the options whose values are numbers or a fixed choice; false when a value is not one.
bool readValues(const std::string& name, const std::vector<std::string>& values, CommandLine& o,
                bool& monkeyProfileGiven) {
    // Needs at least one value. Flags have none, so every row of the table with 0 values must be
    // answered by flagOf before this point is reached.
    const std::string& v = values[0];
    // 0 frames is a valid count, but a negative one is not. "-5" does get this far, since
    // isValueWord turns away only words that begin with two dashes.
    if (name == "--frames") return parseLong(v, o.run.frames) && o.run.frames >= 0;
    if (name == "--monkey") return parseLong(v, o.monkeyEvents) && o.monkeyEvents > 0;
    // 0 is refused because the field uses it for "the solver's default cap"; the same goes for
    // --monkey above, where 0 means no monkey run.
    if (name == "--states") return parseLong(v, o.stateCap) && o.stateCap > 0;
    if (name == "--seed") {
        // Seed 0 is also the field's initial value, so this flag is what tells "--seed 0" from no
        // seed at all.
        o.seedGiven = true;
        return parseSeed(v, o.seed);
    }
    if (name == "--monkey-profile") {
        o.monkeyRich = v == "rich";
        // "fresh" leaves monkeyRich false, just as if the option were absent. This flag records
        // that it was given, for the later check that --monkey came with it.
        monkeyProfileGiven = true;
        return v == "fresh" || v == "rich";
    }
    if (name == "--screenshot") {
        engine::Screenshot shot;
        if (!parseScreenshot(v, shot.file, shot.frame)) return false;
        o.run.screenshots.push_back(shot);
        return true;
    }
    // The four words are stored as typed, in the order file, layer, start, end; the coordinates
    // are not parsed here.
    if (name == "--route") o.route = values;
    // A name without a branch above also ends here and counts as accepted, its value dropped
    // without a message.
    return true;
}

/// Takes one option's values into `o`; false when they are not what it needs.
bool applyOption(const std::string& name, const std::vector<std::string>& values, CommandLine& o,
                 bool& monkeyProfileGiven) {
    // Flags come first because their value list is empty, and both steps below read values[0].
    if (bool* flag = flagOf(name, o)) {
        *flag = true;
        return true;
    }
    if (std::string* text = textOf(name, o)) {
        *text = values[0];
        return true;
    }
    return readValues(name, values, o, monkeyProfileGiven);
}

/// Two screenshots into one file would keep only the later picture.
std::string repeatedScreenshotFile(const std::vector<engine::Screenshot>& shots) {
    // Compares each file with the ones before it. The frame plays no part: "a.png@1" and "a.png@2"
    // clash, since both pictures would go into a.png.
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (shots[j].file == shots[i].file) return shots[i].file;
    return "";
}
}  // namespace

// `args` must not include the program's own name, because the first word is already looked up as
// an option. An empty list succeeds with the defaults. --help is an ordinary flag here: the words
// after it are still checked and can still make the parse fail.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    bool monkeyProfileGiven = false;
    // Returns a copy of the result as it stands, so the options read before the problem are still
    // filled in. Callers have to look at `ok` before using them.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.error = why;
        return r;
    };
    // Names seen so far. Flags are recorded too but may be repeated, since setting a switch twice
    // changes nothing.
    std::vector<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionSpec* spec = findOption(args[i]);
        if (!spec) return fail("unknown option " + args[i] + " (see --help)");
        const std::string name = spec->name;
        const std::string needs = name + " needs " + spec->needs;
        // A value given twice would silently keep the later one.
        if (!spec->repeatable && spec->values > 0 && std::find(given.begin(), given.end(), name) != given.end())
            return fail(name + " is given twice");
        given.push_back(name);
        std::vector<std::string> values;
        for (int k = 0; k < spec->values; ++k) {
            // The bound is tested before the word is read, so an option at the end of the line
            // reports what it needs. For an option with several values, one missing word refuses
            // them all.
            if (i + 1 >= args.size() || !isValueWord(args[i + 1])) return fail(needs);
            // Moves the outer index onto the value, so that the loop goes on with the next option.
            // "--route" at index 0 takes words 1 to 4, and the search resumes at word 5.
            values.push_back(args[++i]);
        }
        if (!applyOption(name, values, o, monkeyProfileGiven)) return fail(needs);
    }
    // parseScreenshot accepts no empty file name, so an empty answer can only mean that no file is
    // repeated.
    if (const std::string file = repeatedScreenshotFile(o.run.screenshots); !file.empty())
        return fail("--screenshot " + file + " is given twice");
    if (!o.renderMap.empty() && o.renderOut.empty()) return fail("--render-map needs --out FILE.png");
    if (o.monkeyEvents > 0 && !o.run.inputScript.empty()) return fail("--monkey makes its own input: drop --input");
    // Catches "--monkey-profile fresh" as well as "rich". After this line monkeyRich implies a
    // monkey run, so the next check need not ask again.
    if (monkeyProfileGiven && o.monkeyEvents <= 0) return fail("--monkey-profile goes with --monkey N");
    if (o.monkeyRich && o.dataDir.empty())
        return fail("--monkey-profile rich writes its own save file: give it a --data-dir");
    // A monkey run is headless even without --headless. This is set once all checks have passed,
    // so it holds wherever --monkey stood among the words.
    if (o.monkeyEvents > 0) o.run.headless = true;
    return r;
}

// The adjacent literals join into one string, so each line of the text has to carry its own \n.
std::string commandLineHelp() {
    return "usage: zembrak [options]\n"
           "an option that takes a value needs it, and is given once (only --screenshot may come again)\n"
           "  --headless             run without a display (offscreen video, silent audio)\n"
           "  --frames N             run N frames, then exit (headless default: 600, or 60 after the script)\n"
           "  --assets DIR           resource root (default: the assets folder next to the program)\n"
           "  --data-dir DIR         writable directory for the save file and settings\n"
           "  --lang CODE            device language (es gives Spanish, anything else English)\n"
           "  --seed N               seed of the random source\n"
           "  --screenshot FILE[@F]  write a PNG of frame F (default: the last frame); may be given again\n"
           "                         for more frames, each into its own file\n"
           "  --input FILE           replay a script of timed events (FRAME tap|down|move|up X Y, FRAME key NAME);\n"
           "                         frames up to 10^12, lines up to 4096 characters\n"
           "  --record FILE          write this session's events in the script format\n"
           "  --monkey N             headless: feed N random taps, drags and keys through every screen (with\n"
           "                         --seed to repeat a run); ends with one summary line, exit 4 on a failure\n"
           "  --monkey-profile fresh|rich   the monkey's profile: a new one (default), or one with every function\n"
           "                         unlocked, charged, equipped and upgraded, plenty of bitcoins and every pack,\n"
           "                         mission and level open (with it the monkey also opens the story episodes)\n"
           "  --renderer NAME        force an SDL render driver (software, opengl, opengles2); an unknown name\n"
           "                         is refused with the ones SDL has\n"
           "  --start level:P,M,L    open pack P, mission M, level L (1-based) directly\n"
           "  --start desktop | jobs:P | network:P,M   open the desktop, a pack's jobs list or a mission's network map\n"
           "                         (a pack or mission the campaign does not have is refused)\n"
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
           "  --help                 this text\n"
           "exit codes of the game: 0 done, 1 no display, 2 options that cannot work (one line says why),\n"
           "3 an output (screenshot, recording, trace, frame times) that cannot be written, 4 a --monkey fault\n";
}

