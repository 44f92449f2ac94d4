// The functions' targets on a level: which nodes a block or a teleport may take, which bots a bot
// function may reach, and what a touch chooses among them. Reach is counted twice, in node steps
// along the axes and in steps along the avatar's paths, so that a node behind a detour is out of
// reach even when it lies close.

#include "game/model/BotRules.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelModel.h"

using engine::Vec2;
using namespace function_rules;

// The path search gives the start alone when nothing joins the two tiles: that is no path.
int LevelModel::pathSteps(Vec2 tile, int floor) const {
    // Gives -1 when there is no avatar, no such floor or no path, so callers must test the sign as
    // well as the reach: -1 alone would pass steps <= reach.
    const ActorRecord* avatarRecord = avatar();
    NodeGraph* floorGraph = graph(floor);
    if (!avatarRecord || !floorGraph) return -1;
    StepsCache& cache = stepsCache_;
    // The answers belong to one start tile, one floor and one graph version. When any of the three
    // differs the whole list is dropped, since a count measured from another tile would be wrong
    // for this one.
    if (cache.from != avatarRecord->tile || cache.floor != floor || cache.version != floorGraph->version()) {
        cache = StepsCache{avatarRecord->tile, floor, floorGraph->version(), {}};
    }
    // Refusals are remembered too: a tile stored with -1 answers from here without a second
    // search.
    for (const auto& [known, steps] : cache.steps)
        if (known == tile) return steps;
    const std::vector<Vec2> path = floorGraph->path(avatarRecord->tile, tile);
    // The path includes the start, so four tiles make three steps, and a path holding the start
    // alone makes 0 if that start is the tile asked for.
    const int steps = path.empty() || path.back() != tile ? -1 : int(path.size()) - 1;
    cache.steps.emplace_back(tile, steps);
    return steps;
}

bool LevelModel::liveBotOn(Vec2 tile, int floor) const {
    for (int index : botIndices_) {
        const ActorRecord& bot = actors_[size_t(index)];
        // A destroyed bot stays in the list, so without the alive test its node would count as
        // taken for good.
        if (bot.alive && bot.floor == floor && bot.tile == tile) return true;
    }
    return false;
}

bool LevelModel::exitOn(Vec2 tile) const {
    for (const ActorRecord& record : actors_)
        if (record.tag == ActorTag::kExit && record.tile == tile) return true;
    return false;
}

bool LevelModel::freeNodeTarget(int function, Vec2 node, int reach) const {
    const ActorRecord* avatarRecord = avatar();
    const NodeGraph* floorGraph = avatarRecord ? graph(avatarRecord->floor) : nullptr;
    if (!floorGraph || node == avatarRecord->tile) return false;
    // Both counts must fit. With a reach of 3, a node 2 steps off along the axes but 5 along the
    // paths passes here and fails at the path test.
    if (nodeDistance(avatarRecord->tile, node) > reach) return false;
    const int steps = pathSteps(node, avatarRecord->floor);
    if (steps <= 0 || steps > reach) return false;
    if (floorGraph->tileBlocked(node) || liveBotOn(node, avatarRecord->floor)) return false;
    return function != kTeleport || !exitOn(node);
}

std::vector<Vec2> LevelModel::nodeTargets(int function, int reach) const {
    std::vector<Vec2> targets;
    const ActorRecord* avatarRecord = avatar();
    const NodeGraph* floorGraph = avatarRecord ? graph(avatarRecord->floor) : nullptr;
    if (!floorGraph || (function != kBlock && function != kTeleport)) return targets;
    for (const Vec2 node : floorGraph->neighbours(avatarRecord->tile, reach))
        if (freeNodeTarget(function, node, reach)) targets.push_back(node);
    return targets;
}

// A virus may be given to a bot on the avatar's own node; the other functions need a step between.
// A bot no path leads to is out of reach whatever its distance.
std::vector<int> LevelModel::botTargets(int function, int reach) {
    // Besides returning actor indices, this marks each bot found as targeted, and botsTouched
    // later chooses among the marks. A mark stays until clearTargets or landFunction takes it off,
    // so clearing belongs before a call for another function.
    std::vector<int> targets;
    const ActorRecord* avatarRecord = avatar();
    if (!avatarRecord || !validFunction(function) || function == kBlock || function == kTeleport) return targets;
    const int effect = botEffectOf(function);
    for (size_t k = 0; k < bots_.size(); ++k) {
        // bots_ and botIndices_ run side by side: entry k of one is the bot's state, entry k of
        // the other its place in actors_.
        const int index = botIndices_[k];
        const ActorRecord& bot = actors_[size_t(index)];
        if (bot.floor != avatarRecord->floor) continue;
        if (function == kVirus && !bot_rules::isVisionKind(bots_[k].type)) continue;
        if (nodeDistance(avatarRecord->tile, bot.tile) > reach || !bot_rules::canTarget(bot, effect)) continue;
        const int steps = pathSteps(bot.tile, bot.floor);
        const bool reachable = function == kVirus ? steps >= 0 && steps <= reach : steps > 0 && steps <= reach;
        if (!reachable) continue;
        bots_[k].targeted = true;
        targets.push_back(index);
    }
    return targets;
}

void LevelModel::clearTargets() {
    for (BotState& bot : bots_) bot.targeted = false;
}

std::vector<Vec2> LevelModel::blockNodesTouched(Vec2 touched, int reach) const {
    std::vector<Vec2> nodes;
    for (const Vec2 node : nodeTargets(kBlock, reach))
        if (tileTouchArea(node, touched)) nodes.push_back(node);
    return nodes;
}

bool LevelModel::validTeleportLocation(Vec2 touched, int reach, Vec2& destination) const {
    const ActorRecord* avatarRecord = avatar();
    const NodeGraph* floorGraph = avatarRecord ? graph(avatarRecord->floor) : nullptr;
    if (!floorGraph) return false;
    for (const Vec2 node : floorGraph->neighbours(avatarRecord->tile, reach)) {
        if (!tileTouchArea(node, touched) || floorGraph->tileBlocked(node)) continue;
        if (nodeDistance(avatarRecord->tile, node) > reach) continue;
        if (liveBotOn(node, avatarRecord->floor) || exitOn(node)) continue;
        // destination is written on success alone; after false the caller's value is unchanged.
        destination = node;
        return true;
    }
    return false;
}

std::vector<int> LevelModel::botsTouched(int function, Vec2 touched) const {
    std::vector<int> chosen;
    const int effect = botEffectOf(function);
    for (size_t k = 0; k < bots_.size(); ++k) {
        const int index = botIndices_[k];
        const ActorRecord& bot = actors_[size_t(index)];
        // Reach is not measured again here: botTargets must have set the marks, or nothing is
        // chosen. A bot with functionWaitEffect set is passed over until landFunction clears it.
        if (!bots_[k].targeted || bot.functionWaitEffect) continue;
        if (function == kVirus && !bot_rules::isVisionKind(bots_[k].type)) continue;
        // The range test guards the array index; a function whose effect lies outside it skips
        // this check. A bot still under the same effect is not chosen again.
        if (effect >= 0 && effect < ActorRecord::kEffectCount && bot.effects[effect] > 0) continue;
        if (tileTouchArea(bot.tile, touched)) chosen.push_back(index);
    }
    return chosen;
}

PATH_INFO LevelModel::pathToActor(int actorIndex) const {
    PATH_INFO info;
    const ActorRecord* avatarRecord = avatar();
    const ActorRecord* target = actor(actorIndex);
    NodeGraph* floorGraph = target ? graph(target->floor) : nullptr;
    if (!avatarRecord || !floorGraph) return info;
    info.tiles = floorGraph->path(avatarRecord->tile, target->tile);
    // positions follows tiles entry by entry. When nothing joins the two tiles the search gives
    // the start alone, so a filled list does not prove the target can be reached.
    for (const Vec2 tile : info.tiles) info.positions.push_back(geometry_.tilePixelCoordinateFromTile(tile));
    return info;
}
