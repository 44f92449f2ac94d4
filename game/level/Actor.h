#pragma once
// Everything that stands on the level map (the avatar, bots, servers, hubs, keys, loot, teleports,
// switches, turn skips, the exit) is an Actor: a scene node that knows its tile, its floor, the
// direction it faces, whether it is alive, three effect counters and whether the avatar may
// interact with it. The node's own position is the map position it was created at; kinds that move
// place their sprites relative to it.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

/// The kind under which every map actor is added to the tile map (its node tag).
namespace ActorTag {
constexpr int kAvatar = 0;
constexpr int kTeleport = 1;
constexpr int kExit = 2;
constexpr int kServer = 5;
constexpr int kServerHub = 6;
constexpr int kFirstLoot = 7;
constexpr int kLastLoot = 10;
constexpr int kFirstServerHubKey = 11;
constexpr int kLastServerHubKey = 15;
constexpr int kAlertSwitch = 16;
constexpr int kTurnSkip = 17;
constexpr int kFunctionTutorial = 18;
constexpr int kBotPatrol = 20;
constexpr int kBotVision = 21;
constexpr int kBotStatic = 22;
constexpr int kBotStaticVision = 23;
constexpr int kAmbientParticles = 25;
}  // namespace ActorTag

/// Directions, shared by moves, facing, vision and functions: 0 is x - 1, 1 is x + 1, 2 is y - 1,
/// 3 is y + 1 (on screen: up-left, down-right, up-right, down-left).
namespace Direction {
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kUp = 2;
constexpr int kDown = 3;
constexpr int kCount = 4;
constexpr int kNone = -1;
}  // namespace Direction

class Actor : public engine::Node {
public:
    static constexpr int kEffectCount = 3;

    /// Sets the initial values: tile (0, 0), floor 0, facing direction 1, alive, no effects, not
    /// interactable.
    bool init() override;

    /// Sets the turns left of one effect (index 0..2; other indices are ignored).
    virtual void setEffect(int index, int turns);
    /// The avatar stands next to the actor (or no longer does).
    virtual void enableInteract(bool enabled);
    /// Whether a point in map coordinates hits the actor; kinds that can be touched answer.
    virtual bool touched(const engine::Vec2& point);

    engine::Vec2 tileCoordinate() const { return tile_; }
    void setTileCoordinate(const engine::Vec2& tile) { tile_ = tile; }
    int floor() const { return floor_; }
    void setFloor(int floor) { floor_ = floor; }
    bool isAlive() const { return alive_; }
    /// True when the index is 0..2 and that effect has turns left.
    bool effect(int index) const;
    /// Turns left of an effect; 0 for an index outside 0..2.
    int effectTurns(int index) const;
    bool interactuableObject() const { return interactuable_; }
    bool isInteractEnabled() const { return interactEnabled_; }
    int direction() const { return direction_; }
    bool functionWaitEffect() const { return functionWaitEffect_; }
    void setFunctionWaitEffect(bool flag) { functionWaitEffect_ = flag; }

protected:
    static bool validEffectIndex(int index) { return index >= 0 && index < kEffectCount; }

    engine::Vec2 tile_;
    int floor_ = 0;
    int direction_ = Direction::kRight;
    bool alive_ = true;
    bool functionWaitEffect_ = false;
    int effects_[kEffectCount] = {0, 0, 0};
    bool interactEnabled_ = false;
    bool interactuable_ = false;
};
