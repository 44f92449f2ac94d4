#pragma once
// The jobs list of a pack: a button per mission (two to a row), each mission's description and
// challenge progress, and the two ways on: straight to the scan console, or through the loadout
// screens. The mission chosen here travels on only as the profile's currentMission.

#include <vector>

#include "engine/scene/Scene.h"
#include "game/model/CampaignFiles.h"
#include "game/model/CampaignRules.h"

class ScrollBar;

namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace jobs_screen {
inline constexpr const char* kLayout = "debriefingScreenMissions.csb";
inline constexpr const char* kSheet = "desktop.plist";
inline constexpr int kRowExtraHeight = 70;  // the band under each row's buttons that holds their names
inline constexpr float kNameFontSize = 22.f;
inline constexpr float kDescriptionFontSize = 30.f;
inline constexpr uint8_t kLockedOpacity = 102;
inline constexpr float kBadgeX = 100.f;
inline constexpr float kChallengesBadgeY = 10.f;
inline constexpr float kMissionOkBadgeY = 70.f;
inline constexpr float kContinueBlinkSeconds = 0.4f;
inline constexpr float kNewMissionTintSeconds = 0.3f;
inline constexpr int kNewMissionTints = 7;
/// From this last unlocked mission on, the list opens on it whatever the current mission.
inline constexpr int kScrolledFromMission = 4;

/// A row holds two missions side by side, each button at the top of its half of the row and its
/// name centred in the band below it, so that a row's names belong to the row (and scroll with it).
struct MissionRowLayout {
    engine::Size row;
    engine::Vec2 firstCentre;   // in the row's space
    engine::Vec2 secondCentre;  // in the row's space
    engine::Vec2 nameCentre;    // in the button's space
};
/// The row of the list `listWidth` wide for buttons of `button` size.
MissionRowLayout missionRowLayout(float listWidth, const engine::Size& button);
/// The list's inner container height position (0 = scrolled to the end) that shows row `row` (0 at
/// the top) whole: the list stays at its top unless the row lies below the view, and then the row's
/// bottom edge comes to the view's bottom edge.
float listPositionShowingRow(int row, float rowHeight, int rows, float viewHeight);
}  // namespace jobs_screen

class Jobs : public engine::Layer {
public:
    /// The jobs screen of the profile's currentPack.
    static engine::Scene* createScene();
    static Jobs* create();
    bool init() override;
    ~Jobs() override;

    void onTouchBack();
    void onTouchContinue();
    void onTouchStartNow();
    void onTouchbuttonMission(engine::ui::Button* button);

    void localizationTexts();
    void setJobs();
    void initItemDescription();
    /// The touched mission becomes the selection (and the profile's currentMission).
    void buttonSelected(engine::ui::Button* button);
    void setJobDescription(int mission);
    void setStatusBar(int mission);
    void showNewMission();
    /// Counts the challenges of a mission (both 1-based) into completed() and available().
    void challengesNetwork(int pack, int mission);

    const std::vector<JOB>& jobs() const { return jobs_; }
    int selectedButton() const { return selected_; }
    int completed() const { return challenges_.completed; }
    int available() const { return challenges_.available; }
    engine::Node* root() const { return root_; }
    ScrollBar* scrollBar() const { return scrollBar_; }
    engine::ui::Button* missionButton(int mission) const;

    void onVisibleSizeChanged() override;

private:
    void bindButtons();
    void readJobsFile();
    void addMissionButton(engine::Node* row, int mission, engine::Vec2 centre, engine::Vec2 nameCentre);
    void addIconsForButton(engine::ui::Button* button, int mission);
    void bindList();
    void createScrollBar();
    /// The first selection: currentMission, or the last mission when the file lists fewer.
    void selectInitialMission();
    void selectMission(int mission);
    /// Scrolls the list so that the mission's row, its names included, is in view.
    void scrollToMission(int mission);
    void colourMission(engine::ui::Button* button, const engine::Color3B& colour);

    engine::Node* root_ = nullptr;  // owned as a child
    std::vector<JOB> jobs_;
    std::vector<engine::ui::Widget*> descriptions_;  // retained for the life of the screen
    std::vector<engine::ui::Button*> buttons_;       // owned by their rows
    int selected_ = 0;                                // 1-based tag of the selected button, 0 for none
    ScrollBar* scrollBar_ = nullptr;
    campaign_rules::MissionChallengeCount challenges_;
};
