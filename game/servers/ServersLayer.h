#pragma once
// The level world's servers layer: the server, hub and key nodes, the touches that open a hacking
// screen or deliver keys to a hub, the hacking screen, and the player of the servers' and hubs'
// scripts. The rules are the level model's; each script step here is an animation whose end asks for
// the next. GameMap owns one and forwards its server operations.

#include <string>

#include "engine/base/Types.h"
#include "game/model/LevelEvents.h"

namespace engine {
class Node;
}  // namespace engine

class Actor;
class LevelModel;
class LevelWorld;
class ServerInterface;
struct SERVER_ACTION_INFO;

namespace servers_layer {
/// The hacking screen's place among the level world's children: above the map and its overlays.
inline constexpr int kHackingScreenZ = 40;
}  // namespace servers_layer

class ServersLayer {
public:
    explicit ServersLayer(LevelWorld& world);

    Actor* createServer(int index, engine::Vec2 position, engine::Vec2 tile);
    Actor* createServerHub(int index, engine::Vec2 position, engine::Vec2 tile);
    Actor* createServerHubKey(int kind, engine::Vec2 position, engine::Vec2 tile);
    /// Whether the level holds a server (only such a level can open the hacking screen).
    bool hasServers() const;
    /// The hacking screen, made once per level, hidden, as a child of `parent` (the level world).
    void createHackingScreen(engine::Node* parent);
    /// The server hacking screen (hidden while no server is being hacked).
    ServerInterface* hackingScreen() const { return hackingScreen_; }

    /// A touch ending in normal play acts on the first offered server or hub it hits.
    void onTouchEnded(engine::Vec2 location);
    /// The per-frame step while the hacking screen is open: its game, then a won or lost end.
    void updateHackingScreen(float dt);
    /// A hub got its keys: its stage script starts (the frame after the touch).
    void startReadyHubAction();

    /// Marks the server at an actor index taken.
    void setHackedServer(int index);
    /// Plays the next step of the script being played (source 0: the server just taken, 1: the
    /// level's hub); after its last step the interface closes and play goes on.
    void runServerAction(int source);
    /// A step is over (its camera travel, repair, pause or loot): the next one plays.
    void onFinishedRunningServerAction(engine::Node* node, int step, int source);
    /// What a server's, a hub's or a key's event shows.
    void playServerEvent(const LevelEvent& event);

private:
    LevelModel& model() const;
    void touchActorsAt(engine::Vec2 mapPoint);
    void touchHub(int index);
    void openHackingScreen(int index);
    void closeHackingScreen();
    void playServerStep(const SERVER_ACTION_INFO& step, int source);
    void traceServerStep(const SERVER_ACTION_INFO& step, int source) const;
    void finishServerScript();
    std::string scriptTraceName(int source) const;

    LevelWorld& world_;
    ServerInterface* hackingScreen_ = nullptr;  // child of the level world
};
