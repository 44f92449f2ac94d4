#pragma once
// The pause window ("pause.csb" over the level, dimmed black at alpha 220): the player's balance, the
// level's challenges, each "OK" when the profile already holds it for this level and "Pending"
// (dimmed) otherwise, and three buttons: resume closes the window (the level scene then returns to the
// state it paused), stop leaves the level, and the hint asks the level scene for the next action of a
// fewest-moves win (it costs bitcoins; the level scene says when it cannot give one).
//
// The challenges are read once, when the window is built, from the mission's network file: the
// level's entry gives three challenge ids (-1 for an empty slot) and the turn limit of challenge 7.
// Lines beyond the level's challenges are hidden. The texts are filled each time the window shows,
// so the balance is the current one.

#include <cstdint>

#include "engine/scene/Scene.h"
#include "game/model/Challenges.h"
#include "game/world/LevelScreens.h"
#include "game/windows/WindowLayout.h"

namespace pause_window {
constexpr const char* kLayout = "pause.csb";
constexpr uint8_t kBackdropAlpha = 220;
constexpr int kChallengeLines = 3;
// Keys of the localized texts (section general).
constexpr const char* kKeyHeader = "pause_header";
constexpr const char* kKeyResume = "button_resume";
constexpr const char* kKeyStop = "button_stop";
constexpr const char* kKeyHint = "button_hint";
constexpr const char* kTraceName = "pause";
}  // namespace pause_window

class Pause : public engine::LayerColor, public GameplayWindow {
public:
    static Pause* create();
    bool init() override;

    /// Shows the window with the current balance and the level's challenge lines.
    void show();
    bool close() const { return close_; }
    /// Hides the window and clears the close flag.
    void disabled();

    // The buttons' handlers (after their tap sound).
    void onButtonResume();
    /// Leaves the level (once; a second press while the screen fades does nothing).
    void onButtonStop();
    /// Asks the level scene for a hint (which it may refuse with a message).
    void onButtonHint() { hintRequested_ = true; }

    /// The level's challenge ids and turn limit, as read when the window was built.
    const LEVEL_CHALLENGES& levelChallenges() const { return challenges_; }
    /// The number of challenge ids that are not -1.
    int challengeCount() const { return challengeCount_; }
    bool leaving() const { return leaving_; }

    const WindowLayout& layout() const { return layout_; }
    void onVisibleSizeChanged() override;

    // --- GameplayWindow ---------------------------------------------------------------------------
    engine::Node* windowNode() override { return this; }
    void showWindow() override { show(); }
    void setType(int) override {}
    void start() override {}
    bool closed() const override { return close(); }
    bool finished() const override { return false; }
    bool reducesAlert() const override { return false; }
    void disable() override { disabled(); }
    /// Escape: as the resume button.
    void requestClose() override;
    void requestConfirm() override {}
    bool takeHintRequest() override;
    void showMessage(const std::string& text) override;

private:
    void readLevelChallenges();
    void fillTexts();
    void fillChallengeLine(int slot, int id);

    WindowLayout layout_;
    LEVEL_CHALLENGES challenges_;
    int challengeCount_ = 0;
    bool close_ = false;
    bool leaving_ = false;
    bool hintRequested_ = false;
};
