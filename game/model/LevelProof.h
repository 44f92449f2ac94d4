#pragma once
// What the solver proves of a level for its designer: the fewest moves to its exit, without an
// alert, with every loot; whether each challenge its network file offers can be met (and in how few
// moves), and which functions it cannot be won without. A level is sound when it can be won and every
// offered challenge can be met within its turn limit.

#include <string>
#include <vector>

#include "game/model/Challenges.h"
#include "game/model/LevelModel.h"
#include "game/model/Solver.h"

namespace level_proof {

struct ChallengeProof {
    int id = 0;
    bool met = false;
    int moves = 0;  // the moves of a win that meets it (met only): the fewest, unless the win that
                    // meets every offered challenge together already does within the limit
};

struct Proof {
    solver::Result exit, noAlert, allLoot;
    /// The fewest moves among the wins that meet the most of the offered challenges together (the
    /// turn limit's own challenge aside): what the level's turn limit is measured from.
    solver::Result together;
    int turnLimit = 0;
    std::vector<ChallengeProof> challenges;  // the offered ones, in slot order
    std::vector<int> needs;                  // functions without which the exit (or no alert) is lost
    bool sound = false;
    /// The plain route: the fewest moves to the exit on the level without its bots, walking alone (no
    /// function, no server, no hub); and, when there is one, the fewest such walking moves that win
    /// with the bots there. Measured only when asked for (`withPlainRoute`).
    bool routeMeasured = false;
    solver::Result route, walk;
};

/// Solves the level in `model` (as loaded, at its start; given back so) for every figure.
Proof prove(LevelModel& model, const LEVEL_CHALLENGES& offered, size_t stateCap = 2000000);

/// Measures the plain route on `withoutBots` (the same level loaded without its bots) and the walk on
/// `model` (the level as `prove` had it) into `proof`.
void withPlainRoute(Proof& proof, LevelModel& model, LevelModel& withoutBots, size_t stateCap = 2000000);

/// Whether the level asks more than walking its plain route: no plain route reaches the exit, or
/// walking it with the bots there loses (a win walks further, or needs a function, a server or a
/// hub): bots, servers, keys or functions shape the solution.
bool shapedBeyondPlainRoute(const Proof& proof);

/// The most of the offered challenges (ids) that one win can meet together, and that win: the full
/// set first, then every set one smaller, and so on; with only the `functions` (bit `id`) allowed.
/// `metTogether` receives the set that win meets (the asked ids, without 0 and 7).
solver::Result solveTogether(LevelModel& model, const std::vector<int>& offered, size_t stateCap = 2000000,
                             unsigned functions = ~0u, std::vector<int>* metTogether = nullptr);

/// "exit in 9 moves (limit 12); no alert 11; all loot 13; together 12; challenges 0 ok, 2 ok, 7 ok;
/// needs: ping; plain route 7, walking 9"
std::string summary(const Proof& proof);

/// A function's name as the game's functions are called ("block", "virus", ... "delete").
const char* functionName(int function);

}  // namespace level_proof
