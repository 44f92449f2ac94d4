#pragma once
// The level world: loads the level's tile map and data files, builds the level model from them
// (game/model/LevelModel.h: who stands where and every rule), creates a scene node for every actor
// of the model, in the model's order, and a drawn view of each floor's node graph, and moves the view
// (the camera is the tile map's position and scale inside this node). The level scene owns one
// GameMap per attempt and drives it through its update, state() and the operations of the turn loop.
//
// It is composed of one layer per part of play, each in its own folder and reaching the level
// through LevelWorld: the security turn (SecurityLayer), the functions (FunctionsLayer), the servers
// and hubs (ServersLayer) and the level's end with the debrief (LevelEnd). GameMap owns them and
// forwards their operations one to one, so the level scene and the tests call GameMap alone.
//
// Every kind of map object and overlay is made by one creation function, here or in the layer it
// belongs to, with its place, tile, tag and draw order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/debrief/LevelEnd.h"
#include "game/functions/FunctionsLayer.h"
#include "game/model/LevelFiles.h"
#include "game/security/SecurityLayer.h"
#include "game/servers/ServersLayer.h"
#include "game/world/GameMapDelegate.h"
#include "game/world/LevelWorld.h"
#include "game/model/LevelModel.h"
#include "game/model/MapGeometry.h"
#include "game/model/MapStateMachine.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class Actor;
class Bot;
class HudVisionBots;
struct PROFILE_HEADER;
class DebriefLevel;
class WireframeLayer;
class HighlightPath;
class HudFunctionAction;
class TargetBlock;
class ServerInterface;
class MapConnections;
class Player;
class TutorialMovement;

namespace level_map {
/// The sprite sheets every level draws with (the avatar's skin among them): what a loading screen
/// can load before the level is built.
std::vector<std::string> levelSheets(const PROFILE_HEADER& header);
inline constexpr int kPackCount = 5;

// The level world's children.
inline constexpr int kTileMapTag = 3;
inline constexpr int kTileMapZ = 0;
inline constexpr int kBackgroundZ = -1;
inline constexpr engine::Vec2 kBackgroundPosition{-512.f, 0.f};

// The tile map's children added by the level world.
inline constexpr int kGraphZ = 15;
inline constexpr int kWireframeZ = 15;  // the functions' drawings: game/functions/FunctionsLayer.h
inline constexpr int kBotVisionZ = 3;
inline constexpr int kBotVisionTag = 54;
inline constexpr int kMapParticlesZ = 300;
inline constexpr float kMapParticlesY = -256.f;
inline constexpr float kMapParticlesRightInset = 50.f;
inline constexpr const char* kMapParticleFiles[3] = {
    "backgroundLinesBig1.plist", "backgroundLinesBig2.plist", "backgroundLinesBig3.plist"};

// Draw orders of the map objects on the tile map.
inline constexpr int kAvatarZ = 100;
inline constexpr int kTeleportZ = 101;
inline constexpr int kExitZ = 10;
inline constexpr int kServerZ = 9;
inline constexpr int kLootZ = 9;
inline constexpr int kFunctionTutorialZ = 9;
inline constexpr int kServerHubZ = 9;
inline constexpr int kServerHubKeyZ = 9;
inline constexpr int kAlertSwitchZ = 10;
inline constexpr int kTurnSkipZ = 10;
inline constexpr int kAmbientParticlesZ = 9;
inline constexpr int kBotFirstZ = 16;
inline constexpr engine::Vec2 kAmbientParticlesOffset{0.f, 32.f};  // bot k of the bots file: 16 + k

// The movement tutorial is placed at the avatar + (120, d): d is 40 on the listed frame widths. It
// lies on the tile map, over everything on it, so that it stands beside the avatar wherever the view is.
inline constexpr int kMoveTutorialZ = 400;
inline constexpr engine::Vec2 kMoveTutorialOffset{120.f, 140.f};
inline constexpr float kMoveTutorialNearOffsetY = 40.f;
inline constexpr int kMoveTutorialNearWidths[6] = {1136, 1334, 1920, 2048, 2208, 2732};

// The view.
inline constexpr float kCenterPlayerSeconds = 0.01f;
inline constexpr float kFollowDelaySeconds = 0.3f;
inline constexpr float kCameraTravelSeconds = 0.5f;
inline constexpr float kMoveCameraToDelaySeconds = 1.5f;
inline constexpr float kTacticalScale = 0.9f;
inline constexpr float kTacticalZoomSeconds = 0.1f;
inline constexpr uint8_t kTacticalDimOpacity = 100;
inline constexpr uint8_t kFullOpacity = 255;
inline constexpr float kLayerFadeSeconds = 0.2f;
inline constexpr float kHintSeconds = 3.f;  // how long a hint's marker stays
}  // namespace level_map

class GameMap : public engine::Node, public LevelWorld {
public:
    using Callback = std::function<void()>;

    /// Builds the level world for the profile's current level. Null when the tile map cannot be
    /// loaded or has no "nodes0" layer.
    static GameMap* create();
    bool init() override;
    ~GameMap() override;

    // --- loading ------------------------------------------------------------------------------
    /// The mission count of packs 1 to 5 from their localised jobs files.
    void loadJobsInfo();
    /// Counts the "file" children of every "Job" of a jobs file into the pack's mission count
    /// (0-based pack); a file that does not parse leaves it at 0.
    void loadJobXml(const std::string& path, int pack);
    /// Sets the profile's current pack, mission and level from a settings file (values are 1-based).
    static void loadSettingsFromXml(const std::string& path);
    /// Creates a node for every actor of the model (the map objects in object order, then the bots)
    /// and adds it to the tile map.
    void populateActors(engine::TMXTiledMap* map);
    void createMapParticles();
    /// The interaction state machine's per-frame step (loading ends here).
    void update(float dt) override;
    /// The window was resized: the view is centred on the avatar again.
    void onVisibleSizeChanged() override;

    MapState state() const { return model_->mapState(); }
    /// The one way the interaction state changes (see nextMapState).
    MapState applyMapEvent(MapEvent event) { return model_->applyMapEvent(event); }
    GameMapDelegate* getDelegate() const override { return delegate_; }
    void setDelegate(GameMapDelegate* delegate) { delegate_ = delegate; }

    // --- the world ----------------------------------------------------------------------------
    /// The level's state and rules.
    LevelModel& model() override { return *model_; }
    const LevelModel& model() const { return *model_; }
    engine::TMXTiledMap* tileMap() const override { return tileMap_; }
    /// The map's geometry, as the tile geometry helper holds it for the current level.
    const MapGeometry& geometry() const override;
    /// The node graph of a floor (0 or 1); null for a floor the level does not have.
    MapConnections* mapConnections(int floor) const override;
    /// 0 when the tile is a node of the floor-0 graph, else 1.
    int floorTile(engine::Vec2 tile) const { return model_->floorTile(tile); }
    /// Every map object in object order, then the bots: the node of each actor of the model, at the
    /// same index.
    const std::vector<Actor*>& actors() const override { return actors_; }
    /// The id an actor was created with: servers, hubs, loot and hub keys count 1, 2, 3 ... per kind
    /// in object order (skipped loot still uses up its id); 0 for other kinds and bad indices.
    int actorId(int index) const override;
    /// The avatar's index in the actor list; -1 when the map has no avatar.
    int avatarIndex() const { return model_->avatarIndex(); }
    /// The avatar, or null when the map has none.
    Player* player() const override;
    int missionCount(int pack) const override;
    /// The level holds a function tutorial object (gid 60).
    bool functionTutorial() const { return model_->functionTutorial(); }
    /// The movement tutorial of the first level, or null on any other level.
    engine::Node* movementTutorial() const;
    /// The avatar took the function pickup at actor index `index` (the level model found it under the
    /// avatar at the end of a move): it plays its pickup, the profile gets the function (unlocked, in
    /// slot 1, one charge when it had none) and is saved, and the HUD redraws.
    void collectTutorial(int index);
    WireframeLayer* wireframeLayer() const { return wireframe_; }
    /// The type (gid: 53, 56, 73 or 74) of the level's first exit, or -1 without an exit.
    int exitType() const { return model_->exitType(); }

    static bool isLoot(int tag) { return ActorTag::isLoot(tag); }
    static bool isServerHubKey(int tag) { return ActorTag::isServerHubKey(tag); }
    static bool isBot(int tag) { return ActorTag::isBot(tag); }

    // --- the level's end ----------------------------------------------------------------------
    /// The avatar has vanished through the exit: the level is recorded as completed with the
    /// challenges it met, the profile is saved, the level scene hears of it and the debrief runs.
    void showDebrief() { levelEnd_->showDebrief(); }
    /// Marks the level completed (counter 0) and records each of its three challenges that is met.
    void completeChallenges() { levelEnd_->completeChallenges(); }
    /// Leaving the debrief: unlocks what comes next, saves, and replaces the scene by the next screen.
    void completeLevel() { levelEnd_->completeLevel(); }
    /// The mission is over: records it, then its story episode, the jobs list or the desktop.
    void loadDesktop(int pack, int mission, bool packFinished) { levelEnd_->loadDesktop(pack, mission, packFinished); }
    /// The desktop with its mission pack window after a finished pack, else the jobs list.
    void goToJobs(bool packFinished) { levelEnd_->goToJobs(packFinished); }
    /// The debrief screen (hidden until the level ends).
    DebriefLevel* debrief() const { return levelEnd_->debrief(); }

    // --- servers, hubs and their scripts ------------------------------------------------------
    /// Touches the level scene passes on while the level world may take them. In normal play a
    /// touch that ends on an offered server opens its hacking screen, one on a hub delivers the keys
    /// waiting there; while the hacking screen is open it takes every touch.
    void onTouchBegan(engine::Vec2 /*location*/) {}
    void onTouchMoved(engine::Vec2 /*location*/) {}
    void onTouchEnded(engine::Vec2 location) { servers_->onTouchEnded(location); }
    /// Marks the server at an actor index taken.
    void setHackedServer(int index) { servers_->setHackedServer(index); }
    /// Plays the next step of the script being played (source 0: the server just taken, 1: the
    /// level's hub); after its last step the level world closes the interface and play goes on.
    void runServerAction(int source) { servers_->runServerAction(source); }
    /// A step is over (its camera travel, repair, pause or loot): the next one plays.
    void onFinishedRunningServerAction(engine::Node* node, int step, int source) {
        servers_->onFinishedRunningServerAction(node, step, source);
    }
    /// What a server's, a hub's or a key's event shows.
    void playServerEvent(const LevelEvent& event) { servers_->playServerEvent(event); }
    /// The server hacking screen (hidden while no server is being hacked).
    ServerInterface* hackingScreen() const { return servers_->hackingScreen(); }

    // --- the functions ------------------------------------------------------------------------
    /// Whether one of the three loadout slots holds function `id`.
    bool equippedFunction(int id) const { return functions_->equippedFunction(id); }
    /// Targeting for function `id`: its targets shown on the map and announced on the console.
    void startFunction(int id, bool fade) { functions_->startFunction(id, fade); }
    /// Uses function `id` (not the teleport) on the target at a touched screen point: true when it
    /// was used (the model settled the charge, the cooldown and the effect; a bot function's effect
    /// shows when its delivery arrives). The teleport is `validTeleportLocation`, then the avatar's
    /// teleport (GameMapMoves::teleportAvatar).
    bool selectTarget(int id, engine::Vec2 touch) { return functions_->selectTarget(id, touch); }
    /// Whether a touched screen point names a legal teleport destination (kept in teleportTile()),
    /// while the teleport may be used.
    bool validTeleportLocation(engine::Vec2 touch) { return functions_->validTeleportLocation(touch); }
    engine::Vec2 teleportTile() const { return functions_->teleportTile(); }
    /// The profile keeps the loadout and charges the model holds (they carry across levels).
    void keepFunctionsInProfile() { functions_->keepFunctionsInProfile(); }
    /// Something of the turn is still being shown: a function's delivery, the bots' turn, the
    /// avatar's walk or teleport, its vanish through the exit. The player's next action waits.
    bool actionInFlight() const;
    /// The end of targeting: the targets' drawings go and the bots are no longer marked.
    void endFunction(int id, bool fade) { functions_->endFunction(id, fade); }
    /// A bot function's delivery has reached bot `index`: the effect the model settled at the
    /// touch is shown (once).
    void onActionEffectPlayer(engine::Node* node, int index, int id) { functions_->onActionEffectPlayer(node, index, id); }
    /// Draws the path a pinged bot will walk to `origin`.
    void showPathPing(int botIndex, engine::Vec2 origin) { functions_->showPathPing(botIndex, origin); }
    HighlightPath* highlightPath() const { return functions_->highlightPath(); }
    /// Marks `tile` on the map for a few seconds (a hint's next node or target).
    void showHint(engine::Vec2 tile);
    TargetBlock* targetBlock() const { return functions_->targetBlock(); }
    HudFunctionAction* functionAction() const { return functions_->functionAction(); }
    /// The functions layer: targeting, uses, deliveries and their drawings.
    FunctionsLayer* functions() const { return functions_.get(); }

    // --- the security turn --------------------------------------------------------------------
    /// Runs one security turn: the bots look (the turn waits for their alert animations), move (it
    /// waits for their walks), then `callback` runs, then the bots look again.
    void processIA(Callback callback) { security_->processIA(std::move(callback)); }
    void botsVisionDetect() { security_->botsVisionDetect(); }
    void processIATurn() { security_->processIATurn(); }
    /// A bot's walk is over (and the end of moves when none walked).
    void onIAMoveEnded() { security_->onIAMoveEnded(); }
    /// The after-move look; also run when the level has been built.
    void showBotsVision() { security_->showBotsVision(); }
    void onVisionBotsEnded() { security_->onVisionBotsEnded(); }
    /// The bot at an actor index, or null.
    Bot* botAt(int index) const { return security_->botAt(index); }
    HudVisionBots* visionDisplay() const { return security_->visionDisplay(); }
    /// What a bot's event shows (its walks and poses, cones, sounds, alerts, console lines, the
    /// avatar caught, the trace); `cause` is the event before it.
    void playSecurityEvent(const LevelEvent& event, const LevelEvent* cause) {
        security_->playSecurityEvent(event, cause);
    }
    /// The same for a list of the model's events, in order (the map objects' too: loot, switches,
    /// the alert and a lost attempt).
    void playSecurityEvents(const LevelEvents& events) override { security_->playSecurityEvents(events); }
    /// The bot's number in the bots file's order (from 0); -1 for another actor.
    int botNumber(int index) const override { return security_->botNumber(index); }
    /// The security layer: the security turn and the bots' and map objects' events.
    SecurityLayer* security() const { return security_.get(); }

    // --- the view -----------------------------------------------------------------------------
    /// Centre on the avatar's tile (whole pixels), by a 0.01 s move.
    void centerPlayer();
    /// Centre on a map point (whole pixels): after 0.3 s, a 0.5 s move.
    void setViewPointCenter(engine::Vec2 position);
    /// Travel to the avatar in 0.5 s, then `callback`.
    void moveCameraToPlayer(Callback callback) override;
    /// After 1.5 s, travel to a tile in 0.5 s, then `callback` (server actions show a place).
    void moveCameraTo(engine::Vec2 tile, Callback callback) override;
    /// Whether the tile is one of the locked-camera tiles.
    bool lockedCamera(engine::Vec2 tile) const { return model_->lockedCamera(tile); }
    void zoomTo(float scale, float duration);
    void tacticalViewMap(TacticalMode mode) override;
    /// Dims the background of the avatar's floor.
    void fadeToBackground(uint8_t alpha);
    /// Fades every non-empty tile of a layer to `alpha` in 0.2 s; nothing when the layer is missing.
    void fadeToBackgroundLayer(uint8_t alpha, const std::string& layer);
    void onPlaySoundEffect(engine::Node* node, const std::string& path);

    const std::vector<CAMERA_INFO>& lockedCameraTiles() const { return model_->lockedCameraTiles(); }
    float mapScale() const { return mapScale_; }
    engine::Vec2 savedMapPosition() const { return savedMapPosition_; }
    /// The map position that puts a map point at the middle of the window.
    static engine::Vec2 centeredMapPosition(engine::Vec2 point);
    /// The screen point (design units) of a tile's centre with the map where it is now.
    engine::Vec2 screenPointOfTile(engine::Vec2 tile) const;

    /// The caption a loot shows when it is taken: the credits it pays, or the wallpaper it unlocks.
    static std::string lootCaption(const LOOT_INFO& info);
    /// Loot objects created on this run (each adds 1 to the total of challenge 1).
    int lootCreated() const { return model_->lootCreated(); }

private:
    // Building steps.
    bool loadLevel(const LevelSetup& setup);
    void createNodeGraphs();
    void addActor(Actor* actor, int index, int z);
    Actor* createActorNode(int index, const ActorRecord& record, int& z);
    void finishLoading();

    // Seams: one creation function per object kind of the later parts of the game.
    Actor* createAvatar(engine::Vec2 position, engine::Vec2 tile);
    Actor* createExit(int type, engine::Vec2 position, engine::Vec2 tile);
    Actor* createTeleport(engine::Vec2 position, engine::Vec2 tile);
    Actor* createLoot(int index, int kind, engine::Vec2 position, engine::Vec2 tile);
    Actor* createFunctionTutorial(engine::Vec2 position, engine::Vec2 tile);
    Actor* createAlertSwitch(bool on, engine::Vec2 position, engine::Vec2 tile);
    Actor* createTurnSkip(engine::Vec2 position, engine::Vec2 tile);
    Actor* createAmbientParticles(engine::Vec2 position);
    void readLevelFiles();
    void loadFunctionsWithCharge();
    void createBackgroundDecoration();
    void createWireframeLayer(engine::TMXLayer* layer);
    void createMapOverlays();
    void consoleMessage(const char* key) override;
    void countDownBlockMarkers() override { functions_->countDownBlockMarkers(); }
    void dropPingDrawing(int botIndex) override { functions_->dropPingDrawing(botIndex); }
    void createMovementTutorial();

    // The view.
    engine::Vec2 avatarTileCentre() const;
    void runCameraMove(engine::Vec2 target, float delay, float duration, Callback done);
    bool hasLayer(const std::string& name) const;

    std::unique_ptr<LevelModel> model_;
    engine::TMXTiledMap* tileMap_ = nullptr;                     // child, tag 3
    std::array<MapConnections*, 2> graphs_{{nullptr, nullptr}};  // children of the tile map
    WireframeLayer* wireframe_ = nullptr;
    TutorialMovement* movementTutorial_ = nullptr;  // child of the tile map
    std::vector<Actor*> actors_;  // each retained; actors_[i] shows model_->actors()[i]
    float mapScale_ = 1.f;
    engine::Vec2 savedMapPosition_;
    engine::Size knownWindow_;  // the visible size the view was last placed for
    std::array<int, level_map::kPackCount> missionCounts_{};
    GameMapDelegate* delegate_ = nullptr;
    std::unique_ptr<SecurityLayer> security_ = std::make_unique<SecurityLayer>(*this);
    std::unique_ptr<FunctionsLayer> functions_ = std::make_unique<FunctionsLayer>(*this);
    std::unique_ptr<ServersLayer> servers_ = std::make_unique<ServersLayer>(*this);
    std::unique_ptr<LevelEnd> levelEnd_ = std::make_unique<LevelEnd>(*this);
};
