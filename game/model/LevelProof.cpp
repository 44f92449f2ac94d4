/*
 * Turns solver searches into a verdict on one level. The proving pass runs an unrestricted search
 * per goal, then looks for the largest set of offered challenges one win can meet, and reuses both
 * when judging each challenge, so the order of those steps matters. It then repeats searches with
 * one function withheld to find which ones the level depends on. The plain route is a separate,
 * later measurement that adds to the same Proof, and the shape test and the text summary only read
 * what is stored there. The searches share one model, so their figures compare only if each starts
 * from the same position.
 */
#include "game/model/LevelProof.h"

#include <algorithm>

#include "game/model/FunctionRules.h"

namespace level_proof {

namespace {

using Status = solver::Result::Status;

solver::Result solveFor(LevelModel& model, solver::Goal goal, std::vector<int> challenges, unsigned functions,
                        size_t cap) {
    solver::Options options;
    options.goal = goal;
    options.challenges = std::move(challenges);
    options.functions = functions;
    options.stateCap = cap;
    return solver::solve(model, options);
}

// Solved prints the move count, so a 0 here is a real win in no moves and not a missing result.
std::string figure(const solver::Result& result) {
    switch (result.status) {
        case Status::Solved: return std::to_string(result.moves);
        case Status::NoSolution: return "none";
        case Status::Unknown: return "unknown";
    }
    return "?";
}

/// The functions the level can hand the player: those carried in and its pickup's.
std::vector<int> functionsAtHand(const LevelModel& model) {
    std::vector<int> functions;
    for (int slot = 0; slot < function_rules::kSlots; ++slot)
        if (model.functions().slotFunction(slot) != function_rules::kEmptySlot)
            functions.push_back(model.functions().slotFunction(slot));
    for (const ActorRecord& actor : model.actors())
        if (actor.tag == ActorTag::kFunctionTutorial)
            functions.push_back(function_rules::pickupFunctionForLevel(model.setup().pack, model.setup().mission));
    // std::unique drops only adjacent repeats, so the sort must come first. Repeats arise when a
    // carried function is also the pickup's, or when several tutorial actors add the same one.
    std::sort(functions.begin(), functions.end());
    functions.erase(std::unique(functions.begin(), functions.end()), functions.end());
    return functions;
}

ChallengeProof proveChallenge(LevelModel& model, int id, const Proof& proof, size_t cap) {
    ChallengeProof result{id};
    // These two ids need no search: the exit result already in `proof` answers them, so `exit` and
    // `turnLimit` must be filled in before this is called. Id 0 accepts a win of any length; the
    // turn limit's challenge also needs the moves within it, so 12 moves against a limit of 12
    // still passes.
    if (id == 0 || id == challenge_rules::kTurnLimitChallenge) {
        result.met = proof.exit.status == Status::Solved &&
                     (id == 0 || proof.exit.moves <= proof.turnLimit);
        result.moves = proof.exit.moves;
        return result;
    }
    const solver::Result solved = solveFor(model, solver::Goal::Exit, {id}, ~0u, cap);
    result.met = solved.status == Status::Solved && solved.moves <= proof.turnLimit;
    result.moves = solved.moves;
    return result;
}

/// The subsets of `items` with `size` members, in order.
void subsetsOf(const std::vector<int>& items, size_t size, size_t from, std::vector<int>& chosen,
               std::vector<std::vector<int>>& out) {
    if (chosen.size() == size) {
        out.push_back(chosen);
        return;
    }
    for (size_t i = from; i < items.size(); ++i) {
        chosen.push_back(items[i]);
        subsetsOf(items, size, i + 1, chosen, out);
        chosen.pop_back();
    }
}

}  // namespace

solver::Result solveTogether(LevelModel& model, const std::vector<int>& offered, size_t cap, unsigned functions,
                             std::vector<int>* metTogether) {
    std::vector<int> asked;
    for (int id : offered)
        if (id != 0 && id != challenge_rules::kTurnLimitChallenge && id != challenge_rules::kEmptySlot) asked.push_back(id);
    solver::Result best;
    // The test compares before it decrements, so the unsigned counter ends cleanly after 0. Two
    // asked ids are tried as sizes 2, 1, 0, and size 0 is a plain exit search with no challenge.
    for (size_t size = asked.size() + 1; size-- > 0;) {
        std::vector<std::vector<int>> sets;
        std::vector<int> chosen;
        subsetsOf(asked, size, 0, chosen, sets);
        for (const std::vector<int>& set : sets) {
            const solver::Result result = solveFor(model, solver::Goal::Exit, set, functions, cap);
            // Strictly fewer moves are needed to replace a win, so on a tie the earlier set in
            // offered order stays. `best` and `metTogether` change together and always describe
            // the same win.
            if (result.status == Status::Solved && (best.status != Status::Solved || result.moves < best.moves)) {
                best = result;
                if (metTogether) *metTogether = set;
            }
        }
        // Set size outranks move count: a pair met in 12 moves is returned even if one challenge
        // alone would take 9.
        if (best.status == Status::Solved) return best;
    }
    // Reached when no size gave a win; `metTogether` is then left as the caller passed it.
    return best;
}

Proof prove(LevelModel& model, const LEVEL_CHALLENGES& offered, size_t cap) {
    Proof proof;
    proof.turnLimit = offered.turns;
    proof.exit = solveFor(model, solver::Goal::Exit, {}, ~0u, cap);
    proof.noAlert = solveFor(model, solver::Goal::NoAlert, {}, ~0u, cap);
    proof.allLoot = solveFor(model, solver::Goal::AllLoot, {}, ~0u, cap);
    std::vector<int> metTogether;
    proof.together = solveTogether(model, {offered.id1, offered.id2, offered.id3}, cap, ~0u, &metTogether);
    // A challenge the together win meets within the limit needs no search of its own.
    const bool togetherInLimit = proof.together.status == Status::Solved && proof.together.moves <= proof.turnLimit;
    for (int id : {offered.id1, offered.id2, offered.id3}) {
        if (id == challenge_rules::kEmptySlot) continue;
        // Id 0 and the turn limit's challenge are never in `metTogether`, so they go on to
        // proveChallenge, which settles them from the exit result.
        const bool metByTogether = std::find(metTogether.begin(), metTogether.end(), id) != metTogether.end();
        proof.challenges.push_back(togetherInLimit && metByTogether ? ChallengeProof{id, true, proof.together.moves}
                                                                     : proveChallenge(model, id, proof, cap));
    }
    for (int function : functionsAtHand(model)) {
        // Clears one bit of the full mask: function 4 gives all ones except bit 4.
        const unsigned without = ~(1u << function);
        // Only a proven NoSolution counts as lost; an Unknown search does not put the function in
        // `needs`.
        const bool exitLost = solveFor(model, solver::Goal::Exit, {}, without, cap).status == Status::NoSolution;
        // Without a quiet win to begin with, there is none to lose, so the second search is
        // skipped.
        const bool quietLost = proof.noAlert.status == Status::Solved &&
                               solveFor(model, solver::Goal::NoAlert, {}, without, cap).status == Status::NoSolution;
        if (exitLost || quietLost) proof.needs.push_back(function);
    }
    // With no challenges offered, all_of is true and a solved exit alone makes the level sound.
    proof.sound = proof.exit.status == Status::Solved &&
                  std::all_of(proof.challenges.begin(), proof.challenges.end(), [](const ChallengeProof& c) { return c.met; });
    return proof;
}

void withPlainRoute(Proof& proof, LevelModel& model, LevelModel& withoutBots, size_t cap) {
    solver::Options walking;
    walking.functions = 0;
    walking.hacks = false;
    walking.stateCap = cap;
    proof.route = solver::solve(withoutBots, walking);
    // Without a plain route there is nothing to walk: the level asks more already.
    if (proof.route.status == Status::Solved) proof.walk = solver::solve(model, walking);
    // Set even when no route was found, since that is a finding too; readers use it to tell a
    // measured result from an untouched default.
    proof.routeMeasured = true;
}

bool shapedBeyondPlainRoute(const Proof& proof) {
    if (proof.exit.status != Status::Solved || !proof.routeMeasured) return false;
    if (proof.route.status == Status::NoSolution) return true;
    if (proof.route.status != Status::Solved) return false;
    // An Unknown walk counts as not shaped. A route of 7 with a walk of 9 is shaped; 7 and 7 is
    // not.
    return proof.walk.status == Status::NoSolution ||
           (proof.walk.status == Status::Solved && proof.walk.moves > proof.route.moves);
}

std::string summary(const Proof& proof) {
    std::string text = proof.exit.status != Status::Solved ? "exit " + figure(proof.exit)
                       : proof.exit.moves == 1             ? "exit in 1 move"
                                                           : "exit in " + figure(proof.exit) + " moves";
    text += " (limit " + std::to_string(proof.turnLimit) + "); no alert " + figure(proof.noAlert) + "; all loot " +
            figure(proof.allLoot) + "; together " + figure(proof.together);
    if (!proof.challenges.empty()) {
        text += "; challenges";
        for (size_t i = 0; i < proof.challenges.size(); ++i)
            text += std::string(i ? ", " : " ") + std::to_string(proof.challenges[i].id) +
                    (proof.challenges[i].met ? " ok" : " no");
    }
    if (!proof.needs.empty()) {
        text += "; needs:";
        for (size_t i = 0; i < proof.needs.size(); ++i) text += std::string(i ? ", " : " ") + functionName(proof.needs[i]);
    }
    if (proof.routeMeasured) {
        text += "; plain route " + figure(proof.route);
        if (proof.route.status == Status::Solved) text += ", walking " + figure(proof.walk);
    }
    return text;
}

const char* functionName(int function) {
    // Indexed by function id, the same number used as the bit position in the solver's mask, so
    // the order of names must follow the ids.
    static const char* const kNames[function_rules::kFunctionCount] = {"block", "virus", "teleport",
                                                                       "crash", "ping",  "delete"};
    return function_rules::validFunction(function) ? kNames[function] : "?";
}

}  // namespace level_proof
