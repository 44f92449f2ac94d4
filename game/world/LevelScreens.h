#pragma once
// What the level scene asks of the HUD (game/hud/Hud.h) and of its three windows (pause, defeat,
// alert: game/windows).

#include <string>

#include "engine/scene/Node.h"
#include "game/model/FunctionRules.h"

class HudDelegate;

class GameplayHud {
public:
    virtual ~GameplayHud() = default;
    virtual engine::Node* hudNode() = 0;
    virtual void setHudDelegate(HudDelegate* delegate) = 0;
    /// A locked HUD ignores its buttons (while the avatar moves and the bots act).
    virtual void lockHud(bool locked) = 0;
    virtual void showHud(bool visible) = 0;
    virtual void consoleMessageHud(const std::string& text) = 0;
    virtual void refresh() = 0;
    /// Shows the alert meter at `level` (0..10). The meter's rule (it rises, stops at 10, a full
    /// meter loses the attempt, a reduction empties it) is the level model's.
    virtual void showAlert(int level) = 0;
    virtual void tacticalView(bool open) = 0;
    virtual void closeButtons() = 0;
    /// The keyboard's way to a function button (slot 0..2): the panel opens when it is closed, then
    /// the slot's button is pressed when it may be.
    virtual void pressFunctionSlot(int slot) = 0;
    /// Opens the function panel, or closes it when it is open (when its button may be used).
    virtual void togglePanel() = 0;
    /// The loadout, charges and cooldowns the buttons show and test (the level model's); the HUD
    /// keeps the pointer, which must outlive it or be replaced.
    virtual void showFunctions(const function_rules::FunctionLoadout* functions) = 0;
};

/// A window of the level scene. The pause and alert windows report closed; the defeat window
/// reports finished once its sequence has played.
class GameplayWindow {
public:
    virtual ~GameplayWindow() = default;
    virtual engine::Node* windowNode() = 0;
    virtual void showWindow() = 0;
    /// The defeat window's type: 0 caught, 1 the alert meter filled.
    virtual void setType(int type) = 0;
    virtual void start() = 0;
    virtual bool closed() const = 0;
    virtual bool finished() const = 0;
    /// The alert window was closed by buying an alert reduction.
    virtual bool reducesAlert() const = 0;
    /// Hides the window and forgets that it was closed.
    virtual void disable() = 0;
    /// Closes the window as its own close button would (Escape on the pause and alert windows).
    virtual void requestClose() = 0;
    /// Confirms as the window's confirm button would (Return on the alert window); a window without
    /// one ignores it.
    virtual void requestConfirm() = 0;
    /// The player asked the window for a hint (the pause window's hint button), once; the level
    /// scene answers with showMessage or closes the window to show the hint on the map.
    virtual bool takeHintRequest() { return false; }
    /// A line the window shows for the player (a hint refused, a level that cannot be won any more).
    virtual void showMessage(const std::string& /*text*/) {}
};

