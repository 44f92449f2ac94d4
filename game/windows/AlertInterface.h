#pragma once
// The alert window ("popup.csb" over the level, dimmed black at alpha 180): the player may pay 500
// bitcoins to empty the alert meter. With at least 500 it says the balance, offers the reduction and
// asks to confirm; with less it says the balance and that it is not enough, and confirming does
// nothing. Back closes it. The level scene polls close() while the window is up; when it reports
// reduceAlert() it empties the meter, then calls disabled().
//
// Keyboard: the level scene passes Return as confirm and Escape as back (requestConfirm,
// requestClose).

#include <cstdint>
#include <string>

#include "engine/scene/Scene.h"
#include "game/model/Progress.h"
#include "game/world/LevelScreens.h"
#include "game/windows/WindowLayout.h"

namespace alert_window {
constexpr const char* kLayout = "popup.csb";
constexpr uint8_t kBackdropAlpha = 180;
/// "labelEnough" sits this far below its place in the layout (its text runs one line longer).
constexpr float kEnoughLabelDrop = 35.f;
constexpr uint8_t kFullOpacity = 255;
constexpr uint8_t kUnaffordableOpacity = 90;
// Keys of the localized texts (section general).
constexpr const char* kKeyBitcoinsHave = "bitcoins_have";
constexpr const char* kKeyReduceAlert = "reduce_alert";
constexpr const char* kKeyConfirm = "confirm";
constexpr const char* kKeyNotEnough = "bitcoins_not_enough";
constexpr const char* kKeyButtonBack = "button_back";
constexpr const char* kKeyButtonConfirm = "button_confirm";
constexpr const char* kTraceName = "alert";
}  // namespace alert_window

class AlertInterface : public engine::LayerColor, public GameplayWindow {
public:
    static AlertInterface* create();
    bool init() override;

    /// Shows the window with the text for the player's balance.
    void show();
    bool close() const { return close_; }
    /// The window was closed by paying for the reduction.
    bool reduceAlert() const { return reduce_; }
    /// Hides the window and clears both flags.
    void disabled();

    // The buttons' handlers (after their tap sound).
    void onButtonConfirm();
    void onButtonBack();

    /// Whether a balance pays for the reduction.
    static bool affordable(int bitcoins) { return progress::canAfford(bitcoins, progress::kAlertReductionPrice); }
    /// The two texts for a balance: the offer (enough) and the refusal (not enough).
    static std::string offerText(int bitcoins);
    static std::string refusalText(int bitcoins);

    const WindowLayout& layout() const { return layout_; }
    void onVisibleSizeChanged() override;

    // --- GameplayWindow ---------------------------------------------------------------------------
    engine::Node* windowNode() override { return this; }
    void showWindow() override { show(); }
    void setType(int) override {}
    void start() override {}
    bool closed() const override { return close(); }
    bool finished() const override { return false; }
    bool reducesAlert() const override { return reduceAlert(); }
    void disable() override { disabled(); }
    void requestClose() override;
    void requestConfirm() override;

private:
    void fillTexts();

    WindowLayout layout_;
    bool reduce_ = false;
    bool close_ = false;
};
