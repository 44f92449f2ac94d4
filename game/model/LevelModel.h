#pragma once
// A level as plain data and the rules that decide what happens in it. No renderer, no scene: the
// level world (GameMap and its actors) is built from this model, asks it for every decision and
// animates the events it returns, starting the next phase when an animation ends. A test, a
// benchmark, a level checker or a solver drives the same model directly, thousands of turns a second.
//
// The model holds who stands where (one record per map actor: kind, id, tile, floor, facing, alive,
// the effect counters), the node graph of each floor with its blocks, the locked-camera tiles, the
// alert meter, the turn-skip counter, the challenge counters and the level world's interaction state.
//
// A move is played in phases, each a call that returns the events to show:
//   startMove(tile)   the avatar's tile changes at once; the walk, the camera, kills, touchable objects
//   endMove()         when the walk is over: pickups, the exit, a teleport pad, or the turn goes on,
//                     then the function pickup on that node
// and a pad's teleport adds, in order, teleportVanished(), teleportCameraArrived(), teleportArrived().

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/model/BotsFile.h"
#include "game/model/Challenges.h"
#include "game/model/FunctionRules.h"
#include "game/model/LevelEvents.h"
#include "game/model/LevelTypes.h"
#include "game/model/MapGeometry.h"
#include "game/model/MapStateMachine.h"
#include "game/model/NodeGraph.h"
#include "game/model/NodeLayer.h"
#include "game/model/ServerScript.h"

namespace engine {
class TmxMap;
}
struct BotState;

/// One map actor: the avatar, a map object or a bot.
struct ActorRecord {
    static constexpr int kEffectCount = 3;

    int tag = 0;  // ActorTag
    int id = 0;   // servers, hubs, loot and hub keys count 1, 2, 3 ... per kind in object order
    int gid = 0;  // the object's gid (an exit's type)
    engine::Vec2 position;  // the map position the actor was created at
    engine::Vec2 tile;
    int floor = 0;
    Direction direction = Direction::Right;
    bool alive = true;
    bool functionWaitEffect = false;
    int effects[kEffectCount] = {0, 0, 0};  // turns left of three effects
    bool interactEnabled = false;           // the avatar stands next to it and may touch it
    bool interactuable = false;             // it can be touched at all (servers and hubs)
    bool active = false;                    // a teleport pad between a teleport's start and the next reset
    bool flag = false;                      // an alert switch made switched on (gid 69)
};

/// What a loot is worth and how long it lies, from the level's loot file.
/// The loot file's "type": what a loot pays.
constexpr int kLootTypeBitcoins = 0;
constexpr int kLootTypeWallpaper = 1;

/// Whose script the level plays: a server just taken, or the level's hub at its current stage.
enum class ServerScriptSource : int { Server = 0, Hub = 1 };

struct LOOT_INFO {
    int lootType = kLootTypeBitcoins;  // or kLootTypeWallpaper
    int turns = 0;     // avatar moves left before it vanishes
    int total = 0;     // bitcoins: the amount
};

/// One element of a loot file: the loot number it describes (-1 without a readable "id") and its
/// values; `knownType` is false when "type" is neither "bitcoins" nor "wallpaper" (read as bitcoins).
struct LOOT_ELEMENT {
    int id = -1;
    LOOT_INFO info;
    bool knownType = true;
};

/// The elements of a loot file's text (root "Loot", one child element per loot), in file order.
/// False, with the reason in `error`, when the text does not parse.
bool readLootElements(const std::string& xmlText, std::vector<LOOT_ELEMENT>& elements, std::string* error);

/// A locked-camera tile: while the avatar stands on one, the view does not follow it.
struct CAMERA_INFO {
    float x = 0.f;
    float y = 0.f;
};

/// Which level, and what the model must know of the player's progress to build it.
struct LevelSetup {
    int pack = 0;  // 0-based, as the profile holds them
    int mission = 0;
    int level = 0;
    int sector = 0;
    /// Whether the loot with this id (1, 2, 3 ... over the level's loot objects) was taken on an
    /// earlier run; such loot is not created. Null: none was.
    std::function<bool(int lootId)> lootTaken;
    /// The functions the player brings: the model fills the empty slots with charged functions and
    /// starts every cooldown at 0.
    function_rules::FunctionLoadout functions;

    bool firstLevel() const { return pack == 0 && mission == 0 && level == 0; }
};

namespace level_rules {
constexpr int kAlertFull = 10;
/// A lost hacking game raises the alert by this.
constexpr int kLostHackAlert = 4;
/// The defeat types (the defeat window's): caught by a bot, or the alert meter filled.
constexpr int kDefeatCaught = 0;
constexpr int kDefeatFullAlert = 1;
constexpr int kNoDefeat = -1;
}  // namespace level_rules

class LevelModel {
public:
    LevelModel();
    ~LevelModel();
    LevelModel(const LevelModel&) = delete;
    LevelModel& operator=(const LevelModel&) = delete;

    // --- building ------------------------------------------------------------------------------
    /// Builds the level from its parsed tile map: the node layers, the map objects of "actors" in
    /// object order, the locked-camera tiles of "cameras". False (with one line in `error`) when
    /// the map has no "nodes0" layer.
    bool build(const engine::TmxMap& map, const LevelSetup& setup, std::string* error = nullptr);
    /// The same from text, for tests and tools: a map in the TMX format.
    bool buildFromString(const std::string& tmx, const LevelSetup& setup, std::string* error = nullptr);

    // --- the world -----------------------------------------------------------------------------
    const MapGeometry& geometry() const { return geometry_; }
    /// The node graph of a floor (0 or 1); null for a floor the level does not have.
    NodeGraph* graph(int floor) const;
    /// The gids of a floor's node layer as the graph reads them; null for a floor the level does not have.
    const NodeLayer* nodeLayer(int floor) const;
    /// 0 when the tile is a node of the floor-0 graph, else 1.
    int floorTile(engine::Vec2 tile) const;
    const std::vector<ActorRecord>& actors() const { return actors_; }
    std::vector<ActorRecord>& actors() { return actors_; }
    ActorRecord* actor(int index);
    const ActorRecord* actor(int index) const;
    /// The avatar's index in the actor list; -1 when the map has none (the last avatar object wins).
    int avatarIndex() const { return avatarIndex_; }
    const ActorRecord* avatar() const { return actor(avatarIndex_); }
    const std::vector<CAMERA_INFO>& lockedCameraTiles() const { return cameraTiles_; }
    bool lockedCamera(engine::Vec2 tile) const;
    /// The level holds a function tutorial object.
    bool functionTutorial() const { return functionTutorial_; }
    /// The type of the level's first exit (its gid), or -1 without an exit.
    int exitType() const { return firstExitType_; }
    const LevelSetup& setup() const { return setup_; }

    // --- the interaction state -----------------------------------------------------------------
    MapState mapState() const { return mapState_; }
    MapState applyMapEvent(MapEvent event);

    // --- legal moves ---------------------------------------------------------------------------
    /// The destination of a legal tap on `touched` (a joined neighbour on or around it), or
    /// player_moves::kNoTile.
    engine::Vec2 tapMove(engine::Vec2 touched) const;
    /// Whether a swipe in `direction` that started on tile `start` is a legal move.
    bool swipeAllowed(Direction direction, engine::Vec2 start) const;
    /// The node a swipe in `direction` moves to, or kNoTile when no path leaves that way.
    engine::Vec2 swipeTarget(Direction direction) const;
    /// Whether the avatar may act at all: it has appeared, the hacking screen is closed, it is not
    /// leaving through the exit and the attempt is not lost.
    bool avatarMayMove() const;

    // --- a move --------------------------------------------------------------------------------
    /// Starts a move to `tile`, which the caller has found legal (tapMove, swipeTarget). Empty when
    /// the move is ignored (while the function teleport runs).
    LevelEvents startMove(engine::Vec2 tile);
    /// The walk is over.
    LevelEvents endMove();
    /// A move is started and its turn has not gone on yet.
    bool movePending() const { return movePending_; }

    // --- teleport pads -------------------------------------------------------------------------
    /// The pads (actors with tag 1) in list order.
    std::vector<int> teleports() const;
    /// The vanish is over: every active pad goes quiet (the view then travels to the avatar).
    LevelEvents teleportVanished();
    /// The view has arrived: the pads on the avatar's tile light up and the avatar appears.
    LevelEvents teleportCameraArrived();
    /// The avatar has reappeared: touchable objects, pickups on the pad, and the turn goes on.
    LevelEvents teleportArrived();

    // --- the avatar's fate and the exit ---------------------------------------------------------
    /// Kills the avatar when it stands on `tile`; whether it did.
    bool killPlayer(engine::Vec2 tile);
    bool isPlayerDead() const;
    /// The type of the exit the avatar stands on (the level's first exit only), or -1.
    int endLevel() const;
    /// The type the avatar left through, or -1 while it has not.
    int levelEndType() const { return endType_; }
    bool leavingLevel() const { return endType_ != -1; }
    /// The attempt is lost (an AttemptLost event said so): the avatar was caught or the alert filled
    /// up before it reached the exit. Once the avatar stands on the exit the level is won, whatever
    /// that move's last security turn brings.
    bool attemptLost() const { return defeat_ != level_rules::kNoDefeat; }
    /// level_rules::kDefeatCaught or kDefeatFullAlert; kNoDefeat while the attempt goes on.
    int defeatType() const { return defeat_; }

    // --- loot, switches, turn skips -------------------------------------------------------------
    /// Reads the level's loot file ("Loot" with one element per loot: id, type, turns, total) into the
    /// loot records; a loot without its element keeps no values. False, with the reason, when the text
    /// does not parse.
    bool readLootFile(const std::string& xmlText, std::string* error = nullptr);
    /// The values of an actor's loot: null for other actors, and for a loot the loot file does not
    /// describe (it pays nothing and has no caption).
    const LOOT_INFO* lootInfo(int actorIndex) const;
    /// A server action shows a loot: from then on it can be taken, and its timer runs.
    LevelEvents spawnLoot(int actorIndex);
    /// Whether the avatar took that loot.
    bool lootCollected(int actorIndex) const;

    // --- servers, hubs and their scripts -------------------------------------------------------
    /// Gives server `actorIndex` its file (read from its text; `error` gets the reasons it was not
    /// read, or the elements skipped). A server without a file has an empty script.
    void readServerFile(int actorIndex, const std::string& xmlText, std::string* error = nullptr);
    void readHubFile(int actorIndex, const std::string& xmlText, std::string* error = nullptr);
    /// The script of a server; of a hub, the script of its current stage. Empty for other actors.
    const ServerScript& actions(int actorIndex) const;
    /// Whether the server or hub is drawn with its "flipped" look.
    bool flipped(int actorIndex) const;
    /// A won minigame: the server is taken and no longer offered.
    LevelEvents setHackedServer(int actorIndex);
    /// A lost minigame at server `actorIndex`: the alert rises by level_rules::kLostHackAlert (the
    /// server can be tried again).
    LevelEvents lostHack(int actorIndex);
    bool serverHacked(int actorIndex) const;
    /// The first hub of the level (the one keys go to and scripts play from), or -1.
    int firstHub() const;
    /// A hub was touched: the shape of the key collected last lights (HubShapeLit), once.
    LevelEvents touchHub(int actorIndex);
    /// Delivers the keys waiting at a hub: each advances its stage. Whether any was delivered.
    bool deliverHubKeys(int actorIndex);
    int hubStage(int actorIndex) const;
    /// The key collected last and not yet shown on the hub, or -1.
    int hubLastKey(int actorIndex) const;

    /// Starts playing a script: the server `actorIndex` just taken, or the first hub's current stage.
    void startServerScript(ServerScriptSource source, int actorIndex);
    /// The next step of the script being played, once its checks pass; false when the script is over.
    /// A step that cannot be played (a tile off the map, a group with no broken pieces on its floor,
    /// loot that is not on the map) is skipped, with a note in `skipped` when given; a pause is
    /// shortened to server_script::kMaxDelaySeconds.
    bool nextServerAction(SERVER_ACTION_INFO& step, std::vector<std::string>* skipped = nullptr);
    /// Whether a step can be played on this level: a goto to a tile of the map, a loadPath of a group
    /// with broken pieces on its floor, a loadLoot of loot on the map that the loot file describes.
    /// When not, `why` says why in a few words.
    bool playableStep(const SERVER_ACTION_INFO& step, std::string& why) const;
    /// The script of stage `stage` (1..server_script::kHubStages) of hub `actorIndex`, whatever stage
    /// the hub is at; empty for other actors and stages.
    const ServerScript& hubStageActions(int actorIndex, int stage) const;
    /// The index of the step being played in its script (0 for the first).
    int actionCursor() const { return actionCursor_ - 1; }
    ServerScriptSource scriptSource() const { return scriptSource_; }
    /// The actor whose script is being played.
    int scriptActor() const { return scriptActor_; }
    /// The actor of the loot a loadLoot step names, or -1.
    int lootActor(int lootId) const;

    // --- the functions' charges ------------------------------------------------------------------
    /// The loadout, charges, cooldowns and upgrade values in force on this run.
    const function_rules::FunctionLoadout& functions() const { return functions_; }
    /// Whether function `function` can be chosen now: it has a charge and no cooldown, and the
    /// avatar may act (not moving, not teleporting, not leaving, not lost).
    bool functionUsable(int function) const;
    /// The reach (node steps) and the effect's duration (security turns) of a function.
    int functionReach(int function) const { return functions_.value(function, function_rules::kDistance); }
    int functionDuration(int function) const { return functions_.value(function, function_rules::kDuration); }
    /// One player move: the running cooldowns count down (a walk's start does it).
    void functionsCooldownUpdate();
    /// Uses a function other than the teleport on what a touch at `touched` chose, and settles all of
    /// it at once: the charge, the cooldown, which nodes or bots, and the effect. Block: FunctionUsed
    /// and NodeBlocked for each free node in reach whose touch area holds the tile. A bot function:
    /// FunctionUsed, FunctionTargetChosen for each bot chosen, FunctionSent, then what landFunction
    /// reports (the scene shows those when the delivery arrives). Empty when the function may not be
    /// used or the touch chose nothing: nothing is spent.
    LevelEvents useFunction(int function, engine::Vec2 touched);
    /// The teleport function to `destination` (validTeleportLocation's choice): FunctionUsed, then
    /// the jump as startFunctionTeleport reports it. Empty when the teleport may not be used.
    LevelEvents useTeleport(engine::Vec2 destination);

    // --- the functions' targets ------------------------------------------------------------------
    /// Block and teleport: the free nodes of the avatar's floor within `reach` node steps and path
    /// steps, in the graph's scan order: not the avatar's own node, not blocked, no live bot on it,
    /// and for the teleport no exit.
    std::vector<engine::Vec2> nodeTargets(int function, int reach) const;
    /// Virus, crash, ping and delete: the bots of the avatar's floor the function can reach and
    /// affect, in actor order; each is marked targeted (only marked bots can be chosen by a touch).
    std::vector<int> botTargets(int function, int reach);
    /// Every bot's targeted mark goes (targeting is over).
    void clearTargets();
    /// Block: the target nodes whose touch area holds the touched tile.
    std::vector<engine::Vec2> blockNodesTouched(engine::Vec2 touched, int reach) const;
    /// The teleport function sends the avatar to `destination` on its floor: the vanish, the view's
    /// travel and the arrival follow as for a pad (teleportVanished, ...), then the turn goes on.
    LevelEvents startFunctionTeleport(engine::Vec2 destination);
    /// The teleport's destination for a touched tile: the first node of the avatar's floor, in scan
    /// order, whose touch area holds it, that is not blocked, within `reach` node steps, with no
    /// live bot and no exit on it (the avatar's own node is allowed). False when there is none.
    bool validTeleportLocation(engine::Vec2 touched, int reach, engine::Vec2& destination) const;
    /// The same with the teleport's own reach.
    bool validTeleportLocation(engine::Vec2 touched, engine::Vec2& destination) const {
        return validTeleportLocation(touched, functionReach(function_rules::kTeleport), destination);
    }
    /// The bots a touch chooses for a bot function: marked, without that effect, not waiting for
    /// an effect already, on whose tile's touch area the touch falls; in actor order.
    std::vector<int> botsTouched(int function, engine::Vec2 touched) const;
    /// The path from the avatar's tile to a bot's, on the bot's floor, with each tile's centre.
    PATH_INFO pathToActor(int actorIndex) const;
    /// A bot function has reached bot `actorIndex` (the first of `targets`, the bots its touch
    /// chose): FunctionLanded, then for each bot it affects its vision goes and the effect follows —
    /// a virus or a ping on that bot alone (the ping lures it to `origin`, the avatar's node when the
    /// target was chosen), a crash for `duration` turns or a delete on every one of `targets`. The
    /// bots it lands on are no longer marked nor waiting; counted for challenges 4 (and 3). A bot that
    /// is no longer alive takes no effect and counts for nothing (empty when the first is gone).
    LevelEvents landFunction(int function, int actorIndex, const std::vector<int>& targets, engine::Vec2 origin,
                             int duration);

    // --- security bots ---------------------------------------------------------------------------
    /// Appends the bots of the level's bots file after the map objects, in the file's order, each
    /// with its rule state; a bot whose floor the level does not have is left out.
    void addBots(const std::vector<BOT_INFO>& bots);
    /// The rule state of the bot at an actor index; null for any other actor.
    BotState* botState(int actorIndex);
    /// The actor indices of the bots, in actor order.
    const std::vector<int>& botIndices() const { return botIndices_; }
    /// Bots placed on this run (the total of challenge counter 3).
    int botsPlaced() const { return counters_.total(challenge_rules::kBotsDestroyed); }
    /// The first phase of a security turn: the node graphs count their blocks down, then every vision
    /// bot looks (detection phase). The scene waits for the red cones (BotVisionAlert,
    /// BotVisionAlertBlinking) to be shown, then moves.
    LevelEvents botsVisionDetect();
    /// The move phase: every bot takes its step (or none while security turns are skipped).
    LevelEvents processIATurn();
    /// The after-move phase (and the level's start): every vision bot looks again; a bot that lost
    /// the avatar says so. Raises no alert for crashed bots.
    LevelEvents showBotsVision();
    /// Security turns in which the bots do not act (set by a turn skip).
    void setSecurityTurnsToSkip(int turns) { securityTurnsToSkip_ = turns; }
    int& securityTurnsToSkip() { return securityTurnsToSkip_; }

    // --- alert, skips, challenges --------------------------------------------------------------
    int alert() const { return alert_; }
    /// Raises the alert meter by `amount` (it stops at 10) and counts it for challenge 2. The rules
    /// raise it through their events (AlertRaised, then AttemptLost when it fills up).
    void raiseAlert(int amount);
    /// A bought alert reduction: the meter is empty again.
    void reduceAlert() { alert_ = 0; }
    bool alertFull() const { return alert_ >= level_rules::kAlertFull; }
    /// What the level counts for its challenges (reset when the level is built).
    const ChallengeCounters& challenges() const { return counters_; }
    ChallengeCounters& challenges() { return counters_; }
    /// The progress of one challenge counter.
    int challengeCounter(int counter) const { return counters_.progressOf(counter); }
    /// Loot objects created on this run (the total of challenge counter 1).
    int lootCreated() const { return counters_.total(challenge_rules::kLoot); }

private:
    struct Floor {
        std::unique_ptr<GridNodeLayer> layer;
        std::unique_ptr<NodeGraph> graph;
        std::vector<int> pristine;  // the layer's gids as built, before any repair
    };

    void reset(const LevelSetup& setup);
    void buildFloors(const engine::TmxMap& map);
    void populateActors(const engine::TmxMap& map);
    void camerasData(const engine::TmxMap& map);
    void addMapObject(int gid, float x, float y);
    int addActor(int tag, int gid, int id, engine::Vec2 tile);
    int startingFloor(engine::Vec2 tile) const;
    NodeGraph* avatarGraph() const;
    ActorRecord* avatarRecord() { return actor(avatarIndex_); }

    /// Raises the alert for what actor `actor` did at `tile` (AlertRaised), and loses the attempt
    /// when it fills up.
    void alertRises(int amount, int actor, engine::Vec2 tile, LevelEvents& events);
    /// Loses the attempt (AttemptLost) unless it is lost already or the avatar is leaving.
    void loseAttempt(int type, LevelEvents& events);
    /// A charge of `function` is spent and its cooldown starts.
    void spendFunction(int function);
    LevelEvents useBlock(engine::Vec2 touched);
    LevelEvents useBotFunction(int function, engine::Vec2 touched);

    // Steps of the security turn.
    void orderBotsInTiles(LevelEvents& events);
    /// The vision test of bot k; whether it saw something (the avatar or a crashed bot).
    bool visionTest(size_t k, bool detection, LevelEvents& events);

    // Steps of a move.
    void turnSwitchAlerts(LevelEvents& events);
    void alertSwitches(engine::Vec2 tile, LevelEvents& events);
    void turnTurnSkip(engine::Vec2 tile, LevelEvents& events);
    void killEnemies(engine::Vec2 tile, LevelEvents& events);
    void enableInteractuableObjects(engine::Vec2 tile, LevelEvents& events);
    void collectableObjects(engine::Vec2 tile, LevelEvents& events);
    void collectTutorial(engine::Vec2 tile, LevelEvents& events);
    bool teleport(LevelEvents& events);
    void count(int counter, int amount = 1) { counters_.progress(counter, amount); }

    LevelSetup setup_;
    MapGeometry geometry_;
    std::array<Floor, kFloorCount> floors_;
    std::vector<ActorRecord> actors_;
    int avatarIndex_ = -1;
    std::vector<CAMERA_INFO> cameraTiles_;
    bool functionTutorial_ = false;
    int firstExitType_ = -1;
    int endType_ = -1;
    int defeat_ = level_rules::kNoDefeat;
    function_rules::FunctionLoadout functions_;
    bool cooling_ = false;  // a cooldown may be running: only then does a move count them down
    MapState mapState_ = MapState::Loading;
    bool movePending_ = false;
    int alert_ = 0;
    ChallengeCounters counters_;
    struct Loot {
        int actor = -1;
        LOOT_INFO info;
        bool described = false;  // the loot file has its element
        bool collected = false;
    };
    Loot* lootOf(int actorIndex);
    struct Server {
        int actor = -1;
        ServerFile file;
        bool hacked = false;
    };
    struct Hub {
        int actor = -1;
        HubFile file;
        int stageIndex = -1;  // the script of the last stage opened; -1 before the first
        std::array<int, server_script::kHubStages> pendingKeys{{-1, -1, -1}};
        int lastKey = -1;
    };
    Server* serverOf(int actorIndex);
    const Server* serverOf(int actorIndex) const;
    Hub* hubOf(int actorIndex);
    const Hub* hubOf(int actorIndex) const;
    void addKeyPendingServerHub(int key);
    /// Path steps from the avatar to `tile` on `floor`; -1 when no path joins them. Kept for the
    /// avatar's node until it moves or the floor's paths change: one target search asks for the same
    /// tiles function after function.
    int pathSteps(engine::Vec2 tile, int floor) const;
    struct StepsCache {
        engine::Vec2 from{-1.f, -1.f};
        int floor = -1;
        unsigned version = 0;
        std::vector<std::pair<engine::Vec2, int>> steps;
    };
    mutable StepsCache stepsCache_;
    bool liveBotOn(engine::Vec2 tile, int floor) const;
    bool exitOn(engine::Vec2 tile) const;
    bool freeNodeTarget(int function, engine::Vec2 node, int reach) const;
    bool groupHasPieces(int floor, int group) const;
    std::vector<Server> servers_;   // one per server actor, in actor order
    std::vector<Hub> hubs_;         // one per hub actor, in actor order
    ServerScriptSource scriptSource_ = ServerScriptSource::Server;
    int scriptActor_ = -1;
    int actionCursor_ = 0;          // the next step to play
    std::vector<Loot> loot_;        // one per loot actor, in actor order
    std::vector<BotState> bots_;    // one per bot, in actor order
    std::vector<int> botIndices_;   // the actor index of each
    int securityTurnsToSkip_ = 0;
    // Ids handed out so far, per kind (1, 2, 3 ... in object order).
    int serverIds_ = 0, lootIds_ = 0, hubIds_ = 0, keyIds_ = 0;

public:
    /// Everything of the level that play changes, to come back to it later (a solver's search goes
    /// back to the states it has found): the records, the bots' rule states, loot, servers, hubs,
    /// alert, counters, skips, the level's end and defeat, the functions, the interaction state, and
    /// each floor's blocks and repairs. The level's files and its node layers as built are not in it.
    struct Snapshot {
        struct HubState {
            int stageIndex = -1;
            std::array<int, server_script::kHubStages> pendingKeys{{-1, -1, -1}};
            int lastKey = -1;
        };
        std::vector<ActorRecord> actors;
        std::vector<BotState> bots;
        std::vector<Loot> loot;
        std::vector<char> serversHacked;
        std::vector<HubState> hubs;
        std::array<std::vector<BLOCK_TILE>, kFloorCount> blocks;
        std::array<unsigned, kFloorCount> repairs{};
        ChallengeCounters counters;
        function_rules::FunctionLoadout functions;
        int alert = 0;
        int securityTurnsToSkip = 0;
        int endType = -1;
        int defeat = level_rules::kNoDefeat;
        MapState mapState = MapState::Play;
        bool movePending = false;
        bool cooling = false;
    };
    void saveSnapshot(Snapshot& into) const;
    void restoreSnapshot(const Snapshot& from);
};
