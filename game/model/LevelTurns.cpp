/*
 * Plays a player's whole action by calling the model's rule steps back to back and joining their
 * events into one list. A move or teleport finishes any jump first, then goes through endTurn,
 * which adds the security turn only if the action's events ask for it. A server hack or hub touch
 * instead sends map events around a script that is played to its end at once. No state is kept
 * here: everything lives in the model, so the order of the calls is what must be preserved.
 */
#include "game/model/LevelTurns.h"

#include <algorithm>

#include "game/model/FunctionRules.h"

using engine::Vec2;
using K = LevelEventKind;

namespace level_turns {

namespace {

void append(LevelEvents& events, const LevelEvents& more) { events.insert(events.end(), more.begin(), more.end()); }

bool has(const LevelEvents& events, K kind) {
    return std::any_of(events.begin(), events.end(), [kind](const LevelEvent& e) { return e.kind == kind; });
}

/// After a jump has started (a pad, the teleport function): the vanish, the view's travel and the
/// arrival, as the scene's animations end them.
void finishJump(LevelModel& model, LevelEvents& events) {
    append(events, model.teleportVanished());
    append(events, model.teleportCameraArrived());
    append(events, model.teleportArrived());
}

/// The turn goes on to the security turn once the avatar's action says so.
void endTurn(LevelModel& model, LevelEvents& events) {
    // The test reads the list before the security turn adds to it, so one action runs at most one
    // security turn.
    if (has(events, K::TurnContinues)) append(events, securityTurn(model));
}

// The record is tested before its fields are read, so an actor number with no record gives false.
// The state must be Play: the tutorial state that a move accepts is not enough here.
bool offered(const LevelModel& model, int actor, int tag) {
    const ActorRecord* record = model.actor(actor);
    return record && record->tag == tag && record->interactuable && record->interactEnabled &&
           model.mapState() == MapState::Play && model.avatarMayMove();
}

/// Plays the script just started, each step's rule at once: a repair completes, a loot appears.
void playScript(LevelModel& model, LevelEvents& events) {
    SERVER_ACTION_INFO step;
    while (model.nextServerAction(step)) {
        if (step.kind == int(ServerActionKind::LoadLoot)) append(events, model.spawnLoot(model.lootActor(step.value)));
        if (step.kind != int(ServerActionKind::LoadPath)) continue;
        // A `value2` of 1 picks floor 1, and any other number picks floor 0.
        NodeGraph* graph = model.graph(step.value2 == 1 ? 1 : 0);
        if (!graph) continue;
        graph->reconnect(step.value);
        // No scene is there to play the cable's animation, so its end is reported here, before the
        // next step is read.
        if (graph->repairAnimating()) graph->onConnectionAnimationEnd();
    }
    model.applyMapEvent(MapEvent::ActionEnded);
}

}  // namespace

LevelEvents securityTurn(LevelModel& model) {
    LevelEvents events = model.botsVisionDetect();
    append(events, model.processIATurn());
    append(events, model.showBotsVision());
    return events;
}

LevelEvents move(LevelModel& model, Vec2 tile) {
    if (model.mapState() != MapState::Play && model.mapState() != MapState::MoveTutorial) return {};
    // tapMove may answer with a different tile from the one asked for. Only an exact match is
    // played, so the driver gets its own move or none.
    if (model.tapMove(tile) != tile) return {};
    LevelEvents events = model.startMove(tile);
    append(events, model.endMove());
    // The jump ends before endTurn, so the bots look for the avatar where it arrived, and events
    // from the arrival count towards continuing the turn.
    if (has(events, K::TeleportStarted)) finishJump(model, events);
    endTurn(model, events);
    return events;
}

LevelEvents useFunction(LevelModel& model, int function, Vec2 tile) {
    // The block aims at a node, so it needs no marked bots.
    if (function == function_rules::kBlock)
        return model.useFunction(function, tile);
    model.botTargets(function, model.functionReach(function));  // only marked bots can be chosen
    LevelEvents events = model.useFunction(function, tile);
    // The marks go even when the use gave no events, so they cannot stay for the next function.
    model.clearTargets();
    return events;
}

LevelEvents teleport(LevelModel& model, Vec2 tile) {
    Vec2 destination;
    // The order matters: `destination` is compared only after validTeleportLocation has accepted
    // the tile and had the chance to fill it in.
    if (!model.functionUsable(function_rules::kTeleport) || !model.validTeleportLocation(tile, destination) ||
        destination != tile)
        return {};
    LevelEvents events = model.useTeleport(destination);
    finishJump(model, events);
    endTurn(model, events);
    return events;
}

LevelEvents hackServer(LevelModel& model, int actor, bool won) {
    if (!offered(model, actor, ActorTag::kServer) || model.serverHacked(actor)) return {};
    model.applyMapEvent(MapEvent::ServerScreenOpened);
    if (!won) {
        model.applyMapEvent(MapEvent::ServerHackFailed);
        return model.lostHack(actor);
    }
    model.applyMapEvent(MapEvent::ServerHacked);
    // The script is started before the server is marked hacked but played after, so the events of
    // the hack come before those of the script.
    model.startServerScript(ServerScriptSource::Server, actor);
    LevelEvents events = model.setHackedServer(actor);
    playScript(model, events);
    return events;
}

LevelEvents touchHub(LevelModel& model, int actor) {
    if (!offered(model, actor, ActorTag::kServerHub)) return {};
    LevelEvents events = model.touchHub(actor);
    // When no keys are delivered, the touch's own events are returned, with no map event sent and
    // no script started.
    if (!model.deliverHubKeys(actor)) return events;
    model.applyMapEvent(MapEvent::HubTouched);
    model.startServerScript(ServerScriptSource::Hub, -1);
    model.applyMapEvent(MapEvent::HubActionStarted);
    playScript(model, events);
    return events;
}

}  // namespace level_turns
