/*
 * Carries the avatar's moves between the level model, which decides the rules, and the map's
 * nodes, which show them. Each request asks the model for a list of events and plays them in
 * order; when a walk, a vanish or an appearance ends, its callback asks the model for the next
 * list. The caller's callback waits in moveCallback_ through this chain until a TurnContinues
 * event releases it. Teleports run as vanish, camera travel, appearance, arrival, and each stage
 * must report back for the next one to begin.
 */
#include "game/turn/GameMapMoves.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Trace.h"
#include "game/world/Actor.h"
#include "game/level/GameMap.h"
#include "game/world/LibHelper.h"
#include "game/world/Player.h"
#include "game/model/LevelModel.h"
#include "game/model/PlayerMoves.h"
#include "game/world/Teleport.h"

using engine::Vec2;

// init refuses a null map, so the map is only used after that check. As a child of the map, the
// object lives on through the map's reference once the autorelease is spent.
GameMapMoves* GameMapMoves::create(GameMap* map) {
    auto* moves = new GameMapMoves();
    if (!moves->init(map)) {
        delete moves;
        return nullptr;
    }
    moves->autorelease();
    map->addChild(moves);
    return moves;
}

bool GameMapMoves::init(GameMap* map) {
    if (!map || !Node::init()) return false;
    map_ = map;
    setName(kNodeName);
    return true;
}

// Finds the object by the name init gave it; null when the map is null or has no such child.
GameMapMoves* GameMapMoves::of(const GameMap* map) {
    return map ? dynamic_cast<GameMapMoves*>(map->getChildByName(kNodeName)) : nullptr;
}

Player* GameMapMoves::player() const { return map_->player(); }

LevelModel& GameMapMoves::model() const { return map_->model(); }

// The model names actors by their index in the map's list, so that list's order must match the
// model's. An index out of range gives null, and the events that use it are then skipped.
Actor* GameMapMoves::actorAt(int index) const {
    const std::vector<Actor*>& actors = map_->actors();
    return index >= 0 && index < int(actors.size()) ? actors[size_t(index)] : nullptr;
}

Teleport* GameMapMoves::teleportAt(int index) const { return dynamic_cast<Teleport*>(actorAt(index)); }

Vec2 GameMapMoves::tileCentre(Vec2 tile) const { return LibHelper::getInstance()->tilePixelCoordinateFromTile(tile); }

// ---- legal moves --------------------------------------------------------------------------------

Vec2 GameMapMoves::validPlayerMove(Vec2 touch) const {
    // The map's scale is part of the conversion, so a touch on a zoomed map still finds the tile
    // under the finger.
    const Vec2 touched = LibHelper::getInstance()->tileCoordinateFromPixel(touch.x, touch.y, map_->mapScale());
    return model().tapMove(touched);
}

bool GameMapMoves::validSwipe(Direction direction, Vec2 touchStart) const {
    const Vec2 start = LibHelper::getInstance()->tileCoordinateFromPixel(touchStart.x, touchStart.y, map_->mapScale());
    return model().swipeAllowed(direction, start);
}

Vec2 GameMapMoves::avatarScreenPoint() const {
    const Player* avatar = player();
    if (!avatar || !map_->tileMap()) return {};
    return map_->screenPointOfTile(avatar->tileCoordinate());
}

// ---- moves ----------------------------------------------------------------------------------------

void GameMapMoves::swipePlayer(Direction direction, Callback callback) {
    // With no tile to go to, the callback is dropped without being called.
    const Vec2 next = model().swipeTarget(direction);
    if (next != player_moves::kNoTile) movePlayerToTile(next, std::move(callback));
}

void GameMapMoves::movePlayerToTile(Vec2 tile, Callback callback) {
    if (!player()) return;
    const LevelEvents events = model().startMove(tile);
    // The callback is kept only for a move that starts (none starts while the function teleport runs).
    const bool started = std::any_of(events.begin(), events.end(),
                                     [](const LevelEvent& e) { return e.kind == LevelEventKind::AvatarWalks; });
    // A refused move leaves an earlier pending callback in place; overwriting it would lose the
    // continuation of the move still under way.
    if (started) moveCallback_ = std::move(callback);
    play(events);
}

// Runs when the walk animation ends, so the model settles the arrival only once the avatar is seen
// on the tile.
void GameMapMoves::onPlayerMoveEnded() {
    const Player* avatar = player();
    if (!avatar) return;
    traceAvatarTile(*avatar);
    play(model().endMove());
}

void GameMapMoves::play(const LevelEvents& events) {
    // Each event also gets the one before it, null for the first, because the map's security
    // events are played with that context.
    for (size_t i = 0; i < events.size(); ++i) playEvent(events[i], i > 0 ? &events[i - 1] : nullptr);
}

void GameMapMoves::playEvent(const LevelEvent& event, const LevelEvent* previous) {
    Player* avatar = player();
    switch (event.kind) {
        case LevelEventKind::MoveTutorialDismissed:
            if (engine::Node* tutorial = map_->movementTutorial()) tutorial->setVisible(false);
            break;
        case LevelEventKind::AvatarWalks:
            // The walk outlasts this call: later events in the same list play while the avatar is
            // still moving, and the rest of the move follows from onPlayerMoveEnded.
            if (avatar) avatar->walkToTile(tileCentre(event.tile), [this] { onPlayerMoveEnded(); });
            break;
        case LevelEventKind::CameraFollows:
            map_->setViewPointCenter(tileCentre(event.tile));
            break;
        case LevelEventKind::InteractChanged:
            if (Actor* actor = actorAt(event.actor)) actor->enableInteract(event.value != 0);
            break;
        case LevelEventKind::ExitReached:
            // For an exit, the value is the type of level end, handed on to levelEnd_ after the
            // vanish.
            teleportOut(event.value);
            break;
        case LevelEventKind::TeleportPadActivated:
            if (Teleport* pad = teleportAt(event.actor)) pad->activateTeleport();
            break;
        case LevelEventKind::TeleportPadDeactivated:
            if (Teleport* pad = teleportAt(event.actor)) pad->disableTeleport();
            break;
        case LevelEventKind::TeleportStarted:
            // Here the value is the floor of the destination, given along with its tile and pixel
            // centre.
            if (avatar)
                avatar->teleportDisappear(tileCentre(event.tile), event.tile, event.value,
                                          [this] { onCenterCameraPlayer(); });
            break;
        case LevelEventKind::AvatarAppears:
            if (avatar) avatar->teleportAppear([this] { onPlayerTeleportEnded(); });
            break;
        case LevelEventKind::TurnContinues:
            runPendingMoveCallback();
            break;
        case LevelEventKind::KeyCollected:
            map_->playServerEvent(event);
            break;
        case LevelEventKind::FunctionPickedUp:
            map_->collectTutorial(event.actor);
            break;
        default:  // the map's objects and the bots: loot, switches, a turn skip, a bot stepped on
            map_->playSecurityEvent(event, previous);
            break;
    }
}

void GameMapMoves::traceAvatarTile(const Player& avatar) {
    if (!trace::enabled()) return;
    const Vec2 tile = avatar.tileCoordinate();
    trace::event("avatar-tile " + std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)) + " floor " +
                 std::to_string(avatar.floor()));
}

void GameMapMoves::runPendingMoveCallback() {
    // Moved out first: the callback may start the next move, which stores a new one.
    Callback callback = std::move(moveCallback_);
    // A moved-from callable is not guaranteed to be empty, so it is cleared by hand; otherwise a
    // later TurnContinues might run it again.
    moveCallback_ = nullptr;
    if (callback) callback();
}

// ---- the avatar's fate ----------------------------------------------------------------------------

bool GameMapMoves::isPlayerDead() const { return model().isPlayerDead(); }

int GameMapMoves::endLevel() const { return model().endLevel(); }

int GameMapMoves::levelEndType() const { return model().levelEndType(); }

bool GameMapMoves::leavingLevel() const { return model().leavingLevel(); }

// Vanishes on the spot, with the avatar's own position, tile and floor as the target. Its end
// reports the level end instead of going to onCenterCameraPlayer, so no camera travel or
// reappearance follows.
void GameMapMoves::teleportOut(int type) {
    Player* avatar = player();
    if (!avatar) return;
    if (trace::enabled()) trace::event("avatar-vanish exit " + std::to_string(type));
    avatar->teleportDisappear(avatar->restPosition(), avatar->tileCoordinate(), avatar->floor(), [this, type] {
        if (levelEnd_) levelEnd_(type);
    });
}

// ---- teleports ------------------------------------------------------------------------------------

// The model spends the teleport's charge and sends the avatar; refused (no callback kept) when the
// teleport may not be used.
void GameMapMoves::teleportAvatar(Vec2 tile, Callback callback) {
    const LevelEvents events = model().useTeleport(tile);
    // An empty list is the model's refusal; returning here leaves any callback already pending as
    // it was.
    if (events.empty()) return;
    moveCallback_ = std::move(callback);
    play(events);
}

// Teleport indices without an actor on the map are left out, so the result can be shorter than the
// model's list.
std::vector<Actor*> GameMapMoves::getTeleports() const {
    std::vector<Actor*> pads;
    for (int index : model().teleports())
        if (Actor* actor = actorAt(index)) pads.push_back(actor);
    return pads;
}

// The vanish is over: the pads go quiet and the view travels to the avatar's new place.
void GameMapMoves::onCenterCameraPlayer() {
    play(model().teleportVanished());
    const Player* avatar = player();
    engine::TMXTiledMap* tileMap = map_->tileMap();
    if (!avatar || !tileMap) return;
    const Vec2 target = GameMap::centeredMapPosition(tileCentre(avatar->tileCoordinate()));
    // The view travels by moving the tile map itself. The wait, the move and the callback run
    // strictly in turn, so the model hears of the camera's arrival only when the map has stopped.
    tileMap->runAction(engine::Sequence::create(engine::DelayTime::create(kTeleportCameraDelay),
                                                engine::MoveTo::create(kTeleportCameraSeconds, target),
                                                engine::CallFunc::create([this] { onPlayerTeleportAppear(); })));
}

// An AvatarAppears event played from here starts the appearance, whose end calls
// onPlayerTeleportEnded.
void GameMapMoves::onPlayerTeleportAppear() { play(model().teleportCameraArrived()); }

void GameMapMoves::onPlayerTeleportEnded() {
    // Traced before the arrival is played, since those events may run the pending callback and
    // start another move.
    if (const Player* avatar = player()) traceAvatarTile(*avatar);
    play(model().teleportArrived());
}
