#include "game/model/Solver.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelTurns.h"

using engine::Vec2;
using namespace function_rules;

namespace solver {

namespace {

// ---- the state's key ------------------------------------------------------------------------------

class KeyWriter {
public:
    explicit KeyWriter(std::string& out) : out_(out) { out_.clear(); }
    // Most values are small (tiles, directions, counters): a zigzag varint holds them in a byte, so a
    // key is about a quarter of fixed four-byte numbers, and hashing and storing the states found go
    // faster. The same level writes its fields in the same order, so the bytes still decode one way.
    void put(int value) {
        uint32_t zigzag = (uint32_t(value) << 1) ^ uint32_t(value >> 31);
        while (zigzag >= 0x80u) {
            out_.push_back(char(zigzag | 0x80u));
            zigzag >>= 7;
        }
        out_.push_back(char(zigzag));
    }
    void put(Vec2 tile) {
        put(int(tile.x));
        put(int(tile.y));
    }
    void put(bool flag) { out_.push_back(flag ? '1' : '0'); }

private:
    std::string& out_;
};

// What decides the level's future: where everything stands and what it carries. Pictures only
// (ranks on a node, a ping's drawing) and what the next move sets anew (touchable objects) are left out.
void writeKey(const LevelModel::Snapshot& state, bool counters, std::string& key) {
    KeyWriter w(key);
    // What the challenges judge at the end and the state does not show otherwise.
    if (counters) {
        w.put(state.counters.progressOf(challenge_rules::kAlert) > 0);
        w.put(state.counters.progressOf(challenge_rules::kFunctionsOnBots) > 0);
        w.put(state.counters.progressOf(challenge_rules::kMultiKillMoves) > 0);
    }
    for (const ActorRecord& a : state.actors) {
        w.put(a.tile);
        w.put(a.floor);
        w.put(int(a.direction));
        w.put(a.alive);
        for (int effect : a.effects) w.put(effect);
        w.put(a.interactuable);
        w.put(a.flag);
    }
    for (const BotState& b : state.bots) {
        w.put(int(b.routeIndex));
        w.put(b.clockwise);
        w.put(int(b.pingPath.tiles.size()));
        for (Vec2 tile : b.pingPath.tiles) w.put(tile);
        w.put(int(b.pingIndex));
        w.put(b.pingTarget);
        w.put(b.pingWait);
        w.put(b.pingReached);
        w.put(b.pingBlocked);
        w.put(b.blocked);
        w.put(b.blockedReported);
        w.put(b.playerSeen);
        w.put(b.seenCrashed);
        w.put(b.atPost);
    }
    for (const auto& hub : state.hubs) {
        w.put(hub.stageIndex);
        for (int key : hub.pendingKeys) w.put(key);
        w.put(hub.lastKey);
    }
    for (char hacked : state.serversHacked) w.put(hacked != 0);
    // A loot's timer and whether it was taken: two states that differ only there have different futures.
    for (const auto& loot : state.loot) {
        w.put(loot.info.turns);
        w.put(loot.collected);
    }
    for (int floor = 0; floor < kFloorCount; ++floor) {
        w.put(int(state.repairs[size_t(floor)]));
        for (const BLOCK_TILE& block : state.blocks[size_t(floor)]) {
            w.put(Vec2(block.x, block.y));
            w.put(block.turns);
        }
        w.put(-1);
    }
    for (int32_t uses : state.functions.uses) w.put(uses);
    for (int32_t cooldown : state.functions.cooldown) w.put(cooldown);
    for (int32_t slot : state.functions.equipped) w.put(slot);
    w.put(state.alert);
    w.put(state.securityTurnsToSkip);
    w.put(state.endType);
    w.put(state.defeat);
}

// ---- the actions of a state -------------------------------------------------------------------------

void addMoves(const LevelModel& model, std::vector<Action>& actions) {
    const ActorRecord* avatar = model.avatar();
    const NodeGraph* floor = avatar ? model.graph(avatar->floor) : nullptr;
    if (!floor) return;
    for (Vec2 node : floor->neighbours(avatar->tile))
        if (model.tapMove(node) == node) actions.push_back({Action::Kind::Move, node});
}

void addNodeFunction(const LevelModel& model, int function, std::vector<Action>& actions) {
    const ActorRecord* avatar = model.avatar();
    const int reach = model.functionReach(function);
    if (function == kBlock) {
        for (Vec2 node : model.nodeTargets(kBlock, reach)) actions.push_back({Action::Kind::Function, node, kBlock});
        return;
    }
    // The teleport: every destination a touch can name, the avatar's own node among them.
    for (Vec2 node : model.graph(avatar->floor)->neighbours(avatar->tile, reach)) {
        Vec2 destination;
        if (model.validTeleportLocation(node, destination) && destination == node)
            actions.push_back({Action::Kind::Function, node, kTeleport});
    }
}

void addBotFunction(LevelModel& model, int function, std::vector<Action>& actions) {
    std::vector<Vec2> touched;  // one touch per node: it chooses every bot there
    for (int bot : model.botTargets(function, model.functionReach(function))) {
        const Vec2 tile = model.actors()[size_t(bot)].tile;
        if (std::find(touched.begin(), touched.end(), tile) != touched.end()) continue;
        touched.push_back(tile);
        actions.push_back({Action::Kind::Function, tile, function, bot});
    }
    model.clearTargets();
}

void addFunctions(LevelModel& model, unsigned allowed, std::vector<Action>& actions) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const int function = model.functions().slotFunction(slot);
        if (!model.functionUsable(function) || (allowed & (1u << function)) == 0) continue;
        if (function == kBlock || function == kTeleport)
            addNodeFunction(model, function, actions);
        else
            addBotFunction(model, function, actions);
    }
}

void addServersAndHubs(const LevelModel& model, std::vector<Action>& actions) {
    for (size_t i = 0; i < model.actors().size(); ++i) {
        const ActorRecord& record = model.actors()[i];
        if (!record.interactuable || !record.interactEnabled) continue;
        if (record.tag == ActorTag::kServer && !model.serverHacked(int(i)))
            actions.push_back({Action::Kind::Hack, record.tile, -1, int(i)});
        if (record.tag == ActorTag::kServerHub && int(i) == model.firstHub())
            actions.push_back({Action::Kind::Hub, record.tile, -1, int(i)});
    }
}

std::vector<Action> actionsOf(LevelModel& model, const Options& options) {
    std::vector<Action> actions;
    if (model.mapState() != MapState::Play || !model.avatarMayMove()) return actions;
    addMoves(model, actions);
    addFunctions(model, options.functions, actions);
    if (options.hacks) addServersAndHubs(model, actions);
    return actions;
}

// ---- the goals ----------------------------------------------------------------------------------------

bool lootLost(const LevelModel& model) {
    for (size_t i = 0; i < model.actors().size(); ++i) {
        const ActorRecord& record = model.actors()[i];
        const LOOT_INFO* loot = model.lootInfo(int(i));
        if (loot && ActorTag::isLoot(record.tag) && !record.alive && !model.lootCollected(int(i)) && loot->turns <= 0)
            return true;
    }
    return false;
}

bool allLootTaken(const LevelModel& model) {
    for (size_t i = 0; i < model.actors().size(); ++i)
        if (ActorTag::isLoot(model.actors()[i].tag) && !model.lootCollected(int(i))) return false;
    return true;
}

bool asks(const Options& options, int challenge) {
    return std::find(options.challenges.begin(), options.challenges.end(), challenge) != options.challenges.end();
}

/// A state from which the goal can no longer be reached: lost, or a challenge asked for that is
/// broken for good (an alert raised, a loot lost, a bot destroyed, a function landed on a bot).
bool deadEnd(const LevelModel& model, const Options& options) {
    using namespace challenge_rules;
    if (model.attemptLost()) return true;
    if ((options.goal == Goal::NoAlert || asks(options, 2)) && model.challengeCounter(kAlert) > 0) return true;
    if ((options.goal == Goal::AllLoot || asks(options, 1)) && lootLost(model)) return true;
    if (asks(options, 4) && model.challengeCounter(kBotsDestroyed) > 0) return true;
    return asks(options, 6) && model.challengeCounter(kFunctionsOnBots) > 0;
}

bool won(const LevelModel& model, const Options& options) {
    if (!model.leavingLevel() || model.attemptLost()) return false;
    if (options.goal == Goal::AllLoot && !allLootTaken(model)) return false;
    for (int challenge : options.challenges) {
        if (challenge == 0 || challenge == challenge_rules::kTurnLimitChallenge) continue;
        if (!model.challenges().challengeComplete(challenge)) return false;
    }
    return true;
}

// ---- the search ----------------------------------------------------------------------------------------

struct Node {
    int parent = -1;
    Action action;
    int moves = 0;
};

struct Search {
    LevelModel& model;
    const Options& options;
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> seen;  // key -> node
    std::deque<std::pair<int, LevelModel::Snapshot>> current, next;
    std::string key;
    LevelModel::Snapshot scratch;  // the state just played, before it is known to be new

    std::vector<Action> pathTo(int node) const {
        std::vector<Action> actions;
        for (; node > 0; node = nodes[size_t(node)].parent) actions.push_back(nodes[size_t(node)].action);
        std::reverse(actions.begin(), actions.end());
        return actions;
    }

    /// A state found from `parent` by `action`: kept when new, or when found in fewer moves (a
    /// function's use found in this layer after a move found it for the next).
    /// The state is taken from `scratch` only when kept: most states found are found again, and the
    /// scratch's buffers then serve the next one without allocating.
    bool recordScratch(int parent, const Action& action, int moves) {
        writeKey(scratch, !options.challenges.empty(), key);
        const auto found = seen.find(key);
        if (found != seen.end() && nodes[size_t(found->second)].moves <= moves) return false;
        const int index = int(nodes.size());
        nodes.push_back({parent, action, moves});
        seen[key] = index;
        (moves == nodes[size_t(parent)].moves ? current : next).emplace_back(index, std::move(scratch));
        scratch = LevelModel::Snapshot();
        return true;
    }
};

}  // namespace

bool play(LevelModel& model, const Action& action) {
    switch (action.kind) {
        case Action::Kind::Move:
            return !level_turns::move(model, action.tile).empty();
        case Action::Kind::Function:
            if (action.function == kTeleport) return !level_turns::teleport(model, action.tile).empty();
            return !level_turns::useFunction(model, action.function, action.tile).empty();
        case Action::Kind::Hack:
            return !level_turns::hackServer(model, action.actor, true).empty();
        case Action::Kind::Hub:
            return !level_turns::touchHub(model, action.actor).empty();
    }
    return false;
}

namespace {

/// Expands one state found: every action the player has there is played on it. Returns true when
/// the search is over (a win, or the state cap), with `result` filled.
bool expand(Search& search, int index, const LevelModel::Snapshot& state, Result& result) {
    LevelModel& model = search.model;
    const Options& options = search.options;
    const int moves = search.nodes[size_t(index)].moves;
    model.restoreSnapshot(state);
    for (const Action& action : actionsOf(model, options)) {
        model.restoreSnapshot(state);
        const int before = model.challengeCounter(challenge_rules::kMoves);
        if (!play(model, action) || deadEnd(model, options)) continue;
        const int cost = model.challengeCounter(challenge_rules::kMoves) - before;
        if (won(model, options)) {
            result.status = Result::Status::Solved;
            result.moves = moves + cost;
            result.actions = search.pathTo(index);
            result.actions.push_back(action);
            return true;
        }
        model.saveSnapshot(search.scratch);
        search.recordScratch(index, action, moves + cost);
        if (search.nodes.size() > options.stateCap) {
            result.status = Result::Status::Unknown;
            return true;
        }
    }
    return false;
}

}  // namespace

// Layer by layer of moves: a layer's states are expanded in the order found, the states its zero-cost
// actions reach join it, and its moves start the next.
Result solve(LevelModel& model, const Options& options) {
    Result result;
    LevelModel::Snapshot start;
    model.saveSnapshot(start);
    Search search{model, options, {}, {}, {}, {}, {}, {}};
    search.nodes.push_back({});
    writeKey(start, !options.challenges.empty(), search.key);
    search.seen[search.key] = 0;
    search.current.emplace_back(0, start);
    bool over = false;
    while (!over && !search.current.empty()) {
        while (!over && !search.current.empty()) {
            auto [index, state] = std::move(search.current.front());
            search.current.pop_front();
            writeKey(state, !options.challenges.empty(), search.key);
            if (search.seen[search.key] != index) continue;  // found again since, in fewer moves
            over = expand(search, index, state, result);
        }
        std::swap(search.current, search.next);
    }
    result.states = search.nodes.size();
    model.restoreSnapshot(start);
    return result;
}

std::string actionText(const LevelModel& model, const Action& action) {
    const auto tileText = [](Vec2 tile) { return std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)); };
    const auto idOf = [&model](int actor) { return model.actor(actor) ? model.actor(actor)->id : 0; };
    switch (action.kind) {
        case Action::Kind::Move:
            return "node " + tileText(action.tile);
        case Action::Kind::Function: {
            const std::string head = "function " + std::to_string(action.function);
            if (action.function == kBlock || action.function == kTeleport) return head + " node " + tileText(action.tile);
            const std::vector<int>& bots = model.botIndices();
            const auto at = std::find(bots.begin(), bots.end(), action.actor);
            return head + " bot " + std::to_string(at == bots.end() ? -1 : int(at - bots.begin()));
        }
        case Action::Kind::Hack:
            return "hack " + std::to_string(idOf(action.actor));
        case Action::Kind::Hub:
            return "hub " + std::to_string(idOf(action.actor));
    }
    return {};
}

bool goalFromName(const std::string& name, Goal& goal) {
    if (name == "exit") goal = Goal::Exit;
    else if (name == "no-alert") goal = Goal::NoAlert;
    else if (name == "all-loot") goal = Goal::AllLoot;
    else return false;
    return true;
}

}  // namespace solver
