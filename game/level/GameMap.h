#pragma once
// The level world: loads the level's tile map and data files, creates every map object and the
// avatar, keeps them in one actor list, owns the node graph of each floor, and moves the view (the
// camera is the tile map's position and scale inside this node). The level scene owns one GameMap
// per attempt and drives it through its update, state() and the operations of the turn loop.
//
// Objects whose classes belong to later parts of the game (servers, hubs, keys, loot, switches,
// turn skips, exits, teleports, overlays, the hacking screen, the tutorials, the debrief) are made
// by one creation function each (the "seams" below); where the class does not exist yet the
// function makes a plain Actor or node with the right place, tile, tag and draw order, so ids,
// tags, draw orders and the actor list are already final.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/level/GameMapDelegate.h"
#include "game/level/MapGeometry.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class Actor;
class MapConnections;
class Player;

/// A locked-camera tile: while the avatar stands on one, the view does not follow it.
struct CAMERA_INFO {
    float x = 0.f;
    float y = 0.f;
};

/// The level world's interaction state (read by the turn loop through GameMap::state()).
enum class MapState : int {
    Play = 0,              // normal play
    HackingScreen = 1,     // the server hacking screen is open
    HubReady = 2,          // a ready server hub was touched; its action starts on the next frame
    HubAction = 3,         // a hub's action is running
    ServerAction = 4,      // a hacked server's action is running
    MoveTutorial = 6,      // first level: the movement tutorial is shown until the first move
    Debrief = 7,           // the debrief is shown
    Completing = 8,        // the level is being completed
    Loading = 9,           // waiting for the avatar to appear
    FunctionTeleport = 10  // the avatar is teleporting by the teleport function
};

namespace level_map {
// Files of a level (pack, mission, level, sector, each + 1).
inline constexpr const char* kTileMapFormat = "maps/pack%i/mission%i/level%i/sector%i.tmx";
inline constexpr const char* kBotsFileFormat = "maps/pack%i/mission%i/level%i/sector%i.json";
inline constexpr const char* kJobsFileFormat = "jobs/pack%i/jobs.xml";
/// A level file's name from one of the formats above and the 0-based address.
std::string levelFileName(const char* format, int pack, int mission, int level, int sector);
inline constexpr int kPackCount = 5;

// The level world's children.
inline constexpr int kTileMapTag = 3;
inline constexpr int kTileMapZ = 0;
inline constexpr int kBackgroundZ = -1;
inline constexpr engine::Vec2 kBackgroundPosition{-512.f, 0.f};

// The tile map's children added by the level world.
inline constexpr int kGraphZ = 15;
inline constexpr int kWireframeZ = 15;
inline constexpr int kPathLoadHighlightCount = 20;
inline constexpr int kPathLoadHighlightZ = 4;
inline constexpr int kPathLoadHighlightFirstTag = 52;
inline constexpr int kFunctionMarkerZ = 12;
inline constexpr int kFunctionMarkerTag = 52;
inline constexpr int kPathHighlightZ = 15;
inline constexpr int kPathHighlightTag = 51;
inline constexpr int kBlockTargetZ = 5;
inline constexpr int kBlockTargetTag = 53;
inline constexpr int kBotVisionZ = 3;
inline constexpr int kBotVisionTag = 54;
inline constexpr int kMapParticlesZ = 300;
inline constexpr float kMapParticlesY = -256.f;
inline constexpr float kMapParticlesRightInset = 50.f;
inline constexpr const char* kMapParticleFiles[3] = {
    "backgroundLinesBig1.plist", "backgroundLinesBig2.plist", "backgroundLinesBig3.plist"};

// Node graphs: node gids 1..18, walkable gids up to 21.
inline constexpr int kFirstNodeGid = 1;
inline constexpr int kLastNodeGid = 18;
inline constexpr int kLastWalkableGid = 21;

// Gids of the "actors" objects.
inline constexpr int kGidAvatar = 51;
inline constexpr int kGidServer = 52;
inline constexpr int kGidExitLevel = 53;
inline constexpr int kGidTeleport = 55;
inline constexpr int kGidExitMission = 56;
inline constexpr int kGidLootBitcoin = 57;
inline constexpr int kGidLootWallpaper = 58;
inline constexpr int kGidCameraLock = 59;  // in "cameras"
inline constexpr int kGidFunctionTutorial = 60;
inline constexpr int kGidServerHub = 65;
inline constexpr int kGidFirstHubKey = 66;  // 66, 67, 68: keys of kind 12, 13, 14
inline constexpr int kGidLastHubKey = 68;
inline constexpr int kGidAlertSwitchOn = 69;
inline constexpr int kGidAlertSwitchOff = 70;
inline constexpr int kGidTurnSkip = 71;
inline constexpr int kGidExitLevelMirrored = 73;
inline constexpr int kGidExitMissionMirrored = 74;
inline constexpr int kGidAmbientParticles = 75;
inline constexpr int kLootKindBitcoin = 9;
inline constexpr int kLootKindWallpaper = 8;
inline constexpr int kFirstHubKeyKind = 12;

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

// The movement tutorial is placed at the avatar + (120, d): d is 40 on the listed frame widths.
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
inline constexpr int kTacticalOpen = 0;
inline constexpr int kTacticalClose = 1;
}  // namespace level_map

class GameMap : public engine::Node {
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
    /// Creates the map objects of "actors" in object order, then the bots.
    void populateActors(engine::TMXTiledMap* map);
    /// Reads the locked-camera tiles of "cameras".
    void camerasData(engine::TMXTiledMap* map);
    void createMapParticles();
    /// The interaction state machine's per-frame step (loading ends here).
    void update(float dt) override;

    MapState state() const { return state_; }
    void setState(MapState state) { state_ = state; }
    GameMapDelegate* getDelegate() const { return delegate_; }
    void setDelegate(GameMapDelegate* delegate) { delegate_ = delegate; }

    // --- the world ----------------------------------------------------------------------------
    engine::TMXTiledMap* tileMap() const { return tileMap_; }
    const MapGeometry& geometry() const { return geometry_; }
    /// The node graph of a floor (0 or 1); null for a floor the level does not have.
    MapConnections* mapConnections(int floor) const;
    /// 0 when the tile is a node of the floor-0 graph, else 1.
    int floorTile(engine::Vec2 tile) const;
    /// Every map object in object order, then the bots.
    const std::vector<Actor*>& actors() const { return actors_; }
    /// The id an actor was created with: servers, hubs, loot and hub keys count 1, 2, 3 ... per kind
    /// in object order (skipped loot still uses up its id); 0 for other kinds and bad indices.
    int actorId(int index) const;
    /// The avatar's index in the actor list; -1 when the map has no avatar.
    int avatarIndex() const { return avatarIndex_; }
    /// The avatar, or null when the map has none.
    Player* player() const;
    int missionCount(int pack) const;
    /// The level holds a function tutorial object (gid 60).
    bool functionTutorial() const { return functionTutorial_; }
    /// The movement tutorial of the first level, or null on any other level.
    engine::Node* movementTutorial() const { return movementTutorial_; }
    engine::Node* wireframeLayer() const { return wireframe_; }
    /// The type (gid: 53, 56, 73 or 74) of the level's first exit, or -1 without an exit.
    int exitType() const { return firstExitType_; }

    static bool isLoot(int tag);
    static bool isServerHubKey(int tag);
    static bool isBot(int tag);

    // --- pending turn callbacks (player moves, bots' turn) ----------------------------------
    Callback& pendingMoveCallback() { return moveCallback_; }
    Callback& pendingBotsCallback() { return botsCallback_; }
    int& botMovesRunning() { return botMovesRunning_; }

    // --- the view -----------------------------------------------------------------------------
    /// Centre on the avatar's tile (whole pixels), by a 0.01 s move.
    void centerPlayer();
    /// Centre on a map point (whole pixels): after 0.3 s, a 0.5 s move.
    void setViewPointCenter(engine::Vec2 position);
    /// Travel to the avatar in 0.5 s, then `callback`.
    void moveCameraToPlayer(Callback callback);
    /// After 1.5 s, travel to a tile in 0.5 s, then `callback` (server actions show a place).
    void moveCameraTo(engine::Vec2 tile, Callback callback);
    /// Whether the tile is one of the locked-camera tiles.
    bool lockedCamera(engine::Vec2 tile) const;
    void zoomTo(float scale, float duration);
    /// 0 opens the tactical view, 1 closes it; other values do nothing.
    void tacticalViewMap(int mode);
    /// Dims the background of the avatar's floor.
    void fadeToBackground(uint8_t alpha);
    /// Fades every non-empty tile of a layer to `alpha` in 0.2 s; nothing when the layer is missing.
    void fadeToBackgroundLayer(uint8_t alpha, const std::string& layer);
    void onPlaySoundEffect(engine::Node* node, const std::string& path);

    const std::vector<CAMERA_INFO>& lockedCameraTiles() const { return cameraTiles_; }
    float mapScale() const { return mapScale_; }
    engine::Vec2 savedMapPosition() const { return savedMapPosition_; }
    /// The map position that puts a map point at the middle of the window.
    static engine::Vec2 centeredMapPosition(engine::Vec2 point);

    /// Loot objects created on this run (each adds 1 to the total of challenge 1).
    int lootCreated() const { return lootChallengeTotal_; }

private:
    // Building steps.
    bool loadTileMap();
    void createNodeGraphs();
    void addActor(Actor* actor, int z, int tag, int id = 0);
    void createMapObject(int gid, engine::Vec2 position, engine::Vec2 tile);
    void finishLoading();
    int startingFloor(engine::Vec2 tile) const;
    static bool firstLevel();

    // Seams: one creation function per object kind of the later parts of the game.
    Actor* createAvatar(engine::Vec2 position, engine::Vec2 tile);
    Actor* createServer(int id, engine::Vec2 position, engine::Vec2 tile);
    Actor* createExit(int type, engine::Vec2 position, engine::Vec2 tile);
    Actor* createTeleport(engine::Vec2 position, engine::Vec2 tile);
    Actor* createLoot(int kind, int id, engine::Vec2 position, engine::Vec2 tile);
    Actor* createFunctionTutorial(engine::Vec2 position, engine::Vec2 tile);
    Actor* createServerHub(int id, engine::Vec2 position, engine::Vec2 tile);
    Actor* createServerHubKey(int kind, int id, engine::Vec2 position, engine::Vec2 tile);
    Actor* createAlertSwitch(bool on, engine::Vec2 position, engine::Vec2 tile);
    Actor* createTurnSkip(engine::Vec2 position, engine::Vec2 tile);
    Actor* createAmbientParticles(engine::Vec2 position);
    void createBots();
    void readBotsFile();
    void resetChallenges();
    void addLootChallenge();
    void loadFunctionsWithCharge();
    void createBackgroundDecoration();
    void createPathLoadHighlights();
    void createWireframeLayer(engine::TMXLayer* layer);
    void createMapOverlays();
    void showBotsVision();
    void createHackingScreen();
    void createMovementTutorial();
    void createDebrief();
    void updateHackingScreen();
    void startReadyHubAction();
    void updateDebrief();
    void resetFunctionCooldowns();

    // The view.
    engine::Vec2 avatarTileCentre() const;
    void runCameraMove(engine::Vec2 target, float delay, float duration, Callback done);
    bool hasLayer(const std::string& name) const;

    engine::TMXTiledMap* tileMap_ = nullptr;                // child, tag 3
    MapGeometry geometry_;
    std::array<MapConnections*, 2> graphs_{{nullptr, nullptr}};  // children of the tile map
    engine::Node* wireframe_ = nullptr;
    engine::Node* movementTutorial_ = nullptr;
    std::vector<Actor*> actors_;  // each retained
    std::vector<int> actorIds_;   // parallel to actors_
    int avatarIndex_ = -1;
    std::vector<CAMERA_INFO> cameraTiles_;
    float mapScale_ = 1.f;
    engine::Vec2 savedMapPosition_;
    std::array<int, level_map::kPackCount> missionCounts_{};
    MapState state_ = MapState::Loading;
    GameMapDelegate* delegate_ = nullptr;
    Callback moveCallback_;
    Callback botsCallback_;
    int botMovesRunning_ = 0;
    bool functionTutorial_ = false;
    int lootChallengeTotal_ = 0;
    // Ids handed out so far, per kind (1, 2, 3 ... in object order).
    int serverIds_ = 0, lootIds_ = 0, hubIds_ = 0, keyIds_ = 0;
    int firstExitType_ = -1;
    int pack_ = 0, mission_ = 0, level_ = 0, sector_ = 0;
};
