/*
 * Shows the daily reward and offers a video that adds a bonus to it. init fills the texts, puts
 * the video button to sleep, binds both buttons and starts a countdown that reschedules itself
 * until the button wakes. Touching the video button only starts the video; the bonus is paid in
 * onTouchAccept, once the video service reports a finished one. The daily amount itself is not
 * paid here.
 */
#include "game/desktop/DailyReward.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "game/core/LocalizationManager.h"
#include "game/core/RewardedVideo.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"
#include "game/model/Progress.h"
#include "game/windows/WindowText.h"

using namespace engine;
using namespace daily_reward;
namespace screen = desktop_screen;

namespace {
constexpr const char* kTraceName = "daily";
constexpr const char* kLabelName = "labelName";

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }


// Widens the touch area by the close button's margin on all four sides; a missing button is
// skipped for that step.
void bindWithMargins(ui::Button* button, const std::function<void()>& handler) {
    const float m = desktop_window::kCloseMargin;
    if (button) button->setTouchMargins(m, m, m, m);
    screen::bindButton(button, handler);
}
}  // namespace

DailyReward* DailyReward::create() { return engine::createObject<DailyReward>(); }

bool DailyReward::init() {
    if (!initWindow(kTraceName)) return false;
    loadLayout(kLayout);
    setTexts();
    bindButtons();
    onShowCounter(kCountdownStart);
    return true;
}

void DailyReward::setTexts() {
    screen::setString(root(), "labelTitle", general("daily_reward_title"));
    // The amount comes from the progress rules' constant, so the text follows a change of the
    // reward.
    screen::setString(root(), "labelContent", window_text::fillNumber(general("daily_reward_description"), progress::kDailyRewardBitcoins));
    screen::setString(screen::child(root(), "buttonAccept"), kLabelName, general("button_accept"));
    screen::setString(screen::child(root(), "buttonVideo"), kLabelName, general("duplicate"));
    // Disabled and dimmed until the countdown reaches 0, where onShowCounter undoes both.
    if (ui::Button* video = screen::button(root(), "buttonVideo")) {
        video->setEnabled(false);
        video->setOpacity(kVideoWaitingOpacity);
    }
}

void DailyReward::bindButtons() {
    bindWithMargins(screen::button(root(), "buttonAccept"), [this] { onTouchAccept(); });
    bindWithMargins(screen::button(root(), "buttonVideo"), [this] { onTouchVideo(); });
}

// Starting at 5, it shows 5, 4, 3, 2 and 1 for 2 s each and wakes the button after 10 s. A count
// of 0 or less wakes it at once.
void DailyReward::onShowCounter(int count) {
    ui::Button* video = screen::button(root(), "buttonVideo");
    if (count > 0) {
        screen::setString(video, kLabelName, general("duplicate") + " in (" + std::to_string(count) + ")");
        // Runs as an action of the window and carries the count by value, so no field holds the
        // countdown's state.
        runAction(Sequence::create(DelayTime::create(kCountdownStepSeconds),
                                   CallFunc::create([this, count] { onShowCounter(count - 1); })));
        return;
    }
    // Removes the last count from the label before the button becomes active.
    screen::setString(video, kLabelName, general("duplicate"));
    if (!video) return;
    video->setEnabled(true);
    video->setOpacity(255);
}

void DailyReward::onTouchVideo() {
    AudioEngine::getInstance()->stopBackgroundMusic();
    // Hidden before the video starts, and not shown again here, so one window offers at most one
    // video.
    screen::setShown(root(), "buttonVideo", false);
    if (rewardedVideo()->canShow()) rewardedVideo()->show();
}

void DailyReward::onTouchAccept() {
    // Without a finished report, because no video was watched or it was cut short, the window just
    // closes and nothing is added.
    if (rewardedVideo()->takeFinishedReport()) {
        const int bonus = progress::payVideoBonus(*UserProfile::getInstance());
        if (trace::enabled()) trace::event("reward " + std::to_string(bonus));
    }
    close();
}
