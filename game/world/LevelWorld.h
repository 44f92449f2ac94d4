#pragma once
// What the level world (GameMap) offers the parts it is composed of: its model, the actors' nodes,
// the avatar, the level scene's delegate, the console, the view, and what one part asks of another.
// The parts live in folders below the level world, so they see it (and each other) through this
// interface.

#include <functional>
#include <vector>

#include "game/model/LevelEvents.h"

namespace engine {
class TMXTiledMap;
}  // namespace engine

class Actor;
class GameMapDelegate;
class LevelModel;
class MapConnections;
struct MapGeometry;
class Player;

/// The two modes of the tactical view (the numbers the level's callers use).
enum class TacticalMode : int { Open = 0, Close = 1 };

class LevelWorld {
public:
    using Callback = std::function<void()>;

    virtual ~LevelWorld() = default;

    virtual LevelModel& model() = 0;
    /// The node of each actor of the model, at the same index.
    virtual const std::vector<Actor*>& actors() const = 0;
    /// The avatar, or null when the map has none.
    virtual Player* player() const = 0;
    /// The level scene, or null while it does not listen yet.
    virtual GameMapDelegate* getDelegate() const = 0;
    /// The id an actor was created with (see GameMap::actorId).
    virtual int actorId(int index) const = 0;
    /// The drawn tile map: the view moves and scales it, and the map objects are its children.
    virtual engine::TMXTiledMap* tileMap() const = 0;
    /// The map's geometry, as the tile geometry helper holds it for the current level.
    virtual const MapGeometry& geometry() const = 0;
    /// The drawn node graph of a floor (0 or 1); null for a floor the level does not have.
    virtual MapConnections* mapConnections(int floor) const = 0;
    /// The mission count of a pack (from 0), from its jobs file; 0 for another pack.
    virtual int missionCount(int pack) const = 0;
    /// Shows the translation of a console key (strings section "hud") on the level's console.
    virtual void consoleMessage(const char* key) = 0;

    // The view.
    virtual void tacticalViewMap(TacticalMode mode) = 0;
    /// Travel to the avatar, then `callback`.
    virtual void moveCameraToPlayer(Callback callback) = 0;
    /// After a pause, travel to a tile, then `callback` (server actions show a place).
    virtual void moveCameraTo(engine::Vec2 tile, Callback callback) = 0;

    // The security layer's part.
    /// What the model's events show, in order (see SecurityLayer::playSecurityEvents).
    virtual void playSecurityEvents(const LevelEvents& events) = 0;
    /// The bot's number in the bots file's order (from 0), for the trace; -1 for another actor.
    virtual int botNumber(int index) const = 0;

    // The functions layer's part.
    /// The node graphs have counted their blocks down: the block markers count with them.
    virtual void countDownBlockMarkers() = 0;
    /// The path drawn for a pinged bot goes.
    virtual void dropPingDrawing(int botIndex) = 0;
};
