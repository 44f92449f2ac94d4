/*
 * Tells the application's input scripts where a tile or the avatar is on the screen at the moment
 * of asking. Both lookups find the running level anew on each call, so no level pointer is kept
 * across scene changes. They return false and leave the output point alone when no level is
 * running.
 */
#include "game/app/ScriptTargets.h"

#include "engine/app/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/level/GameMap.h"
#include "game/turn/GameMapMoves.h"
#include "game/turn/Gameplay.h"

namespace script_targets {

namespace {

/// The level layer of the running scene, when that scene is a level with its world and moves.
Gameplay* runningLevel() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // A level that still lacks its map or its moves counts as no level, which is why the callers
    // below use both pointers unchecked.
    for (engine::Node* child : scene->getChildren()) {
        auto* level = dynamic_cast<Gameplay*>(child);
        if (level && level->gameMap() && level->moves()) return level;
    }
    return nullptr;
}

bool onMap(const GameMap& map, int x, int y) {
    const engine::Size& size = map.tileMap()->getMapSize();
    // Tiles run from 0 to the size minus 1: on a map 20 wide, x 19 passes and x 20 does not.
    return x >= 0 && y >= 0 && float(x) < size.width && float(y) < size.height;
}

bool tileScreenPoint(int x, int y, engine::Vec2& screenPoint) {
    const Gameplay* level = runningLevel();
    if (!level) return false;
    const GameMap* map = level->gameMap();
    if (!map->tileMap() || !onMap(*map, x, y)) return false;
    screenPoint = map->screenPointOfTile({float(x), float(y)});
    return true;
}

bool avatarScreenPoint(engine::Vec2& screenPoint) {
    const Gameplay* level = runningLevel();
    if (!level) return false;
    screenPoint = level->moves()->avatarScreenPoint();
    return true;
}

}  // namespace

void install() { engine::Application::getInstance()->setScriptTargets(tileScreenPoint, avatarScreenPoint); }

}  // namespace script_targets
