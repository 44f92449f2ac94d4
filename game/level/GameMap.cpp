#include "game/level/GameMap.h"

#include <cstdio>
#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"
#include "game/app/Constants.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/app/LocalizationManager.h"
#include "game/app/UserProfile.h"
#include "game/level/Actor.h"
#include "game/level/LibHelper.h"
#include "game/level/MapConnections.h"
#include "game/level/Player.h"

std::string level_map::levelFileName(const char* format, int pack, int mission, int level, int sector) {
    char name[160];
    std::snprintf(name, sizeof(name), format, pack + 1, mission + 1, level + 1, sector + 1);
    return name;
}

namespace {

bool parseXmlFile(const std::string& path, pugi::xml_document& document) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return false;
    return static_cast<bool>(document.load_buffer(text.data(), text.size()));
}

MapGeometry geometryOf(const engine::TMXTiledMap& map) {
    MapGeometry geometry;
    geometry.mapWidth = static_cast<int>(map.getMapSize().width);
    geometry.mapHeight = static_cast<int>(map.getMapSize().height);
    geometry.tileWidth = map.getTileSize().width;
    geometry.tileHeight = map.getTileSize().height;
    return geometry;
}

}  // namespace

GameMap* GameMap::create() { return engine::createObject<GameMap>(); }

GameMap::~GameMap() {
    for (Actor* actor : actors_) actor->release();
    if (LibHelper* helper = LibHelper::getInstance()) helper->clearMap(tileMap_);
}

// Building a level world. The order is binding: later steps read what earlier ones made (the
// graphs need the map, the actors need the graphs for their floors, the camera needs the avatar).
bool GameMap::init() {
    if (!engine::Node::init()) return false;
    engine::Director::getInstance()->setDepthTest(false);
    resetChallenges();

    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    pack_ = header.currentPack;
    mission_ = header.currentMission;
    level_ = header.currentLevel;
    sector_ = header.currentSector;
    loadJobsInfo();

    if (!loadTileMap()) return false;
    createBackgroundDecoration();
    LibHelper::getInstance()->setMap(tileMap_);
    loadFunctionsWithCharge();
    createPathLoadHighlights();

    if (engine::TMXLayer* wireframe = tileMap_->getLayer(constants::kLayerWireframe)) {
        wireframe->setVisible(false);
        createWireframeLayer(wireframe);
    }
    readBotsFile();
    createNodeGraphs();
    if (!graphs_[0]) return false;

    functionTutorial_ = false;
    populateActors(tileMap_);
    camerasData(tileMap_);

    mapScale_ = 1.f;
    savedMapPosition_ = tileMap_->getPosition();
    centerPlayer();

    moveCallback_ = nullptr;
    botsCallback_ = nullptr;
    botMovesRunning_ = 0;

    createMapOverlays();
    showBotsVision();
    createHackingScreen();
    if (firstLevel()) createMovementTutorial();
    resetFunctionCooldowns();
    createDebrief();

    state_ = MapState::Loading;
    createMapParticles();
    scheduleUpdate();
    return true;
}

bool GameMap::loadTileMap() {
    const std::string name = level_map::levelFileName(level_map::kTileMapFormat, pack_, mission_, level_, sector_);
    tileMap_ = engine::TMXTiledMap::create(name);
    if (!tileMap_) return false;
    geometry_ = geometryOf(*tileMap_);
    addChild(tileMap_, level_map::kTileMapZ, level_map::kTileMapTag);
    return true;
}

void GameMap::createNodeGraphs() {
    const char* layers[2] = {constants::kLayerNodes0, constants::kLayerNodes1};
    for (int floor = 0; floor < 2; ++floor) {
        engine::TMXLayer* layer = tileMap_->getLayer(layers[floor]);
        if (!layer) continue;
        MapConnections* graph = MapConnections::createWithInfo(layer, level_map::kFirstNodeGid, level_map::kLastNodeGid,
                                                               level_map::kLastWalkableGid);
        if (!graph) continue;
        // On the tile map, not on the level world, so that the broken-path effects move with the view.
        tileMap_->addChild(graph, level_map::kGraphZ);
        graphs_[floor] = graph;
    }
}

// --- jobs and settings files ---------------------------------------------------------------------

void GameMap::loadJobsInfo() {
    LocalizationManager* strings = LocalizationManager::getInstance();
    for (int pack = 0; pack < level_map::kPackCount; ++pack) {
        missionCounts_[pack] = 0;
        char name[64];
        std::snprintf(name, sizeof(name), level_map::kJobsFileFormat, pack + 1);
        loadJobXml(strings->getFilename(name), pack);
    }
}

void GameMap::loadJobXml(const std::string& path, int pack) {
    if (pack < 0 || pack >= level_map::kPackCount) return;
    pugi::xml_document document;
    if (!parseXmlFile(path, document)) return;
    int total = 0;
    for (pugi::xml_node job : document.child("Jobs").children("Job")) {
        for (pugi::xml_node file = job.child("file"); file; file = file.next_sibling("file")) ++total;
        missionCounts_[pack] = total;
    }
}

void GameMap::loadSettingsFromXml(const std::string& path) {
    pugi::xml_document document;
    if (!parseXmlFile(path, document)) return;
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    for (pugi::xml_node child : document.child("Settings").children()) {
        for (pugi::xml_attribute attribute : child.attributes()) {
            const std::string name = attribute.name();
            // An unreadable value reads as 0, so it becomes -1; an extreme one is held to the range
            // every position index of the profile keeps.
            const int value = profile_limits::clampPositionIndex(int64_t(attribute.as_int()) - 1);
            if (name == "pack")
                header.currentPack = value;
            else if (name == "mission")
                header.currentMission = value;
            else if (name == "level")
                header.currentLevel = value;
        }
    }
}

int GameMap::missionCount(int pack) const {
    return pack >= 0 && pack < level_map::kPackCount ? missionCounts_[pack] : 0;
}

// --- map objects ----------------------------------------------------------------------------------

void GameMap::populateActors(engine::TMXTiledMap* map) {
    // A level without "actors" is a broken level file; it loads with no objects (and so never
    // leaves the loading state) rather than crash.
    engine::TMXObjectGroup* group = map ? map->getObjectGroup(constants::kLayerActors) : nullptr;
    if (group) {
        for (const engine::Value& object : group->getObjects()) {
            const engine::ValueMap& properties = object.asMap();
            const float x = properties.at("x").asFloat();
            const float y = properties.at("y").asFloat();
            createMapObject(properties.at("gid").asInt(), geometry_.objectPosition(x, y), geometry_.objectTile(x, y));
        }
    }
    createBots();
}

void GameMap::createMapObject(int gid, engine::Vec2 position, engine::Vec2 tile) {
    using namespace level_map;
    // Ids count objects of a kind in object order; skipped loot still uses up its id.
    static_assert(kGidLastHubKey - kGidFirstHubKey == 2, "three key kinds");
    switch (gid) {
        case kGidAvatar: {
            Actor* avatar = createAvatar(position, tile);
            if (!avatar) return;
            avatar->setFloor(startingFloor(tile));
            addActor(avatar, kAvatarZ, ActorTag::kAvatar);
            avatarIndex_ = static_cast<int>(actors_.size()) - 1;  // the last avatar wins
            return;
        }
        case kGidServer:
            ++serverIds_;
            addActor(createServer(serverIds_, position, tile), kServerZ, ActorTag::kServer, serverIds_);
            return;
        case kGidExitLevel:
        case kGidExitMission:
        case kGidExitLevelMirrored:
        case kGidExitMissionMirrored:
            if (firstExitType_ < 0) firstExitType_ = gid;
            addActor(createExit(gid, position, tile), kExitZ, ActorTag::kExit);
            return;
        case kGidTeleport:
            addActor(createTeleport(position, tile), kTeleportZ, ActorTag::kTeleport);
            return;
        case kGidLootBitcoin:
        case kGidLootWallpaper: {
            const int id = ++lootIds_;
            if (UserProfile::getInstance()->lootAdded(pack_, mission_, level_, id)) return;  // taken on an earlier run
            const int kind = gid == kGidLootBitcoin ? kLootKindBitcoin : kLootKindWallpaper;
            addActor(createLoot(kind, id, position, tile), kLootZ, kind, id);
            addLootChallenge();
            return;
        }
        case kGidFunctionTutorial:
            functionTutorial_ = true;
            addActor(createFunctionTutorial(position, tile), kFunctionTutorialZ, ActorTag::kFunctionTutorial);
            return;
        case kGidServerHub:
            ++hubIds_;
            addActor(createServerHub(hubIds_, position, tile), kServerHubZ, ActorTag::kServerHub, hubIds_);
            return;
        case kGidFirstHubKey:
        case kGidFirstHubKey + 1:
        case kGidLastHubKey: {
            const int kind = kFirstHubKeyKind + (gid - kGidFirstHubKey);
            ++keyIds_;
            addActor(createServerHubKey(kind, keyIds_, position, tile), kServerHubKeyZ, kind, keyIds_);
            return;
        }
        case kGidAlertSwitchOn:
        case kGidAlertSwitchOff:
            addActor(createAlertSwitch(gid == kGidAlertSwitchOn, position, tile), kAlertSwitchZ,
                     ActorTag::kAlertSwitch);
            return;
        case kGidTurnSkip:
            addActor(createTurnSkip(position, tile), kTurnSkipZ, ActorTag::kTurnSkip);
            return;
        case kGidAmbientParticles:
            addActor(createAmbientParticles(position), kAmbientParticlesZ, ActorTag::kAmbientParticles);
            return;
        default:
            return;  // not a map object
    }
}

void GameMap::addActor(Actor* actor, int z, int tag, int id) {
    if (!actor) return;
    actor->retain();
    actors_.push_back(actor);
    actorIds_.push_back(id);
    tileMap_->addChild(actor, z, tag);
}

void GameMap::camerasData(engine::TMXTiledMap* map) {
    engine::TMXObjectGroup* group = map ? map->getObjectGroup(constants::kLayerCameras) : nullptr;
    if (!group) return;
    for (const engine::Value& object : group->getObjects()) {
        const engine::ValueMap& properties = object.asMap();
        if (properties.at("gid").asInt() != level_map::kGidCameraLock) continue;
        const engine::Vec2 tile =
            geometry_.objectTile(properties.at("x").asFloat(), properties.at("y").asFloat());
        cameraTiles_.push_back({tile.x, tile.y});
    }
}

// --- the world ------------------------------------------------------------------------------------

MapConnections* GameMap::mapConnections(int floor) const {
    return floor >= 0 && floor < static_cast<int>(graphs_.size()) ? graphs_[floor] : nullptr;
}

int GameMap::startingFloor(engine::Vec2 tile) const {
    // Floor 1 only when the tile is one of its nodes: a level with one floor never sends the avatar
    // to a graph it does not have.
    const bool onFloor1 = graphs_[1] && graphs_[1]->tileNode(tile) && !(graphs_[0] && graphs_[0]->tileNode(tile));
    return onFloor1 ? 1 : 0;
}

int GameMap::floorTile(engine::Vec2 tile) const { return graphs_[0] && graphs_[0]->tileNode(tile) ? 0 : 1; }

int GameMap::actorId(int index) const {
    return index >= 0 && index < static_cast<int>(actorIds_.size()) ? actorIds_[index] : 0;
}

Player* GameMap::player() const {
    if (avatarIndex_ < 0 || avatarIndex_ >= static_cast<int>(actors_.size())) return nullptr;
    return dynamic_cast<Player*>(actors_[avatarIndex_]);
}


bool GameMap::isLoot(int tag) { return tag >= ActorTag::kFirstLoot && tag <= ActorTag::kLastLoot; }
bool GameMap::isServerHubKey(int tag) {
    return tag >= ActorTag::kFirstServerHubKey && tag <= ActorTag::kLastServerHubKey;
}
bool GameMap::isBot(int tag) { return tag >= ActorTag::kBotPatrol && tag <= ActorTag::kBotStaticVision; }

bool GameMap::firstLevel() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    return header.currentPack == 0 && header.currentMission == 0 && header.currentLevel == 0;
}

// --- loading ends in the update -------------------------------------------------------------------

void GameMap::update(float /*dt*/) {
    switch (state_) {
        case MapState::HackingScreen:
            updateHackingScreen();
            break;
        case MapState::HubReady:
            startReadyHubAction();
            break;
        case MapState::Debrief:
            updateDebrief();
            break;
        case MapState::Loading:
            finishLoading();
            break;
        case MapState::Play:
        case MapState::HubAction:
        case MapState::ServerAction:
        case MapState::MoveTutorial:
        case MapState::Completing:
        case MapState::FunctionTeleport:
            break;  // advanced by callbacks, not polled
    }
}

void GameMap::finishLoading() {
    Player* avatar = player();
    if (!avatar || !avatar->loaded()) return;
    if (!movementTutorial_) {
        state_ = MapState::Play;
        return;
    }
    state_ = MapState::MoveTutorial;
    const int frameWidth = static_cast<int>(engine::Director::getInstance()->getFrameSize().width);
    engine::Vec2 offset = level_map::kMoveTutorialOffset;
    for (int width : level_map::kMoveTutorialNearWidths)
        if (frameWidth == width) offset.y = level_map::kMoveTutorialNearOffsetY;
    movementTutorial_->setPosition(avatar->getPosition() + offset);
    movementTutorial_->setVisible(true);
}
