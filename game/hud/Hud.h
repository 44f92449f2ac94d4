#pragma once
// The level's heads-up display, on the layout "HUD.csb" sized to the visible screen: the alert bar
// with its reduce button, restart and pause, the button that opens the function panel (it carries
// the loadout's logos and compact cooldowns), the panel's three function buttons with their charges,
// cooldown dots and status, the console, and the new-function hint's two arrows.
//
// It holds no game rules: it reads the loadout, charges and cooldowns from the profile, shows the
// alert level it is told, and reports every press to its delegate with the button's id (HudButton).
// Every button acts on a release inside it, after the tap sound.
//
// A function selection goes: panel button (id 4) -> function button (id 0..2, highlighted; the same
// button again clears the highlight) -> the level takes the target, locks the HUD and closes the
// panel -> 0.2 s later the panel is gone (id 5).

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "game/model/FunctionRules.h"
#include "game/world/LevelScreens.h"

namespace engine {
class ActionTimeline;
class Sprite;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class HudConsole;
class HudDelegate;
class HudTacticalView;

namespace hud {
constexpr const char* kLayout = "HUD.csb";
constexpr const char* kSheet = "HUD.plist";
constexpr const char* kPanelArrowLayout = "tutorialArrow1.csb";
constexpr const char* kSlotArrowLayout = "tutorialArrow2.csb";
constexpr const char* kArrowAnimation = "animLoop";
inline const engine::Vec2 kPanelArrowOffset{-50.f, 90.f};  // from the panel button
inline const engine::Vec2 kSlotArrowOffset{-210.f, 40.f};  // from the panel button, at the first slot

constexpr int kSlots = 3;
constexpr int kFunctions = 6;
constexpr int kCooldownDots = 5;
constexpr int kAlertSegments = 10;
constexpr int kAlertMax = 10;
constexpr int kAlertBlinkLevel = 5;  // from here the whole bar blinks
constexpr int kNoButton = -1;
// Drawing order inside the HUD: the tactical frame over the map, the console over the frame, and the
// layout (alert bar, buttons, function panel) over both, so that no open panel is drawn over.
constexpr int kTacticalViewZ = -2;
constexpr int kConsoleZ = -1;
constexpr int kLayoutZ = 0;
/// The console's lines end this far left of the open function panel, so that none runs under it.
constexpr float kConsolePanelGap = 16.f;
constexpr const char* kFunctionsPanel = "functionsNode";
constexpr int kEmptySlot = -1;

constexpr uint8_t kDimmed = 20;
constexpr uint8_t kOpaque = 255;
constexpr float kPanelFadeSeconds = 0.2f;
constexpr float kPanelBlinkSeconds = 0.4f;     // the panel button, while the hint points at it
constexpr float kReduceBlinkSeconds = 1.f;     // the reduce button, while there is alert to reduce
constexpr float kSegmentBlinkSeconds = 0.5f;   // the alert bar, from level 5

constexpr const char* kSegmentBackFrame = "spriteHUDAlertBarBack.png";
constexpr const char* kSegmentFillFrame = "spriteHUDAlertBarFill.png";
constexpr const char* kFailureKey = "system_failure";
// The layout's captions and the keys of their texts (section "hud").
constexpr const char* kCaptions[][2] = {{"labelShowFunctions", "hud_functions"},
                                        {"labelFunctionsTitle", "hud_functions_title"},
                                        {"labelReduceAlert", "hud_reduce_alert"}};
constexpr const char* kFailureFont = "commodore64.ttf";
constexpr float kFailureFontSize = 25.f;
inline const engine::Color3B kFailureColour{213, 245, 250};
constexpr float kSegmentGap = 2.f;     // the bar is (segment + this) x 10 wide
constexpr float kSegmentShift = 20.f;  // the bar starts this much left of the label's end

// A slot's status line. (The empty text was once written as the escape character followed by "mpty",
// which draws as a missing glyph and "mpty": it reads "Empty".)
constexpr const char* kStatusEmpty = "Empty";
constexpr const char* kStatusNotLoaded = "Not loaded";
constexpr const char* kStatusCooldown = "Cooldown";
constexpr const char* kStatusReady = "Ready";
constexpr const char* kStockNone = " ";
}  // namespace hud

class Hud : public engine::Layer, public GameplayHud {
public:
    /// A HUD ready for the level: built from the profile's loadout, unlocked, alert 0. The level
    /// scene then shows the level model's loadout (showFunctions).
    static Hud* create();
    bool init() override;
    ~Hud() override;

    void setDelegate(HudDelegate* delegate) { delegate_ = delegate; }
    HudDelegate* getDelegate() const { return delegate_; }
    /// The tactical view, a child of the HUD from then on.
    void setTacticalView(HudTacticalView* view);

    // --- what the level tells the HUD ------------------------------------------------------------
    /// Sets every function button for the turn: usable buttons only while unlocked.
    void lock(bool locked);
    /// Re-reads the loadout: logos, icons and charges.
    void refresh() override;
    void refreshButton(int slot);
    void increaseAlert(int amount);
    void reduceAlert();
    bool fullSystemAlert() const { return alertLevel_ >= hud::kAlertMax; }
    void closeButtonsHud();
    /// Shows `text` on the console as it is.
    void consoleMessage(const std::string& text);
    /// Shows the translation of `key` (strings section "hud") on the console.
    void consoleMessageKey(const std::string& key);
    void tacticalView(bool open) override;
    /// The tactical view has closed.
    void onTacticalViewEnd() { pressedButton_ = hud::kNoButton; }
    void pressedButtonFunction(int slot);

    // --- the buttons' handlers ---------------------------------------------------------------------
    void onTouchFunction1() { onTouchFunction(0); }
    void onTouchFunction2() { onTouchFunction(1); }
    void onTouchFunction3() { onTouchFunction(2); }
    void onTouchRestart();
    void onTouchPause();
    void onTouchReduceAlertButton();
    void onTouchFXButton();
    void onTouchCloseFXButton() { closeButtonsHud(); }
    void onHideHudButtons();

    // --- GameplayHud: the level scene's side ------------------------------------------------------
    engine::Node* hudNode() override { return this; }
    void setHudDelegate(HudDelegate* delegate) override { setDelegate(delegate); }
    void lockHud(bool locked) override { lock(locked); }
    void showHud(bool visible) override { setVisible(visible); }
    /// The level translates its console lines itself: they are shown as they come.
    void consoleMessageHud(const std::string& text) override { consoleMessage(text); }
    /// The bar follows the level's alert: down to 0 empties it, up fills it by the difference.
    void showAlert(int level) override;
    void closeButtons() override { closeButtonsHud(); }
    void pressFunctionSlot(int slot) override;
    /// The buttons show these slots, charges and cooldowns from now on, and ask them whether a
    /// function may be used (null: the profile's, as the HUD was built).
    void showFunctions(const function_rules::FunctionLoadout* functions) override;
    void togglePanel() override;
    /// The function panel is shown and not closing.
    bool panelOpen() const;

    void onVisibleSizeChanged() override;

    // --- inspection --------------------------------------------------------------------------------
    int alertLevel() const { return alertLevel_; }
    /// The last lock the level asked for (its buttons are refused while locked).
    bool locked() const { return locked_; }
    int pressedButton() const { return pressedButton_; }
    bool functionTutorialActive() const { return functionTutorialActive_; }
    bool functionTutorialShown() const { return functionTutorialShown_; }
    engine::Node* layout() const { return layout_; }
    /// A named node of the layout, or null.
    engine::Node* child(const std::string& name) const;
    engine::ui::Button* button(const std::string& name) const;
    engine::ui::Button* functionButton(int slot) const;
    engine::Sprite* alertSegment(int index) const { return segments_[index]; }
    engine::Node* failureLabel() const { return failureLabel_; }
    engine::Node* panelArrow() const { return arrows_[0].node; }
    engine::Node* slotArrow() const { return arrows_[1].node; }
    HudConsole* console() const { return console_; }

private:
    struct Arrow {
        engine::Node* node = nullptr;
        engine::ActionTimeline* timeline = nullptr;  // retained
    };

    void loadLayout();
    void layOutInVisibleArea();
    /// Gives the console the width left of the open function panel.
    void fitConsoleBesidePanel();
    void fillCaptions();
    void bindButtons();
    void connect(const std::string& name, void (Hud::*handler)());
    void setUpFunctionButtons();
    void createArrows();
    void createAlertBar();
    void placeAlertBar();

    int slotFunction(int slot) const;
    const function_rules::FunctionLoadout& functions() const { return *functions_; }
    void takeFunctionsFromProfile();
    bool anySlotLoaded() const;
    void onTouchFunction(int slot);
    void press(int id);
    void lockSlot(int slot, bool locked);
    void showFunctionIcon(int slot);
    void iconsMinize();
    void updateCooldownMinize(int slot);
    void updateCooldown(int slot);
    void showDots(engine::Node* holder, const char* backPattern, const char* fillPattern, int cooldown);
    void startFunctionTutorial();
    void showArrow(Arrow& arrow, engine::Vec2 offset);
    void hideArrow(Arrow& arrow);
    void setButtonUsable(const char* name, bool usable);
    bool usable(const std::string& name) const;
    void showReduceAlertBlinking();
    void showAlertSegments();

    HudDelegate* delegate_ = nullptr;
    function_rules::FunctionLoadout ownFunctions_;  // the profile's, until the level shows its own
    const function_rules::FunctionLoadout* functions_ = &ownFunctions_;
    HudTacticalView* tacticalView_ = nullptr;
    engine::Node* layout_ = nullptr;
    HudConsole* console_ = nullptr;
    engine::Node* failureLabel_ = nullptr;
    engine::Sprite* segments_[hud::kAlertSegments] = {};
    Arrow arrows_[2];  // 0 points at the panel button, 1 at the first function button
    int alertLevel_ = 0;
    bool locked_ = false;
    int pressedButton_ = hud::kNoButton;
    bool functionTutorialActive_ = false;
    bool functionTutorialShown_ = false;
};
