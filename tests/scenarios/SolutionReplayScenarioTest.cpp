// The solver's solution of every shipped level, written by `--solve --out` as a script of turn lines,
// replayed by the real program headless and unpaced from `--start`: the level is won with the very
// moves the solver found (its node taps in order, a teleport pad's arrival besides), the avatar leaves
// through the exit, and no defeat comes. The model the solver searched, the scene that plays it and
// the script's turn lines must agree. Turn lines that can never play end the script quietly.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

// Every level of the campaign that has a map in the built asset tree is replayed.
constexpr int kPacks = 5, kMissions = 6, kLevels = 3;

int runCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

/// What a replay showed against the solution (its --solve output, or its actions alone): "" when it
/// agrees, else what went wrong.
std::string disagreement(const std::vector<std::string>& solution, const std::vector<std::string>& trace) {
    // The ends of the solution's moves and teleports, as the trace names them. A teleport function
    // takes the turn as a move does, but the moves the solver counts (as the turn-limit challenge
    // does) leave it out.
    std::vector<std::string> tiles;
    const std::string teleport = "function 2 node ";
    int moves = 0;
    for (const std::string& action : solution) {
        if (action.rfind("node ", 0) == 0) {
            tiles.push_back(action.substr(5));
            ++moves;
        }
        if (action.rfind(teleport, 0) == 0) tiles.push_back(action.substr(teleport.size()));
    }
    if (solution[0].rfind("moves ", 0) == 0 && solution[0] != "moves " + std::to_string(moves))
        return "the solution's " + solution[0] + " are not its " + std::to_string(moves) + " moves";
    size_t next = 0;
    bool padArrival = false;  // the line before was a move's end with no security turn yet
    for (const std::string& line : trace) {
        if (line.rfind("defeat", 0) == 0) return "a defeat: " + line;
        if (line.rfind("security-turn", 0) == 0) padArrival = false;
        if (line.rfind("avatar-tile ", 0) != 0) continue;
        if (padArrival) {  // the pad the avatar stepped on sent it here: part of the same move
            padArrival = false;
            continue;
        }
        const std::string tile = line.substr(12, line.find(' ', 12) - 12);
        if (next >= tiles.size() || tiles[next] != tile)
            return "move " + std::to_string(next + 1) + " ended on " + tile + ", the solution says " +
                   (next < tiles.size() ? tiles[next] : "no more moves");
        ++next;
        padArrival = true;
    }
    if (next != tiles.size()) return "only " + std::to_string(next) + " of " + std::to_string(tiles.size()) + " moves played";
    for (const std::string& line : trace)
        if (line.rfind("avatar-vanish exit", 0) == 0) return "";
    return "no avatar-vanish";
}

class SolutionReplayTest : public ::testing::Test {
protected:
    std::string solve(const std::string& start, const std::string& extra, const std::string& stem) {
        return "'" + std::string(ZEMBRAK_BIN) + "' --assets '" + ZEMBRAK_ASSETS + "' --solve " + start + " " + extra +
               " --out '" + stem + ".script' > '" + stem + ".solution' 2> '" + stem + ".err'";
    }

    /// The program headless on the built assets from `start`, the script's own end ending the run.
    int replay(const std::string& start, const std::string& script, const std::string& data, const std::string& trace,
               const std::string& log) {
        std::filesystem::create_directories(data);
        return runCommand("SDL_AUDIODRIVER=dummy '" + std::string(ZEMBRAK_BIN) + "' --headless --verbose --assets '" +
                          ZEMBRAK_ASSETS + "' --start " + start + " --input '" + script + "' --data-dir '" + data +
                          "' --trace '" + trace + "' > /dev/null 2> '" + log + "'");
    }

    TempDir temp_;
    std::string dir_ = temp_.path();
};

TEST_F(SolutionReplayTest, EveryShippedLevelIsWonByReplayingItsSolution) {
    int replayed = 0;
    for (int pack = 1; pack <= kPacks; ++pack)
        for (int mission = 1; mission <= kMissions; ++mission)
            for (int level = 1; level <= kLevels; ++level) {
                const std::string numbers = std::to_string(pack) + "," + std::to_string(mission) + "," + std::to_string(level);
                const std::string map = std::string(ZEMBRAK_ASSETS) + "/levels/SD/maps/pack" + std::to_string(pack) +
                                        "/mission" + std::to_string(mission) + "/level" + std::to_string(level) +
                                        "/sector1.tmx";
                if (!std::filesystem::exists(map)) continue;
                const std::string start = "level:" + numbers;
                SCOPED_TRACE(start);
                ++replayed;
                const std::string stem = dir_ + "/" + std::to_string(pack) + std::to_string(mission) + std::to_string(level);
                const std::string script = stem + ".script", trace = stem + ".trace";
                ASSERT_EQ(runCommand(solve(start, "", stem)), 0);
                const std::vector<std::string> solution = fileLines(stem + ".solution");
                ASSERT_FALSE(solution.empty());
                EXPECT_EQ(replay(start, script, stem + ".data", trace, stem + ".log"), 0) << joined(fileLines(stem + ".log"));
                const std::vector<std::string> events = readTraceEvents(trace);
                EXPECT_EQ(disagreement(solution, events), "")
                    << solution[0] << "\n" << joined(fileLines(script)) << joined(events);
            }
    EXPECT_GE(replayed, 18) << "the first pack's levels at least";
}

// With a loadout the script assumes a fresh profile carrying it, which --solve writes with
// --data-dir: a teleport (a function on a node that is the turn's move) and a crash (on a bot) are
// played from their slots. Without --data-dir, or onto a save already there, --out is refused.
TEST_F(SolutionReplayTest, ASolutionWithALoadoutReplaysOnTheProfileItWrites) {
    const struct {
        const char* start;
        const char* loadout;
        const char* use;
    } cases[] = {{"level:1,2,2", "2:1", "function-use 2 "}, {"level:1,2,3", "3:1", "function-use 3 bot "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const std::string stem = dir_ + "/" + c.loadout[0], data = stem + ".data";
        std::filesystem::create_directories(data);
        ASSERT_EQ(runCommand(solve(c.start, std::string("--loadout ") + c.loadout + " --data-dir '" + data + "'", stem)), 0)
            << joined(fileLines(stem + ".err"));
        const std::vector<std::string> solution = fileLines(stem + ".solution");
        EXPECT_EQ(replay(c.start, stem + ".script", data, stem + ".trace", stem + ".log"), 0);
        const std::vector<std::string> events = readTraceEvents(stem + ".trace");
        EXPECT_EQ(disagreement(solution, events), "") << joined(fileLines(stem + ".script")) << joined(events);
        EXPECT_EQ(joined(events).find(c.use) != std::string::npos, true) << joined(events);
        EXPECT_EQ(runCommand(solve(c.start, std::string("--loadout ") + c.loadout + " --data-dir '" + data + "'", stem)), 2)
            << "the save written the first time is never replaced";
        EXPECT_NE(joined(fileLines(stem + ".err")).find("holds a save file already"), std::string::npos);
    }
    EXPECT_EQ(runCommand(solve("level:1,2,2", "--loadout 2:1", dir_ + "/none")), 2);
    EXPECT_NE(joined(fileLines(dir_ + "/none.err")).find("needs --data-dir"), std::string::npos);
}

// A turn line after the level is won never plays: the script ends there without a fault, and
// --verbose names the line; a run whose frames run out (100: the first move only) names the turn
// line still waiting.
TEST_F(SolutionReplayTest, TurnLinesThatCanNeverPlayEndTheScriptQuietly) {
    const std::string script = dir_ + "/won.script";
    std::ofstream(script) << "turn node 6,3\nturn node 6,6\nturn node 9,6\nturn node 9,9\nturn node 9,6\n";
    EXPECT_EQ(replay("level:1,1,1", script, dir_ + "/won", dir_ + "/won.trace", dir_ + "/won.log"), 0);
    const std::string log = joined(fileLines(dir_ + "/won.log"));
    EXPECT_NE(log.find("line 5: \"turn node 9,6\" can never be played"), std::string::npos) << log;
    const std::vector<std::string> events = readTraceEvents(dir_ + "/won.trace");
    EXPECT_EQ(disagreement({"node 6,3", "node 6,6", "node 9,6", "node 9,9"}, events), "") << joined(events);

    const std::string run = "SDL_AUDIODRIVER=dummy '" + std::string(ZEMBRAK_BIN) + "' --headless --verbose --assets '" +
                            ZEMBRAK_ASSETS + "' --start level:1,1,1 --frames 100 --data-dir '" + dir_ + "/short' --input '" +
                            script + "' > /dev/null 2> '" + dir_ + "/short.log'";
    std::filesystem::create_directories(dir_ + "/short");
    EXPECT_EQ(runCommand(run), 0);
    const std::string shortLog = joined(fileLines(dir_ + "/short.log"));
    EXPECT_NE(shortLog.find("line 2: \"turn node 6,6\" never played: the run's frames ran out"), std::string::npos)
        << shortLog;
}

}  // namespace
