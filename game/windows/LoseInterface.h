#pragma once
// The defeat window: the level dimmed black at alpha 220, and the cause typed out in the middle of
// the screen, one character every 0.1 s ("detected" when the alert filled up, "deleted" when a bot
// caught the avatar). When the last character is shown it plays the deleted sound and reports
// finished; the level scene then starts the level again.
//
// A text the typewriter cannot end (missing, one character long, or ending in a line break) and a
// missing font still finish, after the time the typing would have taken: the defeat must never leave
// the player on a dark screen.

#include <cstdint>
#include <string>

#include "engine/scene/Scene.h"
#include "game/world/LevelScreens.h"

class LabelAnimated;

namespace lose_window {
constexpr uint8_t kBackdropAlpha = 220;
constexpr int kTypeDeleted = 0;
constexpr int kTypeDetected = 1;
constexpr float kFontSize = 50.f;
constexpr float kTypeInterval = 0.1f;
constexpr const char* kKeyDetected = "detected";
constexpr const char* kKeyDeleted = "deleted";
constexpr const char* kTraceName = "defeat";
}  // namespace lose_window

class LoseInterface : public engine::LayerColor, public GameplayWindow {
public:
    static LoseInterface* create();
    bool init() override;

    /// 0 caught and deleted, 1 the alert filled up.
    void loseType(int type) { type_ = type; }
    int type() const { return type_; }
    /// Shows the window and types the cause (once).
    void showLose();
    bool finish() const { return finished_; }

    /// The typed text, or null before showLose (or without the font).
    LabelAnimated* label() const { return label_; }
    /// The text for a defeat type.
    static std::string causeText(int type);
    /// Whether the typewriter runs its follow-up at the end of the label's text.
    static bool typewriterEnds(const LabelAnimated& label);

    void onVisibleSizeChanged() override;

    // --- GameplayWindow ---------------------------------------------------------------------------
    engine::Node* windowNode() override { return this; }
    void showWindow() override { setVisible(true); }
    void setType(int type) override { loseType(type); }
    void start() override { showLose(); }
    bool closed() const override { return false; }
    bool finished() const override { return finish(); }
    bool reducesAlert() const override { return false; }
    void disable() override { setVisible(false); }
    void requestClose() override {}
    void requestConfirm() override {}

private:
    void placeLabel();
    void onTyped();

    LabelAnimated* label_ = nullptr;  // child
    int type_ = lose_window::kTypeDeleted;
    bool shown_ = false;
    bool finished_ = false;
};
