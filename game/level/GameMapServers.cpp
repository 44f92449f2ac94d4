// The level world's servers and hubs: their files, the touches that open a hacking screen or a hub,
// the keys, and the player of their scripts. The rules (who is offered, which keys wait, which step
// comes next and whether it can be played) are the level model's; each step here is an animation
// whose end asks for the next.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/model/LevelFiles.h"
#include "game/world/MapConnections.h"
#include "game/minigame/ServerInterface.h"
#include "game/servers/Server.h"

using engine::Vec2;

namespace {

constexpr float kLootStepSeconds = 2.f;  // a loot step waits while the loot appears

// An index outside the list, a null entry and an actor of another class all give nullptr, so a
// caller has just one pointer to test.
template <class T>
T* actorAs(const std::vector<Actor*>& actors, int index) {
    return index >= 0 && index < int(actors.size()) ? dynamic_cast<T*>(actors[size_t(index)]) : nullptr;
}

// The caller has already built the text when tracing is tested here. playServerStep makes the test
// itself, so that its longer line costs nothing while tracing is off.
void traceEvent(const std::string& line) {
    if (trace::enabled()) trace::event(line);
}

}  // namespace

// ---- files and creation ----------------------------------------------------------------------------

Actor* GameMap::createServer(int index, Vec2 position, Vec2 tile) {
    // The flip is read from the model by index, so index has to be the place of this actor in the
    // model's list. A failed creation is passed on as nullptr.
    Server* server = Server::createWithPosition(tile, position);
    if (server) server->setFlipped(model_->flipped(index));
    return server;
}

Actor* GameMap::createServerHub(int index, Vec2 position, Vec2 tile) {
    ServerHub* hub = ServerHub::createWithPosition(tile, position);
    if (hub) hub->setFlipped(model_->flipped(index));
    return hub;
}

// A key takes no flip from the model, unlike a server or a hub.
Actor* GameMap::createServerHubKey(int kind, Vec2 position, Vec2 tile) {
    return ServerHubKey::createWithPosition(kind, tile, position);
}

// ---- touches ---------------------------------------------------------------------------------------

void GameMap::onTouchBegan(Vec2 /*location*/) {}

// A touch acts when it ends, so beginning and moving do nothing here.
void GameMap::onTouchMoved(Vec2 /*location*/) {}

void GameMap::onTouchEnded(Vec2 location) {
    // Taking the map's position off turns the touch into map coordinates: with the map scrolled to
    // (-300, 0), a touch at (100, 50) becomes (400, 50). Outside normal play the touch is dropped.
    if (state() == MapState::Play) touchActorsAt(location - tileMap_->getPosition());
}

// The first offered actor that the touch hits acts.
void GameMap::touchActorsAt(Vec2 mapPoint) {
    // Where actors overlap, the lowest index wins. An offered actor with another tag does not end
    // the search, so a hub or server behind it can still be found. The same index is used for the
    // node here and for its record in the model, so the two lists must keep the same order.
    for (size_t i = 0; i < actors_.size(); ++i) {
        Actor* actor = actors_[i];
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

void GameMap::touchHub(int index) {
    // The touch's own events play first, whether or not the hub is then ready. Only when
    // deliverHubKeys() agrees does the interface open and the map leave normal play; the script
    // itself waits for startReadyHubAction().
    for (const LevelEvent& event : model_->touchHub(index)) playServerEvent(event);
    if (!model_->deliverHubKeys(index)) return;
    traceEvent("hub-ready " + std::to_string(model_->actors()[size_t(index)].id));
    if (delegate_) delegate_->onInterfaceStartedDelegate();
    applyMapEvent(MapEvent::HubTouched);
}

// The hub's stage script starts on the frame after the touch. The state changes before the first
// step plays, so that an empty script, which closes at once, leaves normal play behind it.
void GameMap::startReadyHubAction() {
    // The model gets -1 where a server script passes its actor's index. Later code asks
    // scriptActor() for the actor the script belongs to.
    model_->startServerScript(ServerScriptSource::Hub, -1);
    applyMapEvent(MapEvent::HubActionStarted);
    runServerAction(int(ServerScriptSource::Hub));
}

// ---- servers ---------------------------------------------------------------------------------------

bool GameMap::hasServers() const {
    // Reads the model's records and not the nodes, so it does not depend on actors_ being filled.
    for (const ActorRecord& record : model_->actors())
        if (record.tag == ActorTag::kServer) return true;
    return false;
}

// The hacking screen is made once per level, hidden; it takes every touch while it is shown.
void GameMap::createHackingScreen() {
    // A failed creation leaves hackingScreen_ null. Opening and updating both test for that, so
    // the level goes on without the screen.
    hackingScreen_ = ServerInterface::create();
    if (!hackingScreen_) return;
    hackingScreen_->setVisible(false);
    addChild(hackingScreen_, level_map::kHackingScreenZ);
}

void GameMap::openHackingScreen(int index) {
    if (!hackingScreen_) return;
    hackingScreen_->setServerId(index);
    if (hackingScreen_->hacked()) return;
    // From here on the opening is certain, so the delegate is told once. The matching close comes
    // from finishServerScript() after a win, or from the lost branch of updateHackingScreen().
    traceEvent("server-open " + std::to_string(model_->actors()[size_t(index)].id));
    if (delegate_) delegate_->onInterfaceStartedDelegate();
    UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2);
    applyMapEvent(MapEvent::ServerScreenOpened);
    hackingScreen_->setVisible(true);
    // reset() has to come before load(): it cancels the screen's pending timed steps, and in the
    // other order it would cancel the first step that load() has just set up.
    hackingScreen_->reset();
    hackingScreen_->load();
}

// While the screen is open it plays; a won game (or a paid bypass) runs the server's script, a lost
// one closes the screen and raises the alert by 4. The server can be tried again.
void GameMap::updateHackingScreen(float dt) {
    if (!hackingScreen_) return;
    hackingScreen_->update(dt);
    const int index = hackingScreen_->serverId();
    // An index outside the model's list is traced as id 0 instead of being looked up.
    const int id = index >= 0 && index < int(model_->actors().size()) ? model_->actors()[size_t(index)].id : 0;
    if (hackingScreen_->hacked()) {
        // bypassed() is read before reset(), which clears it; afterwards a paid bypass could not
        // be told from a won game.
        traceEvent("minigame-end " + std::to_string(id) + (hackingScreen_->bypassed() ? " bypass" : " won"));
        hackingScreen_->setVisible(false);
        hackingScreen_->reset();
        // The state changes before the script runs because an empty script finishes inside
        // runServerAction() and applies ActionEnded at once. Applied later, ServerHacked would
        // come after the end of its own script.
        applyMapEvent(MapEvent::ServerHacked);
        model_->startServerScript(ServerScriptSource::Server, index);
        runServerAction(int(ServerScriptSource::Server));
        // Runs once the first step has started, or after the whole script if it was empty, so the
        // server's own change does not wait for the later steps.
        setHackedServer(index);
    } else if (hackingScreen_->failed()) {
        traceEvent("minigame-end " + std::to_string(id) + " lost");
        // No script follows a lost game, so finishServerScript() will not report the closing and
        // it is done here.
        if (delegate_) delegate_->onInterfaceClosedDelegate();
        hackingScreen_->setVisible(false);
        hackingScreen_->reset();
        applyMapEvent(MapEvent::ServerHackFailed);
        playSecurityEvents(model_->lostHack(index));
    }
}

void GameMap::setHackedServer(int index) {
    // The model records the hack first; the nodes then follow from the events it returns.
    const LevelEvents events = model_->setHackedServer(index);
    for (const LevelEvent& event : events) playServerEvent(event);
}

// ---- the script player -----------------------------------------------------------------------------

void GameMap::runServerAction(int source) {
    // Plays one step per call. With three steps of which the second cannot be played, the first
    // call plays step one, the second logs why step two was skipped and plays step three, and the
    // third finds nothing more and closes the script. Reasons are logged before the end is
    // handled, so steps skipped at the very end are reported too.
    SERVER_ACTION_INFO step;
    std::vector<std::string> skipped;
    const bool more = model_->nextServerAction(step, &skipped);
    for (const std::string& why : skipped) engine::logVerbose(scriptTraceName(source) + ": " + why);
    if (!more) {
        finishServerScript();
        return;
    }
    playServerStep(step, source);
}

void GameMap::playServerStep(const SERVER_ACTION_INFO& step, int source) {
    const int stepIndex = model_->actionCursor();
    if (trace::enabled()) {
        const int actor = model_->scriptActor();
        const int id = actor >= 0 ? model_->actors()[size_t(actor)].id : 0;
        // A hub's line also carries its stage, counted from 1. A hub with id 7 at stage 0, on a
        // step of kind 2 with values 12 and 5, gives "hub-action 7 1 2 12 5"; a server's line goes
        // from the id straight to the kind.
        std::string line = source == int(ServerScriptSource::Hub)
                               ? "hub-action " + std::to_string(id) + " " + std::to_string(model_->hubStage(actor) + 1)
                               : "server-action " + std::to_string(id);
        trace::event(line + " " + std::to_string(step.kind) + " " + std::to_string(step.value) + " " +
                     std::to_string(step.value2));
    }
    // Each case has to see that done runs exactly once. If it never ran, the script would stop
    // there with the interface still open; if it ran twice, two steps would play at the same time.
    Callback done = [this, stepIndex, source] { onFinishedRunningServerAction(tileMap_, stepIndex, source); };
    switch (ServerActionKind(step.kind)) {
        case ServerActionKind::Goto:
            moveCameraTo(Vec2(float(step.value), float(step.value2)), std::move(done));
            break;
        case ServerActionKind::LoadPath: {
            UserProfile::getInstance()->playSoundEffect(constants::kSoundPath);
            // A value2 of 1 picks the second graph and any other value the first.
            MapConnections* view = graphs_[step.value2 == 1 ? 1 : 0];
            // Without a view there is nothing to animate, so done is called at once and the next
            // step starts inside this call.
            if (view)
                view->reconnect(step.value, std::move(done));
            else
                done();
            break;
        }
        case ServerActionKind::GoPlayer:
            moveCameraToPlayer(std::move(done));
            break;
        case ServerActionKind::Delay:
            // The value is in whole seconds: 3 waits three seconds. The wait runs on the tile map,
            // so stopping the map's actions would also stop the script.
            tileMap_->runAction(engine::Sequence::create(engine::DelayTime::create(float(step.value)),
                                                         engine::CallFunc::create(std::move(done))));
            break;
        case ServerActionKind::LoadLoot:
            // The step names its loot by a value that lootActor() turns into an actor. The loot
            // appears at once, and the script then waits a fixed time whatever the step says.
            playSecurityEvents(model_->spawnLoot(model_->lootActor(step.value)));
            tileMap_->runAction(engine::Sequence::create(engine::DelayTime::create(kLootStepSeconds),
                                                         engine::CallFunc::create(std::move(done))));
            break;
    }
}

// The source travels with each callback, so the next step still knows whether it belongs to a hub
// or a server.
void GameMap::onFinishedRunningServerAction(engine::Node* /*node*/, int /*step*/, int source) {
    runServerAction(source);
}

// Ends hub and server scripts alike: it reports the closing that pairs with the start reported at
// the touch, then hands the map back through ActionEnded.
void GameMap::finishServerScript() {
    if (delegate_) delegate_->onInterfaceClosedDelegate();
    applyMapEvent(MapEvent::ActionEnded);
}

// Builds the script's file name for the verbose log, with id 0 when the script has no actor.
std::string GameMap::scriptTraceName(int source) const {
    const int actor = model_->scriptActor();
    const int id = actor >= 0 ? model_->actors()[size_t(actor)].id : 0;
    return level_files::scriptFileName(source == int(ServerScriptSource::Hub) ? level_map::kHubFileFormat
                                                                 : level_map::kServerFileFormat,
                          model_->setup(), id);
}

// ---- events ----------------------------------------------------------------------------------------

void GameMap::playServerEvent(const LevelEvent& event) {
    // Kinds not listed here are ignored. The node lookups go through actorAs, so an event for an
    // actor without a fitting node changes nothing on screen.
    switch (event.kind) {
        case LevelEventKind::KeyCollected: {
            // The trace names a key by its tag, not by its id as the server and hub lines do.
            traceEvent("key-collected " + std::to_string(model_->actors()[size_t(event.actor)].tag));
            if (auto* key = actorAs<ServerHubKey>(actors_, event.actor)) key->collect();
            const int hub = model_->firstHub();
            // The first hub shows a waiting key while the model's last key is anything but -1. The
            // model is asked only if that hub has a node.
            if (auto* hubNode = actorAs<ServerHub>(actors_, hub)) hubNode->setKeyWaiting(model_->hubLastKey(hub) != -1);
            break;
        }
        case LevelEventKind::HubShapeLit:
            if (auto* hub = actorAs<ServerHub>(actors_, event.actor)) {
                hub->lightShape(event.value);
                // Lighting a shape uses the waiting key, so the hub's waiting sign goes off with
                // it.
                hub->setKeyWaiting(false);
            }
            break;
        case LevelEventKind::ServerTaken:
            if (auto* server = actorAs<Server>(actors_, event.actor)) server->hacked();
            break;
        default:
            break;
    }
}
