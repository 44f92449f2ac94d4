#pragma once
// What the level world (GameMap) offers the parts it is composed of: its model, the actors' nodes,
// the avatar, the level scene's delegate, the console, and the drawings one part asks of another.
// The parts live in folders below the level world, so they see it through this interface.

#include <vector>

class Actor;
class GameMapDelegate;
class LevelModel;
class Player;

class LevelWorld {
public:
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
    /// Shows the translation of a console key (strings section "hud") on the level's console.
    virtual void consoleMessage(const char* key) = 0;
    /// The node graphs have counted their blocks down: the block markers count with them.
    virtual void countDownBlockMarkers() = 0;
    /// The path drawn for a pinged bot goes.
    virtual void dropPingDrawing(int botIndex) = 0;
};
