#pragma once
// The function shop: six function buttons with their use counts, the selected function's price and
// description, and buying one use of it with bitcoins. From here the player goes on to equip functions,
// to the upgrade screen of the selected function, or back to the jobs list.

#include "engine/scene/Scene.h"

namespace function_shop {
inline constexpr const char* kLayout = "debriefingScreenFunctions.csb";
inline constexpr const char* kPriceFormat = "Price: $%i";
}  // namespace function_shop

class DebriefScreenFunctions : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DebriefScreenFunctions* create();
    bool init() override;

    /// Selects `function`: its price and description, its button highlighted when it is unlocked.
    void buttonFunctionSelected(int function);
    /// Buys one use of the selected function when it is unlocked and affordable; else the error sound.
    void onTouchButtonBuy();
    void onTouchButtonCustomize();
    void onTouchButtonContinue();
    void onTouchButtonBack();

    int selectedFunction() const { return selected_; }
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

private:
    void bindButtons();
    void bindFunctionButtons();
    void localizationTexts();
    void disablePurchasesWhenNothingIsUnlocked();

    engine::Node* root_ = nullptr;  // owned as a child
    int selected_ = 0;
};
