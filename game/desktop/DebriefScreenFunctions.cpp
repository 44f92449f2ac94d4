/*
 * Shows one selected function at a time and sells uses of it against the profile's bitcoins. init
 * builds the layout, binds the buttons and then selects a starting function, so the first price,
 * description and highlight come from the same method as a touch. Buying and customizing both act
 * on selected_, while use counts and credits live in the profile. A purchase changes the profile
 * first, then the labels are redrawn and the profile is saved. Customize, continue and back each
 * leave by switching to a newly built scene.
 */
#include "game/desktop/DebriefScreenFunctions.h"

#include <utility>

#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenCustomize.h"
#include "game/desktop/DebriefScreenSelectFunctions.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/LoadoutRules.h"
#include "game/desktop/LoadoutScreen.h"
#include "game/model/Progress.h"

using namespace engine;
using namespace function_shop;
namespace screen = desktop_screen;
namespace loadout = loadout_screen;

namespace {
// A locked function shows no price: a single space keeps the label's height.
constexpr const char* kHiddenText = " ";

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }
std::string functions(const char* key) { return screen::localized(LocalizationManager::kSectionFunctions, key); }
}  // namespace

Scene* DebriefScreenFunctions::createScene() {
    Scene* scene = Scene::create();
    // If create() yields null the scene is returned without a shop in it, instead of a null scene.
    if (DebriefScreenFunctions* shop = create()) scene->addChild(shop);
    return scene;
}

DebriefScreenFunctions* DebriefScreenFunctions::create() { return createObject<DebriefScreenFunctions>(); }

bool DebriefScreenFunctions::init() {
    if (!Layer::init()) return false;
    // root_ must be set before the calls below, because they look up their buttons and labels
    // under it.
    root_ = loadout::buildFullScreen(this, kLayout);
    bindButtons();
    bindFunctionButtons();
    localizationTexts();
    disablePurchasesWhenNothingIsUnlocked();
    // Gives buy and customize a function to act on before the first touch. If this one is locked,
    // the labels show its hint and no price.
    buttonFunctionSelected(constants::kFunctionBlock);
    return true;
}

void DebriefScreenFunctions::bindButtons() {
    const std::pair<const char*, void (DebriefScreenFunctions::*)()> handlers[] = {
        {"buttonCustomize", &DebriefScreenFunctions::onTouchButtonCustomize},
        {"buttonContinue", &DebriefScreenFunctions::onTouchButtonContinue},
        {"buttonBack", &DebriefScreenFunctions::onTouchButtonBack},
    };
    for (const auto& [name, handler] : handlers) {
        ui::Button* button = screen::button(root_, name);
        screen::setTouchMargins(button, screen::kScreenButtonMargins);
        // `handler = handler` copies the member pointer into the closure: before C++20 a
        // structured binding cannot be captured by its plain name, and the table is gone by the
        // time a touch arrives.
        screen::bindButton(button, [this, handler = handler] { (this->*handler)(); });
    }
    // Buy plays its own sounds: the button sound, then the error sound when the purchase is refused.
    ui::Button* buy = screen::button(root_, "buttonBuy");
    // The listener is attached through the pointer itself, so a layout without this button has to
    // stop here.
    if (!buy) return;
    screen::setTouchMargins(buy, screen::kScreenButtonMargins);
    buy->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType event) {
        // The other events of a touch are ignored, so one press buys at most one use.
        if (event == ui::Widget::TouchEventType::ENDED) onTouchButtonBuy();
    });
}

void DebriefScreenFunctions::bindFunctionButtons() {
    for (int function = 0; function < constants::kFunctionCount; ++function) {
        loadout::showFunctionButton(root_, function);
        // Locked functions are bound as well, since selecting one tells the player where to find
        // it. The index is captured by value, so each button keeps its own.
        screen::bindButton(loadout::functionButton(root_, function),
                           [this, function] { buttonFunctionSelected(function); });
    }
}

void DebriefScreenFunctions::localizationTexts() {
    screen::setString(root_, "buttonBack", general("button_back"));
    screen::setString(root_, "buttonContinue", general("button_continue"));
    screen::setString(root_, "buttonBuy", general("button_buy"));
    screen::setString(root_, "buttonCustomize", general("button_customize"));
    loadout::showCredits(root_, "labelBitcoins");
    screen::setString(screen::child(root_, "nodeDescription"), "labelTitle", general("text_description"));
    Node* list = screen::child(root_, "nodeFunctions");
    screen::setString(list, "labelTitle1", general("text_functions"));
    screen::setString(list, "labelTitle2", general("text_buy_customize"));
    screen::setString(screen::child(root_, "nodeAnimation"), "labelFunction", general("text_function"));
}

void DebriefScreenFunctions::disablePurchasesWhenNothingIsUnlocked() {
    // A single unlocked function is enough to leave both buttons as they are; the code below runs
    // when all of them are locked.
    for (int function = 0; function < constants::kFunctionCount; ++function)
        if (loadout::functionUnlocked(function)) return;
    for (const char* name : {"buttonBuy", "buttonCustomize"}) {
        if (ui::Button* button = screen::button(root_, name)) {
            // Nothing in this class enables the buttons again; a newly built scene decides afresh.
            button->setEnabled(false);
            button->setOpacity(loadout::kDisabledOpacity);
        }
    }
}

void DebriefScreenFunctions::buttonFunctionSelected(int function) {
    // An index out of range keeps the former selection and its texts.
    if (function < 0 || function >= constants::kFunctionCount) return;
    // Set for a locked function too, so the handlers must cope with one: customize returns early,
    // and buy leaves the decision to progress::buyFunctionUse.
    selected_ = function;
    const bool unlocked = loadout::functionUnlocked(function);
    // Goes through all the buttons so that the former highlight is cleared; selecting a locked
    // function leaves none lit.
    for (int other = 0; other < constants::kFunctionCount; ++other)
        if (ui::Button* button = loadout::functionButton(root_, other))
            button->setHighlighted(other == function && unlocked);
    // Formatted even when it will not be shown. A price of 50 gives "Price: $50".
    const std::string price =
        loadout::formatInt(kPriceFormat, loadout_rules::functionUsePrice(function));
    screen::setString(root_, "labelFunctionPrice", unlocked ? price : kHiddenText);
    // A locked function says where it is found in place of what it does: the player's next step.
    screen::setString(root_, "labelFunctionDescription",
                      unlocked ? functions(constants::kFunctionDescriptionKeys[function])
                               : loadout::lockedDescription(function));
}

void DebriefScreenFunctions::onTouchButtonBuy() {
    screen::playButtonSound();
    UserProfile* profile = UserProfile::getInstance();
    // The decision and the change to the profile are one call. When `paid` is false the handler
    // ends without redrawing or saving.
    const progress::Purchase bought = progress::buyFunctionUse(*profile, selected_);
    if (!bought.paid) {
        profile->playSoundEffect(constants::kSoundError1);
        return;
    }
    // The button's count and the credits label still show the values from before the purchase, so
    // both are written again.
    loadout::showFunctionButton(root_, selected_);
    loadout::showCredits(root_, "labelBitcoins");
    loadout::tracePurchase("charge", selected_, bought.price, bought.bitcoins);
    profile->save();
}

void DebriefScreenFunctions::onTouchButtonCustomize() {
    // Needed although the button can be disabled: it stays enabled as soon as one function is
    // unlocked, while the selected one may still be locked.
    if (!loadout::functionUnlocked(selected_)) return;
    scene_flow::switchTo(scene_flow::Switch::FunctionsCustomizeToCustomize,
                         DebriefScreenCustomize::createScene(selected_));
}

void DebriefScreenFunctions::onTouchButtonContinue() {
    scene_flow::switchTo(scene_flow::Switch::FunctionsNextToSelectFunctions,
                         DebriefScreenSelectFunctions::createScene());
}

void DebriefScreenFunctions::onTouchButtonBack() {
    // The selection is not kept: a shop built later starts at kFunctionBlock again.
    scene_flow::switchTo(scene_flow::Switch::FunctionsBackToJobs, Jobs::createScene());
}

void DebriefScreenFunctions::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(root_);
}
