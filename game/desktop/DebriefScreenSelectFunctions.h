#pragma once
// The equipment screen: the unlocked functions go into the three slots that the level's HUD offers.
// Touching a function loads it into the first empty slot (when it has a use left) or unloads it; a
// console reports each change. Equipping spends no use and is not saved here: the slots live in the
// profile's header and reach the disk with the next save of another screen.

#include <string>

#include "engine/scene/Scene.h"

namespace loadout_selection {
inline constexpr const char* kLayout = "debriefingScreenFunctionsSelection.csb";
inline constexpr float kConsoleTintSeconds = 1.f;
inline constexpr float kConsoleScrollSeconds = 0.2f;
}  // namespace loadout_selection

class DebriefScreenSelectFunctions : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DebriefScreenSelectFunctions* create();
    bool init() override;

    /// Loads `function` into the first empty slot or unloads it; refusals print why.
    void buttonFunctionSelected(int function);
    /// Each slot's function name, or the empty-slot text dimmed.
    void functionsEquippedText();
    /// The console's list of the loaded functions, in slot order.
    void functionsLoadedText();
    void addConsoleMessage(const std::string& message);
    void onTouchButtonContinue();
    void onTouchButtonBack();

    int lastTouchedFunction() const { return lastTouched_; }
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

private:
    void bindButtons();
    void bindFunctionButtons();
    void localizationTexts();
    void highlightEquipped();

    engine::Node* root_ = nullptr;  // owned as a child
    int lastTouched_ = -1;
};
