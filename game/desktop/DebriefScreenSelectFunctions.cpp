/*
 * Lets the player load functions into the equip slots and take them out, and prints the result of
 * each touch to a scrolling console. The slots in the profile's header are the state that counts:
 * rules::toggleEquipped works on them, and highlights, slot labels and console lines are then
 * derived from its outcome. init draws the same views from the slots already in the header, so an
 * earlier choice is visible at once. The screen itself remembers just the last touched function.
 */
#include "game/desktop/DebriefScreenSelectFunctions.h"

#include "game/desktop/DebriefScreenAvatar.h"

#include <utility>

#include "engine/actions/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/LoadoutRules.h"
#include "game/desktop/LoadoutScreen.h"

using namespace engine;
using namespace loadout_selection;
namespace screen = desktop_screen;
namespace loadout = loadout_screen;
namespace rules = loadout_rules;

namespace {

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }
std::string functions(const char* key) { return screen::localized(LocalizationManager::kSectionFunctions, key); }
// Slots count from 0 and the layout's names from 1: slot 0 is shown by "labelEquipped1".
std::string slotLabelName(int slot) { return "labelEquipped" + std::to_string(slot + 1); }

void switchToAvatarScreen() {
    scene_flow::switchTo(scene_flow::Switch::SelectFunctionsNextToAvatar, DebriefScreenAvatar::createScene());
}

}  // namespace

Scene* DebriefScreenSelectFunctions::createScene() {
    Scene* scene = Scene::create();
    if (DebriefScreenSelectFunctions* loadout = create()) scene->addChild(loadout);
    return scene;
}

DebriefScreenSelectFunctions* DebriefScreenSelectFunctions::create() {
    return createObject<DebriefScreenSelectFunctions>();
}

bool DebriefScreenSelectFunctions::init() {
    if (!Layer::init()) return false;
    root_ = loadout::buildFullScreen(this, kLayout);
    bindButtons();
    bindFunctionButtons();
    localizationTexts();
    // The console list is looked up under root_, so the first message has to wait until the layout
    // is built.
    addConsoleMessage(functions("function_loader"));
    functionsEquippedText();
    highlightEquipped();
    return true;
}

void DebriefScreenSelectFunctions::bindButtons() {
    const std::pair<const char*, void (DebriefScreenSelectFunctions::*)()> handlers[] = {
        {"buttonContinue", &DebriefScreenSelectFunctions::onTouchButtonContinue},
        {"buttonBack", &DebriefScreenSelectFunctions::onTouchButtonBack},
    };
    for (const auto& [name, handler] : handlers) {
        ui::Button* button = screen::button(root_, name);
        screen::setTouchMargins(button, screen::kScreenButtonMargins);
        // The init-capture stores a copy of the member pointer, which outlives the local table.
        screen::bindButton(button, [this, handler = handler] { (this->*handler)(); });
    }
}

// The function buttons play their own sounds: a load or unload the button sound, a refusal an error.
void DebriefScreenSelectFunctions::bindFunctionButtons() {
    for (int function = 0; function < constants::kFunctionCount; ++function) {
        loadout::showFunctionButton(root_, function);
        ui::Button* button = loadout::functionButton(root_, function);
        // The calls below go through the pointer; a missing button is skipped and the remaining
        // ones are still bound.
        if (!button) continue;
        // Decided once, when the screen is built. Remaining uses are not tested here: an unlocked
        // function with none left can still be touched and answers with the NoUses message.
        button->setEnabled(loadout::functionUnlocked(function));
        button->addTouchEventListener([this, function](Ref*, ui::Widget::TouchEventType event) {
            if (event == ui::Widget::TouchEventType::ENDED) buttonFunctionSelected(function);
        });
    }
}

void DebriefScreenSelectFunctions::localizationTexts() {
    screen::setString(root_, "buttonBack", general("button_back"));
    screen::setString(root_, "buttonContinue", general("button_continue"));
    screen::setString(screen::child(root_, "nodeFunctions"), "labelTitle1", functions("function_selection"));
    screen::setString(screen::child(root_, "nodeEquippedFunctions"), "labelTitle", functions("function_equipped"));
}

void DebriefScreenSelectFunctions::highlightEquipped() {
    const rules::Slots& slots = UserProfile::getInstance()->header().equippedFunctions;
    // Writes both states, so a function in no slot loses its highlight. With functions 2 and 0 in
    // the slots, buttons 2 and 0 are lit and the others are not.
    for (int function = 0; function < constants::kFunctionCount; ++function)
        if (ui::Button* button = loadout::functionButton(root_, function))
            button->setHighlighted(rules::slotOf(slots, function) != rules::kNoSlot);
}

void DebriefScreenSelectFunctions::buttonFunctionSelected(int function) {
    // Also protects the index into functionUses below.
    if (function < 0 || function >= constants::kFunctionCount) return;
    // Recorded before the outcome is known, so a refused touch counts as well.
    lastTouched_ = function;
    UserProfile* profile = UserProfile::getInstance();
    PROFILE_HEADER& header = profile->header();
    const std::string name = loadout::functionName(function);
    // This call does the loading or unloading; the cases below just report it. With function 2 in
    // the first slot and the others empty, touching 2 unloads it, while touching 0 with a use left
    // puts it into the second slot.
    const rules::EquipResult result =
        rules::toggleEquipped(header.equippedFunctions, function, header.functionUses[function]);
    ui::Button* button = loadout::functionButton(root_, function);
    switch (result.outcome) {
        case rules::EquipOutcome::Unloaded:
            screen::playButtonSound();
            // Each case sets the highlight outright instead of relying on whatever state the touch
            // left on the button.
            if (button) button->setHighlighted(false);
            addConsoleMessage(loadout::formatString(functions("function_unloaded"), name));
            // An unload is traced as kFunctionNone in the slot concerned, a load as the function's
            // own index.
            loadout::traceEquip(result.slot, constants::kFunctionNone);
            // Both texts read the slots from the profile, so they must follow toggleEquipped to
            // show the new state.
            functionsLoadedText();
            functionsEquippedText();
            break;
        case rules::EquipOutcome::Loaded:
            screen::playButtonSound();
            if (button) button->setHighlighted(true);
            addConsoleMessage(loadout::formatString(functions("function_loaded"), name));
            loadout::traceEquip(result.slot, function);
            functionsLoadedText();
            functionsEquippedText();
            break;
        case rules::EquipOutcome::NoUses:
            // A refusal prints its reason without repeating the list of loaded functions.
            profile->playSoundEffect(constants::kSoundError2);
            if (button) button->setHighlighted(false);
            addConsoleMessage(functions("function_no_uses"));
            break;
        case rules::EquipOutcome::NoSlot:
            profile->playSoundEffect(constants::kSoundError2);
            if (button) button->setHighlighted(false);
            addConsoleMessage(functions("function_cant_load"));
            functionsEquippedText();
            break;
    }
}

void DebriefScreenSelectFunctions::functionsEquippedText() {
    const rules::Slots& slots = UserProfile::getInstance()->header().equippedFunctions;
    for (int slot = 0; slot < profile_limits::kEquippedSlots; ++slot) {
        // An empty name stands for an empty slot and selects both the prompt text and the dimmed
        // opacity below.
        const std::string name = loadout::functionName(slots[slot]);
        ui::Text* label = screen::text(root_, slotLabelName(slot));
        if (!label) continue;
        label->setString(name.empty() ? functions("function_select") : name);
        // Written in both directions: a label dimmed while its slot was empty has to return to
        // full opacity once a function is loaded.
        label->setOpacity(name.empty() ? loadout::kLockedOpacity : loadout::kFullOpacity);
    }
}

void DebriefScreenSelectFunctions::functionsLoadedText() {
    addConsoleMessage(functions("function_allocated"));
    // Empty slots are skipped and each name is followed by a space: names A and B around an empty
    // slot give "A B ". With nothing loaded, an empty line is printed.
    std::string names;
    for (int32_t function : UserProfile::getInstance()->header().equippedFunctions) {
        const std::string name = loadout::functionName(function);
        if (!name.empty()) names += name + " ";
    }
    addConsoleMessage(names);
}

void DebriefScreenSelectFunctions::addConsoleMessage(const std::string& message) {
    ui::ListView* list = screen::list(root_, "listViewCode");
    // Without the list the message is dropped, and the callers carry on as usual.
    if (!list) return;
    ui::Text* label = ui::Text::create(message, loadout::kConsoleFont, loadout::kConsoleFontSize);
    // White text leaves the visible shade to the node colour, which starts near white and is what
    // TintTo then moves to green.
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setColor(constants::kColorNearWhite);
    label->setTextHorizontalAlignment(TextHAlignment::LEFT);
    // A fixed width with zero height wraps a long message at the list's edge and lets the label
    // grow by as many lines as it needs.
    label->setTextAreaSize(Size(list->getContentSize().width, 0.f));
    list->pushBackCustomItem(label);
    label->runAction(TintTo::create(kConsoleTintSeconds, constants::kColorGreen));
    // The new line must be laid out before scrolling, or the scroll would aim at the bottom the
    // list had without it.
    list->doLayout();
    list->scrollToBottom(kConsoleScrollSeconds);
}

// There is no check for a loaded function here, so the player may go on with all slots empty.
void DebriefScreenSelectFunctions::onTouchButtonContinue() { switchToAvatarScreen(); }

void DebriefScreenSelectFunctions::onTouchButtonBack() {
    // The slots stay in the header, so a later visit to this screen shows them again through
    // highlightEquipped and functionsEquippedText.
    scene_flow::switchTo(scene_flow::Switch::SelectFunctionsBackToFunctions, DebriefScreenFunctions::createScene());
}

void DebriefScreenSelectFunctions::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(root_);
}
