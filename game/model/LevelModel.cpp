/*
 * Holds the rules and state of one level without drawing anything: it builds floors and actors
 * from a tile map, then answers the steps of play with lists of events. Actors sit in one list and
 * are referred to by index, while loot, servers, hubs and bots keep extra state beside it. A move
 * has two halves, startMove when the walk begins and endMove when it arrives; a move onto a linked
 * pad goes on through the teleport steps until teleportArrived ends it. Records change at once, so
 * an event tells of a state the model has already reached.
 */
#include "game/model/LevelModel.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/data/TmxMap.h"
#include "game/model/BotRules.h"
#include "game/model/PlayerMoves.h"

using engine::Vec2;

namespace {

// The position in this array is the floor number used by graph() and ActorRecord::floor.
constexpr const char* kLayerNodes[kFloorCount] = {"nodes0", "nodes1"};
constexpr const char* kGroupActors = "actors";
constexpr const char* kGroupCameras = "cameras";
const Vec2 kNoTile{-1.f, -1.f};

// A property that is missing reads as 0, the same as one written as 0.
float propertyFloat(const engine::ValueMap& object, const char* key) {
    const engine::Value* value = object.find(key);
    return value ? value->asFloat() : 0.f;
}

int propertyInt(const engine::ValueMap& object, const char* key) {
    const engine::Value* value = object.find(key);
    return value ? value->asInt() : 0;
}

/// The four tiles next to a tile, in the order the touchable test checks them.
bool nextTo(Vec2 a, Vec2 b) {
    // Diagonals and the tile itself do not count: (3,4) is next to (3,5) and (2,4), but not to
    // (4,5) or (3,4). Exact comparison works because tile coordinates are whole numbers.
    return (a.x == b.x && (a.y == b.y - 1.f || a.y == b.y + 1.f)) ||
           (a.y == b.y && (a.x == b.x - 1.f || a.x == b.x + 1.f));
}

}  // namespace

LevelModel::LevelModel() = default;
LevelModel::~LevelModel() = default;

// ---- building -----------------------------------------------------------------------------------

void LevelModel::reset(const LevelSetup& setup) {
    // Kept for the whole level: addMapObject asks it about taken loot during building, and
    // collectTutorial needs the pack and mission later.
    setup_ = setup;
    geometry_ = MapGeometry{};
    for (Floor& floor : floors_) floor = Floor{};
    actors_.clear();
    avatarIndex_ = -1;
    cameraTiles_.clear();
    functionTutorial_ = false;
    // -1 means no exit has been met yet; addMapObject relies on a negative value to recognise the
    // first one.
    firstExitType_ = -1;
    endType_ = -1;
    defeat_ = level_rules::kNoDefeat;
    // The loadout is filled once, while the level is built; cooldowns never carry into a level.
    functions_ = setup.functions;
    function_rules::loadFunctionsWithCharge(functions_.equipped, functions_.uses);
    functions_.cooldown.fill(0);
    cooling_ = false;
    mapState_ = MapState::Loading;
    movePending_ = false;
    alert_ = 0;
    counters_.reset();
    loot_.clear();
    servers_.clear();
    hubs_.clear();
    scriptActor_ = -1;
    actionCursor_ = 0;
    bots_.clear();
    botIndices_.clear();
    securityTurnsToSkip_ = 0;
    // The counters are raised before use, so the first server, loot, hub and key of a level each
    // get id 1.
    serverIds_ = lootIds_ = hubIds_ = keyIds_ = 0;
}

bool LevelModel::build(const engine::TmxMap& map, const LevelSetup& setup, std::string* error) {
    reset(setup);
    // Geometry and floors must be ready before the objects: addMapObject turns pixel positions
    // into tiles, and the avatar's floor is found by asking the node graphs.
    geometry_ = MapGeometry::fromSizes(map.width(), map.height(), float(map.tileWidth()), float(map.tileHeight()));
    buildFloors(map);
    // Floor 0 is required, floor 1 is optional. On this failure the model holds no actors, since
    // reset has cleared the previous level's.
    if (!floors_[0].graph) {
        if (error) *error = "the map has no \"nodes0\" layer";
        return false;
    }
    populateActors(map);
    camerasData(map);
    return true;
}

bool LevelModel::buildFromString(const std::string& tmx, const LevelSetup& setup, std::string* error) {
    engine::TmxMap map;
    const engine::TmxLoadResult loaded = map.loadFromString(tmx, "");
    if (!loaded) {
        if (error) *error = loaded.error;
        // Text that does not parse never reaches build, so the reset is done here; otherwise the
        // previous level would still be in the model.
        reset(setup);
        return false;
    }
    return build(map, setup, error);
}

void LevelModel::buildFloors(const engine::TmxMap& map) {
    for (int floor = 0; floor < kFloorCount; ++floor) {
        const engine::TmxLayer* layer = map.layer(kLayerNodes[floor]);
        // A missing layer leaves the floor's graph and layer null, which graph() and nodeLayer()
        // pass on to their callers.
        if (!layer) continue;
        auto grid = std::make_unique<GridNodeLayer>(layer->width, layer->height);
        for (int y = 0; y < layer->height; ++y)
            for (int x = 0; x < layer->width; ++x) grid->setGid(x, y, int(engine::splitGid(layer->gid(x, y)).gid));
        Floor& built = floors_[size_t(floor)];
        // The tile gids as the map gave them, row by row, in a copy apart from the layer: with a
        // width of 10, tile (3,2) is entry 23.
        built.pristine.resize(size_t(layer->width) * size_t(std::max(layer->height, 0)));
        for (int y = 0; y < layer->height; ++y)
            for (int x = 0; x < layer->width; ++x) built.pristine[size_t(y) * size_t(layer->width) + size_t(x)] = grid->gid(x, y);
        floors_[size_t(floor)].graph =
            std::make_unique<NodeGraph>(*grid, NodeGids::kFirstNode, NodeGids::kLastNode, NodeGids::kLastWalkable);
        // Moving the pointer leaves the layer object at its address, so the graph built from it on
        // the line above is not disturbed.
        floors_[size_t(floor)].layer = std::move(grid);
    }
}

// A level without "actors" is a broken level file; it builds with no objects (and so never leaves
// the loading state) rather than fail.
void LevelModel::populateActors(const engine::TmxMap& map) {
    const engine::TmxObjectGroup* group = map.objectGroup(kGroupActors);
    if (!group) return;
    for (const engine::ValueMap& object : group->objects)
        addMapObject(propertyInt(object, "gid"), propertyFloat(object, "x"), propertyFloat(object, "y"));
}

void LevelModel::camerasData(const engine::TmxMap& map) {
    const engine::TmxObjectGroup* group = map.objectGroup(kGroupCameras);
    if (!group) return;
    for (const engine::ValueMap& object : group->objects) {
        // The group may hold other objects; the ones with the camera lock gid mark tiles where
        // startMove leaves the view still.
        if (propertyInt(object, "gid") != ObjectGid::kCameraLock) continue;
        const Vec2 tile = geometry_.objectTile(propertyFloat(object, "x"), propertyFloat(object, "y"));
        cameraTiles_.push_back({tile.x, tile.y});
    }
}

// Returns the new actor's index. Indices are what the other lists store, because growing the
// vector can move the records and leave pointers to them dangling.
int LevelModel::addActor(int tag, int gid, int id, Vec2 tile) {
    ActorRecord record;
    record.tag = tag;
    record.gid = gid;
    record.id = id;
    record.tile = tile;
    record.interactuable = tag == ActorTag::kServer || tag == ActorTag::kServerHub;
    actors_.push_back(record);
    return int(actors_.size()) - 1;
}

void LevelModel::addMapObject(int gid, float x, float y) {
    // Converted once for all kinds. A case that breaks out of the switch has set index, and the
    // ones that create nothing return, so the position written at the end always has a record to
    // go to.
    const Vec2 tile = geometry_.objectTile(x, y);
    int index = -1;
    static_assert(ObjectGid::kLastHubKey - ObjectGid::kFirstHubKey == 2, "three key kinds");
    switch (gid) {
        case ObjectGid::kAvatar:
            index = addActor(ActorTag::kAvatar, gid, 0, tile);
            actors_[size_t(index)].floor = startingFloor(tile);
            // An earlier avatar record stays in the list, but avatarIndex_ no longer points to it.
            avatarIndex_ = index;  // the last avatar wins
            break;
        case ObjectGid::kServer:
            index = addActor(ActorTag::kServer, gid, ++serverIds_, tile);
            servers_.emplace_back();
            servers_.back().actor = index;
            break;
        case ObjectGid::kExitLevel:
        case ObjectGid::kExitMission:
        case ObjectGid::kExitLevelMirrored:
        case ObjectGid::kExitMissionMirrored:
            if (firstExitType_ < 0) firstExitType_ = gid;
            index = addActor(ActorTag::kExit, gid, 0, tile);
            break;
        case ObjectGid::kTeleport:
            index = addActor(ActorTag::kTeleport, gid, 0, tile);
            break;
        case ObjectGid::kLootBitcoin:
        case ObjectGid::kLootWallpaper: {
            // Loot taken on an earlier run is not created, and still uses up its id.
            const int id = ++lootIds_;
            // Leaves before the challenge total is raised, so the loot challenge counts what can
            // still be taken. With loot 1 taken earlier, the next object is still loot 2 and finds
            // its own entry in the loot file.
            if (setup_.lootTaken && setup_.lootTaken(id)) return;
            index = addActor(gid == ObjectGid::kLootBitcoin ? kLootKindBitcoin : kLootKindWallpaper, gid, id, tile);
            actors_[size_t(index)].alive = false;  // hidden until a server action shows it
            // The empty LOOT_INFO is filled later by readLootFile; until then the loot counts as
            // not described.
            loot_.push_back({index, LOOT_INFO{}, false});
            counters_.addChallenge(challenge_rules::kLoot, 1);
            break;
        }
        case ObjectGid::kFunctionTutorial:
            functionTutorial_ = true;
            index = addActor(ActorTag::kFunctionTutorial, gid, 0, tile);
            break;
        case ObjectGid::kServerHub:
            index = addActor(ActorTag::kServerHub, gid, ++hubIds_, tile);
            hubs_.emplace_back();
            hubs_.back().actor = index;
            break;
        case ObjectGid::kFirstHubKey:
        case ObjectGid::kFirstHubKey + 1:
        case ObjectGid::kLastHubKey:
            // The kind follows the gid's distance from the first key gid: the second key gid gives
            // kFirstHubKeyKind + 1. Ids run on across the three kinds, so a pyramid placed after a
            // diamond has id 2.
            index = addActor(kFirstHubKeyKind + (gid - ObjectGid::kFirstHubKey), gid, ++keyIds_, tile);
            break;
        case ObjectGid::kAlertSwitchOn:
        case ObjectGid::kAlertSwitchOff:
            index = addActor(ActorTag::kAlertSwitch, gid, 0, tile);
            // A set flag means red, the colour that raises the alert. The first move flips it
            // before the avatar lands.
            actors_[size_t(index)].flag = gid == ObjectGid::kAlertSwitchOn;
            break;
        case ObjectGid::kTurnSkip:
            index = addActor(ActorTag::kTurnSkip, gid, 0, tile);
            break;
        case ObjectGid::kAmbientParticles:
            index = addActor(ActorTag::kAmbientParticles, gid, 0, kNoTile);  // stands on no tile
            break;
        default:
            return;  // not a map object
    }
    actors_[size_t(index)].position = geometry_.objectPosition(x, y);
}

int LevelModel::startingFloor(Vec2 tile) const {
    // Floor 1 only when the tile is one of its nodes: a level with one floor never sends the avatar
    // to a graph it does not have.
    const NodeGraph* floor0 = floors_[0].graph.get();
    const NodeGraph* floor1 = floors_[1].graph.get();
    // A tile that is a node on both floors gives floor 0.
    const bool onFloor1 = floor1 && floor1->tileNode(tile) && !(floor0 && floor0->tileNode(tile));
    return onFloor1 ? 1 : 0;
}

// ---- the world ----------------------------------------------------------------------------------

NodeGraph* LevelModel::graph(int floor) const {
    // Null for a number out of range as well as for a floor without a node layer, so a caller can
    // test both with one check.
    return floor >= 0 && floor < kFloorCount ? floors_[size_t(floor)].graph.get() : nullptr;
}

const NodeLayer* LevelModel::nodeLayer(int floor) const {
    return floor >= 0 && floor < kFloorCount ? floors_[size_t(floor)].layer.get() : nullptr;
}

int LevelModel::floorTile(Vec2 tile) const {
    const NodeGraph* floor0 = floors_[0].graph.get();
    return floor0 && floor0->tileNode(tile) ? 0 : 1;
}

ActorRecord* LevelModel::actor(int index) {
    // The pointer holds until the actor list grows, as it does in addBots; keep the index for
    // longer use.
    return index >= 0 && index < int(actors_.size()) ? &actors_[size_t(index)] : nullptr;
}

const ActorRecord* LevelModel::actor(int index) const {
    return index >= 0 && index < int(actors_.size()) ? &actors_[size_t(index)] : nullptr;
}

bool LevelModel::lockedCamera(Vec2 tile) const {
    return std::any_of(cameraTiles_.begin(), cameraTiles_.end(),
                       [&](const CAMERA_INFO& mark) { return mark.x == tile.x && mark.y == tile.y; });
}

NodeGraph* LevelModel::avatarGraph() const {
    const ActorRecord* record = avatar();
    return record ? graph(record->floor) : nullptr;
}

MapState LevelModel::applyMapEvent(MapEvent event) {
    mapState_ = nextMapState(mapState_, event);
    return mapState_;
}

void LevelModel::raiseAlert(int amount) {
    // The challenge count receives the amount as passed, before the limit is applied. The alert
    // itself stops at full: on the scale of 0 to 10, a rise of 4 from 8 ends at 10. A negative
    // amount does not lower it.
    count(challenge_rules::kAlert, amount);
    alert_ = std::min(alert_ + std::max(amount, 0), level_rules::kAlertFull);
}

void LevelModel::alertRises(int amount, int actor, Vec2 tile, LevelEvents& events) {
    raiseAlert(amount);
    // The rise is reported before the loss it may cause, so the scene can fill the alert before
    // the attempt ends. The event carries the amount asked for and the limited total.
    events.push_back({LevelEventKind::AlertRaised, actor, tile, amount, alert_});
    if (alertFull()) loseAttempt(level_rules::kDefeatFullAlert, events);
}

// The first cause wins; and the move that reaches the exit wins the level, so nothing after it loses.
void LevelModel::loseAttempt(int type, LevelEvents& events) {
    if (attemptLost() || leavingLevel()) return;
    defeat_ = type;
    events.push_back({LevelEventKind::AttemptLost, avatarIndex_, avatar() ? avatar()->tile : Vec2{}, type});
}

LevelEvents LevelModel::lostHack(int actorIndex) {
    LevelEvents events;
    const ActorRecord* server = actor(actorIndex);
    alertRises(level_rules::kLostHackAlert, actorIndex, server ? server->tile : Vec2{}, events);
    return events;
}

// ---- legal moves --------------------------------------------------------------------------------

// A walk started while the avatar appears would cut its appearing animation: it would never report
// loaded and the level would stay in its loading state. So no move is legal until then.
bool LevelModel::avatarMayMove() const {
    const ActorRecord* record = avatar();
    // The graph check matters to the callers: tapMove and swipeAllowed dereference avatarGraph()
    // and avatar() without testing them again once this is true.
    return record && record->alive && avatarGraph() && !leavingLevel() && !attemptLost() &&
           mapState_ != MapState::Loading && mapState_ != MapState::HackingScreen;
}

Vec2 LevelModel::tapMove(Vec2 touched) const {
    // The same no-tile answer is used for an avatar that may not move, so a caller has one value
    // to test. Nothing changes here; the walk begins with startMove.
    if (!avatarMayMove()) return player_moves::kNoTile;
    return player_moves::tapTarget(avatarGraph()->neighbours(avatar()->tile), touched);
}

bool LevelModel::swipeAllowed(Direction direction, Vec2 start) const {
    // While a hub is ready or acting, swipes are refused although taps are still accepted by
    // tapMove.
    if (!avatarMayMove() || mapState_ == MapState::HubReady || mapState_ == MapState::HubAction) return false;
    if (!player_moves::swipeStartsNearAvatar(start, avatar()->tile)) return false;
    return !avatarGraph()->tilesInDirectionConnected(avatar()->tile, direction, 1).empty();
}

// Looks one node ahead and does not ask whether a move is legal; that is swipeAllowed's part,
// which uses the same query, so a direction it accepts has a target here.
Vec2 LevelModel::swipeTarget(Direction direction) const {
    const NodeGraph* floorGraph = avatarGraph();
    if (!floorGraph) return player_moves::kNoTile;
    const std::vector<Vec2> next = floorGraph->tilesInDirectionConnected(avatar()->tile, direction, 1);
    return next.empty() ? player_moves::kNoTile : next.front();
}

// ---- a move -------------------------------------------------------------------------------------

LevelEvents LevelModel::startMove(Vec2 tile) {
    LevelEvents events;
    ActorRecord* record = avatarRecord();
    if (!record) return events;
    // The tutorial is left before the next test, because that test must see the state that follows
    // it.
    if (mapState_ == MapState::MoveTutorial) {
        applyMapEvent(MapEvent::MoveStarted);
        events.push_back({LevelEventKind::MoveTutorialDismissed});
    }
    if (mapState_ == MapState::FunctionTeleport) return events;  // moves wait for the function teleport
    // Stays set until the turn goes on, in endMove or, after a pad, in teleportArrived. It tells
    // teleportArrived that the teleport belongs to a move.
    movePending_ = true;
    turnSwitchAlerts(events);  // before the avatar leaves its tile: it lands on the new colour
    // The facing comes from the old and the new tile, so it must be worked out before the record's
    // tile is overwritten.
    record->direction = player_moves::facingForMove(record->tile, tile);
    record->tile = tile;
    events.push_back({LevelEventKind::AvatarWalks, avatarIndex_, tile});
    // Bots on the target go as the walk starts, not when it ends; the AvatarWalks event comes
    // first so that the scene has the walk before the kills.
    killEnemies(tile, events);
    if (!lockedCamera(tile)) events.push_back({LevelEventKind::CameraFollows, avatarIndex_, tile});
    // Cleared only after turnSwitchAlerts has read it: cleared earlier, the switches would flip on
    // the move that follows a turn skip. It must also be 0 before endMove, or a second turn skip
    // could not be taken.
    securityTurnsToSkip_ = 0;
    enableInteractuableObjects(tile, events);
    count(challenge_rules::kMoves);
    functionsCooldownUpdate();
    return events;
}

// bots_ and botIndices_ run in parallel: entry k of one is the state, entry k of the other the
// actor index. Three bots on the tile add three destroyed bots but a single multi-kill move.
void LevelModel::killEnemies(Vec2 tile, LevelEvents& events) {
    int killed = 0;
    for (size_t k = 0; k < bots_.size(); ++k) {
        ActorRecord& bot = actors_[size_t(botIndices_[k])];
        if (!bot.alive || bot.tile != tile) continue;
        bot_rules::kill({bot, bots_[k], *graph(bot.floor), geometry_, botIndices_[k]}, events);
        ++killed;
        count(challenge_rules::kBotsDestroyed);
    }
    if (killed >= 2) count(challenge_rules::kMultiKillMoves);
}

void LevelModel::enableInteractuableObjects(Vec2 tile, LevelEvents& events) {
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRecord& record = actors_[i];
        if (!record.interactuable) continue;
        record.interactEnabled = nextTo(record.tile, tile);
        // Sent for each server and hub even when the value has not changed, so the scene can set
        // the state without remembering the last one.
        events.push_back({LevelEventKind::InteractChanged, int(i), record.tile, record.interactEnabled ? 1 : 0});
    }
}

LevelEvents LevelModel::endMove() {
    LevelEvents events;
    const ActorRecord* record = avatar();
    if (!record) return events;
    // A copy, because teleport() rewrites the record's tile: collectTutorial at the end must still
    // look at the node the avatar walked onto, not at the arrival pad.
    const Vec2 tile = record->tile;
    // The move onto the exit wins the level: known before the switches, so that a red switch on the
    // exit node raises the alert without losing the attempt.
    const int exit = endLevel();
    if (exitTypeFromGid(exit)) endType_ = exit;
    collectableObjects(tile, events);
    alertSwitches(tile, events);
    turnTurnSkip(tile, events);
    // Comes after loot and switches, so what was picked up on the exit node is reported before the
    // level ends.
    if (leavingLevel()) events.push_back({LevelEventKind::ExitReached, avatarIndex_, tile, exit});
    // When a teleport starts, the turn is held back and movePending_ stays set; teleportArrived
    // then sends TurnContinues. Sending it here as well would let the turn go on twice.
    if (!teleport(events)) {
        movePending_ = false;
        events.push_back({LevelEventKind::TurnContinues});
    }
    collectTutorial(tile, events);
    return events;
}

// The last step of a move, after the turn has gone on: the function pickup on the node the avatar
// walked onto is taken, once (it is no longer alive from here on).
void LevelModel::collectTutorial(Vec2 tile, LevelEvents& events) {
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRecord& record = actors_[i];
        if (record.tag != ActorTag::kFunctionTutorial || !record.alive || record.tile != tile) continue;
        record.alive = false;
        // The function depends on the level's pack and mission, not on the pickup object, so two
        // pickups in one level give the same function.
        const int function = function_rules::pickupFunctionForLevel(setup_.pack, setup_.mission);
        function_rules::takePickup(functions_, function);
        events.push_back({LevelEventKind::FunctionPickedUp, int(i), tile, function});
    }
}

void LevelModel::collectableObjects(Vec2 tile, LevelEvents& events) {
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRecord& record = actors_[i];
        // Loot that is still hidden is not alive, so its timer waits until spawnLoot shows it.
        if (!record.alive) continue;
        if (ActorTag::isLoot(record.tag)) {
            Loot* loot = lootOf(int(i));
            if (record.tile == tile && loot) {
                // Taken even on the move its timer would run out.
                count(challenge_rules::kLoot);
                // Marks the loot as taken for good: spawnLoot refuses collected loot, so a later
                // server action cannot bring it back.
                loot->collected = true;
                record.alive = false;
                events.push_back({LevelEventKind::LootCollected, int(i), tile, loot->info.total});
                continue;
            }
            if (!loot) continue;
            // Loot shown with 2 turns ticks to 1, then to 0, and is lost at 0. The tick is
            // reported before the loss, so the last pip goes first.
            --loot->info.turns;
            events.push_back({LevelEventKind::LootTicked, int(i), record.tile, loot->info.turns});
            if (loot->info.turns > 0) continue;
            record.alive = false;
            events.push_back({LevelEventKind::LootLost, int(i), record.tile});
        } else if (ActorTag::isServerHubKey(record.tag) && record.tile == tile) {
            record.alive = false;
            events.push_back({LevelEventKind::KeyCollected, int(i), tile, record.id});
            // The key's id is handed over, not its kind; the id is also the value of the event
            // before it.
            addKeyPendingServerHub(record.id);
        }
    }
}

// ---- teleport pads ------------------------------------------------------------------------------

std::vector<int> LevelModel::teleports() const {
    // In the order of the actor list. That order is part of the rules, since a pad's partner is
    // worked out from its place in this list.
    std::vector<int> pads;
    for (size_t i = 0; i < actors_.size(); ++i)
        if (actors_[i].tag == ActorTag::kTeleport) pads.push_back(int(i));
    return pads;
}

bool LevelModel::teleport(LevelEvents& events) {
    ActorRecord* record = avatarRecord();
    if (!record || leavingLevel()) return false;
    const std::vector<int> pads = teleports();
    int source = -1;
    for (size_t i = 0; i < pads.size() && source < 0; ++i)
        if (actors_[size_t(pads[i])].tile == record->tile) source = int(i);
    if (source < 0) return false;
    const int partner = player_moves::teleportPartner(source, int(pads.size()));
    // A pad without a partner behaves like a plain node: false lets endMove continue the turn.
    if (partner < 0) return false;

    const int sourcePad = pads[size_t(source)];
    const Vec2 target = actors_[size_t(pads[size_t(partner)])].tile;
    actors_[size_t(sourcePad)].active = true;
    events.push_back({LevelEventKind::TeleportPadActivated, sourcePad, actors_[size_t(sourcePad)].tile});
    // The avatar stands on the target from now on, while the scene still shows it vanishing. The
    // floor has to change with the tile, or avatarGraph() would answer for the floor it left.
    record->tile = target;
    record->floor = floorTile(target);
    events.push_back({LevelEventKind::TeleportStarted, sourcePad, target, record->floor});
    return true;
}

LevelEvents LevelModel::teleportVanished() {
    LevelEvents events;
    // Turns off the pad lit by teleport(). It belongs before teleportCameraArrived, which lights
    // the arrival pad: called after it, this would put that pad out too.
    for (int pad : teleports()) {
        ActorRecord& record = actors_[size_t(pad)];
        if (!record.active) continue;
        record.active = false;
        events.push_back({LevelEventKind::TeleportPadDeactivated, pad, record.tile});
    }
    return events;
}

LevelEvents LevelModel::teleportCameraArrived() {
    LevelEvents events;
    const ActorRecord* record = avatar();
    if (!record) return events;
    for (int pad : teleports()) {
        ActorRecord& padRecord = actors_[size_t(pad)];
        // The record already holds the target tile, so the match finds the arrival pad.
        if (padRecord.tile != record->tile) continue;
        padRecord.active = true;
        events.push_back({LevelEventKind::TeleportPadActivated, pad, padRecord.tile});
    }
    events.push_back({LevelEventKind::AvatarAppears, avatarIndex_, record->tile});
    return events;
}

// Loot and keys on the arrival pad are picked up; the exit, switches and turn skips are not examined.
LevelEvents LevelModel::teleportArrived() {
    LevelEvents events;
    const ActorRecord* record = avatar();
    if (!record) return events;
    const Vec2 tile = record->tile;
    enableInteractuableObjects(tile, events);
    // A teleport outside a move, such as a function's, picks up nothing and does not continue the
    // turn; it refreshes the touchable objects and ends the teleport state.
    if (movePending_) {
        collectableObjects(tile, events);
        movePending_ = false;
        events.push_back({LevelEventKind::TurnContinues});
    }
    applyMapEvent(MapEvent::TeleportEnded);
    return events;
}

// ---- the avatar's fate and the exit -------------------------------------------------------------

// An avatar leaving through the exit is gone: a bot stepping onto the exit does not catch it.
bool LevelModel::killPlayer(Vec2 tile) {
    ActorRecord* record = avatarRecord();
    if (!record || record->tile != tile || leavingLevel()) return false;
    // Changes the record and sends no event; the return value tells the caller whether the avatar
    // was caught.
    record->alive = false;
    return true;
}

bool LevelModel::isPlayerDead() const {
    const ActorRecord* record = avatar();
    return record && !record->alive;
}

int LevelModel::endLevel() const {
    const ActorRecord* record = avatar();
    if (!record) return -1;
    for (const ActorRecord& actor : actors_) {
        if (actor.tag != ActorTag::kExit) continue;
        // The first exit in the actor list decides alone: its gid when the avatar stands on it,
        // otherwise -1.
        return actor.tile == record->tile ? actor.gid : -1;
    }
    return -1;
}

// ---- security bots ------------------------------------------------------------------------------

void LevelModel::addBots(const std::vector<BOT_INFO>& bots) {
    for (const BOT_INFO& info : bots) {
        counters_.addChallenge(challenge_rules::kBotsDestroyed, 1);  // every record counts, as the level places it
        // A record with an unknown type or a floor without a graph is dropped, since killEnemies
        // and turnTurnSkip later dereference the graph of a bot's floor.
        if (info.type < 0 || info.type >= kBotTypeCount || !graph(info.floor)) continue;
        ActorRecord record;
        BotState state;
        bot_rules::initBot(record, state, info);
        record.tag = botTypeTag(static_cast<BotType>(info.type));
        record.position = state.route.positions.empty() ? engine::Vec2{} : state.route.positions[0];
        actors_.push_back(record);
        botIndices_.push_back(int(actors_.size()) - 1);
        // The state is moved away last, after the route's first position has been read from it.
        // The push onto botIndices_ and this one must stay paired, because the two lists are
        // matched by position.
        bots_.push_back(std::move(state));
    }
}

BotState* LevelModel::botState(int actorIndex) {
    for (size_t i = 0; i < botIndices_.size(); ++i)
        if (botIndices_[i] == actorIndex) return &bots_[i];
    return nullptr;
}

// ---- loot, switches, turn skips -----------------------------------------------------------------

LevelModel::Loot* LevelModel::lootOf(int actorIndex) {
    for (Loot& loot : loot_)
        if (loot.actor == actorIndex) return &loot;
    return nullptr;
}

const LOOT_INFO* LevelModel::lootInfo(int actorIndex) const {
    for (const Loot& loot : loot_)
        if (loot.actor == actorIndex) return loot.described ? &loot.info : nullptr;
    return nullptr;
}

bool LevelModel::lootCollected(int actorIndex) const {
    for (const Loot& loot : loot_)
        if (loot.actor == actorIndex) return loot.collected;
    return false;
}

bool readLootElements(const std::string& xmlText, std::vector<LOOT_ELEMENT>& elements, std::string* error) {
    // Cleared before parsing, so after a failure the caller has an empty list and not the previous
    // elements.
    elements.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        if (error) *error = std::string("the loot file does not parse: ") + parsed.description();
        return false;
    }
    // Without a "Loot" root the loop has nothing to visit, and the result is true with no
    // elements.
    for (pugi::xml_node element : document.child("Loot").children()) {
        if (element.type() != pugi::node_element) continue;
        LOOT_ELEMENT loot;
        // A missing id becomes -1, which matches no loot, as created loot is numbered from 1.
        loot.id = element.attribute("id").as_int(-1);
        const std::string type = element.attribute("type").as_string();
        // A type other than the two known ones is treated as bitcoins, and knownType keeps the
        // difference for a caller that wants to report it.
        loot.info.lootType = type == "wallpaper" ? kLootTypeWallpaper : kLootTypeBitcoins;
        loot.knownType = type == "wallpaper" || type == "bitcoins";
        loot.info.turns = element.attribute("turns").as_int();
        loot.info.total = element.attribute("total").as_int();
        elements.push_back(loot);
    }
    return true;
}

bool LevelModel::readLootFile(const std::string& xmlText, std::string* error) {
    std::vector<LOOT_ELEMENT> elements;
    // Leaves before any loot is touched, so text that does not parse keeps the descriptions read
    // earlier.
    if (!readLootElements(xmlText, elements, error)) return false;
    for (Loot& loot : loot_) {
        const int id = actors_[size_t(loot.actor)].id;
        loot.info = LOOT_INFO{};  // a file read again describes the loot anew
        loot.described = false;
        const auto first = std::find_if(elements.begin(), elements.end(),
                                        [id](const LOOT_ELEMENT& element) { return element.id == id; });
        if (first == elements.end()) continue;
        loot.info = first->info;  // the first element of its number
        loot.described = true;
    }
    return true;
}

LevelEvents LevelModel::spawnLoot(int actorIndex) {
    LevelEvents events;
    Loot* loot = lootOf(actorIndex);
    // Nothing happens for an actor that is not loot, for loot already taken or for loot already
    // showing, so a repeated server action sends no second event. The lootOf test also guards the
    // index used here.
    if (!loot || loot->collected || actors_[size_t(actorIndex)].alive) return events;
    actors_[size_t(actorIndex)].alive = true;
    events.push_back({LevelEventKind::LootSpawned, actorIndex, actors_[size_t(actorIndex)].tile, loot->info.turns});
    return events;
}

// Every switch flips when a move starts, unless a turn skip froze them for this move.
void LevelModel::turnSwitchAlerts(LevelEvents& events) {
    if (securityTurnsToSkip_ != 0) return;
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRecord& record = actors_[i];
        if (record.tag != ActorTag::kAlertSwitch) continue;
        // A switch that starts red is green when the first move lands and red again on the second,
        // so the count of moves decides whether a step onto it costs alert.
        record.flag = !record.flag;
        events.push_back({LevelEventKind::SwitchToggled, int(i), record.tile, record.flag ? 1 : 0});
    }
}

void LevelModel::alertSwitches(Vec2 tile, LevelEvents& events) {
    constexpr int kSwitchAlert = 4;
    for (size_t i = 0; i < actors_.size(); ++i) {
        const ActorRecord& record = actors_[i];
        if (record.tag != ActorTag::kAlertSwitch || record.tile != tile || !record.flag) continue;
        // Sent first, because the AlertRaised after it does not say what caused the rise. If the
        // rise fills the alert, AttemptLost follows as the third event.
        events.push_back({LevelEventKind::SwitchAlert, int(i), tile});
        alertRises(kSwitchAlert, int(i), tile, events);
        return;  // the first red switch under the avatar
    }
}

void LevelModel::turnTurnSkip(Vec2 tile, LevelEvents& events) {
    constexpr int kSkippedTurns = 2;
    constexpr int kCrashTurns = 2;
    // A skip still in force leaves a second one on its node untaken, for a later visit.
    if (securityTurnsToSkip_ != 0) return;
    for (size_t i = 0; i < actors_.size() && securityTurnsToSkip_ == 0; ++i) {
        ActorRecord& record = actors_[i];
        if (record.tag != ActorTag::kTurnSkip || !record.alive || record.tile != tile) continue;
        record.alive = false;
        events.push_back({LevelEventKind::TurnSkipTaken, int(i), tile});
        // Also ends the loop, so one turn skip is taken even if two share the node. The value
        // keeps turnSwitchAlerts from flipping the switches on the next move, provided it has not
        // reached 0 by then.
        securityTurnsToSkip_ = kSkippedTurns;
    }
    if (securityTurnsToSkip_ == 0) return;
    events.push_back({LevelEventKind::SecurityStalled});
    for (size_t k = 0; k < bots_.size(); ++k) {
        ActorRecord& bot = actors_[size_t(botIndices_[k])];
        // A destroyed bot keeps its place in the lists, so it has to be passed over here.
        if (!bot.alive) continue;
        bot_rules::setEffect({bot, bots_[k], *graph(bot.floor), geometry_, botIndices_[k]}, bot_rules::kEffectCrash,
                             kCrashTurns, events);
        // Hidden after the crash is set, and just for the kinds that have a vision cone; other
        // bots get the crash alone.
        if (bot_rules::isVisionKind(bots_[k].type)) events.push_back({LevelEventKind::BotVisionHidden, botIndices_[k], bot.tile});
    }
}
