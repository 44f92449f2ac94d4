#pragma once
// The level's debrief, on the layout "win.csb": a full-screen layer, hidden until the avatar has left
// through the exit. Its sequence reveals, a second apart, the title, the level's challenges (each
// "OK" when the profile's level record has it, else "Pending" and dimmed), and the credits the level
// pays with the buttons: continue, customize (after a level exit, once a function is unlocked) and
// the rewarded video (when the service can show one). Once the video has been watched to its end the
// panel says the bonus was earned and the credits line counts it; continue pays it. Continue and
// customize pay the credits, save, and report finished; the level world then leaves the level.

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Node;
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

namespace debrief {
constexpr const char* kLayout = "win.csb";
constexpr float kStepSeconds = 1.f;
constexpr int kSlots = 3;
constexpr float kRewardBlinkSeconds = 0.5f;
constexpr int kDefaultExitType = 53;
constexpr const char* kCreditsFormat = "CREDITS... B%i";
// Keys of the localized texts (section general).
constexpr const char* kKeyTitle = "debrief_title";
constexpr const char* kKeyContinue = "debrief_continue";
constexpr const char* kKeyCustomize = "debrief_customize";
constexpr const char* kKeyVideoButton = "video_reward";
constexpr const char* kKeyVideoReward = "text_reward_video";
constexpr const char* kKeyVideoEarned = "text_reward_video_earned";
}  // namespace debrief

class DebriefLevel : public engine::Layer {
public:
    static DebriefLevel* create();
    bool init() override;

    /// The type (gid) of the level's exit: after a mission exit there is nothing to customize.
    void setTypeLevel(int type) { typeLevel_ = type; }
    int typeLevel() const { return typeLevel_; }
    /// Shows the layer and starts its sequence.
    void showDebrief();
    /// A button that leaves the level was pressed.
    bool finish() const { return finished_; }
    /// ... and it was the customize button.
    bool customize() const { return customize_; }
    /// The slots that offer a challenge, counted when the sequence started.
    int usedSlots() const { return usedSlots_; }
    /// The credits the current level pays (progress::levelPay of the current pack).
    int bitcoinsLevel() const;

    /// The keyboard's way to continue: the continue button, once it is shown.
    void pressContinue();

    // The buttons' handlers (each acts on release).
    void onButtonStop();
    void onButtonCustomize();
    void onButtonVideo();
    /// While a started video has not yet been seen to end: shows the bonus once it has.
    void update(float dt) override;
    /// The panel has said that the video bonus was earned.
    bool videoBonusShown() const { return videoBonusShown_; }

    // Inspection.
    engine::Node* root() const { return root_; }
    /// A named node of the layout, or null.
    engine::Node* child(const std::string& name) const;
    engine::ui::Text* label(const std::string& name) const;

    void onVisibleSizeChanged() override;

private:
    void loadLayout();
    void connectButton(const char* name, void (DebriefLevel::*handler)());
    void fillFixedTexts();
    void fillChallengeTexts();
    void showTitle();
    void showChallenges();
    void showBitcoins();
    void showCredits(bool videoWatched);
    void showVideoBonusEarned();
    bool videoOffered() const;
    bool customizeOffered() const;
    /// Pays the level (and the video bonus when a video was watched), saves, reports finished.
    void leave(bool customize, bool videoWatched);
    void setShown(const std::string& name, bool shown);
    void layOutInVisibleArea();

    engine::Node* root_ = nullptr;
    int typeLevel_ = debrief::kDefaultExitType;
    int usedSlots_ = 0;
    bool buttonsShown_ = false;
    bool finished_ = false;
    bool customize_ = false;
    bool videoStarted_ = false;
    bool videoBonusShown_ = false;
};
