#pragma once
// The avatar's own actions in the level world, as the player sees them. The level model decides
// (which tap or swipe is a legal move, what a move sets off when it starts and when it ends, the
// exit, the teleport pads); this node plays what the model reports: the walk, the camera, the pads'
// particles, the vanish and the reappearance, and it hands the move's callback back to the turn
// loop when the model says the turn goes on. Each phase starts the next when its animation ends.
//
// A node added as a child of the GameMap it works on, so that it lives exactly as long as the level
// world and the callbacks it hands to the avatar's actions never outlive it.
//
// The map objects' and the bots' events are the level world's to show (GameMap::playSecurityEvent).
// A hub key's flight to its hub comes with the hubs. The level's end hands over to
// `setLevelEndHandler` (the debrief's place).

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/model/LevelEvents.h"
#include "game/model/LevelTypes.h"

class Actor;
class GameMap;
class LevelModel;
class Player;
class Teleport;

class GameMapMoves : public engine::Node {
public:
    using Callback = std::function<void()>;
    using LevelEndHandler = std::function<void(int exitType)>;

    /// Creates the moves of a level world and adds them to it as a child. Null without a map.
    static GameMapMoves* create(GameMap* map);
    bool init(GameMap* map);
    /// The moves of a level world (its child named kNodeName), or null.
    static GameMapMoves* of(const GameMap* map);
    static constexpr const char* kNodeName = "playerMoves";

    /// Runs once the avatar has vanished through the exit, with the exit's type (53, 56, 73, 74).
    void setLevelEndHandler(LevelEndHandler handler) { levelEnd_ = std::move(handler); }

    // --- legal moves -----------------------------------------------------------------------------
    /// The destination of a legal tap (a joined neighbour on or around the touched tile), or (-1, -1).
    engine::Vec2 validPlayerMove(engine::Vec2 touch) const;
    /// Whether a swipe in `direction` that started at `touchStart` (screen points) is a legal move.
    bool validSwipe(Direction direction, engine::Vec2 touchStart) const;
    /// The screen point of the avatar's tile centre: a swipe starting there always starts near it.
    engine::Vec2 avatarScreenPoint() const;

    // --- moves -----------------------------------------------------------------------------------
    void swipePlayer(Direction direction, Callback callback);
    void movePlayer(engine::Vec2 tile, Callback callback) { movePlayerToTile(tile, std::move(callback)); }
    void movePlayerToTile(engine::Vec2 tile, Callback callback);
    /// The avatar's walk is over.
    void onPlayerMoveEnded();

    // --- the avatar's fate -----------------------------------------------------------------------
    bool isPlayerDead() const;
    /// The type of the exit the avatar stands on (the level's first exit only), or -1.
    int endLevel() const;
    /// The avatar vanishes where it stands; then the level-end handler runs.
    void teleportOut(int type);
    /// The teleport function: the avatar jumps to `tile` of its floor; `callback` runs when it has
    /// arrived and the pickups there are done.
    void teleportAvatar(engine::Vec2 tile, Callback callback);
    /// The type the avatar left through, or -1.
    int levelEndType() const;
    /// True once the avatar stepped on the exit: no further move is legal.
    bool leavingLevel() const;

    // --- teleports -------------------------------------------------------------------------------
    /// The teleport pads (actors with tag 1), in actor-list order.
    std::vector<Actor*> getTeleports() const;
    void onCenterCameraPlayer();
    void onPlayerTeleportAppear();
    void onPlayerTeleportEnded();

    static constexpr float kTeleportCameraDelay = 0.3f;
    static constexpr float kTeleportCameraSeconds = 0.5f;

private:
    Player* player() const;
    LevelModel& model() const;
    /// Shows what the model reported, in its order.
    void play(const LevelEvents& events);
    /// `previous` is the event before it (what an alert rise was for).
    void playEvent(const LevelEvent& event, const LevelEvent* previous);
    void runPendingMoveCallback();
    Actor* actorAt(int index) const;
    Teleport* teleportAt(int index) const;
    engine::Vec2 tileCentre(engine::Vec2 tile) const;
    /// Records where the avatar stands after a move or a teleport (--trace).
    void traceAvatarTile(const Player& avatar);

    GameMap* map_ = nullptr;  // the parent
    LevelEndHandler levelEnd_;
    /// The callback of the move in progress, handed back when the model says the turn goes on.
    Callback moveCallback_;
};
