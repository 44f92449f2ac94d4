// The security turn of a level: the detection phase, the move phase and the after-move phase, as
// rules of the level model. The scene plays their events: it waits for the vision alerts before the
// moves, and for the bots' walks before it hands the turn back.

#include <algorithm>

#include "game/model/BotRules.h"
#include "game/model/LevelModel.h"

using engine::Vec2;
using K = LevelEventKind;

namespace {

namespace alert_for {
constexpr int kAvatarSeen = 3;
constexpr int kCrashedBotSeen = 4;
constexpr int kBotBlocked = 2;
}  // namespace alert_for

/// A bot's predicted node and how many bots are predicted there (0 for one).
struct BOTS_TILE_INFO {
    Vec2 tile;
    // While counting it goes 0, 2, 3 and so on, skipping 1, so that 0 can stand for a bot alone on
    // its node.
    int32_t count = 0;
};

}  // namespace

// Tests what bot `k` sees and returns whether that was the avatar or a newly found crashed bot.
// `k` indexes bots_ and botIndices_ in parallel. With `detection` set, crashed bots raise the
// alert and a lost avatar is not yet given up; without it, the reverse holds.
bool LevelModel::visionTest(size_t k, bool detection, LevelEvents& events) {
    const int index = botIndices_[k];
    ActorRecord& actor = actors_[size_t(index)];
    BotState& bot = bots_[k];
    if (!bot_rules::isVisionKind(bot.type) || !actor.alive || actor.effects[bot_rules::kEffectCrash] > 0 ||
        actor.effects[bot_rules::kEffectVirus] > 0)
        return false;
    const ActorRecord* avatarRecord = avatar();
    const Vec2 avatarTile = avatarRecord ? avatarRecord->tile : Vec2{-1.f, -1.f};
    BotRef ref{actor, bot, *graph(actor.floor), geometry_, index};
    const std::vector<Vec2> range = bot_rules::visionRange(ref, avatarTile, events);
    // Must be read before playerSeen is set below: the alert, the loss of the avatar and the
    // choice of vision event all depend on the change from the earlier state.
    const bool wasSeen = bot.playerSeen;
    bool seen = false;
    bool avatarInView = false;
    if (avatarRecord && std::find(range.begin(), range.end(), avatarTile) != range.end()) {
        bot.playerSeen = true;
        bot_rules::ping(ref, avatarTile, false, true, events);  // the chase
        avatarInView = seen = true;
    }
    // Only the change from unseen to seen raises the alert; a bot that keeps the avatar in view
    // adds nothing further.
    if (!wasSeen && bot.playerSeen) {
        events.push_back({K::AvatarSeen, index, avatarTile});
        alertRises(alert_for::kAvatarSeen, index, avatarTile, events);
    }
    for (size_t j = 0; j < botIndices_.size(); ++j) {
        ActorRecord& other = actors_[size_t(botIndices_[j])];
        // The mark sits on the crashed bot, not on the watcher, so the first bot in order to see
        // it reports it and later ones pass over it.
        if (!other.alive || other.effects[bot_rules::kEffectCrash] <= 0 || bots_[j].seenCrashed) continue;
        if (std::find(range.begin(), range.end(), other.tile) == range.end()) continue;
        bots_[j].seenCrashed = true;
        seen = true;
        events.push_back({K::CrashedBotSeen, index, other.tile, botIndices_[j]});
        if (detection) alertRises(alert_for::kCrashedBotSeen, index, other.tile, events);
    }
    // A chase ends only in a pass without detection; during detection a bot that has lost sight of
    // the avatar keeps playerSeen.
    if (!detection && !avatarInView && wasSeen) {
        bot.playerSeen = false;
        events.push_back({K::AvatarLost, index, actor.tile});
    }
    if (!range.empty()) {
        const Vec2 node = bot_rules::standingTile(actor, bot);
        // Nothing seen gives the plain vision. A sighting gives the steady alert if the bot had
        // already seen the avatar, and the blinking one if it had not.
        const K kind = !seen ? K::BotVisionShown : wasSeen ? K::BotVisionAlert : K::BotVisionAlertBlinking;
        events.push_back({kind, index, node, int(range.size())});
    }
    return seen;
}

LevelEvents LevelModel::botsVisionDetect() {
    LevelEvents events;
    for (Floor& floor : floors_)
        if (floor.graph) floor.graph->turn();
    // Goes ahead of the tests because events are in order: visions shown by the loop must follow
    // the hiding of the old ones.
    events.push_back({K::BotVisionsHidden});
    for (size_t k = 0; k < bots_.size(); ++k) visionTest(k, true, events);
    return events;
}

// More than a redraw: it can set or clear playerSeen, and a first sight of the avatar still raises
// the alert. Unlike botsVisionDetect it does not call turn() on the floor graphs.
LevelEvents LevelModel::showBotsVision() {
    LevelEvents events;
    events.push_back({K::BotVisionsHidden});
    for (size_t k = 0; k < bots_.size(); ++k) visionTest(k, false, events);
    return events;
}

// Spreads bots that are heading for the same node. The first pass counts the living bots per
// predicted node, the second hands out ranks by counting down: three bots get 3, 2 and 1, a single
// one gets 0.
void LevelModel::orderBotsInTiles(LevelEvents& events) {
    std::vector<BOTS_TILE_INFO> tiles;
    tiles.reserve(bots_.size());
    std::vector<Vec2> next(bots_.size());
    for (size_t k = 0; k < bots_.size(); ++k) {
        const ActorRecord& actor = actors_[size_t(botIndices_[k])];
        if (!actor.alive) continue;
        // Kept for the second pass, so that both passes look a bot up under the same node and the
        // search there finds its entry.
        next[k] = bot_rules::nextTileCoordinate(actor, bots_[k]);
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const BOTS_TILE_INFO& t) { return t.tile == next[k]; });
        if (it == tiles.end())
            tiles.push_back({next[k], 0});
        else
            it->count = it->count != 0 ? it->count + 1 : 2;
    }
    for (size_t k = 0; k < bots_.size(); ++k) {
        ActorRecord& actor = actors_[size_t(botIndices_[k])];
        if (!actor.alive) continue;
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const BOTS_TILE_INFO& t) { return t.tile == next[k]; });
        // Vision kinds are always centred, but they use up a place.
        const int rank = bot_rules::isVisionKind(bots_[k].type) ? 0 : it->count;
        bot_rules::orderInTileCoordinate({actor, bots_[k], *graph(actor.floor), geometry_, botIndices_[k]}, rank,
                                         events);
        --it->count;
    }
}

LevelEvents LevelModel::processIATurn() {
    LevelEvents events;
    if (securityTurnsToSkip_ >= 1) {
        --securityTurnsToSkip_;  // no bot acts, no bot counter counts down
        return events;
    }
    // Runs before any bot acts, since the places are worked out from predicted nodes.
    orderBotsInTiles(events);
    bool anyWalk = false;
    for (size_t k = 0; k < bots_.size(); ++k) {
        const int index = botIndices_[k];
        ActorRecord& actor = actors_[size_t(index)];
        BotRef ref{actor, bots_[k], *graph(actor.floor), geometry_, index};
        if (bots_[k].type == BotType::Vision) events.push_back({K::BotVisionHidden, index, actor.tile});
        if (bot_rules::isStaticKind(bots_[k].type) && avatar()) bot_rules::canKillPlayer(ref, avatar()->tile);
        if (bot_rules::turn(ref, events)) {
            anyWalk = true;
            // `actor` is a reference, so this is the bot's tile as turn() left it. The loop goes
            // on after a kill, and the remaining bots still take their turns.
            if (killPlayer(actor.tile)) {
                events.push_back({K::AvatarKilled, avatarIndex_, actor.tile});
                loseAttempt(level_rules::kDefeatCaught, events);
            }
        }
        // Tested for each bot whether or not it walked, and after turn(), so it reads the state
        // that call left.
        if (bot_rules::isBlocked(bots_[k])) {
            events.push_back({K::BotBlocked, index, actor.tile});
            alertRises(alert_for::kBotBlocked, index, actor.tile, events);
        }
    }
    // One event covers all walking bots and comes after their own events.
    if (anyWalk) events.push_back({K::BotsWalk});  // the turn then waits for the walks to end
    return events;
}
