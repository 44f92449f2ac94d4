// The view of the level: there is no camera object; the tile map (the level world's child with
// tag 3) is moved and scaled. Camera moves are actions on the tile map; a new move started while
// another runs runs alongside it.

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "game/level/WireframeLayer.h"
#include "game/world/LibHelper.h"
#include "game/world/Player.h"

namespace {

// Truncation goes towards zero on both axes, so (10.7, -3.2) becomes (10, -3).
engine::Vec2 wholePixels(engine::Vec2 p) { return {std::trunc(p.x), std::trunc(p.y)}; }

engine::Size windowSize() { return engine::Director::getInstance()->getVisibleSize(); }

}  // namespace

// Gives the tile map position that puts a map pixel in the middle of the window, for a map at
// scale 1. With an 800x600 window and point (1000, 500) the result is (-600, -200), and the point
// then shows at (400, 300).
engine::Vec2 GameMap::centeredMapPosition(engine::Vec2 point) {
    const engine::Size window = windowSize();
    return engine::Vec2(window.width * 0.5f, window.height * 0.5f) - point;
}

// Without an avatar this returns the zero vector, which cannot be told from a real coordinate, so
// a caller for which that matters has to check player() itself.
engine::Vec2 GameMap::avatarTileCentre() const {
    const Player* avatar = player();
    return avatar ? LibHelper::getInstance()->tilePixelCoordinateFromTile(avatar->tileCoordinate()) : engine::Vec2{};
}

// Builds one sequence of optional delay, eased move and optional callback. The steps run in the
// order they are pushed, so done is called only once the map has reached target. A zero delay or
// an empty done adds no step.
void GameMap::runCameraMove(engine::Vec2 target, float delay, float duration, Callback done) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::EaseSineInOut::create(engine::MoveTo::create(duration, target)));
    if (done) steps.push_back(engine::CallFunc::create(std::move(done)));
    tileMap_->runAction(engine::Sequence::create(steps));
}

void GameMap::centerPlayer() {
    if (!player()) return;
    runCameraMove(centeredMapPosition(wholePixels(avatarTileCentre())), 0.f, level_map::kCenterPlayerSeconds, nullptr);
}

// Takes map pixels, not a tile coordinate. The move starts after the follow delay.
void GameMap::setViewPointCenter(engine::Vec2 position) {
    runCameraMove(centeredMapPosition(wholePixels(position)), level_map::kFollowDelaySeconds,
                  level_map::kCameraTravelSeconds, nullptr);
}

// The sound plays at once, while the callback waits for the end of the travel.
void GameMap::moveCameraToPlayer(Callback callback) {
    UserProfile::getInstance()->playSoundEffect(constants::kSoundMove);
    runCameraMove(centeredMapPosition(avatarTileCentre()), 0.f, level_map::kCameraTravelSeconds, std::move(callback));
}

void GameMap::moveCameraTo(engine::Vec2 tile, Callback callback) {
    const engine::Vec2 target = centeredMapPosition(wholePixels(LibHelper::getInstance()->tilePixelCoordinateFromTile(tile)));
    // The sequence is built here rather than by runCameraMove because the sound has to fall
    // between the delay and the move. The lambda captures this, so the level world must still
    // exist when that step runs.
    std::vector<engine::FiniteTimeAction*> steps{
        engine::DelayTime::create(level_map::kMoveCameraToDelaySeconds),
        engine::CallFunc::create([this] { onPlaySoundEffect(this, constants::kSoundMove); }),
        engine::EaseSineInOut::create(engine::MoveTo::create(level_map::kCameraTravelSeconds, target)),
    };
    if (callback) steps.push_back(engine::CallFunc::create(std::move(callback)));
    tileMap_->runAction(engine::Sequence::create(steps));
}

void GameMap::onPlaySoundEffect(engine::Node* /*node*/, const std::string& path) {
    UserProfile::getInstance()->playSoundEffect(path);
}

// Works out the end position first, then scales and moves the map together over the same duration.
// A target chosen early can be replaced by the cases below it.
void GameMap::zoomTo(float scale, float duration) {
    mapScale_ = scale;
    const engine::Size window = windowSize();
    engine::Vec2 target =
        engine::Vec2(window.width * 0.5f * scale, window.height * 0.5f * scale) - avatarTileCentre() * scale;
    const Player* avatar = player();
    // With no avatar there is nothing to aim at, so the position is kept and only the scale
    // changes.
    if (!avatar) target = tileMap_->getPosition();
    if (avatar && lockedCamera(avatar->tileCoordinate())) {
        // The view stays put on a locked tile: zooming in keeps the point under the window's
        // origin, and zooming back out returns exactly to where the view was.
        if (scale == 1.f) {
            // Relies on an earlier zoom on a locked tile having stored the position.
            target = savedMapPosition_;
        } else {
            // A map at (-200, -100) zoomed to 0.5 goes to (-100, -50): map point (200, 100) stays
            // at the window's origin. This holds when the map is at scale 1 beforehand.
            target = tileMap_->getPosition() * scale;
            // The position is read before the zoom action starts, so the value kept is the one
            // from before the zoom.
            savedMapPosition_ = tileMap_->getPosition();
        }
    }
    // In this state no zoom action is started, so the map's scale and position are left as they
    // are.
    if (state() == MapState::FunctionTeleport) return;
    tileMap_->runAction(
        engine::Spawn::create(engine::ScaleTo::create(duration, scale), engine::MoveTo::create(duration, target)));
}

// Open and Close undo each other: each sets the background opacity, the wireframe and the scale,
// so a change to one branch usually needs its counterpart in the other.
void GameMap::tacticalViewMap(TacticalMode mode) {
    switch (mode) {
        case TacticalMode::Open:
            fadeToBackground(level_map::kTacticalDimOpacity);
            if (wireframe_) wireframe_->showWireframe();
            zoomTo(level_map::kTacticalScale, level_map::kTacticalZoomSeconds);
            break;
        case TacticalMode::Close:
            fadeToBackground(level_map::kFullOpacity);
            if (wireframe_) wireframe_->hideWireframe();
            zoomTo(1.f, level_map::kTacticalZoomSeconds);
            break;
    }
}

bool GameMap::hasLayer(const std::string& name) const { return tileMap_->getLayer(name) != nullptr; }

// Prefers the background layer of the avatar's floor and fades only that one if the map has it.
// Otherwise it falls back to the shared fade layers. No avatar counts as floor 0, and every other
// floor than 0 uses the second background.
void GameMap::fadeToBackground(uint8_t alpha) {
    const Player* avatar = player();
    const int floor = avatar ? avatar->floor() : 0;
    const char* own = floor == 0 ? constants::kLayerBackground0 : constants::kLayerBackground1;
    if (hasLayer(own)) {
        fadeToBackgroundLayer(alpha, own);
        return;
    }
    fadeToBackgroundLayer(alpha, constants::kLayerFadeAll0);
    fadeToBackgroundLayer(alpha, constants::kLayerFadeAll1);
    if (hasLayer(constants::kLayerFadeAll2)) fadeToBackgroundLayer(alpha, constants::kLayerFadeAll2);
}

// Fades tile by tile, one action per sprite, and does nothing if the map has no layer of that
// name.
void GameMap::fadeToBackgroundLayer(uint8_t alpha, const std::string& layerName) {
    engine::TMXLayer* layer = tileMap_->getLayer(layerName);
    if (!layer) return;
    const int width = static_cast<int>(layer->getLayerSize().width);
    const int height = static_cast<int>(layer->getLayerSize().height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Vec2 tile{static_cast<float>(x), static_cast<float>(y)};
            // In a TMX map GID 0 marks an empty cell, which has no tile to fade.
            if (layer->getTileGIDAt(tile) == 0) continue;
            if (engine::Sprite* sprite = layer->getTileAt(tile))
                sprite->runAction(engine::FadeTo::create(level_map::kLayerFadeSeconds, alpha));
        }
    }
}

// The map point at the middle of the window stays there: the view keeps its centre (the avatar, or
// the still view of a locked tile) when the window changes size.
void GameMap::onVisibleSizeChanged() {
    const engine::Size window = windowSize();
    // A known width of zero means no size has been recorded yet, so there is no difference to
    // apply.
    if (knownWindow_.width > 0.f && tileMap_) {
        // Half of the size change moves the map with the window's middle: going from 800 to 1000
        // wide shifts it by 100.
        const engine::Vec2 shift((window.width - knownWindow_.width) * 0.5f,
                                 (window.height - knownWindow_.height) * 0.5f);
        tileMap_->setPosition(tileMap_->getPosition() + shift);
        // The stored position gets the same shift, so that a later zoom back to scale 1 fits the
        // new window.
        savedMapPosition_ += shift;
    }
    // Recorded even when nothing was shifted, so the next change is measured from this size.
    knownWindow_ = window;
}
