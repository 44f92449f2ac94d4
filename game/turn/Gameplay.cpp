#include "game/turn/Gameplay.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/app/Constants.h"
#include "game/app/SceneFlow.h"
#include "game/app/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/level/GameMap.h"
#include "game/turn/GameMapMoves.h"
#include "game/turn/LevelScreens.h"
#include "game/turn/PlayerMoves.h"

using engine::Vec2;

namespace {

bool validFunction(int function) { return function >= 0 && function < constants::kFunctionCount; }

bool missionExit(int type) {
    return type == level_map::kGidExitMission || type == level_map::kGidExitMissionMirrored;
}

/// Whether the profile's mission has a level after the current one (its map file exists).
bool nextLevelExists(const PROFILE_HEADER& header) {
    const std::string next = level_map::levelFileName(level_map::kTileMapFormat, header.currentPack,
                                                      header.currentMission, header.currentLevel + 1,
                                                      header.currentSector);
    return engine::FileUtils::getInstance()->isFileExist(next);
}

}  // namespace

engine::Scene* Gameplay::createScene() {
    Gameplay* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Gameplay* Gameplay::create() { return engine::createObject<Gameplay>(); }

bool Gameplay::init() {
    if (!Layer::init()) return false;
    createLevelWorld();
    if (!gameMap_) return false;
    registerInput();
    createHudAndWindows();
    scheduleUpdate();
    state_ = TurnState::PlayerTurn;
    savedState_ = TurnState::PlayerTurn;
    selectedFunction_ = gameplay::kNoFunction;
    touchReleased_ = false;
    swipeDirection_ = -1;
    return true;
}

void Gameplay::registerInput() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
    engine::EventDispatcher& dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key) { onKeyPressed(key); };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

void Gameplay::createLevelWorld() {
    gameMap_ = GameMap::create();
    if (!gameMap_) return;
    gameMap_->setDelegate(this);
    // The level world's update is run from here, so that it stops while the game is paused.
    gameMap_->unscheduleUpdate();
    addChild(gameMap_, gameplay::kGameMapZ);
    moves_ = GameMapMoves::create(gameMap_);
    moves_->setLevelEndHandler([this](int exitType) { showDebrief(exitType); });
}

void Gameplay::createHudAndWindows() {
    PlaceholderHud* hud = PlaceholderHud::create();
    hud->setName("hud");
    hud->setHudDelegate(this);
    addChild(hud, gameplay::kHudZ);
    hud_ = hud;
    GameplayWindow** windows[3] = {&pause_, &lose_, &alert_};
    const char* names[3] = {"pause", "lose", "alert"};
    for (int i = 0; i < 3; ++i) {
        PlaceholderWindow* window = PlaceholderWindow::create();
        window->setName(names[i]);
        addChild(window, gameplay::kWindowsZ);
        *windows[i] = window;
    }
}

// ---- touches ------------------------------------------------------------------------------------

bool Gameplay::onTouchBegan(engine::Touch* touch) {
    const Vec2 location = touch->getLocation();
    if (state_ == TurnState::PlayerTurn) {
        touchStart_ = location;
        touchCurrent_ = location;
        touchReleased_ = false;
        // A new gesture: a direction left over from an earlier, refused swipe must not move the avatar.
        swipeDirection_ = -1;
    }
    if (state_ == TurnState::PlayerTurn || state_ == TurnState::LevelScreen) passTouchToLevelWorld(location);
    return true;
}

void Gameplay::onTouchMoved(engine::Touch* touch) {
    passTouchToLevelWorld(touch->getLocation());
    if (state_ == TurnState::PlayerTurn) touchCurrent_ = touch->getLocation();
}

void Gameplay::onTouchCancelled(engine::Touch* touch) {
    if (state_ == TurnState::PlayerTurn || state_ == TurnState::LevelScreen) onTouchEnded(touch);
}

void Gameplay::onTouchEnded(engine::Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (state_) {
        case TurnState::PlayerTurn:
            touchEndedInPlayerTurn(location);
            break;
        case TurnState::FunctionSelected:
        case TurnState::TacticalView:
            touchEndedWhileTargeting(location);
            break;
        case TurnState::LevelScreen:
            passTouchToLevelWorld(location);
            break;
        default:
            break;
    }
}

void Gameplay::touchEndedInPlayerTurn(Vec2 location) {
    touchReleased_ = true;
    passTouchToLevelWorld(location);
    if (state_ != TurnState::PlayerTurn) return;  // the touch opened a level-world screen
    const Vec2 target = moves_->validPlayerMove(location);
    if (target.x != player_moves::kNoTile.x) {
        moves_->movePlayer(target, [this] { onPlayerTurnEnded(); });
        playerMoveStarted();
        return;
    }
    swipeUpdate();
    if (swipeDirection_ == -1) return;
    if (!moves_->validSwipe(swipeDirection_, touchStart_)) return;
    moves_->swipePlayer(swipeDirection_, [this] { onPlayerTurnEnded(); });
    playerMoveStarted();
    swipeDirection_ = -1;
}

void Gameplay::touchEndedWhileTargeting(Vec2 location) {
    if (selectedFunction_ == constants::kFunctionTeleport) {
        if (!validTeleportLocation(location)) return;
        hud_->tacticalView(false);
        endFunction(constants::kFunctionTeleport, true);
        selectTarget(constants::kFunctionTeleport, location, true);
        hud_->lockHud(true);
        hud_->closeButtons();
        return;  // the avatar's teleport ends the turn
    }
    if (!selectTarget(selectedFunction_, location, false)) return;
    hud_->lockHud(true);
    gameMap_->tacticalViewMap(level_map::kTacticalClose);
    state_ = TurnState::PlayerTurn;
    hud_->closeButtons();
    endFunction(selectedFunction_, false);
    selectedFunction_ = gameplay::kNoFunction;
}

void Gameplay::playerMoveStarted() {
    functionsCooldownUpdate();
    state_ = TurnState::PlayerMoving;
    hud_->lockHud(true);
}

void Gameplay::onKeyPressed(const std::string& key) {
    if (key == "Escape") {
        if (state_ == TurnState::Paused)
            pause_->requestClose();
        else
            hudTouchButtonDelegate(hud_button::kPause);
        return;
    }
    if (state_ != TurnState::PlayerTurn) return;
    const int direction = player_moves::directionForKey(key);
    if (direction < 0 || !moves_->validSwipe(direction, moves_->avatarScreenPoint())) return;
    moves_->swipePlayer(direction, [this] { onPlayerTurnEnded(); });
    playerMoveStarted();
}

// ---- swipes, cooldowns, music ---------------------------------------------------------------------

float Gameplay::GetAngleOfLineBetweenTwoPoints(Vec2 a, Vec2 b) {
    return player_moves::GetAngleOfLineBetweenTwoPoints(a, b);
}

void Gameplay::swipeUpdate() {
    if (!touchReleased_) return;
    touchReleased_ = false;
    const int direction = player_moves::swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints(touchStart_, touchCurrent_));
    if (direction != -1) swipeDirection_ = direction;
}

void Gameplay::functionsCooldownUpdate() {
    for (int32_t& cooldown : UserProfile::getInstance()->header().functionCooldown)
        if (cooldown > 0) --cooldown;
}

void Gameplay::updateMusic() {
    UserProfile* profile = UserProfile::getInstance();
    if (!profile->header().musicOn) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const MusicRule::Step step = music_.update(audio->isBackgroundMusicPlaying());
    if (step.startTrack) {
        const std::string track = profile->musicName();
        audio->playBackgroundMusic(track);
        char line[160];
        std::snprintf(line, sizeof line, gameplay::kNowPlayingFormat, track.c_str());
        hud_->consoleMessageHud(line);
    }
    if (step.nextTrack) profile->nextMusic();
}

// ---- the per-frame update -------------------------------------------------------------------------

void Gameplay::update(float dt) {
    if (state_ != TurnState::Paused) gameMap_->update(dt);
    switch (state_) {
        case TurnState::PlayerTurn:
            updateMusic();
            swipeUpdate();
            break;
        case TurnState::PlayerActionEnded:
            updateMusic();
            startSecurityTurn();
            break;
        case TurnState::Paused:
            updatePaused();
            break;
        case TurnState::PlayerDead:
            updateDefeat();
            break;
        case TurnState::AlertWindow:
            updateAlertWindow();
            break;
        case TurnState::LevelCompleted:
            updateLevelCompleted(dt);
            break;
        default:
            break;
    }
}

// The bots' turn belongs to the security part; while levels have no bots it ends at once.
void Gameplay::startSecurityTurn() {
    state_ = TurnState::SecurityTurn;
    onIATurnEnded();
    if (moves_->isPlayerDead()) playerDie(false);
}

void Gameplay::updatePaused() {
    if (!pause_->closed()) return;
    pause_->disable();
    hud_->lockHud(false);
    state_ = savedState_;
}

void Gameplay::updateDefeat() {
    if (!lose_->finished()) return;
    restartLevel(true);
}

void Gameplay::updateAlertWindow() {
    if (!alert_->closed()) return;
    if (alert_->reducesAlert()) hud_->reduceAlert();
    alert_->disable();
    state_ = savedState_;
}

// ---- turn ends, death ------------------------------------------------------------------------------

void Gameplay::onPlayerTurnEnded() {
    switch (state_) {
        case TurnState::Paused:
            savedState_ = TurnState::PlayerActionEnded;
            break;
        case TurnState::PlayerDead:
            break;
        default:
            state_ = TurnState::PlayerActionEnded;
            break;
    }
}

void Gameplay::onIATurnEnded() {
    switch (state_) {
        case TurnState::Paused:
            savedState_ = TurnState::PlayerTurn;
            break;
        case TurnState::PlayerDead:
            break;
        default:
            if (moves_->isPlayerDead()) {
                playerDie(false);
            } else {
                state_ = TurnState::PlayerTurn;
                hud_->lockHud(false);
            }
            break;
    }
}

void Gameplay::playerDie(bool fullAlert) {
    if (state_ == TurnState::PlayerDead) return;
    hud_->showHud(false);
    state_ = TurnState::PlayerDead;
    if (fullAlert) {
        lose_->setType(gameplay::kDefeatTypeFullAlert);
        UserProfile::getInstance()->playSoundEffect(constants::kSoundSystemShutdown);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(gameplay::kDefeatDelay),
                                       engine::CallFunc::create([this] { onShowLoseInterface(); })));
}

void Gameplay::onShowLoseInterface() {
    lose_->showWindow();
    lose_->start();
}

void Gameplay::restartLevel(bool afterDefeat) {
    state_ = TurnState::Leaving;
    engine::Scene* next = createScene();
    if (!next) next = Desktop::createScene(0);  // the level's files went missing meanwhile
    scene_flow::switchTo(afterDefeat ? scene_flow::Switch::GameplayDefeatRestart : scene_flow::Switch::GameplayRestart,
                         next);
}

// ---- HUD buttons ------------------------------------------------------------------------------------

void Gameplay::pause() {
    if (state_ == TurnState::Paused) return;  // already paused: the window is up
    savedState_ = state_;
    state_ = TurnState::Paused;
    pause_->showWindow();
    hud_->lockHud(true);
}

void Gameplay::hudTouchButtonDelegate(int button) {
    const bool choosing = state_ == TurnState::PlayerTurn || state_ == TurnState::FunctionSelected ||
                          state_ == TurnState::TacticalView;
    if (!choosing) {
        if (button == hud_button::kPause) pause();
        return;
    }
    switch (button) {
        case hud_button::kSlot0:
        case hud_button::kSlot1:
        case hud_button::kSlot2: {
            const int previous = selectedFunction_;
            selectedFunction_ = UserProfile::getInstance()->header().equippedFunctions[button];
            selectFunctionStep(previous);
            break;
        }
        case hud_button::kRestart:
            restartLevel(false);
            break;
        case hud_button::kTacticalOpen:
            gameMap_->tacticalViewMap(level_map::kTacticalOpen);
            hud_->tacticalView(true);
            state_ = TurnState::TacticalView;
            break;
        case hud_button::kTacticalClose:
            gameMap_->tacticalViewMap(level_map::kTacticalClose);
            state_ = TurnState::PlayerTurn;
            hud_->tacticalView(false);
            endFunction(selectedFunction_, false);
            selectedFunction_ = gameplay::kNoFunction;
            break;
        case hud_button::kPause:
            pause();
            break;
        case hud_button::kAlertWindow:
            savedState_ = state_;
            state_ = TurnState::AlertWindow;
            alert_->showWindow();
            break;
        default:
            break;
    }
}

void Gameplay::selectFunctionStep(int previous) {
    if (!validFunction(selectedFunction_)) return;
    if (state_ == TurnState::FunctionSelected) {
        endFunction(previous, false);
        if (previous == selectedFunction_)
            state_ = TurnState::TacticalView;  // tapping the selected function again cancels it
        else
            startFunction(selectedFunction_, false);
        return;
    }
    startFunction(selectedFunction_, false);
    state_ = TurnState::FunctionSelected;
}

// ---- GameMapDelegate ------------------------------------------------------------------------------

void Gameplay::onLevelCompleted() {
    UserProfile::getInstance()->playSoundEffect(constants::kSoundSystemCompromised);
    hud_->showHud(false);
    state_ = TurnState::LevelCompleted;
    levelCompletedTime_ = 0.f;
}

void Gameplay::onIncreaseAlertDelegate(int amount) {
    progressAlertChallenge(amount);
    hud_->increaseAlert(amount);
    if (hud_->systemAlertFull()) playerDie(true);
}

void Gameplay::onLoadLevelEndDelegate() { state_ = TurnState::PlayerTurn; }

void Gameplay::onConsoleMessageDelegate(const std::string& text) { hud_->consoleMessageHud(text); }

void Gameplay::onInterfaceClosedDelegate() {
    hud_->showHud(true);
    state_ = TurnState::PlayerTurn;
}

void Gameplay::onInterfaceStartedDelegate() {
    hud_->showHud(false);
    state_ = TurnState::LevelScreen;
}

void Gameplay::onInterfaceRefreshHudDelegate() { hud_->refresh(); }

// ---- the level's end (placeholder debrief) ----------------------------------------------------------

void Gameplay::showDebrief(int /*exitType*/) {
    gameMap_->setState(MapState::Debrief);
    onLevelCompleted();
}

void Gameplay::updateLevelCompleted(float dt) {
    levelCompletedTime_ += dt;
    if (levelCompletedTime_ + float(engine::kTimeEpsilon) >= gameplay::kPlaceholderDebriefSeconds) leaveCompletedLevel();
}

// Until the debrief exists: on to the mission's next level, or to the desktop after its last.
void Gameplay::leaveCompletedLevel() {
    state_ = TurnState::Leaving;
    gameMap_->setState(MapState::Completing);
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    engine::Scene* next = nullptr;
    if (!missionExit(moves_->levelEndType()) && nextLevelExists(header)) {
        ++header.currentLevel;
        next = createScene();
    }
    if (!next) next = Desktop::createScene(0);
    scene_flow::replaceWithFade(next, scene_flow::kFadeLong);
}
