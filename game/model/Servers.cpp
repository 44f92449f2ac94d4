// Servers and server hubs in the level model: their scripts, a server taken, the keys a hub waits
// for and delivers, and the playing of a script step by step (the level world animates each step
// and asks for the next when it is over).

#include <algorithm>

#include "game/model/LevelModel.h"

using engine::Vec2;

namespace {

// Empty script handed out by reference when there is nothing to play, so actions() and
// hubStageActions() can return references without a null case. It lives as long as the program, so
// such a reference does not dangle.
const ServerScript kNoScript;

}  // namespace

// ---- files ---------------------------------------------------------------------------------------

void LevelModel::readServerFile(int actorIndex, const std::string& xmlText, std::string* error) {
    Server* server = serverOf(actorIndex);
    if (!server) return;
    // The leading :: picks the free function; inside this class the plain name would find the
    // member itself, whose parameters differ.
    server->file = ::readServerFile(xmlText, setup_.lootTaken, error);
}

void LevelModel::readHubFile(int actorIndex, const std::string& xmlText, std::string* error) {
    Hub* hub = hubOf(actorIndex);
    if (!hub) return;
    hub->file = ::readHubFile(xmlText, setup_.lootTaken, error);
}

// A server has one script, a hub the one of its current stage. stageIndex counts from 0, and a hub
// below that has no script to play yet. An actor that is neither gives the empty script.
const ServerScript& LevelModel::actions(int actorIndex) const {
    if (const Server* server = serverOf(actorIndex)) return server->file.actions;
    const Hub* hub = hubOf(actorIndex);
    if (!hub || hub->stageIndex < 0 || hub->stageIndex >= server_script::kHubStages) return kNoScript;
    return hub->file.stages[size_t(hub->stageIndex)];
}

// Here the stage counts from 1 and is independent of the hub's progress: stage 3 reads stages[2]
// even while stageIndex is 0.
const ServerScript& LevelModel::hubStageActions(int actorIndex, int stage) const {
    const Hub* hub = hubOf(actorIndex);
    if (!hub || stage < 1 || stage > server_script::kHubStages) return kNoScript;
    return hub->file.stages[size_t(stage - 1)];
}

// The flag has opposite senses: true means mirrored for a server but unmirrored for a hub, so a
// caller must know which one it asked about.
bool LevelModel::flipped(int actorIndex) const {
    if (const Server* server = serverOf(actorIndex)) return server->file.flipped;
    const Hub* hub = hubOf(actorIndex);
    return hub && hub->file.flipped;
}

// ---- servers -------------------------------------------------------------------------------------

LevelEvents LevelModel::setHackedServer(int actorIndex) {
    LevelEvents events;
    Server* server = serverOf(actorIndex);
    // Taking a server is one-way: a second call returns no events, so ServerTaken is reported
    // once.
    if (!server || server->hacked) return events;
    server->hacked = true;
    actors_[size_t(actorIndex)].interactuable = false;  // no longer offered, even next to the avatar
    events.push_back({LevelEventKind::ServerTaken, actorIndex, actors_[size_t(actorIndex)].tile});
    return events;
}

bool LevelModel::serverHacked(int actorIndex) const {
    const Server* server = serverOf(actorIndex);
    return server && server->hacked;
}

// ---- hubs and keys -------------------------------------------------------------------------------

int LevelModel::firstHub() const { return hubs_.empty() ? -1 : hubs_.front().actor; }

// Keys go to the level's first hub; key k waits in slot k.
void LevelModel::addKeyPendingServerHub(int key) {
    if (hubs_.empty() || key < 1 || key > server_script::kHubStages) return;
    Hub& hub = hubs_.front();
    // One slot per key, so the same key added twice before delivery still counts once. lastKey is
    // kept separately because touchHub() clears it without emptying the slots.
    hub.pendingKeys[size_t(key - 1)] = key;
    hub.lastKey = key;
}

// Only the shape of the key collected last lights: keys collected together light one shape.
LevelEvents LevelModel::touchHub(int actorIndex) {
    LevelEvents events;
    Hub* hub = hubOf(actorIndex);
    if (!hub || hub->lastKey == -1) return events;
    events.push_back({LevelEventKind::HubShapeLit, actorIndex, actors_[size_t(actorIndex)].tile, hub->lastKey});
    hub->lastKey = -1;
    return events;
}

// Empties the slots and moves the hub on one stage per waiting key; how many wait matters, not
// which. With stageIndex 0 and keys 2 and 3 waiting it ends at 2, and actions() then gives only
// that last stage's script.
bool LevelModel::deliverHubKeys(int actorIndex) {
    Hub* hub = hubOf(actorIndex);
    if (!hub) return false;
    bool delivered = false;
    for (int& key : hub->pendingKeys) {
        if (key == -1) continue;
        key = -1;
        // Capped at the last index, 2; a key delivered there is still used up and still makes the
        // result true.
        hub->stageIndex = std::min(hub->stageIndex + 1, server_script::kHubStages - 1);
        delivered = true;
    }
    return delivered;
}

int LevelModel::hubStage(int actorIndex) const {
    const Hub* hub = hubOf(actorIndex);
    return hub ? hub->stageIndex : -1;
}

int LevelModel::hubLastKey(int actorIndex) const {
    const Hub* hub = hubOf(actorIndex);
    return hub ? hub->lastKey : -1;
}

// ---- playing a script ----------------------------------------------------------------------------

void LevelModel::startServerScript(ServerScriptSource source, int actorIndex) {
    scriptSource_ = source;
    // For a hub the passed index is ignored. Without any hub this becomes -1, which actions()
    // answers with the empty script, so playing ends at once.
    scriptActor_ = source == ServerScriptSource::Hub ? firstHub() : actorIndex;
    actionCursor_ = 0;
}

bool LevelModel::nextServerAction(SERVER_ACTION_INFO& step, std::vector<std::string>* skipped) {
    // Looked up again on each call while the cursor is kept, so a hub's keys must be delivered
    // before startServerScript(), not between two steps.
    const ServerScript& script = actions(scriptActor_);
    while (actionCursor_ < int(script.size())) {
        // The cursor advances before the check, so an unplayable step is not tried again and the
        // note below numbers steps from 1. The output is overwritten even by skipped steps; use it
        // only when the result is true.
        step = script[size_t(actionCursor_++)];
        std::string why;
        if (playableStep(step, why)) {
            // Only the caller's copy is shortened: a stored 25 plays as 10 and a -3 as 0.
            if (step.kind == int(ServerActionKind::Delay))
                step.value = std::clamp(step.value, 0, server_script::kMaxDelaySeconds);
            return true;
        }
        if (skipped) skipped->push_back("step " + std::to_string(actionCursor_) + " skipped: " + why);
    }
    return false;
}

bool LevelModel::playableStep(const SERVER_ACTION_INFO& step, std::string& why) const {
    // There is no default case: a kind outside the enum matches nothing and reaches the "unknown
    // kind" reason at the end.
    switch (ServerActionKind(step.kind)) {
        case ServerActionKind::Goto: {
            const NodeLayer* ground = floors_[0].layer.get();
            const Vec2 tile(float(step.value), float(step.value2));
            if (ground && ground->containsTile(tile)) return true;
            why = "tile " + std::to_string(step.value) + "," + std::to_string(step.value2) + " is off the map";
            return false;
        }
        case ServerActionKind::LoadPath: {
            // Any second value other than 1 means the ground floor.
            const int floor = step.value2 == 1 ? 1 : 0;
            if (groupHasPieces(floor, step.value)) return true;
            why = "floor " + std::to_string(floor) + " has no broken path of group " + std::to_string(step.value);
            return false;
        }
        case ServerActionKind::LoadLoot: {
            const int actor = lootActor(step.value);
            if (actor >= 0 && lootInfo(actor)) return true;
            why = actor < 0 ? "no loot " + std::to_string(step.value) + " on the map"
                            : "loot " + std::to_string(step.value) + " is not in the loot file";
            return false;
        }
        case ServerActionKind::GoPlayer:
        case ServerActionKind::Delay:
            return true;
    }
    why = "unknown kind " + std::to_string(step.kind);
    return false;
}

// Group 1 is the gids 26..29; any other value means group 2 (31..34), as the repair reads it.
bool LevelModel::groupHasPieces(int floor, int group) const {
    if (floor < 0 || floor >= kFloorCount || !floors_[size_t(floor)].layer || !graph(floor)) return false;
    const NodeLayer& layer = *floors_[size_t(floor)].layer;
    const int first = group == 1 ? NodeGids::kGroup1First : NodeGids::kGroup2First;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const int gid = layer.gid(x, y);
            // The upper bound is exclusive: group 1 starts at 26 and stops before 30, a gid that
            // belongs to neither group.
            if (gid >= first && gid < first + NodeGids::kPiecesPerGroup) return true;
        }
    return false;
}

// Turns a loot's id from the script into its index in actors_; if two loots share an id, the first
// in loot_ is found.
int LevelModel::lootActor(int lootId) const {
    for (const Loot& loot : loot_)
        if (actors_[size_t(loot.actor)].id == lootId) return loot.actor;
    return -1;
}

// ---- lookups -------------------------------------------------------------------------------------

LevelModel::Server* LevelModel::serverOf(int actorIndex) {
    for (Server& server : servers_)
        if (server.actor == actorIndex) return &server;
    return nullptr;
}

const LevelModel::Server* LevelModel::serverOf(int actorIndex) const {
    // The cast lets both overloads share one loop; that loop modifies nothing, and the result is
    // const again for the caller.
    return const_cast<LevelModel*>(this)->serverOf(actorIndex);
}

LevelModel::Hub* LevelModel::hubOf(int actorIndex) {
    for (Hub& hub : hubs_)
        if (hub.actor == actorIndex) return &hub;
    return nullptr;
}

const LevelModel::Hub* LevelModel::hubOf(int actorIndex) const { return const_cast<LevelModel*>(this)->hubOf(actorIndex); }
