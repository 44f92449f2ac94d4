// The creation functions of the level world's objects and overlays, one per kind.

#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/functions/FunctionPickup.h"
#include "game/functions/FunctionTutorial.h"
#include "game/world/Actor.h"
#include "game/level/GameMap.h"
#include "game/model/LevelFiles.h"
#include "game/world/Player.h"
#include "game/hud/HudVisionBots.h"
#include "game/level/BackMap.h"
#include "game/level/WireframeLayer.h"
#include "game/model/BotsFile.h"
#include "game/model/FunctionRules.h"
#include "game/world/MapObjects.h"
#include "game/world/Teleport.h"
#include "game/windows/TutorialMovement.h"

namespace {

constexpr const char* kAmbientParticlesFile = "particleUp.plist";



}  // namespace

// --- map objects ----------------------------------------------------------------------------------

Actor* GameMap::createAvatar(engine::Vec2 position, engine::Vec2 tile) {
    return Player::createWithPosition(position, tile);
}

Actor* GameMap::createTeleport(engine::Vec2 position, engine::Vec2 tile) {
    return Teleport::createWithPosition(position, tile);
}

Actor* GameMap::createExit(int type, engine::Vec2 position, engine::Vec2 tile) {
    return FinishLevel::createWithPosition(tile, position, type);
}
Actor* GameMap::createLoot(int index, int kind, engine::Vec2 position, engine::Vec2 tile) {
    LootTurn* loot = LootTurn::createWithPosition(kind, tile, position);
    const LOOT_INFO* info = model_->lootInfo(index);
    if (loot && info) loot->setCaption(lootCaption(*info));
    return loot;
}

// The pickup caption: the credits a bitcoin loot pays, or the wallpaper a wallpaper loot unlocks.
std::string GameMap::lootCaption(const LOOT_INFO& info) {
    LocalizationManager* strings = LocalizationManager::getInstance();
    if (info.lootType == kLootTypeWallpaper)
        return strings->getStringForKey(LocalizationManager::kSectionGeneral, map_object_fx::kKeyWallpaperUnlocked);
    std::string text = strings->getStringForKey(LocalizationManager::kSectionGeneral, map_object_fx::kKeyBitcoinsCollected);
    const size_t at = text.find("%i");  // the text is data: its one number is filled in, nothing else
    if (at != std::string::npos) text.replace(at, 2, std::to_string(info.total));
    return text;
}
Actor* GameMap::createAlertSwitch(bool on, engine::Vec2 position, engine::Vec2 tile) {
    return AlertSwitch::createWithPosition(tile, position, on);
}
Actor* GameMap::createTurnSkip(engine::Vec2 position, engine::Vec2 tile) {
    return TurnSkip::createWithPosition(tile, position);
}

// The function pickup shows the function of the profile's current level.
Actor* GameMap::createFunctionTutorial(engine::Vec2 position, engine::Vec2 tile) {
    return FunctionTutorial::createWithPosition(position, tile);
}


// Ambient particles rise from 32 points above the object's position, on no tile.
Actor* GameMap::createAmbientParticles(engine::Vec2 position) {
    Actor* holder = engine::createObject<Actor>();
    if (!holder) return nullptr;
    holder->setTileCoordinate({-1.f, -1.f});
    if (engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(kAmbientParticlesFile)) {
        particles->setPosition(position + level_map::kAmbientParticlesOffset);
        holder->addChild(particles);
    }
    return holder;
}

// The bots, loot, server and hub files are read into the model's records; what a file holds that
// cannot be used is left out, and said under --verbose.
void GameMap::readLevelFiles() {
    std::vector<std::string> notes;
    level_files::readLevelFiles(*model_, &notes);
    for (const std::string& note : notes) engine::logVerbose(note);
}

// --- challenges, functions and the profile --------------------------------------------------------

// Empty loadout slots are filled with charged functions here (loadout rules).
// Empty loadout slots take charged functions the player does not carry yet; the profile is not saved.
static_assert(function_rules::kSlots == profile_limits::kEquippedSlots, "the loadout's slots");
static_assert(function_rules::kFunctionCount == profile_limits::kFunctions, "the functions");

void GameMap::loadFunctionsWithCharge() { keepFunctionsInProfile(); }

// --- decoration, overlays and screens -------------------------------------------------------------

void GameMap::createBackgroundDecoration() {
    const engine::Size size = tileMap_->getMapPixelSize();
    BackMap* decoration = BackMap::createWithPosition(level_map::kBackgroundPosition, int(size.width), int(size.height));
    if (!decoration) return;
    decoration->setName("backgroundDecoration");
    addChild(decoration, level_map::kBackgroundZ);
}

// The wireframe layer is built from the hidden "wireframe" tile layer, at draw order 15.
void GameMap::createWireframeLayer(engine::TMXLayer* layer) {
    wireframe_ = WireframeLayer::createWithLayer(layer);
    if (wireframe_) tileMap_->addChild(wireframe_, level_map::kWireframeZ);
}

void GameMap::createMapOverlays() {
    functions_->createDrawings(tileMap_);
    HudVisionBots* vision = HudVisionBots::create();
    security_->setVisionDisplay(vision);
    tileMap_->addChild(vision, level_map::kBotVisionZ, level_map::kBotVisionTag);
}



void GameMap::createMovementTutorial() {
    movementTutorial_ = TutorialMovement::create();
    if (!movementTutorial_) return;
    movementTutorial_->setName("movementTutorial");
    tileMap_->addChild(movementTutorial_, level_map::kMoveTutorialZ);
}

engine::Node* GameMap::movementTutorial() const { return movementTutorial_; }

void GameMap::collectTutorial(int index) {
    auto* pickup = index >= 0 && index < int(actors_.size()) ? dynamic_cast<FunctionTutorial*>(actors_[size_t(index)])
                                                              : nullptr;
    if (!pickup) return;
    pickup->collect();
    UserProfile* profile = UserProfile::getInstance();
    function_pickup::unlock(profile->header(), pickup->id());
    keepFunctionsInProfile();  // the model put the function in its slot, with a charge
    profile->save();
    if (trace::enabled()) trace::event("function-unlocked " + std::to_string(pickup->id()));
    if (delegate_) delegate_->onInterfaceRefreshHudDelegate();
}

void GameMap::createMapParticles() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const float x[3] = {0.f, width * 0.5f, width - level_map::kMapParticlesRightInset};
    for (int i = 0; i < 3; ++i) {
        engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(level_map::kMapParticleFiles[i]);
        if (!particles) continue;
        particles->setPosition(x[i], level_map::kMapParticlesY);
        tileMap_->addChild(particles, level_map::kMapParticlesZ);
    }
}
