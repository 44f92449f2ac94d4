// The level world's servers and hubs: their nodes, the touches that open a hacking screen or a hub,
// the keys, and the player of their scripts. The rules (who is offered, which keys wait, which step
// comes next and whether it can be played) are the level model's; each step here is an animation
// whose end asks for the next.

#include "game/servers/ServersLayer.h"

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/minigame/ServerInterface.h"
#include "game/model/LevelFiles.h"
#include "game/model/LevelModel.h"
#include "game/servers/Server.h"
#include "game/world/GameMapDelegate.h"
#include "game/world/LevelWorld.h"
#include "game/world/MapConnections.h"

using engine::Vec2;
using Callback = LevelWorld::Callback;

namespace {

constexpr float kLootStepSeconds = 2.f;  // a loot step waits while the loot appears

// The model's records and the world's nodes are looked up with the same actor index. An index of
// -1, one past the end, or an actor of another type gives null, so callers can pass an index on
// and test just the result.
template <class T>
T* actorAs(const std::vector<Actor*>& actors, int index) {
    return index >= 0 && index < int(actors.size()) ? dynamic_cast<T*>(actors[size_t(index)]) : nullptr;
}

void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

}  // namespace

ServersLayer::ServersLayer(LevelWorld& world) : world_(world) {}

LevelModel& ServersLayer::model() const { return world_.model(); }

// ---- creation --------------------------------------------------------------------------------------

Actor* ServersLayer::createServer(int index, Vec2 position, Vec2 tile) {
    // The two points arrive as position, tile and are passed on as tile, position. Both are Vec2,
    // so the compiler wouldn't notice a swap.
    Server* server = Server::createWithPosition(tile, position);
    // Asked once, straight after creation, because setFlipped negates scales and a second call
    // would undo the first.
    if (server) server->setFlipped(model().flipped(index));
    return server;
}

Actor* ServersLayer::createServerHub(int index, Vec2 position, Vec2 tile) {
    ServerHub* hub = ServerHub::createWithPosition(tile, position);
    if (hub) hub->setFlipped(model().flipped(index));
    return hub;
}

Actor* ServersLayer::createServerHubKey(int kind, Vec2 position, Vec2 tile) {
    return ServerHubKey::createWithPosition(kind, tile, position);
}

// ---- touches ---------------------------------------------------------------------------------------

void ServersLayer::onTouchEnded(Vec2 location) {
    // Taking off the map's position turns the touch into map coordinates, whatever the scroll: a
    // touch at (600, 400) with the map at (-200, -100) lands on (800, 500). In a state other than
    // Play the touch is dropped.
    if (model().mapState() == MapState::Play) touchActorsAt(location - world_.tileMap()->getPosition());
}

// The first offered actor that the touch hits acts.
void ServersLayer::touchActorsAt(Vec2 mapPoint) {
    const std::vector<Actor*>& actors = world_.actors();
    for (size_t i = 0; i < actors.size(); ++i) {
        Actor* actor = actors[i];
        // Where touch areas overlap, the actor with the lower index wins. An actor that is hit but
        // is neither a hub nor a server doesn't end the search.
        if (!actor->interactuableObject() || !actor->isInteractEnabled() || !actor->touched(mapPoint)) continue;
        if (actor->getTag() == ActorTag::kServerHub) {
            touchHub(int(i));
            return;
        }
        if (actor->getTag() == ActorTag::kServer) {
            openHackingScreen(int(i));
            return;
        }
    }
}

void ServersLayer::touchHub(int index) {
    // The events are shown before the keys are delivered, so a newly lit shape appears even when
    // the hub turns out to have nothing ready and the method returns on the next line.
    for (const LevelEvent& event : model().touchHub(index)) playServerEvent(event);
    if (!model().deliverHubKeys(index)) return;
    traceEvent("hub-ready " + std::to_string(model().actors()[size_t(index)].id));
    if (GameMapDelegate* delegate = world_.getDelegate()) delegate->onInterfaceStartedDelegate();
    // This just changes the map state; the stage script is started separately by
    // startReadyHubAction.
    model().applyMapEvent(MapEvent::HubTouched);
}

// The hub's stage script starts on the frame after the touch. The state changes before the first
// step plays, so that an empty script, which closes at once, leaves normal play behind it.
void ServersLayer::startReadyHubAction() {
    // A hub's script is started with -1 where a server's gets its actor index; the actor is read
    // back later through scriptActor().
    model().startServerScript(ServerScriptSource::Hub, -1);
    model().applyMapEvent(MapEvent::HubActionStarted);
    runServerAction(int(ServerScriptSource::Hub));
}

// ---- servers ---------------------------------------------------------------------------------------

bool ServersLayer::hasServers() const {
    // This reads the model's records and not the nodes, so the answer doesn't depend on the nodes
    // having been created.
    for (const ActorRecord& record : model().actors())
        if (record.tag == ActorTag::kServer) return true;
    return false;
}

// The hacking screen takes every touch while it is shown.
void ServersLayer::createHackingScreen(engine::Node* parent) {
    hackingScreen_ = ServerInterface::create();
    // With no screen, openHackingScreen and updateHackingScreen both return at once, and a touched
    // server has no effect.
    if (!hackingScreen_) return;
    hackingScreen_->setVisible(false);
    parent->addChild(hackingScreen_, servers_layer::kHackingScreenZ);
}

void ServersLayer::openHackingScreen(int index) {
    if (!hackingScreen_) return;
    // The id is set before hacked() is asked. If the answer is true, the touch ends here, before
    // the interface signal, the sound or the state change.
    hackingScreen_->setServerId(index);
    if (hackingScreen_->hacked()) return;
    traceEvent("server-open " + std::to_string(model().actors()[size_t(index)].id));
    if (GameMapDelegate* delegate = world_.getDelegate()) delegate->onInterfaceStartedDelegate();
    UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2);
    model().applyMapEvent(MapEvent::ServerScreenOpened);
    hackingScreen_->setVisible(true);
    // The screen is reset before load() starts the new game, so that nothing of the former one
    // carries over.
    hackingScreen_->reset();
    hackingScreen_->load();
}

void ServersLayer::closeHackingScreen() {
    // There is no null check here: the caller has already made sure that the screen exists.
    hackingScreen_->setVisible(false);
    hackingScreen_->reset();
}

// While the screen is open it plays; a won game (or a paid bypass) runs the server's script, a lost
// one closes the screen and raises the alert by 4. The server can be tried again.
void ServersLayer::updateHackingScreen(float dt) {
    if (!hackingScreen_) return;
    hackingScreen_->update(dt);
    // The index is read before closeHackingScreen resets the screen, because both branches use it
    // afterwards. The id goes to the trace alone, and is 0 when the index fits no actor.
    const int index = hackingScreen_->serverId();
    const int id = index >= 0 && index < int(model().actors().size()) ? model().actors()[size_t(index)].id : 0;
    if (hackingScreen_->hacked()) {
        traceEvent("minigame-end " + std::to_string(id) + (hackingScreen_->bypassed() ? " bypass" : " won"));
        closeHackingScreen();
        // The state changes before the script runs, because an empty script finishes inside
        // runServerAction and applies ActionEnded there. The server is marked taken last, once the
        // first step has started. The interface signal isn't closed here; finishServerScript does
        // that when the steps are over.
        model().applyMapEvent(MapEvent::ServerHacked);
        model().startServerScript(ServerScriptSource::Server, index);
        runServerAction(int(ServerScriptSource::Server));
        setHackedServer(index);
    } else if (hackingScreen_->failed()) {
        traceEvent("minigame-end " + std::to_string(id) + " lost");
        // No script follows a lost game, so the close signal that would otherwise come from
        // finishServerScript is sent here.
        if (GameMapDelegate* delegate = world_.getDelegate()) delegate->onInterfaceClosedDelegate();
        closeHackingScreen();
        model().applyMapEvent(MapEvent::ServerHackFailed);
        world_.playSecurityEvents(model().lostHack(index));
    }
}

void ServersLayer::setHackedServer(int index) {
    // The model is changed first and hands back what to show; the ServerTaken event then puts the
    // new caption on the node.
    const LevelEvents events = model().setHackedServer(index);
    for (const LevelEvent& event : events) playServerEvent(event);
}

// ---- the script player -----------------------------------------------------------------------------

void ServersLayer::runServerAction(int source) {
    // One call plays one step. The step's end calls onFinishedRunningServerAction, which comes
    // back here, until the model has no step left. Steps that the model passes over come back as
    // reasons in skipped, and these are logged before the end is checked, so those at the script's
    // tail are logged too.
    SERVER_ACTION_INFO step;
    std::vector<std::string> skipped;
    const bool more = model().nextServerAction(step, &skipped);
    for (const std::string& why : skipped) engine::logVerbose(scriptTraceName(source) + ": " + why);
    if (!more) {
        finishServerScript();
        return;
    }
    playServerStep(step, source);
}

void ServersLayer::traceServerStep(const SERVER_ACTION_INFO& step, int source) const {
    // Checked here and not left to traceEvent, so that the line isn't built at all while tracing
    // is off.
    if (!trace::enabled()) return;
    const int actor = model().scriptActor();
    const int id = actor >= 0 ? model().actors()[size_t(actor)].id : 0;
    // The hub's stage is written plus one. A step of kind 0 with values 3 and 4, at stage 0 of hub
    // 5, gives "hub-action 5 1 0 3 4"; a server's line has no stage.
    std::string line = source == int(ServerScriptSource::Hub)
                           ? "hub-action " + std::to_string(id) + " " + std::to_string(model().hubStage(actor) + 1)
                           : "server-action " + std::to_string(id);
    trace::event(line + " " + std::to_string(step.kind) + " " + std::to_string(step.value) + " " +
                 std::to_string(step.value2));
}

void ServersLayer::playServerStep(const SERVER_ACTION_INFO& step, int source) {
    const int stepIndex = model().actionCursor();
    traceServerStep(step, source);
    engine::TMXTiledMap* tileMap = world_.tileMap();
    // Each case has to run this once or hand it to something that will. If a case dropped it, the
    // script would stop there, and neither the close signal nor ActionEnded would follow. A new
    // step kind must keep to this.
    Callback done = [this, stepIndex, source] { onFinishedRunningServerAction(world_.tileMap(), stepIndex, source); };
    switch (ServerActionKind(step.kind)) {
        case ServerActionKind::Goto:
            // For this kind the two values are the x and y of the camera's target.
            world_.moveCameraTo(Vec2(float(step.value), float(step.value2)), std::move(done));
            break;
        case ServerActionKind::LoadPath: {
            UserProfile::getInstance()->playSoundEffect(constants::kSoundPath);
            // A value2 of 1 picks the second set of connections and any other value the first. If
            // that set has no view, done runs at once and the next step starts within this call.
            MapConnections* view = world_.mapConnections(step.value2 == 1 ? 1 : 0);
            if (view)
                view->reconnect(step.value, std::move(done));
            else
                done();
            break;
        }
        case ServerActionKind::GoPlayer:
            world_.moveCameraToPlayer(std::move(done));
            break;
        case ServerActionKind::Delay:
            // The value is a pause in whole seconds. It runs as an action on the tile map, so it
            // goes on across frames without blocking.
            tileMap->runAction(engine::Sequence::create(engine::DelayTime::create(float(step.value)),
                                                        engine::CallFunc::create(std::move(done))));
            break;
        case ServerActionKind::LoadLoot:
            // The step's value isn't an actor index; lootActor turns it into one. The events go to
            // the security player, which also shows map objects such as loot. The next step waits
            // a fixed 2 s, however long the loot takes to appear.
            world_.playSecurityEvents(model().spawnLoot(model().lootActor(step.value)));
            tileMap->runAction(engine::Sequence::create(engine::DelayTime::create(kLootStepSeconds),
                                                        engine::CallFunc::create(std::move(done))));
            break;
    }
}

void ServersLayer::onFinishedRunningServerAction(engine::Node* /*node*/, int /*step*/, int source) {
    // The source is enough to go on, since the model keeps the cursor and knows which step comes
    // next.
    runServerAction(source);
}

void ServersLayer::finishServerScript() {
    // This answers the onInterfaceStartedDelegate sent when the screen was opened or the hub was
    // touched, so it must run once for each script.
    if (GameMapDelegate* delegate = world_.getDelegate()) delegate->onInterfaceClosedDelegate();
    model().applyMapEvent(MapEvent::ActionEnded);
}

std::string ServersLayer::scriptTraceName(int source) const {
    // The name is built for the log from the script's own actor, with id 0 when the model names
    // none; the source picks the hub's or the server's file format.
    const int actor = model().scriptActor();
    const int id = actor >= 0 ? model().actors()[size_t(actor)].id : 0;
    return level_files::scriptFileName(source == int(ServerScriptSource::Hub) ? level_map::kHubFileFormat
                                                                              : level_map::kServerFileFormat,
                                       model().setup(), id);
}

// ---- events ----------------------------------------------------------------------------------------

void ServersLayer::playServerEvent(const LevelEvent& event) {
    const std::vector<Actor*>& actors = world_.actors();
    switch (event.kind) {
        // The key's node disappears and the hub learns whether a key now waits; hubLastKey gives
        // -1 for none. In a level without a hub the cast yields null, so hubLastKey isn't asked.
        case LevelEventKind::KeyCollected: {
            traceEvent("key-collected " + std::to_string(model().actors()[size_t(event.actor)].tag));
            if (auto* key = actorAs<ServerHubKey>(actors, event.actor)) key->collect();
            const int hub = model().firstHub();
            if (auto* hubNode = actorAs<ServerHub>(actors, hub)) hubNode->setKeyWaiting(model().hubLastKey(hub) != -1);
            break;
        }
        // The event's value is the key's number from 1 to 3, as lightShape expects. Delivery uses
        // up the waiting key, so the flag is cleared and the hub doesn't glow at the avatar's next
        // visit until another key is collected.
        case LevelEventKind::HubShapeLit:
            if (auto* hub = actorAs<ServerHub>(actors, event.actor)) {
                hub->lightShape(event.value);
                hub->setKeyWaiting(false);
            }
            break;
        case LevelEventKind::ServerTaken:
            if (auto* server = actorAs<Server>(actors, event.actor)) server->hacked();
            break;
        // The model's lists may hold other kinds of event; these have nothing to show here and are
        // passed over.
        default:
            break;
    }
}
