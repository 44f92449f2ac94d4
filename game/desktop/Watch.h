#pragma once
// The bitcoin transfer window: moves the bitcoins that the video service earned outside the game
// (kept under "savedBitcoins" in the key-value store) into the profile. initialize() refreshes its
// texts before each opening: with nothing saved it says so and offers no accept button.

#include "game/desktop/DesktopWindow.h"

namespace watch_window {
inline constexpr const char* kLayout = "desktopScreenReward.csb";
inline constexpr const char* kSavedBitcoinsKey = "savedBitcoins";
inline constexpr int kCompletedTag = 1000;
inline constexpr float kCompletedFontSize = 30.f;
inline constexpr float kBlinkSeconds = 0.2f;
/// The accept button moves into the place the hidden video button leaves.
inline constexpr float kAcceptShiftX = -120.f;
inline constexpr float kAcceptShiftY = -30.f;
/// The bitcoins waiting in the key-value store (0 when there are none).
int savedBitcoins();
}  // namespace watch_window

class Watch : public DesktopWindow {
public:
    static Watch* create();
    bool init() override;

    /// The texts for the bitcoins saved now.
    void initialize();
    /// "buttonAccept": transfers and saves, then blinks the completion text.
    void onTouchAccept();

private:
    void addCompletionText();
    void arrangeButtons();
};
