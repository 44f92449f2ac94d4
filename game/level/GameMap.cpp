#include "game/level/GameMap.h"

#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>

#include "engine/actions/Action.h"
#include "engine/data/TmxMap.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/functions/HighlightPath.h"
#include "game/world/Actor.h"
#include "game/world/LibHelper.h"
#include "game/world/MapConnections.h"
#include "game/world/Player.h"
#include "game/model/CampaignFiles.h"
#include "game/security/Bot.h"
#include "game/level/BackMap.h"
#include "game/servers/Server.h"
#include "game/minigame/ServerCode.h"
#include "game/hud/Hud.h"
#include "game/core/Challenges.h"
#include "game/windows/TutorialMovement.h"

namespace {
constexpr const char* kLevelEffectsSheet = "levelEffects.plist";
constexpr const char* kBotVisionSheet = "fxBotVision.plist";
}  // namespace

std::vector<std::string> level_map::levelSheets(const PROFILE_HEADER& header) {
    std::vector<std::string> sheets = {LibHelper::fillFrameNumber(player_anim::kSkinSheetFormat, header.selectedAvatar + 1),
                                       player_anim::kEffectsSheet};
    for (BotType type : kBotTypes)
        if (std::find(sheets.begin(), sheets.end(), bot_anim::kindOf(type).sheet) == sheets.end())
            sheets.push_back(bot_anim::kindOf(type).sheet);
    // The layouts' sheets: the map objects' effects and the cones, the HUD, the hacking screen, hubs
    // and the background.
    for (const char* sheet : {kLevelEffectsSheet, kBotVisionSheet, hud::kSheet, server_code::kSheet,
                              server_fx::kHubSheet, back_map::kSheet})
        sheets.push_back(sheet);
    return sheets;
}

namespace {

bool parseXmlFile(const std::string& path, pugi::xml_document& document) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return false;
    return static_cast<bool>(document.load_buffer(text.data(), text.size()));
}

LevelSetup setupFromProfile() { return level_files::setupFromRecord(*UserProfile::getInstance()); }

}  // namespace

GameMap* GameMap::create() { return engine::createObject<GameMap>(); }

GameMap::~GameMap() {
    // An actor still held elsewhere (by a running action, the autorelease pool) outlives the model:
    // it keeps a copy of its record from here on.
    for (Actor* actor : actors_) {
        actor->unbindRecord();
        actor->release();
    }
    if (LibHelper* helper = LibHelper::getInstance()) helper->clearMap(tileMap_);
    if (model_) Challenges::getInstance()->detachLevel(&model_->challenges());
}

// Building a level world. The order is binding: later steps read what earlier ones made (the
// graphs need the map, the actors need the graphs for their floors, the camera needs the avatar).
bool GameMap::init() {
    if (!engine::Node::init()) return false;
    engine::Director::getInstance()->setDepthTest(false);

    loadJobsInfo();
    if (!loadLevel(setupFromProfile())) return false;
    createBackgroundDecoration();
    LibHelper::getInstance()->setMap(tileMap_);
    loadFunctionsWithCharge();  // the model filled the loadout: the profile keeps it
    functions_->createPingDrawings(tileMap_);

    if (engine::TMXLayer* wireframe = tileMap_->getLayer(constants::kLayerWireframe)) {
        wireframe->setVisible(false);
        createWireframeLayer(wireframe);
    }
    readLevelFiles();
    Challenges::getInstance()->attachLevel(&model_->challenges());  // adds the level's turn limit
    createNodeGraphs();
    populateActors(tileMap_);

    mapScale_ = 1.f;
    savedMapPosition_ = tileMap_->getPosition();
    knownWindow_ = engine::Director::getInstance()->getVisibleSize();
    centerPlayer();

    createMapOverlays();
    showBotsVision();
    if (servers_->hasServers()) servers_->createHackingScreen(this);  // only a level with servers can open it
    if (model_->setup().firstLevel()) createMovementTutorial();
    levelEnd_->createDebrief(this);

    createMapParticles();
    scheduleUpdate();
    return true;
}

// The level's tile map is read once: the model is built from it (and resets the challenge counters),
// then the drawn tile map.
bool GameMap::loadLevel(const LevelSetup& setup) {
    const std::string name =
        level_map::levelFileName(level_map::kTileMapFormat, setup.pack, setup.mission, setup.level, setup.sector);
    engine::TmxMap map;
    if (!map.loadFromFile(name)) return false;
    model_ = std::make_unique<LevelModel>();
    if (!model_->build(map, setup)) return false;
    tileMap_ = engine::TMXTiledMap::createWithMap(map);
    if (!tileMap_) return false;
    addChild(tileMap_, level_map::kTileMapZ, level_map::kTileMapTag);
    return true;
}

// Each floor's graph is the model's; the node on the tile map draws it (on the tile map, not on the
// level world, so that the broken-path effects move with the view).
void GameMap::createNodeGraphs() {
    const char* layers[2] = {constants::kLayerNodes0, constants::kLayerNodes1};
    for (int floor = 0; floor < 2; ++floor) {
        NodeGraph* graph = model_->graph(floor);
        engine::TMXLayer* layer = tileMap_->getLayer(layers[floor]);
        if (!graph || !layer) continue;
        MapConnections* view = MapConnections::createWithGraph(*graph, layer);
        if (!view) continue;
        tileMap_->addChild(view, level_map::kGraphZ);
        graphs_[floor] = view;
    }
}

// --- jobs and settings files ---------------------------------------------------------------------

void GameMap::loadJobsInfo() {
    LocalizationManager* strings = LocalizationManager::getInstance();
    for (int pack = 0; pack < level_map::kPackCount; ++pack) {
        missionCounts_[pack] = 0;
        loadJobXml(strings->getFilename(campaign_files::jobsFileName(pack)), pack);
    }
}

// The jobs list reads the same file with the same reader; a file without jobs leaves the count as it was.
void GameMap::loadJobXml(const std::string& path, int pack) {
    if (pack < 0 || pack >= level_map::kPackCount) return;
    const JOBS_FILE jobs = readJobs(engine::FileUtils::getInstance()->getStringFromFile(path));
    if (!jobs.jobs.empty()) missionCounts_[pack] = jobs.fileCount;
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

void GameMap::populateActors(engine::TMXTiledMap* /*map*/) {
    std::vector<ActorRecord>& records = model_->actors();
    actors_.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        int z = 0;
        Actor* actor = createActorNode(int(i), records[i], z);
        // Every record has its node, so that the node list and the model stay index for index.
        if (!actor && (actor = engine::createObject<Actor>())) actor->setPosition(records[i].position);
        if (actor) addActor(actor, int(i), z);
    }
}

Actor* GameMap::createActorNode(int index, const ActorRecord& record, int& z) {
    using namespace level_map;
    if (ActorTag::isBot(record.tag)) {
        // Bots act, and are drawn in depth, in the order of the bots file.
        z = kBotFirstZ + security_->botNumber(index);
        const BotState* state = model_->botState(index);
        return state ? Bot::createWithRecord(*state) : nullptr;
    }
    const engine::Vec2 position = record.position;
    const engine::Vec2 tile = record.tile;
    switch (record.tag) {
        case ActorTag::kAvatar:
            z = kAvatarZ;
            return createAvatar(position, tile);
        case ActorTag::kServer:
            z = kServerZ;
            return servers_->createServer(index, position, tile);
        case ActorTag::kExit:
            z = kExitZ;
            return createExit(record.gid, position, tile);
        case ActorTag::kTeleport:
            z = kTeleportZ;
            return createTeleport(position, tile);
        case ActorTag::kFunctionTutorial:
            z = kFunctionTutorialZ;
            return createFunctionTutorial(position, tile);
        case ActorTag::kServerHub:
            z = kServerHubZ;
            return servers_->createServerHub(index, position, tile);
        case ActorTag::kAlertSwitch:
            z = kAlertSwitchZ;
            return createAlertSwitch(record.flag, position, tile);
        case ActorTag::kTurnSkip:
            z = kTurnSkipZ;
            return createTurnSkip(position, tile);
        case ActorTag::kAmbientParticles:
            z = kAmbientParticlesZ;
            return createAmbientParticles(position);
        default:
            break;
    }
    if (ActorTag::isLoot(record.tag)) {
        z = kLootZ;
        return createLoot(index, record.tag, position, tile);
    }
    if (ActorTag::isServerHubKey(record.tag)) {
        z = kServerHubKeyZ;
        return servers_->createServerHubKey(record.tag, position, tile);
    }
    return nullptr;
}

void GameMap::addActor(Actor* actor, int index, int z) {
    ActorRecord* record = model_->actor(index);
    actor->bindRecord(record);
    actor->retain();
    actors_.push_back(actor);
    tileMap_->addChild(actor, z, record->tag);
    if (Bot* bot = dynamic_cast<Bot*>(actor)) bot->idle();  // facing its first step
}

// --- the world ------------------------------------------------------------------------------------

const MapGeometry& GameMap::geometry() const { return LibHelper::getInstance()->geometry(); }

MapConnections* GameMap::mapConnections(int floor) const {
    return floor >= 0 && floor < static_cast<int>(graphs_.size()) ? graphs_[floor] : nullptr;
}

int GameMap::actorId(int index) const {
    const ActorRecord* record = model_->actor(index);
    return record ? record->id : 0;
}

Player* GameMap::player() const {
    const int index = avatarIndex();
    if (index < 0 || index >= static_cast<int>(actors_.size())) return nullptr;
    return dynamic_cast<Player*>(actors_[index]);
}

engine::Vec2 GameMap::screenPointOfTile(engine::Vec2 tile) const {
    return tileMap_->getPosition() + geometry().tilePixelCoordinateFromTile(tile) * mapScale_;
}

// --- loading ends in the update -------------------------------------------------------------------

void GameMap::update(float dt) {
    security_->tellDeferredOutcome();
    switch (state()) {
        case MapState::HackingScreen:
            servers_->updateHackingScreen(dt);
            break;
        case MapState::HubReady:
            servers_->startReadyHubAction();
            break;
        case MapState::Debrief:
            levelEnd_->updateDebrief();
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

bool GameMap::actionInFlight() const {
    return functions_->turnInFlight() || security_->turnInFlight() || model_->movePending() ||
           model_->leavingLevel() || model_->mapState() == MapState::FunctionTeleport;
}

// Console lines are translated here (strings section "hud") and shown as they come.
void GameMap::consoleMessage(const char* key) {
    if (delegate_)
        delegate_->onConsoleMessageDelegate(
            LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud, key));
}

void GameMap::finishLoading() {
    Player* avatar = player();
    if (!avatar || !avatar->loaded()) return;
    if (!movementTutorial_) {
        applyMapEvent(MapEvent::AvatarAppeared);
        return;
    }
    applyMapEvent(MapEvent::AvatarAppearedWithHint);
    const int frameWidth = static_cast<int>(engine::Director::getInstance()->getFrameSize().width);
    engine::Vec2 offset = level_map::kMoveTutorialOffset;
    for (int width : level_map::kMoveTutorialNearWidths)
        if (frameWidth == width) offset.y = level_map::kMoveTutorialNearOffsetY;
    movementTutorial_->setPosition(avatar->getPosition() + offset);
    movementTutorial_->initAnims();
}

void GameMap::showHint(engine::Vec2 tile) {
    HighlightPath* overlay = highlightPath();
    if (!overlay) return;
    overlay->showMarker(geometry().tilePixelCoordinateFromTile(tile), tile);
    runAction(engine::Sequence::create(engine::DelayTime::create(level_map::kHintSeconds),
                                       engine::CallFunc::create([overlay, tile] { overlay->hideMarker(tile); })));
}
