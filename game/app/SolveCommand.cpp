/*
 * Turns a command line into one solver run. run() checks the options, fills a ProfileRecord of its
 * own with the loadout, the upgrade table and the level's place, builds a LevelModel from that
 * record and hands it to the solver. The result goes to `out` and, on request, into a replay
 * script with a matching profile. Helpers that can fail return false with a text in `why`, which
 * run() prints before it returns kBadInput. The order matters: the model is loaded from the
 * record, so the record must be complete by then.
 */
#include "game/app/SolveCommand.h"

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/OutputFile.h"
#include "game/app/CommandLine.h"
#include "game/app/LevelStart.h"
#include "game/app/MapCommands.h"
#include "game/core/UserProfile.h"
#include "game/model/FunctionRules.h"
#include "game/core/Challenges.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelProof.h"
#include "game/model/Solver.h"
#include "game/model/UpgradesFile.h"

namespace solve_command {

namespace {

// This goal is compared by hand in run() and goes to level_proof::solveTogether; other names go
// through solver::goalFromName.
constexpr const char* kGoalChallenges = "challenges";

/// "ID:CHARGES,..." into the record's charges and loadout slots (in the order given).
bool readLoadout(const std::string& text, ProfileRecord& record, std::string& why) {
    if (text.empty()) return true;
    std::stringstream items(text);
    int slot = 0;
    for (std::string item; std::getline(items, item, ',');) {
        int function = -1, charges = -1;
        char colon = 0;
        std::stringstream parts(item);
        // The eof() test refuses trailing characters, so "0:5x" fails although 0:5 was read.
        // "2:5,0:3" puts function 2 with 5 charges in slot 0 and function 0 with 3 in slot 1. An
        // empty item between two commas fails too, while one comma at the very end yields no item.
        // Pairs before a bad one are already in the record, so a caller must drop it on false.
        if (!(parts >> function >> colon >> charges) || colon != ':' || !parts.eof() ||
            !function_rules::validFunction(function) || charges < 1 || charges > 999 || slot >= function_rules::kSlots) {
            why = "--loadout needs up to three ID:CHARGES pairs (ID 0..5, CHARGES 1..999), not \"" + item + "\"";
            return false;
        }
        record.header().functionUnlocked[function] = 1;
        record.header().functionUses[function] = charges;
        record.header().equippedFunctions[slot++] = function;
    }
    return true;
}

/// "ID,..." into the functions the solution may use (all but those).
bool readWithout(const std::string& text, unsigned& functions, std::string& why) {
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        int function = -1;
        std::stringstream part(item);
        if (!(part >> function) || !part.eof() || !function_rules::validFunction(function)) {
            why = "--without needs function ids 0..5 separated by commas, not \"" + item + "\"";
            return false;
        }
        // Clears one bit per id, so a repeated id changes nothing: from binary 111111, "1,3"
        // leaves 110101.
        functions &= ~(1u << function);
    }
    return true;
}

// The table comes from upgrades_file alone and no saved profile is read, so the solution does not
// depend on what a player has bought.
void useFirstTiers(ProfileRecord& record) {
    UPGRADE_TABLE table;
    upgrades_file::load(table);
    record.setUpgradeTable(table);
}

void printResult(const LevelModel& model, const solver::Result& result, std::ostream& out) {
    switch (result.status) {
        case solver::Result::Status::Solved:
            out << "moves " << result.moves << "\n";
            for (const solver::Action& action : result.actions) out << solver::actionText(model, action) << "\n";
            out << "states " << result.states << "\n";  // how hard the search worked, for a level's designer
            break;
        case solver::Result::Status::NoSolution:
            out << "no solution\n";
            break;
        // Unlike NoSolution, this does not say that the level cannot be won; the count shows how
        // far the search got.
        case solver::Result::Status::Unknown:
            out << "unknown after " << result.states << " states\n";
            break;
    }
}

// ---- the solution as an input script (--out) ---------------------------------------------------

engine::InputEvent turnLine(engine::InputEvent::Kind kind, int id = 0) {
    engine::InputEvent line;
    // The script's events are all built through here, so this one flag makes each of them a `turn`
    // line.
    line.waitsForTurn = true;
    line.kind = kind;
    line.id = id;
    return line;
}

engine::InputEvent turnNode(engine::Vec2 tile) {
    engine::InputEvent line = turnLine(engine::InputEvent::Kind::Node);
    line.tileX = int(tile.x);
    line.tileY = int(tile.y);
    return line;
}

// A Bot line names its target by place in botIndices(), not by actor index: with bots {3, 8, 9},
// actor 8 gives 1. An actor that is not in the list gives the list's size.
int botPlace(const LevelModel& model, int actor) {
    const std::vector<int>& bots = model.botIndices();
    return int(std::find(bots.begin(), bots.end(), actor) - bots.begin());
}

/// The turn lines that play one action: a function's button then its target, a server's tap then
/// the hacking game won, a hub's tap, or a node's.
std::vector<engine::InputEvent> turnLines(const LevelModel& model, const solver::Action& action) {
    using Kind = engine::InputEvent::Kind;
    // Actions hold actor indices of the model, but Server and Hub lines carry the actor's own id.
    // An index without an actor gives 0.
    const auto idOf = [&model](int actor) { return model.actor(actor) ? model.actor(actor)->id : 0; };
    switch (action.kind) {
        case solver::Action::Kind::Move: return {turnNode(action.tile)};
        case solver::Action::Kind::Function: {
            // Block and teleport are aimed at a tile, the other functions at a bot, so which field
            // of the action counts depends on the function.
            const bool onNode = action.function == function_rules::kBlock || action.function == function_rules::kTeleport;
            return {turnLine(Kind::Function, action.function),
                    onNode ? turnNode(action.tile) : turnLine(Kind::Bot, botPlace(model, action.actor))};
        }
        case solver::Action::Kind::Hack: return {turnLine(Kind::Server, idOf(action.actor)), turnLine(Kind::Hack)};
        case solver::Action::Kind::Hub: return {turnLine(Kind::Hub, idOf(action.actor))};
    }
    return {};
}

void writeScript(const CommandLine& cl, const LevelModel& model, const solver::Result& result, std::ostream& out) {
    out << "# --solve " << cl.solve << " --goal " << cl.goal << (cl.loadout.empty() ? "" : " --loadout " + cl.loadout)
        << ": " << result.moves << " moves\n"
        << "# replay: --start " << cl.solve << " --input THIS --data-dir DIR, DIR holding a fresh profile"
        << (cl.loadout.empty() ? " (or none)" : " with the loadout, as --solve --out --data-dir DIR writes it") << "\n";
    // Keep the actions in order: each one was found for the state that those before it leave
    // behind.
    for (const solver::Action& action : result.actions)
        for (const engine::InputEvent& line : turnLines(model, action)) out << engine::formatInputEvent(line) << "\n";
}

/// A fresh profile carrying the loadout, written as the save file of `dir`, which must hold none yet.
bool writeProfile(const std::string& dir, const std::string& loadout, std::string& why) {
    // Set first, so that the path asked for next and the later save() both refer to `dir`. The
    // setting belongs to the shared FileUtils and stays after the return.
    engine::FileUtils::getInstance()->setWritablePath(dir);
    const std::string path = UserProfile::saveFilePath();
    // Opening the file for reading is the test for an existing save, which is refused here rather
    // than overwritten.
    if (std::ifstream(path)) {
        why = "--data-dir " + dir + " holds a save file already";
        return false;
    }
    UserProfile* profile = UserProfile::getInstance();
    profile->initData();
    // The same parser filled the solver's record, so the saved profile gets the same charges and
    // slots as the solved one.
    if (!readLoadout(loadout, *profile, why)) return false;
    profile->save();
    // No file could be opened here before save(), so one that opens now shows that the save was
    // written.
    if (std::ifstream(path)) return true;
    why = "cannot write the save file " + path;
    return false;
}

/// --out: the solution as an input script, and with --data-dir the profile it assumes.
bool writeReplay(const CommandLine& cl, const LevelModel& model, const solver::Result& result, std::string& why) {
    // The profile goes first: if it cannot be written, no script appears that relies on it.
    if (!cl.dataDir.empty() && !writeProfile(cl.dataDir, cl.loadout, why)) return false;
    std::ostringstream script;
    writeScript(cl, model, result, script);
    const std::string text = script.str();
    std::string reason;
    if (engine::writeWholeFile(cl.renderOut, text.data(), text.size(), reason)) return true;
    why = "cannot write " + cl.renderOut + " (" + reason + ")";
    return false;
}

/// The level to solve: a shipped level (level:P,M,L) or a designer's map file, whose other files lie
/// beside it under the names a shipped level's have in its folder (it stands for the first level).
struct Target {
    LevelStart start;
    // Empty for a shipped level. offeredChallenges() also tests it to tell the two sorts of target
    // apart.
    level_files::Locate locate;
};

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first, because the unsigned subtraction would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool readTarget(const CommandLine& cl, Target& target, std::string& why) {
    if (!endsWith(cl.solve, ".tmx")) {
        // A start text may name another screen, which has no level to solve, so parsing alone is
        // not enough.
        if (parseLevelStart(cl.solve, target.start) && target.start.screen == LevelStart::Screen::Level) return true;
        why = "--solve needs level:PACK,MISSION,LEVEL (1-based) or FILE.tmx";
        return false;
    }
    std::string name;
    if (!mapcommands::resolveMapFile(cl.solve, cl.mapRoot, name, why)) {
        why = "--solve " + why;
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    const std::string tileMap = level_files::fileName(level_files::kTileMapFormat, LevelSetup{});
    // Captured by value because the function is called after readTarget() has returned. With the
    // map "maps/a.tmx", a request for the tile map gives that file whatever its name, and a
    // request for "x/y/network.xml" gives "maps/network.xml".
    target.locate = [folder, name, tileMap](const std::string& shipped) {
        if (shipped == tileMap) return name;
        return (folder / std::filesystem::path(shipped).filename()).generic_string();
    };
    return true;
}

/// The level's offered challenges: its network file's entry (a designer's network.xml beside the map).
LEVEL_CHALLENGES offeredChallenges(const Target& target) {
    const LevelStart& start = target.start;
    std::vector<LEVEL_CHALLENGES> network;
    if (target.locate) {
        const std::string name = level_map::levelFileName(level_map::kNetworkFileFormat, 0, 0, 0, 0);
        network = readNetworkLevels(engine::FileUtils::getInstance()->getStringFromFile(target.locate(name)), nullptr);
    } else {
        // The start counts from 1 and the network file from 0: level:2,3,1 reads pack 1, mission
        // 2, and then entry 0.
        network = Challenges::readNetworkFile(start.pack - 1, start.mission - 1);
    }
    const int level = start.level - 1;
    // A missing file gives an empty list, so it ends here like a list too short for the level,
    // with -1 for the three ids.
    return level < int(network.size()) ? network[size_t(level)] : LEVEL_CHALLENGES{-1, -1, -1, 0};
}

}  // namespace

int run(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    solver::Options options;
    const bool together = cl.goal == kGoalChallenges;
    if (!together && !solver::goalFromName(cl.goal, options.goal)) {
        err << "zembrak: --goal needs exit, no-alert, all-loot or challenges, not \"" << cl.goal << "\"\n";
        return kBadInput;
    }
    // Zero or a negative cap keeps the solver's own default.
    if (cl.stateCap > 0) options.stateCap = size_t(cl.stateCap);
    std::string why;
    if (!readWithout(cl.without, options.functions, why)) {
        err << "zembrak: " << why << "\n";
        return kBadInput;
    }
    // Refused before the search starts, so that a long run does not end without its replay.
    if (!cl.renderOut.empty() && !cl.loadout.empty() && cl.dataDir.empty()) {
        err << "zembrak: --solve --out with --loadout needs --data-dir DIR, to write the profile the script assumes\n";
        return kBadInput;
    }
    engine::FileUtils::getInstance()->setSearchPaths({"levels/SD", ""});
    ProfileRecord record;
    record.initRecord(0);
    if (!readLoadout(cl.loadout, record, why)) {
        err << "zembrak: " << why << "\n";
        return kBadInput;
    }
    useFirstTiers(record);  // from the asset tree, before a designer's map may move the file root
    Target target;
    if (!readTarget(cl, target, why)) {
        err << "zembrak: " << why << "\n";
        return kBadInput;
    }
    // From level:1,2,3 the record gets 0, 1 and 2. setupFromRecord() reads the record below, so
    // these must be set before the load.
    record.header().currentPack = target.start.pack - 1;
    record.header().currentMission = target.start.mission - 1;
    record.header().currentLevel = target.start.level - 1;
    LevelModel model;
    if (!level_files::load(model, level_files::setupFromRecord(record), &why, nullptr, target.locate)) {
        err << "zembrak: --solve " << cl.solve << ": " << why << "\n";
        return kBadInput;
    }
    const LEVEL_CHALLENGES offered = offeredChallenges(target);
    // solveTogether() gets the three ids in place of a goal; options.goal plays no part in that
    // branch.
    const solver::Result result =
        together ? level_proof::solveTogether(model, {offered.id1, offered.id2, offered.id3}, options.stateCap,
                                               options.functions)
                 : solver::solve(model, options);
    printResult(model, result, out);
    if (result.status == solver::Result::Status::Solved) {
        // The solution is already printed by now, so a failed write changes the exit code but not
        // what `out` holds.
        if (!cl.renderOut.empty() && !writeReplay(cl, model, result, why)) {
            err << "zembrak: --solve --out: " << why << "\n";
            return kBadInput;
        }
        return kSolved;
    }
    return result.status == solver::Result::Status::NoSolution ? kNoSolution : kUnknown;
}

}  // namespace solve_command
