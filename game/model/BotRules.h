#pragma once
// The rules of one security bot, on plain data: its route step, its effect counters (virus, ping,
// crash), the ping path and the way back to its route, the node it will stand on next, its rank
// among bots that will share a node, the static guard rule, its vision range, and what the hacking
// functions do to it. The bot's tile, floor, facing, alive flag and its three effect counters
// (0 crash, 1 ping steps, 2 virus) are its actor record's; the rest of its state is a BotState.
// Every rule that changes what the player sees reports it as an event for the scene to animate.

#include <cstddef>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/BotsFile.h"
#include "game/model/LevelEvents.h"
#include "game/model/LevelModel.h"
#include "game/model/MapGeometry.h"
#include "game/model/NodeGraph.h"

namespace bot_rules {
// The three effect counters of a bot's actor record.
constexpr int kEffectCrash = 0;
constexpr int kEffectPing = 1;
constexpr int kEffectVirus = 2;
/// How many nodes ahead a vision bot sees.
constexpr int kVisionNodes = 2;
/// Ranks beyond this share the centre of the node.
constexpr int kLastPlacedRank = 4;
}  // namespace bot_rules

/// What a bot's effect counters leave it to do this turn.
enum class EffectsResult : int {
    Stay = 0,      // crashed, or waiting on the ping marker's node
    PingStep = 1,  // a ping step was handled (a walk started unless the step was refused)
    Infected = 2,  // the virus runs and nothing else: the normal route step follows
    None = 5,      // no effect: the normal route step follows
};

/// The rule state of one bot, beside its actor record.
struct BotState {
    BotType type = BotType::Patrol;
    PATH_INFO route;
    bool clockwise = false;
    size_t routeIndex = 0;
    PATH_INFO pingPath;  // the path of a ping or chase in progress; empty otherwise
    size_t pingIndex = 0;
    engine::Vec2 pingTarget;
    int pingWait = 0;
    bool pingReached = false;
    bool pingBlocked = false;
    bool blocked = false;
    bool blockedReported = false;
    bool playerSeen = false;
    bool seenCrashed = false;
    bool targeted = false;
    bool atPost = false;  // static kinds: standing at the post, not moving
    bool pingHighlight = false;  // the drawing of the ping path is held until the target is reached
    int orderInTile = 0;
    engine::Vec2 tileOffset;
};

/// One bot as the rules see it: its actor record, its rule state, the node graph of its floor, the
/// map's geometry (for the positions of a ping path) and its index in the level's actor list (the
/// events name it by that index).
struct BotRef {
    ActorRecord& actor;
    BotState& bot;
    NodeGraph& graph;
    const MapGeometry& geometry;
    int index;
};

namespace bot_rules {

bool isStaticKind(BotType type);
bool isVisionKind(BotType type);

/// The facing from a path's first element to its second: Up when the first's y is greater, Down
/// when the second's is; with equal y, Left when the first's x is greater, else Right.
Direction initialFacing(engine::Vec2 first, engine::Vec2 second);
/// The direction toward a tile seen from `from`: Right when its x is greater, Left when smaller;
/// with equal x, Up when its y is smaller, else Down.
Direction visionDirection(engine::Vec2 from, engine::Vec2 to);

/// The facing at rest after a walk: toward the element after the current one of the active path
/// (the ping path while a ping is in progress, else the route; element 0 after the last).
Direction comingStepFacing(const ActorRecord& actor, const BotState& bot);

/// A new bot from its record: alive, on route element 0 facing element 1, static kinds at their post.
void initBot(ActorRecord& actor, BotState& bot, const BOT_INFO& info);

/// The bot's step of one security turn; true when it started a walk (a BotWalks event, whose value is
/// the direction of the step; the record then already faces the bot's coming step). A live bot's
/// turn starts with BotTurnStarted, when its counter bars count down.
bool turn(BotRef bot, LevelEvents& events);
/// Ticks the effect counters (virus, ping, crash, in that order); called by turn.
EffectsResult effects(BotRef bot, LevelEvents& events);
/// True exactly once per blocked episode.
bool isBlocked(BotState& bot);

/// The node the bot will stand on after its coming turn if nothing blocks it.
engine::Vec2 nextTileCoordinate(const ActorRecord& actor, const BotState& bot);
/// The node the bot stands on: its ping path's element while a ping is in progress, else its route's.
engine::Vec2 standingTile(const ActorRecord& actor, const BotState& bot);
engine::Vec2 tilePixelPath(const ActorRecord& actor, const BotState& bot);

/// The offset of a rank's place on a shared node for a facing.
engine::Vec2 rankOffset(int rank, Direction facing);
/// Stores the rank and its offset; a bot that will not walk this turn (crashed, or static at its
/// post) is placed at once (BotPlaced).
void orderInTileCoordinate(BotRef bot, int rank, LevelEvents& events);

/// Sends the bot toward `target` (and back to its route when asked); `alert` plays the bot's alert.
void ping(BotRef bot, engine::Vec2 target, bool alert, bool returnToRoute, LevelEvents& events);
void buildPathPing(BotRef bot, engine::Vec2 target, bool returnToRoute);

/// The static guard rule: with no ping in progress and the avatar on the guarded node (not
/// blocked, reachable from the post), the bot leaves its post; true when it did.
bool canKillPlayer(BotRef bot, engine::Vec2 avatarTile);

/// The nodes a vision bot sees; after reaching the ping marker it may turn toward the avatar.
std::vector<engine::Vec2> visionRange(BotRef bot, engine::Vec2 avatarTile, LevelEvents& events);

/// Whether a function's effect may be used on the bot (0 crash, 1 ping, 2 virus; others: alive).
bool canTarget(const ActorRecord& actor, int effect);
/// Applies an effect's turns (0 crash, 2 virus, or 1), reported as BotAffected then BotEffectTurns;
/// a crash on a crashed bot is ignored.
void setEffect(BotRef bot, int effect, int turns, LevelEvents& events);
void crash(BotRef bot, int turns, LevelEvents& events);
/// The delete function, or the avatar stepping onto the bot.
void kill(BotRef bot, LevelEvents& events);

}  // namespace bot_rules
