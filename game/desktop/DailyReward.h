#pragma once
// The daily reward window: announces the bitcoins that the desktop has just paid (the desktop pays
// them and saves the profile before this window shows) and offers a rewarded video for a bonus. The
// video button wakes up after a countdown that starts when the desktop is built: five steps of 2 s,
// each showing the steps left. Accepting after a video watched to its end adds the bonus (saved with
// the next save of any screen) and closes the window.

#include "game/desktop/DesktopWindow.h"

namespace daily_reward {
inline constexpr const char* kLayout = "desktopScreenReward.csb";
inline constexpr int kCountdownStart = 5;
inline constexpr float kCountdownStepSeconds = 2.f;
inline constexpr uint8_t kVideoWaitingOpacity = 120;
}  // namespace daily_reward

class DailyReward : public DesktopWindow {
public:
    static DailyReward* create();
    bool init() override;

    /// One countdown step: shows `count` and schedules the next, or wakes the video button at 0.
    void onShowCounter(int count);
    /// "buttonVideo": stops the music, hides the button and shows a video when one can be shown.
    void onTouchVideo();
    /// "buttonAccept": the bonus for a watched video, then closes as the close button does.
    void onTouchAccept();

private:
    void setTexts();
    void bindButtons();
};
