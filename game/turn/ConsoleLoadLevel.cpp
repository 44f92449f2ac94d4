#include "game/turn/ConsoleLoadLevel.h"

#include "engine/data/TmxMap.h"
#include "engine/render/SpriteFrame.h"
#include "engine/tilemap/TMXTileCatalog.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/desktop/Jobs.h"
#include "game/turn/Gameplay.h"

using namespace engine;

Scene* ConsoleLoadLevel::createScene() {
    Scene* scene = Scene::create();
    if (ConsoleLoadLevel* console = create()) scene->addChild(console);
    return scene;
}

ConsoleLoadLevel* ConsoleLoadLevel::create() { return createObject<ConsoleLoadLevel>(); }

bool ConsoleLoadLevel::init() {
    if (!Console::init()) return false;
    return initConsole(console_screen::kSceneLayout, console_screen::kSceneList, console_screen::kSceneLineX,
                       console_load_level::kScript, true);
}

void ConsoleLoadLevel::update(float dt) {
    Console::update(dt);
    loadNextSheet();
}

// First the level map's tileset images, then one sheet a frame; the caches keep them for the level.
void ConsoleLoadLevel::loadNextSheet() {
    if (!tilesetsLoaded_) {
        tilesetsLoaded_ = true;
        const PROFILE_HEADER& header = UserProfile::getInstance()->header();
        TmxMap map;
        if (map.loadFromFile(level_map::levelFileName(level_map::kTileMapFormat, header.currentPack,
                                                      header.currentMission, header.currentLevel,
                                                      header.currentSector)))
            TMXTileCatalog::create(map);
        return;
    }
    const std::vector<std::string> sheets = level_map::levelSheets(UserProfile::getInstance()->header());
    if (nextSheet_ >= sheets.size()) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets[nextSheet_++]);
}

int ConsoleLoadLevel::sheetsToLoad() const {
    const size_t count = level_map::levelSheets(UserProfile::getInstance()->header()).size();
    return nextSheet_ < count ? int(count - nextSheet_) : 0;
}

// A level whose map is not in the asset tree cannot be played: the player is back on the jobs list
// instead of on a console that never ends.
void ConsoleLoadLevel::onScriptEnded() {
    if (Scene* level = Gameplay::createScene()) {
        scene_flow::switchTo(scene_flow::Switch::ConsoleLoadLevelDoneToGameplay, level);
        return;
    }
    scene_flow::switchTo(scene_flow::Switch::ConsoleLoadLevelDoneToGameplay, Jobs::createScene());
}
