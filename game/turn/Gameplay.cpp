#include "game/turn/Gameplay.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/level/GameMap.h"
#include "game/model/LevelModel.h"
#include "game/debrief/DebriefLevel.h"
#include "game/hud/Hud.h"
#include "game/hud/TacticalView.h"
#include "game/turn/GameMapMoves.h"
#include "game/world/LevelScreens.h"
#include "game/model/PlayerMoves.h"
#include "game/windows/AlertInterface.h"
#include "game/windows/LoseInterface.h"
#include "game/windows/Pause.h"
#include "game/windows/WindowText.h"
#include "game/model/Solver.h"
#include "game/model/Progress.h"

using engine::Vec2;

namespace {

// Bounds a slot's value to 0 up to kFunctionCount - 1. kNoFunction (-1) fails the lower bound, so
// pressing a slot that holds it starts nothing.
bool validFunction(int function) { return function >= 0 && function < constants::kFunctionCount; }

}  // namespace

// A failed layer gives a null scene before any scene is allocated; restartLevel() tests for that
// null to choose another screen.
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
    // Leaves before any listener or per-frame update is registered, so no callback can run with a
    // null gameMap_.
    if (!gameMap_) return false;
    registerInput();
    createHudAndWindows();
    scheduleUpdate();
    turn_ = TurnStateMachine{};
    selectedFunction_ = gameplay::kNoFunction;
    touchReleased_ = false;
    swipeDirection_.reset();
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
    // Needs the finished map, which becomes its parent. The end handler ignores the exit's type:
    // leaving through any exit leads to the same debrief.
    moves_ = GameMapMoves::create(gameMap_);
    moves_->setLevelEndHandler([this](int /*exitType*/) { showDebrief(); });
}

void Gameplay::createHudAndWindows() {
    Hud* hud = Hud::create();
    if (!hud) return;
    hud->setName("hud");
    hud->setHudDelegate(this);
    if (TacticalView* view = TacticalView::create()) {
        hud->setTacticalView(view);
        view->setOnViewEnded([hud] { hud->onTacticalViewEnd(); });
    }
    addChild(hud, gameplay::kHudZ);
    hud_ = hud;
    hud->showFunctions(&gameMap_->model().functions());
    pause_ = addWindow(Pause::create(), "pause");
    lose_ = addWindow(LoseInterface::create(), "lose");
    alert_ = addWindow(AlertInterface::create(), "alert");
}

template <class Window>
GameplayWindow* Gameplay::addWindow(Window* window, const char* name) {
    // A window that could not be created is passed through as null. Otherwise the layer holds it
    // as a child, and the returned base pointer is only a way to reach it.
    if (!window) return nullptr;
    window->setName(name);
    addChild(window, gameplay::kWindowsZ);
    return window;
}

// ---- touches ------------------------------------------------------------------------------------

bool Gameplay::onTouchBegan(engine::Touch* touch) {
    const Vec2 location = touch->getLocation();
    if (state() == TurnState::PlayerTurn) {
        touchStart_ = location;
        // Starts equal to the start point, so a touch that never moves has a travelled distance of
        // 0 and counts as a tap in swipeUpdate().
        touchCurrent_ = location;
        touchReleased_ = false;
        // A new gesture: a direction left over from an earlier, refused swipe must not move the avatar.
        swipeDirection_.reset();
    }
    if (state() == TurnState::PlayerTurn || state() == TurnState::LevelScreen) gameMap_->onTouchBegan(location);
    // Claims the touch whatever the state, because the state that decides what the gesture does is
    // the one found when it ends.
    return true;
}

void Gameplay::onTouchMoved(engine::Touch* touch) {
    gameMap_->onTouchMoved(touch->getLocation());
    if (state() == TurnState::PlayerTurn) touchCurrent_ = touch->getLocation();
}

void Gameplay::onTouchCancelled(engine::Touch* touch) {
    // In these two states a cancelled touch counts as a finished one, so an interrupted swipe
    // still moves the avatar. While a target is being chosen it is dropped instead, so a cancelled
    // touch never picks a target or spends a teleport charge.
    if (state() == TurnState::PlayerTurn || state() == TurnState::LevelScreen) onTouchEnded(touch);
}

void Gameplay::onTouchEnded(engine::Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (state()) {
        case TurnState::PlayerTurn:
            touchEndedInPlayerTurn(location);
            break;
        case TurnState::FunctionSelected:
        case TurnState::TacticalView:
            touchEndedWhileTargeting(location);
            break;
        case TurnState::LevelScreen:
            gameMap_->onTouchEnded(location);
            break;
        default:
            break;
    }
}

void Gameplay::touchEndedInPlayerTurn(Vec2 location) {
    touchReleased_ = true;
    if (!mayAct()) return;
    gameMap_->onTouchEnded(location);
    if (state() != TurnState::PlayerTurn) return;  // the touch opened a level-world screen
    const Vec2 target = moves_->validPlayerMove(location);
    if (target.x != player_moves::kNoTile.x) {
        moves_->movePlayer(target, [this] { onPlayerTurnEnded(); });
        playerMoveStarted();
        return;
    }
    swipeUpdate();
    if (!swipeDirection_) return;
    if (!moves_->validSwipe(*swipeDirection_, touchStart_)) return;
    moves_->swipePlayer(*swipeDirection_, [this] { onPlayerTurnEnded(); });
    playerMoveStarted();
    swipeDirection_.reset();
}

void Gameplay::touchEndedWhileTargeting(Vec2 location) {
    if (!mayAct()) return;
    if (selectedFunction_ == constants::kFunctionTeleport) {
        if (!validTeleportLocation(location)) return;
        hud_->tacticalView(false);
        endFunction(constants::kFunctionTeleport, true);
        teleportAvatar();
        hud_->lockHud(true);
        hud_->closeButtons();
        return;  // the avatar's teleport ends the turn
    }
    if (!selectTarget(selectedFunction_, location)) return;
    hud_->lockHud(true);
    deliveryLocksHud_ = true;  // until the delivery has shown its effect
    gameMap_->tacticalViewMap(TacticalMode::Close);
    turn_.apply(TurnEvent::TargetChosen);
    hud_->closeButtons();
    endFunction(selectedFunction_, false);
    selectedFunction_ = gameplay::kNoFunction;
}

// ---- the functions --------------------------------------------------------------------------------

void Gameplay::startFunction(int function) { gameMap_->startFunction(function, false); }

void Gameplay::endFunction(int function, bool fade) { gameMap_->endFunction(function, fade); }

bool Gameplay::selectTarget(int function, Vec2 location) { return gameMap_->selectTarget(function, location); }

bool Gameplay::validTeleportLocation(Vec2 location) { return gameMap_->validTeleportLocation(location); }

// The teleport is the player's move of the turn: the model spends a charge and sends the avatar to
// the chosen node; its arrival ends the turn as a walk's does.
void Gameplay::teleportAvatar() {
    const Vec2 tile = gameMap_->teleportTile();
    if (trace::enabled()) {
        const std::string where = std::to_string(int(tile.x)) + "," + std::to_string(int(tile.y));
        trace::event("function-use " + std::to_string(constants::kFunctionTeleport) + " " + where);
        trace::event("avatar-teleport " + where);
    }
    turn_.apply(TurnEvent::TargetChosen);
    turn_.apply(TurnEvent::MoveStarted);
    moves_->teleportAvatar(gameMap_->teleportTile(), [this] { onPlayerTurnEnded(); });
    gameMap_->keepFunctionsInProfile();
    selectedFunction_ = gameplay::kNoFunction;
}

// Follows each accepted walk, whether it came from a tap, a swipe or a key. The HUD lock set here
// is released by onIATurnEnded() when the turn comes back to the player.
void Gameplay::playerMoveStarted() {
    functionsCooldownUpdate();
    turn_.apply(TurnEvent::MoveStarted);
    hud_->lockHud(true);
}

// Keys for the functions: 1, 2, 3 press a slot's button (opening the panel first), Tab opens or closes
// the panel, Escape cancels a selected function before it pauses. True when the key was one of these.
bool Gameplay::functionKey(const std::string& key) {
    const bool choosing = state() == TurnState::PlayerTurn || state() == TurnState::FunctionSelected ||
                          state() == TurnState::TacticalView;
    if (!choosing) return false;
    if (!mayAct()) return key != "Escape";  // taken and ignored; Escape still pauses
    for (int slot = 0; slot < 3; ++slot) {
        if (key != gameplay::kKeyFunctionSlots[slot]) continue;
        hud_->pressFunctionSlot(slot);
        return true;
    }
    if (key == gameplay::kKeyPanel) {
        hud_->togglePanel();
        return true;
    }
    if (key == "Escape" && state() == TurnState::FunctionSelected) {
        const function_rules::FunctionLoadout& functions = gameMap_->model().functions();
        for (int slot = 0; slot < function_rules::kSlots; ++slot)
            if (functions.slotFunction(slot) == selectedFunction_) hud_->pressFunctionSlot(slot);  // again: cancelled
        return true;
    }
    return false;
}

void Gameplay::onKeyPressed(const std::string& key) {
    if (state() == TurnState::LevelCompleted) {
        if (key == gameplay::kKeyContinue || key == gameplay::kKeyContinueKeypad) gameMap_->debrief()->pressContinue();
        return;
    }
    if (state() == TurnState::AlertWindow) {
        if (key == "Escape") alert_->requestClose();
        if (key == gameplay::kKeyContinue || key == gameplay::kKeyContinueKeypad) alert_->requestConfirm();
        return;
    }
    if (functionKey(key)) return;
    if (key == "Escape") {
        if (state() == TurnState::Paused)
            pause_->requestClose();
        else
            hudTouchButtonDelegate(hudButtonIndex(HudButton::Pause));
        return;
    }
    if (state() != TurnState::PlayerTurn || !mayAct()) return;
    if (key == gameplay::kKeyHint) {
        giveHint();
        return;
    }
    const std::optional<Direction> direction = player_moves::directionForKey(key);
    if (!direction || !moves_->validSwipe(*direction, moves_->avatarScreenPoint())) return;
    moves_->swipePlayer(*direction, [this] { onPlayerTurnEnded(); });
    playerMoveStarted();
}

// ---- swipes, cooldowns, music ---------------------------------------------------------------------

float Gameplay::GetAngleOfLineBetweenTwoPoints(Vec2 a, Vec2 b) {
    return player_moves::GetAngleOfLineBetweenTwoPoints(a, b);
}

// A touch that barely moved is a tap: its angle says nothing (a 3-unit wobble would otherwise move
// the avatar), so it sets no direction.
void Gameplay::swipeUpdate() {
    // The flag is used up by the first call after a release. A gesture already handled in
    // touchEndedInPlayerTurn() is therefore not read again by the next frame's call.
    if (!touchReleased_) return;
    touchReleased_ = false;
    if (!player_moves::beyondSwipeSlop(touchStart_, touchCurrent_)) return;
    const std::optional<Direction> direction =
        player_moves::swipeDirectionForAngle(GetAngleOfLineBetweenTwoPoints(touchStart_, touchCurrent_));
    // When the angle matches no direction the field keeps its value, which onTouchBegan() emptied
    // at the start of a gesture in the player's turn.
    if (direction) swipeDirection_ = direction;
}

// The level model counts the cooldowns down as the move starts; the profile and the HUD follow it.
void Gameplay::functionsCooldownUpdate() { gameMap_->keepFunctionsInProfile(); }

bool Gameplay::mayAct() const { return !gameMap_->actionInFlight(); }

void Gameplay::unlockHudAfterDelivery() {
    if (!deliveryLocksHud_ || !mayAct()) return;
    deliveryLocksHud_ = false;
    hud_->lockHud(false);
}

void Gameplay::updateMusic() {
    UserProfile* profile = UserProfile::getInstance();
    // With music off the rule is not consulted either, so it does not advance in the meantime.
    if (!profile->header().musicOn) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const MusicRule::Step step = music_.update(audio->isBackgroundMusicPlaying());
    if (step.startTrack) {
        // The name is read before nextMusic() below moves the profile on. If one step asks for
        // both, the current track plays and the following one is lined up.
        const std::string track = profile->musicName();
        audio->playBackgroundMusic(track);
        char line[160];
        // snprintf cuts a long track name so that the line fits in 159 characters plus the
        // terminator.
        std::snprintf(line, sizeof line, gameplay::kNowPlayingFormat, track.c_str());
        hud_->consoleMessageHud(line);
    }
    if (step.nextTrack) profile->nextMusic();
}

// ---- the per-frame update -------------------------------------------------------------------------

void Gameplay::update(float dt) {
    turn_.tick(dt);
    if (state() != TurnState::Paused) gameMap_->update(dt);
    switch (state()) {
        case TurnState::PlayerTurn:
            updateMusic();
            swipeUpdate();
            unlockHudAfterDelivery();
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
            updateLevelCompleted();
            break;
        default:
            break;
    }
}

// A capture or a full alert in the bots' turn comes from the level model as a lost attempt
// (onAttemptLostDelegate), while the turn's events are shown.
void Gameplay::startSecurityTurn() {
    turn_.apply(TurnEvent::SecurityStarted);
    gameMap_->processIA([this] { onIATurnEnded(); });
}

void Gameplay::updatePaused() {
    if (pause_->takeHintRequest()) giveHint();
    if (!pause_->closed()) return;
    pause_->disable();
    hud_->lockHud(false);
    turn_.apply(TurnEvent::PauseClosed);
    if (defeatWaitsForPause_) onShowLoseInterface();
}

void Gameplay::updateDefeat() {
    if (!lose_->finished()) return;
    restartLevel(true);
}

void Gameplay::updateAlertWindow() {
    if (!alert_->closed()) return;
    // The alert drops only when the window closed with a confirmed reduction; going back leaves
    // the model alone. The HUD is redrawn from the model's new value.
    if (alert_->reducesAlert()) {
        gameMap_->model().reduceAlert();
        if (trace::enabled()) trace::event("alert-reduced");
        hud_->showAlert(gameMap_->model().alert());
    }
    alert_->disable();
    turn_.apply(TurnEvent::AlertWindowClosed);
}

// ---- turn ends, death ------------------------------------------------------------------------------

// Both ends of a turn go through the state machine: a walk that ends during the pause changes the
// turn under the pause window, and nothing changes once the avatar is dead.
void Gameplay::onPlayerTurnEnded() { turn_.apply(TurnEvent::PlayerActionEnded); }

// A bots' turn that ends while the game is paused still sees a dead avatar: the defeat then waits
// under the pause window instead of handing a dead avatar back to the player.
void Gameplay::onIATurnEnded() {
    if (turn_.turnState() == TurnState::PlayerDead) return;
    if (gameMap_->model().attemptLost()) {
        playerDie(gameMap_->model().defeatType() == level_rules::kDefeatFullAlert);
        return;
    }
    turn_.apply(TurnEvent::SecurityEnded);
    if (state() == TurnState::PlayerTurn) hud_->lockHud(false);
}

void Gameplay::playerDie(bool fullAlert) {
    // A full alert and a kill by the bots can both report the same defeat. The first one wins, so
    // one sound at most is played and one defeat window is scheduled.
    if (turn_.turnState() == TurnState::PlayerDead) return;
    if (trace::enabled()) trace::event(std::string("defeat ") + (fullAlert ? "1" : "0"));
    hud_->showHud(false);
    turn_.apply(TurnEvent::PlayerDied);
    if (fullAlert) {
        lose_->setType(gameplay::kDefeatTypeFullAlert);
        UserProfile::getInstance()->playSoundEffect(constants::kSoundSystemShutdown);
    }
    // Holds the defeat window back for one second (kDefeatDelay), leaving the end of the attempt
    // visible in the level world.
    runAction(engine::Sequence::create(engine::DelayTime::create(gameplay::kDefeatDelay),
                                       engine::CallFunc::create([this] { onShowLoseInterface(); })));
}

// Only the top window is shown and takes touches and keys: a defeat that comes while the pause
// window is up waits under it, and shows once it is closed.
void Gameplay::onShowLoseInterface() {
    if (turn_.windowOpen(TurnState::Paused)) {
        defeatWaitsForPause_ = true;
        return;
    }
    defeatWaitsForPause_ = false;
    lose_->showWindow();
    lose_->start();
}

void Gameplay::restartLevel(bool afterDefeat) {
    turn_.apply(afterDefeat ? TurnEvent::DefeatFinished : TurnEvent::Restart);
    // Nothing is rewound in this layer: a restart builds a whole new scene with its own Gameplay
    // and switches to it.
    engine::Scene* next = createScene();
    if (!next) next = Desktop::createScene(0);  // the level's files went missing meanwhile
    scene_flow::switchTo(afterDefeat ? scene_flow::Switch::GameplayDefeatRestart : scene_flow::Switch::GameplayRestart,
                         next);
}

// ---- HUD buttons ------------------------------------------------------------------------------------

void Gameplay::pause() {
    if (state() == TurnState::Paused) return;  // already paused: the window is up
    turn_.apply(TurnEvent::PauseOpened);
    pause_->showWindow();
    hud_->lockHud(true);
}

void Gameplay::openAlertWindow() {
    turn_.apply(TurnEvent::AlertWindowOpened);
    alert_->showWindow();
}

void Gameplay::hudTouchButtonDelegate(int index) {
    const std::optional<HudButton> button = hudButtonFromIndex(index);
    if (!button) return;
    // While something of the turn is in flight only the pause acts.
    if (!choosingAction(state()) || (!mayAct() && *button != HudButton::Pause)) {
        if (*button == HudButton::Pause) pause();
        return;
    }
    pressButton(*button);
}

void Gameplay::pressButton(HudButton button) {
    switch (button) {
        case HudButton::Slot0:
        case HudButton::Slot1:
        case HudButton::Slot2: {
            const int previous = selectedFunction_;
            selectedFunction_ = gameMap_->model().functions().slotFunction(hudButtonIndex(button));
            if (trace::enabled() && validFunction(selectedFunction_))
                trace::event("function-select " + std::to_string(hudButtonIndex(button) + 1) + " " +
                             std::to_string(selectedFunction_));
            selectFunctionStep(previous);
            break;
        }
        case HudButton::Restart:
            restartLevel(false);
            break;
        case HudButton::TacticalOpen:
            gameMap_->tacticalViewMap(TacticalMode::Open);
            hud_->tacticalView(true);
            turn_.apply(TurnEvent::TacticalOpened);
            break;
        case HudButton::TacticalClose:
            gameMap_->tacticalViewMap(TacticalMode::Close);
            turn_.apply(TurnEvent::TacticalClosed);
            hud_->tacticalView(false);
            endFunction(selectedFunction_, false);
            selectedFunction_ = gameplay::kNoFunction;
            break;
        case HudButton::Pause:
            pause();
            break;
        case HudButton::AlertWindow:
            openAlertWindow();
            break;
    }
}

void Gameplay::selectFunctionStep(int previous) {
    if (!validFunction(selectedFunction_)) return;
    // With function 1 active, pressing a slot that holds 1 ends it and cancels the selection.
    // Pressing one that holds 2 ends 1 and starts 2, and no event is sent because the state is
    // already FunctionSelected.
    if (state() == TurnState::FunctionSelected) {
        endFunction(previous, false);
        if (previous == selectedFunction_)
            turn_.apply(TurnEvent::SelectionCancelled);  // tapping the selected function again cancels it
        else
            startFunction(selectedFunction_);
        return;
    }
    startFunction(selectedFunction_);
    turn_.apply(TurnEvent::FunctionSelected);
}

// ---- GameMapDelegate ------------------------------------------------------------------------------

void Gameplay::onLevelCompleted() {
    // Called once the debrief is on show. From here on update() watches for the level being left,
    // and the keyboard serves only the debrief's continue button.
    UserProfile::getInstance()->playSoundEffect(constants::kSoundSystemCompromised);
    hud_->showHud(false);
    turn_.apply(TurnEvent::LevelCompleted);
}

// The level model raised the alert (and counted it for challenge 2); the meter shows it.
void Gameplay::onIncreaseAlertDelegate(int /*amount*/) { hud_->showAlert(gameMap_->model().alert()); }

void Gameplay::onAttemptLostDelegate(int type) { playerDie(type == level_rules::kDefeatFullAlert); }

void Gameplay::onLoadLevelEndDelegate() { turn_.apply(TurnEvent::LoadLevelEnd); }

void Gameplay::onConsoleMessageDelegate(const std::string& text) { hud_->consoleMessageHud(text); }

void Gameplay::onInterfaceClosedDelegate() {
    // Undoes onInterfaceStartedDelegate(): the HUD returns and the machine goes back to the state
    // the level-world screen had covered.
    hud_->showHud(true);
    turn_.apply(TurnEvent::InterfaceClosed);
}

void Gameplay::onInterfaceStartedDelegate() {
    // Can run inside gameMap_->onTouchEnded() when a touch opens a screen, which is why
    // touchEndedInPlayerTurn() checks the state again after that call.
    hud_->showHud(false);
    turn_.apply(TurnEvent::InterfaceStarted);
}

void Gameplay::onInterfaceRefreshHudDelegate() { hud_->refresh(); }

// ---- the level's end -----------------------------------------------------------------------------
// The level world records the level, shows the debrief (telling this scene through onLevelCompleted)
// and, once a debrief button is pressed, leaves the level for the next screen.

// A lost attempt is never recorded (the model loses no attempt once the avatar stands on the exit).
void Gameplay::showDebrief() {
    if (gameMap_->model().attemptLost()) return;
    gameMap_->showDebrief();
}

void Gameplay::updateLevelCompleted() {
    // The map's state is polled each frame while the debrief is up; Completing is the sign that
    // the level is being left.
    if (gameMap_->state() == MapState::Completing) turn_.apply(TurnEvent::LevelLeft);
}

// ---- hints --------------------------------------------------------------------------------------------

// A hint is the next action of a fewest-moves win from where the player stands, solved on the level
// model; it is paid (and saved at once) only when it can be given — "no way out" costs nothing — and
// shown on the map once the pause is shut.
void Gameplay::giveHint() {
    const bool atRest = turn_.turnState() == TurnState::PlayerTurn && mayAct();
    if (!atRest) {
        hintMessage(gameplay::kKeyHintWait);
        return;
    }
    UserProfile* profile = UserProfile::getInstance();
    if (!progress::canAfford(profile->header().bitcoins, progress::kHintPrice)) {
        hintMessage(gameplay::kKeyHintNotEnough);
        return;
    }
    solver::Options options;
    options.stateCap = gameplay::kHintStateCap;
    const solver::Result result = solver::solve(gameMap_->model(), options);
    if (result.status != solver::Result::Status::Solved || result.actions.empty()) {
        if (trace::enabled()) trace::event("hint none");
        hintMessage(gameplay::kKeyHintNoWay);
        return;
    }
    progress::buyHint(*profile);
    profile->save();
    const solver::Action& next = result.actions.front();
    if (trace::enabled()) trace::event("hint " + solver::actionText(gameMap_->model(), next));
    if (turn_.windowOpen(TurnState::Paused)) pause_->requestClose();
    // A function's hint names the function on the console too (its own targeting line).
    if (next.kind == solver::Action::Kind::Function && validFunction(next.function))
        hud_->consoleMessageHud(LocalizationManager::getInstance()->getStringForKey(
            LocalizationManager::kSectionHud, constants::kFunctionKeys[next.function]));
    gameMap_->showHint(next.tile);
}

// In the pause window when it is up, else on the level's console.
void Gameplay::hintMessage(const char* key) {
    const std::string text = window_text::localized(key);
    if (turn_.windowOpen(TurnState::Paused))
        pause_->showMessage(text);
    else
        hud_->consoleMessageHud(text);
}
