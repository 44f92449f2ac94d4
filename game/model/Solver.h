#pragma once
// An exact search for the fewest moves that win a level, on the level model alone. A state is what
// play changes (LevelModel::Snapshot), recognised again by a compact key; the search goes by moves
// as challenge 7 counts them (a function's use, a server's hack or a hub's keys cost none), so the
// first win it finds is an optimum. A hacking game is one action that is won: it tests the player's
// skill, not the level. Past the state cap the answer is "unknown", never a wrong "no solution".

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelModel.h"

namespace solver {

/// What counts as a win.
enum class Goal {
    Exit,     // the exit, without a defeat
    NoAlert,  // ... the alert never raised
    AllLoot,  // ... every loot of the level taken
};

/// One action of the player, as a driver plays it (game/model/LevelTurns.h).
struct Action {
    enum class Kind { Move, Function, Hack, Hub };
    Kind kind = Kind::Move;
    engine::Vec2 tile;  // the node moved to, or the function's target node (a bot's node)
    int function = -1;  // Function: its id
    int actor = -1;     // Function on a bot: the bot; Hack, Hub: the server or hub
};

struct Options {
    Goal goal = Goal::Exit;
    /// Challenges (ids of "challenges/challenges.xml") the win must meet as well, all together. The
    /// level's completion (0) and the turn limit (7) are the win and its moves: they need nothing here.
    std::vector<int> challenges;
    /// The functions the player may use (bit `id`): a function left out shows what a level needs.
    unsigned functions = (1u << function_rules::kFunctionCount) - 1;
    /// Whether servers may be hacked and hubs touched: without, the search walks the paths alone.
    bool hacks = true;
    size_t stateCap = 2000000;  // states found before the answer is "unknown"
};

struct Result {
    enum class Status { Solved, NoSolution, Unknown };
    Status status = Status::NoSolution;
    int moves = 0;                // Solved: the fewest moves
    std::vector<Action> actions;  // Solved: the actions, in order
    size_t states = 0;            // states found
};

/// Searches from the model's state as it stands (a level just loaded, or a level in play); the model
/// is given back in that state.
Result solve(LevelModel& model, const Options& options = {});

/// Plays one action on the model; false when the model refused it.
bool play(LevelModel& model, const Action& action);

/// An action as `--solve` prints it: "node X,Y", "function ID node X,Y", "function ID bot K",
/// "hack ID", "hub ID" (K a bot's place in the bots file, IDs as the level's objects count them).
std::string actionText(const LevelModel& model, const Action& action);

/// The goal's name on the command line ("exit", "no-alert", "all-loot"); false for another.
bool goalFromName(const std::string& name, Goal& goal);

}  // namespace solver
