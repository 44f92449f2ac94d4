#pragma once
// The upgrade screen of one function: its three axes (distance, duration, cooldown), each with the tiers
// bought shown as boxes, the price of the next tier, and a console that prints the axis's meaning and
// the value in force beside the value after one more tier.

#include <vector>

#include "engine/scene/Scene.h"
#include "game/desktop/LoadoutRules.h"

namespace upgrade_screen {
inline constexpr const char* kLayout = "debriefingScreenCustomize.csb";
inline constexpr const char* kSheet = "desktop.plist";
inline constexpr const char* kBoxOff = "checkBoxSmallObjectiveOff.png";
inline constexpr const char* kBoxOn = "checkBoxSmallObjectiveOn.png";
inline constexpr int kBoxesPerAxis = 4;
inline constexpr int kBoxTagBase = 100;  // axis a's box j has tag 100 x (a + 1) + j
inline constexpr float kBoxGap = 2.f;
inline constexpr float kBoxInset = 20.f;
inline constexpr const char* kPriceFormat = "$%i";
inline constexpr float kPriceOffsetX = 40.f;
inline constexpr int kHeaderTag = 10;
inline constexpr int kAxisLineTag = 11;
inline constexpr float kTypewriterInterval = 0.02f;
// Where the console's lines sit inside "listViewCode".
inline constexpr float kHeaderX = 200.f, kHeaderY = 180.f;
inline constexpr float kAxisLineX = 200.f, kAxisLineY = 200.f;
inline constexpr float kTitleX = 200.f, kTitleY = 100.f;
inline constexpr float kDetailX = 180.f;
inline constexpr float kDetailY[3] = {55.f, 35.f, 15.f};
inline constexpr const char* kDetailNames[3] = {"labelDistanceDetail", "labelDistanceDuration",
                                                "labelDistanceCooldown"};
inline constexpr const char* kAxisKeys[3] = {"upgrade_distance", "upgrade_duration", "upgrade_cooldown"};
inline constexpr const char* kDetailFormat = "%s       %i        %i";  // seven spaces, then eight
}  // namespace upgrade_screen

class DebriefScreenCustomize : public engine::Layer {
public:
    static engine::Scene* createScene(int function);
    static DebriefScreenCustomize* create(int function);
    bool init(int function);

    /// Shows `function`: its name, description and icon, its tier boxes, the console header; axis 0.
    void setFunction(int function);
    /// Selects axis `axis`: the selector, the upgrade button and price, the boxes and the detail lines.
    void selectUpgrade(int axis);
    /// Buys the next tier of the selected axis when it is for sale and affordable; else the error sound.
    void onTouchButtonUpgrade();
    void onTouchButtonAccept();
    void checkBoxRefresh();
    void consoleHeader();

    int function() const { return function_; }
    int selectedAxis() const { return axis_; }
    const std::vector<FUNCTION_UPGRADE_DATA>& upgrades() const { return upgrades_; }
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

private:
    void readUpgradesFile();
    void bindButtons();
    void localizationTexts();
    void addUpgradeCheckBox(int axis);
    void placeUpgradeCheckBoxes(int axis);
    void addConsoleTexts();
    void showAxisConsoleLine();
    void showUpgradeDetail(int axis);
    FUNCTION_UPGRADE_DATA data() const;
    int bought(int axis) const;

    engine::Node* root_ = nullptr;  // owned as a child
    int function_ = 0;
    int axis_ = 0;
    int shownIcon_ = -1;  // the function whose "skillIcon%i" is shown
    std::vector<FUNCTION_UPGRADE_DATA> upgrades_;
};
