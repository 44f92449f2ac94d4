#pragma once
// The avatar's own actions in the level world: which tap or swipe is a legal move, what a move sets
// off when it starts and when it ends, the exit, and the teleport pads that carry the avatar from a
// pad to its partner (with the camera travel between vanishing and reappearing).
//
// A node added as a child of the GameMap it works on, so that it lives exactly as long as the level
// world and the callbacks it hands to the avatar's actions never outlive it.
//
// Seams to later parts of the game (each a named private step that does nothing yet): alert
// switches and turn skips taking their turn, bots on the destination being killed, pickups of loot
// and hub keys, the function tutorial object, the challenge counters and the hacking screen's
// visibility. The level's end hands over to `setLevelEndHandler` (the debrief's place).

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class Actor;
class GameMap;
class MapConnections;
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
    bool validSwipe(int direction, engine::Vec2 touchStart) const;
    /// The screen point of the avatar's tile centre: a swipe starting there always starts near it.
    engine::Vec2 avatarScreenPoint() const;

    // --- moves -----------------------------------------------------------------------------------
    void swipePlayer(int direction, Callback callback);
    void movePlayer(engine::Vec2 tile, Callback callback) { movePlayerToTile(tile, std::move(callback)); }
    void movePlayerToTile(engine::Vec2 tile, Callback callback);
    void onPlayerMoveEnded();
    void collectableObjects(engine::Vec2 tile);
    void enableInteractuableObjects(engine::Vec2 tile);

    // --- the avatar's fate -----------------------------------------------------------------------
    /// Kills the avatar when it stands on `tile`; whether it did.
    bool killPlayer(engine::Vec2 tile);
    bool isPlayerDead() const;
    /// The type of the exit the avatar stands on (the level's first exit only), or -1.
    int endLevel() const;
    /// The avatar vanishes where it stands; then the level-end handler runs.
    void teleportOut(int type);
    /// The type remembered by teleportOut, or -1.
    int levelEndType() const { return endType_; }
    /// True from teleportOut on: no further move is legal.
    bool leavingLevel() const { return endType_ != -1; }

    // --- teleports -------------------------------------------------------------------------------
    /// The teleport pads (actors with tag 1), in actor-list order.
    std::vector<Actor*> getTeleports() const;
    /// Sends the avatar to the partner of the pad it stands on; false when it stands on none (or on
    /// a pad without partner).
    bool teleport();
    void disableTeleports();
    void onCenterCameraPlayer();
    void onPlayerTeleportAppear();
    void onPlayerTeleportEnded();

    static constexpr float kTeleportCameraDelay = 0.3f;
    static constexpr float kTeleportCameraSeconds = 0.5f;

private:
    Player* player() const;
    MapConnections* avatarGraph() const;
    void runPendingMoveCallback();
    /// The level is still loading: the avatar has not finished appearing.
    bool avatarAppearing() const;
    /// Records where the avatar stands after a move or a teleport (--trace).
    void traceAvatarTile(const Player& avatar);
    static Teleport* asTeleport(Actor* actor);

    // Seams (see the header comment).
    void turnSwitchAlerts() {}
    void alertSwitches(engine::Vec2 /*tile*/) {}
    void turnTurnSkip() {}
    void resetTurnSkipCounter() {}
    void killEnemies(engine::Vec2 /*tile*/) {}
    void collectTutorial(engine::Vec2 /*tile*/) {}
    void countMoveChallenge() {}
    bool hackingScreenVisible() const { return false; }

    GameMap* map_ = nullptr;  // the parent
    LevelEndHandler levelEnd_;
    int endType_ = -1;
};
