#include "game/turn/GameMapMoves.h"

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/app/Trace.h"
#include "game/level/Actor.h"
#include "game/level/GameMap.h"
#include "game/level/LibHelper.h"
#include "game/level/MapConnections.h"
#include "game/level/Player.h"
#include "game/turn/PlayerMoves.h"
#include "game/turn/Teleport.h"

using engine::Vec2;

namespace {

const int kExitTypes[] = {level_map::kGidExitLevel, level_map::kGidExitMission, level_map::kGidExitLevelMirrored,
                          level_map::kGidExitMissionMirrored};

bool isExitType(int type) {
    for (int t : kExitTypes)
        if (t == type) return true;
    return false;
}

}  // namespace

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

GameMapMoves* GameMapMoves::of(const GameMap* map) {
    return map ? dynamic_cast<GameMapMoves*>(map->getChildByName(kNodeName)) : nullptr;
}

Player* GameMapMoves::player() const { return map_->player(); }

MapConnections* GameMapMoves::avatarGraph() const {
    const Player* avatar = player();
    return avatar ? map_->mapConnections(avatar->floor()) : nullptr;
}

// ---- legal moves --------------------------------------------------------------------------------

Vec2 GameMapMoves::validPlayerMove(Vec2 touch) const {
    const Player* avatar = player();
    MapConnections* graph = avatarGraph();
    if (!avatar || !graph || hackingScreenVisible() || leavingLevel() || avatarAppearing())
        return player_moves::kNoTile;
    const Vec2 touched = LibHelper::getInstance()->tileCoordinateFromPixel(touch.x, touch.y, map_->mapScale());
    return player_moves::tapTarget(graph->neighbours(avatar->tileCoordinate()), touched);
}

bool GameMapMoves::validSwipe(int direction, Vec2 touchStart) const {
    const Player* avatar = player();
    MapConnections* graph = avatarGraph();
    if (!avatar || !graph || hackingScreenVisible() || leavingLevel() || avatarAppearing()) return false;
    if (map_->state() == MapState::HubReady || map_->state() == MapState::HubAction) return false;
    const Vec2 start = LibHelper::getInstance()->tileCoordinateFromPixel(touchStart.x, touchStart.y, map_->mapScale());
    if (!player_moves::swipeStartsNearAvatar(start, avatar->tileCoordinate())) return false;
    return !graph->tilesInDirectionConnected(avatar->tileCoordinate(), direction, 1).empty();
}

// A walk started while the avatar appears would cut its appearing animation: it would never report
// loaded and the level world would stay in its loading state. So no move is legal until then.
bool GameMapMoves::avatarAppearing() const { return map_->state() == MapState::Loading; }

Vec2 GameMapMoves::avatarScreenPoint() const {
    const Player* avatar = player();
    if (!avatar || !map_->tileMap()) return {};
    const Vec2 centre = map_->geometry().tilePixelCoordinateFromTile(avatar->tileCoordinate());
    return map_->tileMap()->getPosition() + centre * map_->mapScale();
}

// ---- moves ----------------------------------------------------------------------------------------

void GameMapMoves::swipePlayer(int direction, Callback callback) {
    const Player* avatar = player();
    MapConnections* graph = avatarGraph();
    if (!avatar || !graph) return;
    const std::vector<Vec2> next = graph->tilesInDirectionConnected(avatar->tileCoordinate(), direction, 1);
    if (!next.empty()) movePlayerToTile(next.front(), std::move(callback));
}

void GameMapMoves::movePlayerToTile(Vec2 tile, Callback callback) {
    Player* avatar = player();
    if (!avatar) return;
    if (map_->state() == MapState::MoveTutorial) {
        map_->setState(MapState::Play);
        if (engine::Node* tutorial = map_->movementTutorial()) tutorial->setVisible(false);
    }
    if (map_->state() == MapState::FunctionTeleport) return;
    map_->pendingMoveCallback() = std::move(callback);
    turnSwitchAlerts();
    const Vec2 position = map_->geometry().tilePixelCoordinateFromTile(tile);
    avatar->moveToTile(position, tile, [this] { onPlayerMoveEnded(); });
    killEnemies(tile);
    if (!map_->lockedCamera(tile)) map_->setViewPointCenter(position);
    resetTurnSkipCounter();
    enableInteractuableObjects(tile);
    countMoveChallenge();
}

void GameMapMoves::onPlayerMoveEnded() {
    const Player* avatar = player();
    if (!avatar) return;
    const Vec2 tile = avatar->tileCoordinate();
    traceAvatarTile(*avatar);
    collectableObjects(tile);
    alertSwitches(tile);
    turnTurnSkip();
    const int exitType = endLevel();
    if (isExitType(exitType)) teleportOut(exitType);
    if (!teleport()) runPendingMoveCallback();
    collectTutorial(tile);
}

void GameMapMoves::traceAvatarTile(const Player& avatar) {
    if (!trace::enabled()) return;
    const Vec2 tile = avatar.tileCoordinate();
    trace::event("avatar-tile " + std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y)) + " floor " +
                 std::to_string(avatar.floor()));
}

void GameMapMoves::runPendingMoveCallback() {
    // Moved out first: the callback may start the next move, which stores a new one.
    Callback callback = std::move(map_->pendingMoveCallback());
    map_->pendingMoveCallback() = nullptr;
    if (callback) callback();
}

// Loot (tags 7..10) and server hub keys (11..15) are picked up here once their classes exist: loot
// on the tile is collected (challenge 1 + 1), every live loot takes its turn and reports
// "function_loot_lost" when it expired uncollected; a key on the tile is collected and handed to
// its hub.
void GameMapMoves::collectableObjects(Vec2 /*tile*/) {}

void GameMapMoves::enableInteractuableObjects(Vec2 tile) {
    const Vec2 around[4] = {{tile.x, tile.y - 1}, {tile.x, tile.y + 1}, {tile.x - 1, tile.y}, {tile.x + 1, tile.y}};
    for (Actor* actor : map_->actors()) {
        if (!actor->interactuableObject()) continue;
        bool next = false;
        for (const Vec2& t : around) next = next || actor->tileCoordinate() == t;
        actor->enableInteract(next);
    }
}

// ---- the avatar's fate ----------------------------------------------------------------------------

bool GameMapMoves::killPlayer(Vec2 tile) {
    Player* avatar = player();
    if (!avatar || avatar->tileCoordinate() != tile) return false;
    avatar->kill();
    return true;
}

bool GameMapMoves::isPlayerDead() const {
    const Player* avatar = player();
    return avatar && !avatar->isAlive();
}

int GameMapMoves::endLevel() const {
    const Player* avatar = player();
    if (!avatar) return -1;
    for (Actor* actor : map_->actors()) {
        if (actor->getTag() != ActorTag::kExit) continue;
        return actor->tileCoordinate() == avatar->tileCoordinate() ? map_->exitType() : -1;
    }
    return -1;
}

void GameMapMoves::teleportOut(int type) {
    Player* avatar = player();
    if (!avatar) return;
    endType_ = type;
    if (trace::enabled()) trace::event("avatar-vanish exit " + std::to_string(type));
    avatar->teleportDisappear(avatar->restPosition(), avatar->tileCoordinate(), avatar->floor(), [this] {
        if (levelEnd_) levelEnd_(endType_);
    });
}

// ---- teleports ------------------------------------------------------------------------------------

Teleport* GameMapMoves::asTeleport(Actor* actor) { return dynamic_cast<Teleport*>(actor); }

std::vector<Actor*> GameMapMoves::getTeleports() const {
    std::vector<Actor*> pads;
    for (Actor* actor : map_->actors())
        if (actor->getTag() == ActorTag::kTeleport) pads.push_back(actor);
    return pads;
}

bool GameMapMoves::teleport() {
    Player* avatar = player();
    if (!avatar || leavingLevel()) return false;
    const std::vector<Actor*> pads = getTeleports();
    int source = -1;
    for (size_t i = 0; i < pads.size() && source < 0; ++i)
        if (pads[i]->tileCoordinate() == avatar->tileCoordinate()) source = int(i);
    if (source < 0) return false;
    const int partner = player_moves::teleportPartner(source, int(pads.size()));
    if (partner < 0) return false;

    const Vec2 target = pads[size_t(partner)]->tileCoordinate();
    const Vec2 position = map_->geometry().tilePixelCoordinateFromTile(target);
    if (Teleport* pad = asTeleport(pads[size_t(source)])) pad->activateTeleport();
    avatar->teleportDisappear(position, target, map_->floorTile(target), [this] { onCenterCameraPlayer(); });
    return true;
}

void GameMapMoves::disableTeleports() {
    for (Actor* actor : getTeleports())
        if (Teleport* pad = asTeleport(actor))
            if (pad->active()) pad->disableTeleport();
}

void GameMapMoves::onCenterCameraPlayer() {
    disableTeleports();
    const Player* avatar = player();
    engine::TMXTiledMap* tileMap = map_->tileMap();
    if (!avatar || !tileMap) return;
    const Vec2 target =
        GameMap::centeredMapPosition(map_->geometry().tilePixelCoordinateFromTile(avatar->tileCoordinate()));
    tileMap->runAction(engine::Sequence::create(engine::DelayTime::create(kTeleportCameraDelay),
                                                engine::MoveTo::create(kTeleportCameraSeconds, target),
                                                engine::CallFunc::create([this] { onPlayerTeleportAppear(); })));
}

void GameMapMoves::onPlayerTeleportAppear() {
    Player* avatar = player();
    if (!avatar) return;
    for (Actor* actor : getTeleports())
        if (actor->tileCoordinate() == avatar->tileCoordinate())
            if (Teleport* pad = asTeleport(actor)) pad->activateTeleport();
    avatar->teleportAppear([this] { onPlayerTeleportEnded(); });
}

void GameMapMoves::onPlayerTeleportEnded() {
    const Player* avatar = player();
    if (!avatar) return;
    traceAvatarTile(*avatar);
    enableInteractuableObjects(avatar->tileCoordinate());
    if (map_->pendingMoveCallback()) {
        collectableObjects(avatar->tileCoordinate());
        runPendingMoveCallback();
    }
    map_->setState(MapState::Play);
}
