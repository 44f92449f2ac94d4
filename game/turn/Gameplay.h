#pragma once
// The level scene's main layer: owns the level world (GameMap), the HUD and the pause, defeat and
// alert windows; turns touches, swipes, keys and HUD buttons into player actions; runs the turn loop
// (the player acts, the bots take their turn, the player again); plays the background music; shows
// the defeat the level model decides (a capture, a full alert: onAttemptLostDelegate).
//
// The player's next move, swipe or function is taken only when nothing of the turn is in flight
// (GameMap::actionInFlight): no function delivery travelling, no walk, no teleport, no vanish through
// the exit. The model settles every decision when the player acts; the animations only show it.
//
// Turn loop: PlayerTurn -> (move) PlayerMoving -> (avatar arrived) PlayerActionEnded -> (next
// frame) SecurityTurn -> (bots done) PlayerTurn. The state changes only through the turn state
// machine (game/model/TurnStateMachine.h), which keeps the pause and alert windows and the level
// world's screens on a stack. The level world reports through GameMapDelegate, the HUD through
// HudDelegate. The windows are game/windows' Pause, LoseInterface and AlertInterface.
//
// Keys in the player's turn move the avatar like swipes: Left / A up-left (direction 0), Right / D
// down-right (1), Up / W up-right (2), Down / S down-left (3). Escape is the pause button, and
// closes the pause window while it is shown. H asks for a hint, as the pause window's hint button
// does. In the alert window Return confirms and Escape goes back. On the debrief, Return presses
// continue.
//
// Touches go to the level world too, which takes those on its servers, hubs and hacking screen.

#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "game/world/GameMapDelegate.h"
#include "game/world/HudDelegate.h"
#include "game/model/LevelModel.h"
#include "game/model/LevelTypes.h"
#include "game/model/TurnStateMachine.h"
#include "game/turn/MusicRule.h"

namespace engine {
class Touch;
}

class GameMap;
class GameMapMoves;
class GameplayHud;
class GameplayWindow;

namespace gameplay {
constexpr const char* kNowPlayingFormat = "> Now playing : %s - by Orvendal";
constexpr float kDefeatDelay = 1.f;
constexpr int kDefeatTypeFullAlert = level_rules::kDefeatFullAlert;
constexpr int kNoFunction = -1;
constexpr const char* kKeyContinue = "Return";
constexpr const char* kKeyFunctionSlots[3] = {"1", "2", "3"};
constexpr const char* kKeyPanel = "Tab";
constexpr const char* kKeyHint = "H";
// A hint's texts (strings section general) and how far its search may go before it gives up.
constexpr const char* kKeyHintNotEnough = "hint_not_enough";
constexpr const char* kKeyHintNoWay = "hint_no_way";
constexpr const char* kKeyHintWait = "hint_wait";
constexpr size_t kHintStateCap = 200000;
constexpr const char* kKeyContinueKeypad = "Keypad_Enter";  // as the input path names it: spaces are '_'
// Draw orders of the scene's parts.
constexpr int kGameMapZ = 0;
constexpr int kHudZ = 10;
constexpr int kWindowsZ = 20;
}  // namespace gameplay

class Gameplay : public engine::Layer, public HudDelegate, public GameMapDelegate {
public:
    /// A new scene holding a new Gameplay for the profile's current level; null when the level's
    /// map cannot be loaded.
    static engine::Scene* createScene();
    static Gameplay* create();
    bool init() override;

    // --- input -----------------------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);
    void onKeyPressed(const std::string& key);
    bool functionKey(const std::string& key);

    void update(float dt) override;

    // --- HudDelegate ----------------------------------------------------------------------------
    void hudTouchButtonDelegate(int button) override;

    // --- GameMapDelegate ------------------------------------------------------------------------
    void onLevelCompleted() override;
    void onIncreaseAlertDelegate(int amount) override;
    void onLoadLevelEndDelegate() override;
    void onConsoleMessageDelegate(const std::string& text) override;
    void onInterfaceClosedDelegate() override;
    void onInterfaceStartedDelegate() override;
    void onInterfaceRefreshHudDelegate() override;
    void onAttemptLostDelegate(int type) override;

    // --- the turn loop ----------------------------------------------------------------------------
    void onPlayerTurnEnded();
    void onIATurnEnded();
    void playerDie(bool fullAlert);
    void onShowLoseInterface();
    void updateMusic();
    void swipeUpdate();
    void functionsCooldownUpdate();
    /// Nothing of the turn is in flight (GameMap::actionInFlight): the player's next move, swipe or
    /// function is taken only then.
    bool mayAct() const;
    static float GetAngleOfLineBetweenTwoPoints(engine::Vec2 a, engine::Vec2 b);

    // --- inspection --------------------------------------------------------------------------------
    TurnState state() const { return turn_.state(); }
    /// The state that comes back when the topmost window closes.
    TurnState savedState() const { return turn_.savedState(); }
    GameMap* gameMap() const { return gameMap_; }
    GameMapMoves* moves() const { return moves_; }
    GameplayHud* hud() const { return hud_; }
    GameplayWindow* pauseWindow() const { return pause_; }
    GameplayWindow* loseWindow() const { return lose_; }
    GameplayWindow* alertWindow() const { return alert_; }
    int selectedFunction() const { return selectedFunction_; }
    std::optional<Direction> swipeDirection() const { return swipeDirection_; }

private:
    void createLevelWorld();
    void createHudAndWindows();
    template <class Window>
    GameplayWindow* addWindow(Window* window, const char* name);
    void registerInput();

    // Player actions.
    void touchEndedInPlayerTurn(engine::Vec2 location);
    void touchEndedWhileTargeting(engine::Vec2 location);
    /// The common steps after a move has started: cooldowns, the moving state, the HUD locked.
    void playerMoveStarted();
    void selectFunctionStep(int previous);
    void pressButton(HudButton button);
    void pause();
    void openAlertWindow();

    // The per-frame steps by state.
    void startSecurityTurn();
    void updatePaused();
    void updateDefeat();
    void updateAlertWindow();
    void updateLevelCompleted();
    void restartLevel(bool afterDefeat);

    // The functions: the level world shows the targets and uses them; the teleport is a move.
    void startFunction(int function);
    void endFunction(int function, bool fade);
    bool selectTarget(int function, engine::Vec2 location);
    void teleportAvatar();
    bool validTeleportLocation(engine::Vec2 location);

    void showDebrief();
    /// The HUD locked by a bot function's use opens again once its delivery has shown the effect.
    void unlockHudAfterDelivery();
    /// The pause window's hint (or the key H): paid, solved from the level as it stands, and shown.
    void giveHint();
    void hintMessage(const char* key);

    TurnStateMachine turn_;
    GameMap* gameMap_ = nullptr;     // child
    GameMapMoves* moves_ = nullptr;  // child of the level world
    GameplayHud* hud_ = nullptr;     // child
    GameplayWindow* pause_ = nullptr;
    GameplayWindow* lose_ = nullptr;
    GameplayWindow* alert_ = nullptr;
    int selectedFunction_ = gameplay::kNoFunction;
    bool touchReleased_ = false;
    bool deliveryLocksHud_ = false;
    bool defeatWaitsForPause_ = false;
    std::optional<Direction> swipeDirection_;
    engine::Vec2 touchStart_;
    engine::Vec2 touchCurrent_;
    MusicRule music_;
};
