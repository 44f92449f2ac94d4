#pragma once
// The server hacking screen: a coloured layer over the level holding the layout "minigame.csb",
// sized to the visible screen. Four target codes, four gathered slots beside them and a grid of
// fifteen code tiles that scrolls upward; the player drags tiles from the grid into the slots before
// the clock runs out, or pays the bypass. The rules live in game/model/Minigame; this screen asks
// them and animates what they report.
//
// The level world owns one screen per level, made hidden. To open it: setServerId(actor index); unless
// hacked() already, show it, reset() and load(). Each frame while it is open the level runs update(dt)
// and reads hacked() (success) or failed() (time ran out), then hides and resets it.
//
// The screen takes its touches itself: while it is shown it claims (and swallows) every touch that
// begins, so nothing under it hears them; touches act only while the game is being played. The mouse
// drags tiles as a finger does (the engine turns the mouse into touches).
//
// Timing, after load(): the first target appears after 1 s, the others 0.4 s apart; 0.4 s after the
// fourth the grid appears tile by tile, 0.1 s apart (rows bottom to top, columns left to right), and
// 0.1 s after the last tile play starts, or the tutorial runs first (the first game of a profile).

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Constants.h"
#include "game/model/Minigame.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Touch;
namespace ui {
class Text;
}
}  // namespace engine
class LabelAnimated;
class ServerCode;

namespace server_interface {
constexpr const char* kLayout = "minigame.csb";
// Names of the layout's children.
constexpr const char* kGridName = "scrollviewSlots";
constexpr const char* kTargetSlotPrefix = "targetSlot";      // + 1..4
constexpr const char* kGatheredSlotPrefix = "gatheredSlot";  // + 1..4
constexpr const char* kButtonBypass = "buttonBypass";
constexpr const char* kLabelBypass1 = "labelBypass1";
constexpr const char* kLabelBypass2 = "labelBypass2";
constexpr const char* kLabelTimer1 = "labelTimer1";
constexpr const char* kLabelTimer2 = "labelTimer2";
// The layer under the layout: the level shows dimly through it.
constexpr engine::Color4B kBackdrop{2, 6, 14, 200};
// Tiles in the target and gathered slots, and the dragged one.
constexpr float kTileInSlotX = 88.f;
constexpr float kTileInSlotY = 35.f;
constexpr float kSlotTileScale = 0.7f;
// The entry animation.
constexpr float kFirstTargetDelay = 1.f;
constexpr float kTargetStep = 0.4f;
constexpr float kGridTileStep = 0.1f;
// Play.
constexpr float kMismatchShownSeconds = 0.9f;
constexpr int kHideTag = 5510;  // the pending hide of a thrown-back tile
constexpr float kBlinkSeconds = 0.2f;
constexpr uint8_t kPulseLowOpacity = 100;
constexpr int kBlinkTag = 5511;
constexpr const char* kBypassFormat = "BYPASS (%iB)";
constexpr const char* kNoBitcoins = "NO BITCOINS";
// An offer the player cannot pay stays pressable (a press says "NO BITCOINS") but is drawn dim.
constexpr uint8_t kBypassDimOpacity = 90;
constexpr uint8_t kBypassDimShadowOpacity = 50;  // "labelBypass2", the magenta copy under the text
constexpr engine::Color3B kBypassDimTextColor{150, 110, 130};
constexpr engine::Color3B kTimerColor = constants::kColorPaleCyan;
constexpr engine::Color3B kTimerWarningColor = constants::kColorMagentaRed;
// The result labels: "hacked" and "hacked_failed" type themselves over the faded grid.
constexpr const char* kKeyHacked = "hacked";
constexpr const char* kKeyFailed = "hacked_failed";
constexpr float kResultFontSize = 50.f;
constexpr engine::Color3B kResultColor = constants::kColorGreen;
constexpr engine::Color3B kFailedResultColor = constants::kColorMagentaRed;  // "ACCESS DENIED" reads as a failure
constexpr float kResultOffsetX = 150.f;  // right of the screen's centre, over the grid
constexpr float kTypeInterval = 0.1f;
constexpr float kResultReadSeconds = 2.f;  // after the typing, before the level hears of the result
// The tutorial, in the layout's coordinates.
constexpr const char* kKeyTutorial = "tutorial_minigame";
constexpr float kTutorialFontSize = 25.f;
constexpr engine::Color3B kTutorialColor = constants::kColorPaleCyan;
constexpr float kTutorialTextWidth = 600.f;  // the text wraps at this width
constexpr float kTutorialLineSpacing = 12.f;
constexpr engine::Color4B kTutorialPlate{2, 6, 14, 225};
constexpr float kTutorialPlateMargin = 18.f;
constexpr float kTutorialTextX = 700.f;
constexpr float kTutorialTextY = 400.f;
constexpr int kTutorialTextTag = 1000;
constexpr float kTutorialTileX = 700.f;
constexpr float kTutorialTileY = 200.f;
constexpr float kTutorialDropX = 87.f;  // from the first gathered slot's position
constexpr float kTutorialDropY = -35.f;
constexpr float kTutorialStartDelay = 1.f;
constexpr float kTutorialMoveSeconds = 2.f;
constexpr float kTutorialEndDelay = 1.5f;
constexpr int kTutorialGridOpacity = 100;
constexpr int kTutorialTextZ = 1;  // over the layout, under the tile that shows the move
constexpr int kTutorialTileZ = 2;
// The screen's own timed steps, stopped by reset().
constexpr int kStepTag = 5512;
}  // namespace server_interface

class ServerInterface : public engine::LayerColor {
public:
    static ServerInterface* create();
    bool init() override;
    ~ServerInterface() override;

    /// Prepares a new game: nothing shown, the full clock, the slots open.
    void reset();
    /// Starts the entry animation.
    void load();
    void setServerId(int id) { game_->setServerId(id); }
    int serverId() const { return game_->serverId(); }
    /// The current server has been hacked (won, or bypassed).
    bool hacked() const { return game_->hacked(); }
    /// The game was lost: the clock ran out.
    bool failed() const { return game_->failed(); }
    /// The game in progress (or just over) was ended by paying the bypass.
    bool bypassed() const { return bypassed_; }
    /// One frame, run by the level while the screen is open: the clock and the scrolling grid.
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    /// The bypass button (on release).
    void onTouchButtonHack();

    void onVisibleSizeChanged() override;

    // Inspection.
    const Minigame& game() const { return *game_; }
    MinigameState state() const { return game_->state(); }
    engine::Node* root() const { return root_; }
    /// A named node of the layout, or null.
    engine::Node* child(const std::string& name) const;
    engine::ui::Text* label(const std::string& name) const;
    ServerCode* gridTile(int index) const { return grid_[size_t(index)]; }
    ServerCode* targetTile(int slot) const { return targets_[size_t(slot)]; }
    ServerCode* gatheredTile(int slot) const { return gathered_[size_t(slot)]; }
    ServerCode* draggedTile() const { return dragged_; }
    ServerCode* tutorialTile() const { return tutorialTile_; }
    LabelAnimated* hackedLabel() const { return hackedLabel_; }
    LabelAnimated* failedLabel() const { return failedLabel_; }

private:
    void loadLayout();
    void fillCaptions();
    void layOutInVisibleArea();
    void registerTouches();
    void createTiles();
    void createResultLabels();
    void addUntinted(engine::Node* node);
    engine::Node* slotNode(const char* prefix, int slot) const;

    void after(float seconds, const std::function<void()>& step);
    void showTarget(int slot);
    void showGridTile(int index);
    void startPlayOrTutorial();
    void startTutorial();
    engine::Node* createTutorialText() const;
    void endTutorial();

    void play(const MinigameEvents& events);
    void showTimer();
    void startWarningBlink();
    void showDroppedTile(int slot, int code);
    void win();
    void fail();
    void typeResult(LabelAnimated* label, const std::function<void()>& afterReading);
    void refreshGeometry();
    engine::Vec2 toScreen(engine::Vec2 world) const;
    void setBypassText(const std::string& text);
    void stopBypassBlinking();
    /// Dims the bypass offer when the player's balance cannot pay it, and lights it again when it can.
    void showBypassAffordable(bool affordable);

    std::unique_ptr<Minigame> game_;
    engine::Node* root_ = nullptr;
    engine::Node* gridNode_ = nullptr;
    std::array<ServerCode*, minigame_rules::kGridTiles> grid_{};
    std::array<ServerCode*, minigame_rules::kSlots> targets_{};
    std::array<ServerCode*, minigame_rules::kSlots> gathered_{};
    ServerCode* dragged_ = nullptr;
    ServerCode* tutorialTile_ = nullptr;
    LabelAnimated* hackedLabel_ = nullptr;
    LabelAnimated* failedLabel_ = nullptr;
    bool bypassed_ = false;
    uint8_t secondBypassOpacity_ = 255;  // the layout's: the warning's pulse leaves it dimmed
    engine::Color3B bypassTextColor_ = engine::Color3B::white();  // the layout's colour of "labelBypass1"
    uint8_t bypassButtonOpacity_ = 255;
};
