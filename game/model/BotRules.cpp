/*
 * Decides what each bot does in its turn and records it as events for others to draw. The rules
 * keep no state of their own: they change the ActorRecord and BotState reached through a BotRef,
 * and append to the caller's event list. turn() first lets effects() count down virus, ping and
 * crash, then takes a route step if nothing held the bot. A running ping replaces the route with a
 * path of its own, and the ping counter in the actor's effects decides which of the two the
 * position and facing functions read.
 */
#include "game/model/BotRules.h"

#include "game/model/PlayerMoves.h"

using engine::Vec2;
using K = LevelEventKind;

namespace bot_rules {

namespace {

// These three return references into the actor's effects array, so counting down through them
// changes the record itself.
int& crashTurns(ActorRecord& actor) { return actor.effects[kEffectCrash]; }
int& pingSteps(ActorRecord& actor) { return actor.effects[kEffectPing]; }
int& virusTurns(ActorRecord& actor) { return actor.effects[kEffectVirus]; }

// This one test picks between ping path and route throughout the rules, so the counter must be
// above 0 exactly while the ping path is in use.
bool pingInProgress(const ActorRecord& actor) { return actor.effects[kEffectPing] > 0; }

/// The element after `index` of a path of `size` elements, element 0 after the last.
size_t nextIndex(size_t index, size_t size) { return size == 0 || index + 1 >= size ? 0 : index + 1; }

// Callers mostly pass the bot's own tile as the fallback, so an empty path means staying where it
// is.
Vec2 elementOr(const PATH_INFO& path, size_t index, Vec2 fallback) {
    return index < path.tiles.size() ? path.tiles[index] : fallback;
}

Vec2 positionOr(const PATH_INFO& path, size_t index, Vec2 fallback) {
    return index < path.positions.size() ? path.positions[index] : fallback;
}

/// The step's direction; the bot's tile becomes the next node at once, before the walk is drawn.
void stepOnto(ActorRecord& actor, Vec2 next) {
    // The facing comes from the old tile and the new one, so it must be worked out before the tile
    // is overwritten.
    actor.direction = player_moves::facingForMove(actor.tile, next);
    actor.tile = next;
}

/// A walk to the bot's (new) tile, drawn facing the step; at its end the bot faces its coming step,
/// which the rules take at once, since what it sees afterwards depends on it.
void walkOnto(BotRef bot, Vec2 next, LevelEvents& events) {
    stepOnto(bot.actor, next);
    // The event takes the facing of this step; the next line already turns the bot toward the
    // following one.
    events.push_back({K::BotWalks, bot.index, next, directionIndex(bot.actor.direction)});
    bot.actor.direction = comingStepFacing(bot.actor, bot.bot);
}

void endPing(BotRef bot, LevelEvents& events) {
    events.push_back({K::BotPingMarkerHidden, bot.index});
    // From here on pingInProgress() is false and the route counts again, at the routeIndex that
    // buildPathPing() chose.
    pingSteps(bot.actor) = 0;
    bot.bot.pingIndex = 0;
}

/// The route step of a turn: onto the next route node, unless it is blocked.
bool routeStep(BotRef bot, LevelEvents& events) {
    BotState& state = bot.bot;
    // On a route of four nodes, index 3 is followed by 0. With an empty route the next tile falls
    // back to the bot's own.
    const size_t next = nextIndex(state.routeIndex, state.route.tiles.size());
    const Vec2 nextTile = elementOr(state.route, next, bot.actor.tile);
    if (bot.graph.tileBlocked(nextTile)) {
        // Only noted here; isBlocked() passes it on to the caller, once per blockage.
        state.blocked = true;
        return false;
    }
    state.blocked = false;
    state.blockedReported = false;
    if (bot.graph.pathBlocked(bot.actor.tile, nextTile)) return false;  // a broken path: no report
    // Must be set before walkOnto(), which works out the coming step from routeIndex.
    state.routeIndex = next;
    walkOnto(bot, nextTile, events);
    return true;
}

/// One step along the ping path (the crash counter is 0). Returns the effects' result.
EffectsResult pingStep(BotRef bot, LevelEvents& events) {
    BotState& state = bot.bot;
    // Kept so that a blocked node can be tried again next turn from the same place on the path.
    const size_t previous = state.pingIndex;
    ++state.pingIndex;
    // A path of one element ends here without a step: the index becomes 1, which is not below the
    // size 1. The result None lets turn() go on to a route step in the same turn.
    if (state.pingIndex >= state.pingPath.tiles.size()) {
        endPing(bot, events);
        return EffectsResult::None;
    }
    const Vec2 next = state.pingPath.tiles[state.pingIndex];
    if (bot.graph.tileBlocked(next)) {
        state.blocked = true;
        // Tells turn() that this ping step did not move the bot. The step counter is left as it
        // was.
        state.pingBlocked = true;
        state.pingIndex = previous;
        return EffectsResult::PingStep;
    }
    state.pingBlocked = false;
    state.blocked = false;
    state.blockedReported = false;
    if (next == state.pingTarget) {
        // Read and cleared by visionRange(), which may then look from the marker toward the
        // player.
        state.pingReached = true;
        if (!state.playerSeen) events.push_back({K::BotSecuresMarker, bot.index, next});
    }
    // The counter starts at the path's size and the first node is where the bot stands, so a path
    // of five nodes has four steps and would leave 1. The index ends the ping, and endPing()
    // clears the rest.
    --pingSteps(bot.actor);
    stepOnto(bot.actor, next);
    // Built before the facing changes at the end of this function, so the walk is drawn facing the
    // step just taken.
    const LevelEvent walk(K::BotWalks, bot.index, next, directionIndex(bot.actor.direction));
    events.push_back(walk);
    if (state.pingHighlight && next == state.pingTarget) {
        state.pingHighlight = false;
        events.push_back({K::BotPingHighlightDropped, bot.index});
    }
    // The ping ends together with its last step, not a turn later. A static bot is then back on
    // its post, and the facing below is already taken from the route.
    if (state.pingIndex + 1 == state.pingPath.tiles.size()) {
        endPing(bot, events);
        state.pingPath = PATH_INFO{};
        if (isStaticKind(state.type)) state.atPost = true;
    }
    bot.actor.direction = comingStepFacing(bot.actor, state);  // once the ping is settled
    return EffectsResult::PingStep;
}

// Fills tiles and positions in step, so one index serves for both.
PATH_INFO pathOf(const MapGeometry& geometry, const std::vector<Vec2>& tiles) {
    PATH_INFO path;
    path.tiles = tiles;
    path.positions.reserve(tiles.size());
    for (const Vec2& tile : tiles) path.positions.push_back(geometry.tilePixelCoordinateFromTile(tile));
    return path;
}

}  // namespace

// After the last node the path wraps to its first: on a route of three nodes, a bot at index 2
// faces node 0.
Direction comingStepFacing(const ActorRecord& actor, const BotState& bot) {
    const PATH_INFO& path = pingInProgress(actor) ? bot.pingPath : bot.route;
    const size_t index = pingInProgress(actor) ? bot.pingIndex : bot.routeIndex;
    return player_moves::facingForMove(actor.tile, elementOr(path, nextIndex(index, path.tiles.size()), actor.tile));
}

bool isStaticKind(BotType type) { return type == BotType::Idle || type == BotType::VisionIdle; }
// VisionIdle belongs to both groups: it keeps a post and it sees.
bool isVisionKind(BotType type) { return type == BotType::Vision || type == BotType::VisionIdle; }

// Compares y before x, with larger y further down. From (3, 5) to (2, 4) gives Up, and two equal
// tiles give Right.
Direction initialFacing(Vec2 first, Vec2 second) {
    if (first.y > second.y) return Direction::Up;
    if (second.y > first.y) return Direction::Down;
    return first.x > second.x ? Direction::Left : Direction::Right;
}

// Compares x before y, the opposite of initialFacing(): from (3, 5) to (2, 4) gives Left here, and
// two equal tiles give Down.
Direction visionDirection(Vec2 from, Vec2 to) {
    if (to.x > from.x) return Direction::Right;
    if (to.x < from.x) return Direction::Left;
    return to.y < from.y ? Direction::Up : Direction::Down;
}

void initBot(ActorRecord& actor, BotState& bot, const BOT_INFO& info) {
    // Everything left from an earlier use goes first, so fields not set below start from their
    // defaults.
    bot = BotState{};
    bot.type = static_cast<BotType>(info.type);
    bot.route = info.route;
    bot.clockwise = info.clockwise;
    bot.atPost = isStaticKind(bot.type);
    actor.alive = true;
    actor.floor = info.floor;
    for (int& turns : actor.effects) turns = 0;
    // With an empty route the bot stays on the tile it already had.
    actor.tile = elementOr(bot.route, 0, actor.tile);
    actor.direction = bot.route.tiles.size() >= 2 ? initialFacing(bot.route.tiles[0], bot.route.tiles[1])
                                                  : Direction::Right;
}

// ---- the turn -----------------------------------------------------------------------------------

bool turn(BotRef bot, LevelEvents& events) {
    // The result tells whether the bot moved to another node in this turn. A dead bot gives false
    // and adds no event.
    if (!bot.actor.alive) return false;
    events.push_back({K::BotTurnStarted, bot.index, bot.actor.tile});
    if (isStaticKind(bot.bot.type) && bot.bot.atPost) {
        effects(bot, events);  // its effects still count down
        return false;
    }
    switch (effects(bot, events)) {
        case EffectsResult::Stay:
            return false;
        case EffectsResult::PingStep:
            // A ping step uses up the turn, moved or blocked; the bot never takes a route step on
            // top of it.
            return !bot.bot.pingBlocked;
        case EffectsResult::Infected:
        case EffectsResult::None:
            // An infected bot still walks its route, so both cases lead to the route step.
            break;
    }
    return routeStep(bot, events);
}

EffectsResult effects(BotRef bot, LevelEvents& events) {
    ActorRecord& actor = bot.actor;
    BotState& state = bot.bot;
    // Virus, ping and crash are handled in that order, and a later one overrides the result. With
    // virus 2 and crash 3 the counters drop to 1 and 2, and the answer is Stay.
    EffectsResult result = EffectsResult::None;
    if (virusTurns(actor) > 0) {
        --virusTurns(actor);
        result = EffectsResult::Infected;
    }
    if (pingSteps(actor) > 0) {
        const bool onMarker = actor.tile == state.pingTarget;
        // This applies only when the path goes on past the marker. If the marker is its last node,
        // pingStep() has already ended the ping and the counter is 0.
        if (onMarker && state.pingWait > 0) {
            events.push_back({K::BotPingMarkerHidden, bot.index});
            --state.pingWait;
            return EffectsResult::Stay;  // one turn on the marker's node
        }
        // A crashed bot keeps its ping but takes no step, so it goes on along the same path once
        // the crash is over.
        if (crashTurns(actor) == 0) {
            result = pingStep(bot, events);
            if (result == EffectsResult::None) return result;  // the ping path was used up
        }
        result = EffectsResult::PingStep;
    }
    if (crashTurns(actor) > 0) {
        if (crashTurns(actor) == 1) {
            // Done while the counter is still 1: orderInTileCoordinate() reports a placement only
            // for a bot that stays, and after the count reaches 0 this one might no longer
            // qualify.
            events.push_back({K::BotRecovered, bot.index, actor.tile});
            orderInTileCoordinate(bot, state.orderInTile, events);
        }
        --crashTurns(actor);
        // A static bot returns to its post only if no ping is waiting to be walked. This turn
        // still counts as Stay: a crash of 2 holds the bot for two turns and lets it act in the
        // third.
        if (crashTurns(actor) == 0 && isStaticKind(state.type) && !pingInProgress(actor)) state.atPost = true;
        result = EffectsResult::Stay;
    }
    return result;
}

// Not a plain query: the first call after a blockage gives true and marks it reported, later calls
// give false. A step onto a free node arms it again.
bool isBlocked(BotState& bot) {
    if (!bot.blocked || bot.blockedReported) return false;
    bot.blockedReported = true;
    return true;
}

// ---- where it goes, where it stands -------------------------------------------------------------

Vec2 standingTile(const ActorRecord& actor, const BotState& bot) {
    if (pingInProgress(actor)) return elementOr(bot.pingPath, bot.pingIndex, actor.tile);
    return elementOr(bot.route, bot.routeIndex, actor.tile);
}

Vec2 tilePixelPath(const ActorRecord& actor, const BotState& bot) {
    // Without a stored position the result is (0, 0), not the bot's tile, since tiles and pixels
    // are different units.
    if (pingInProgress(actor)) return positionOr(bot.pingPath, bot.pingIndex, {});
    return positionOr(bot.route, bot.routeIndex, {});
}

Vec2 nextTileCoordinate(const ActorRecord& actor, const BotState& bot) {
    // The order of tests matters: a crash holds the bot even during a ping, and a ping overrides
    // the post of a static bot.
    if (actor.effects[kEffectCrash] > 0) return standingTile(actor, bot);
    if (pingInProgress(actor))
        return elementOr(bot.pingPath, nextIndex(bot.pingIndex, bot.pingPath.tiles.size()), actor.tile);
    // Node 0 is the post and node 1 the one it guards, so a static bot that has left its post
    // heads for node 1.
    if (isStaticKind(bot.type)) return elementOr(bot.route, bot.atPost ? 0 : 1, actor.tile);
    return elementOr(bot.route, nextIndex(bot.routeIndex, bot.route.tiles.size()), actor.tile);
}

Vec2 rankOffset(int rank, Direction facing) {
    // Rows: ranks 0..4; columns: facing Left or Right, facing Up or Down.
    static const Vec2 kOffsets[kLastPlacedRank + 1][2] = {
        {{0, 0}, {0, 0}},     {{32, 11}, {35, -15}},  {{-25, -23}, {-33, 10}},
        {{-33, 8}, {40, 20}}, {{35, -17}, {35, -17}},
    };
    if (rank < 0 || rank > kLastPlacedRank) return {0, 0};
    // The table has one column for each axis of facing: rank 1 gives (32, 11) for Left or Right
    // and (35, -15) for Up or Down. Ranks outside the table get no offset.
    const bool acrossY = facing == Direction::Up || facing == Direction::Down;
    return kOffsets[rank][acrossY ? 1 : 0];
}

void orderInTileCoordinate(BotRef bot, int rank, LevelEvents& events) {
    if (!bot.actor.alive) return;
    bot.bot.orderInTile = rank;
    bot.bot.tileOffset = rankOffset(rank, bot.actor.direction);
    // A bot that may walk this turn gets its rank and offset stored but no event; only one that
    // stays needs to be placed at once.
    const bool staysThisTurn = bot.actor.effects[kEffectCrash] > 0 || (isStaticKind(bot.bot.type) && bot.bot.atPost);
    if (staysThisTurn) events.push_back({K::BotPlaced, bot.index, bot.actor.tile, rank});
}

// ---- ping -------------------------------------------------------------------------------------

void buildPathPing(BotRef bot, Vec2 target, bool returnToRoute) {
    BotState& state = bot.bot;
    state.pingTarget = target;
    state.pingPath = PATH_INFO{};
    // The old place on the route is given up. Index 0 is the answer when the way home meets no
    // route node.
    state.routeIndex = 0;
    std::vector<Vec2> out = bot.graph.path(bot.actor.tile, target);
    if (returnToRoute && !state.route.tiles.empty()) {
        std::vector<Vec2> joined = out;
        const std::vector<Vec2> home = bot.graph.path(target, state.route.tiles[0]);
        // The way home starts with the target, which already ends the first part, so its first
        // node is left out; an empty way home adds nothing.
        joined.insert(joined.end(), home.begin() + (home.empty() ? 0 : 1), home.end());
        // From the target on, the first node that is one of the route's (its last element aside).
        bool found = false;
        // Take out A, B, T, a route R0, R1, R2 and a way home T, R1, R0. The search starts at T,
        // finds R1 and sets routeIndex to 1; the path becomes A, B, T, R1, so the bot rejoins
        // there without walking on to R0.
        for (size_t i = out.empty() ? 0 : out.size() - 1; i < joined.size() && !found; ++i) {
            for (size_t r = 0; r + 1 < state.route.tiles.size(); ++r) {
                if (state.route.tiles[r] != joined[i]) continue;
                state.routeIndex = r;
                found = true;
                break;
            }
        }
        const std::vector<Vec2> back = bot.graph.path(target, state.route.tiles[state.routeIndex]);
        out.insert(out.end(), back.begin() + (back.empty() ? 0 : 1), back.end());
    }
    state.pingPath = pathOf(bot.geometry, out);
}

void ping(BotRef bot, Vec2 target, bool alert, bool returnToRoute, LevelEvents& events) {
    BotState& state = bot.bot;
    // Off its post, a static bot passes the early return in turn() and can walk the ping path.
    state.atPost = false;
    state.pingWait = 1;
    state.pingReached = false;
    buildPathPing(bot, target, returnToRoute);
    state.pingIndex = 0;
    // Set after the path is built, since its size is the count. An empty path gives 0, and then
    // the route stays in force.
    pingSteps(bot.actor) = int(state.pingPath.tiles.size());
    if (alert) events.push_back({K::BotAlerted, bot.index, bot.actor.tile});
    if (state.pingPath.tiles.size() >= 2)
        bot.actor.direction = initialFacing(state.pingPath.tiles[0], state.pingPath.tiles[1]);
    events.push_back({K::BotPingStarted, bot.index, target});
}

// ---- guard and vision ---------------------------------------------------------------------------

bool canKillPlayer(BotRef bot, Vec2 avatarTile) {
    const BotState& state = bot.bot;
    // A bot on a ping guards nothing, and without a second route node there is no tile to guard.
    if (pingInProgress(bot.actor) || state.route.tiles.size() < 2) return false;
    const Vec2 guarded = state.route.tiles[1];
    if (avatarTile != guarded || bot.graph.tileBlocked(guarded)) return false;
    // A path of fewer than two nodes means that the guarded tile cannot be reached from the post.
    if (bot.graph.path(state.route.tiles[0], guarded).size() < 2) return false;
    // The check also changes the bot: off its post, a static bot's next tile is the guarded node,
    // so call this only when the kill is to follow.
    bot.bot.atPost = false;
    return true;
}

std::vector<Vec2> visionRange(BotRef bot, Vec2 avatarTile, LevelEvents& events) {
    BotState& state = bot.bot;
    const Vec2 node = standingTile(bot.actor, state);
    const std::vector<Vec2> normal = bot.graph.tilesInDirectionConnected(node, bot.actor.direction, kVisionNodes);
    if (!state.pingReached) return normal;
    // Cleared whether or not the player is found, so arriving at the marker gives one extra look
    // only.
    state.pingReached = false;
    const Direction toward = visionDirection(bot.actor.tile, avatarTile);
    const std::vector<Vec2> candidate = bot.graph.tilesInDirectionConnected(state.pingTarget, toward, kVisionNodes);
    for (const Vec2& tile : candidate) {
        // The bot turns only if the player's tile is really in that range; otherwise its facing
        // and its normal range stand.
        if (tile != avatarTile) continue;
        bot.actor.direction = toward;
        events.push_back({K::BotTurned, bot.index, node});
        return candidate;
    }
    return normal;
}

// ---- functions on bots --------------------------------------------------------------------------

bool canTarget(const ActorRecord& actor, int effect) {
    if (!actor.alive) return false;
    // Effects outside the range from crash to virus have no counter to clash with, so being alive
    // is enough.
    if (effect < kEffectCrash || effect > kEffectVirus) return true;
    // The same effect cannot be stacked, and a crashed bot takes none of these three until it
    // recovers.
    return actor.effects[effect] == 0 && actor.effects[kEffectCrash] <= 0;
}

void setEffect(BotRef bot, int effect, int turns, LevelEvents& events) {
    // Guards the array write below; an effect number outside it changes nothing and adds no event.
    if (effect < 0 || effect >= ActorRecord::kEffectCount) return;
    if (effect == kEffectCrash && crashTurns(bot.actor) > 0) return;  // already crashed
    bot.actor.effects[effect] = turns;
    events.push_back({K::BotAffected, bot.index, bot.actor.tile, effect});
    events.push_back({K::BotEffectTurns, bot.index, bot.actor.tile, turns});
    // Comes after the counter is set, so the crash event follows the two general ones in the list.
    if (effect == kEffectCrash) crash(bot, turns, events);
}

void crash(BotRef bot, int /*turns*/, LevelEvents& events) {
    // effects() gives a static bot its post back when the crash counter reaches 0 and no ping is
    // running.
    bot.bot.atPost = false;
    bot.bot.seenCrashed = false;
    events.push_back({K::BotCrashed, bot.index, bot.actor.tile});
}

void kill(BotRef bot, LevelEvents& events) {
    // This flag alone takes the bot out of play: turn(), orderInTileCoordinate() and canTarget()
    // all stop at it. The effect counters keep their values.
    bot.actor.alive = false;
    bot.bot.pingHighlight = false;
    events.push_back({K::BotKilled, bot.index, bot.actor.tile});
}

}  // namespace bot_rules
