/*
 * Builds the frame of a loadout screen and fills its named widgets from the profile, the localized
 * strings and the pack list. No state is kept here: each call reads the profile anew, so a screen
 * must call showFunctionButton or showCredits again after a purchase for the change to appear.
 * Pack names flow from function_rules through packName into either the short text on a locked
 * button or the longer shop description.
 */
#include "game/desktop/LoadoutScreen.h"

#include <cstdio>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"
#include "game/model/CampaignFiles.h"
#include "game/model/FunctionRules.h"

using namespace engine;
namespace screen = desktop_screen;

namespace loadout_screen {

namespace {
bool validFunction(int function) { return function >= 0 && function < profile_limits::kFunctions; }

std::string functionsText(const char* key) { return screen::localized(LocalizationManager::kSectionFunctions, key); }

/// "in PACK" for a locked function, or "" when the pack it is found in is unknown.
std::string foundInText(int function) {
    const std::string pack = packName(function_rules::packWhereFunctionIsFound(function));
    return pack.empty() ? std::string() : formatString(functionsText("function_found_in"), pack);
}
}  // namespace

Node* buildFullScreen(Node* screen, const std::string& layout) {
    screen::swallowTouches(screen);
    Node* root = screen::addLayout(screen, layout);
    screen::addScreenOverlays(screen);
    return root;
}

// Ids are 0-based and widget names 1-based: function 0 is "buttonFunction1".
std::string functionButtonName(int function) { return "buttonFunction" + std::to_string(function + 1); }

ui::Button* functionButton(Node* root, int function) { return screen::button(root, functionButtonName(function)); }

// The range check comes first because the id indexes the profile's array directly.
bool functionUnlocked(int function) {
    return validFunction(function) && UserProfile::getInstance()->header().functionUnlocked[function] != 0;
}

std::string functionName(int function) {
    if (!validFunction(function)) return std::string();
    return screen::localized(LocalizationManager::kSectionGeneral, constants::kFunctionNameKeys[function]);
}

std::string packName(int pack) {
    // A negative pack means no known place; it is answered before any file is read.
    if (pack < 0) return std::string();
    const std::string file = LocalizationManager::getInstance()->getFilename(campaign_files::kPacksFile);
    // The list is read and parsed on each call, so avoid calling this every frame.
    const std::vector<MISSION_PACK> packs = readMissionPacks(FileUtils::getInstance()->getStringFromFile(file));
    return size_t(pack) < packs.size() ? packs[size_t(pack)].name : std::string();
}

std::string lockedDescription(int function) {
    const std::string pack = packName(function_rules::packWhereFunctionIsFound(function));
    // With no pack name to insert, a different sentence is used, so the player does not see a gap
    // in the text.
    if (pack.empty()) return functionsText("function_locked_description_anywhere");
    return formatString(functionsText("function_locked_description"), pack);
}

void showFunctionButton(Node* root, int function) {
    ui::Button* button = functionButton(root, function);
    // A layout without this button is left alone.
    if (!button) return;
    const bool unlocked = functionUnlocked(function);
    button->setVisible(true);
    button->setOpacity(unlocked ? kFullOpacity : kLockedOpacity);
    screen::setString(button, "labelTitle", functionName(function));
    const int uses = UserProfile::getInstance()->header().functionUses[function];
    // A locked function has no uses to count: "x0" would read as "bought none", not "not found yet".
    screen::setString(button, "labelQuantity",
                      unlocked ? formatInt(kQuantityFormat, uses) : functionsText("function_locked"));
    // The label is optional in the layout. For an unlocked function it is both hidden and cleared,
    // and the pack list is not read for it.
    if (Node* found = button->getChildByName(kLockedLabel)) {
        found->setVisible(!unlocked);
        screen::setString(button, kLockedLabel, unlocked ? std::string() : foundInText(function));
    }
}

void showCredits(Node* root, const std::string& label) {
    screen::setString(root, label, formatInt(kCreditsFormat, UserProfile::getInstance()->header().bitcoins));
}

// The format must hold exactly one conversion that takes an int, as kCreditsFormat and
// kQuantityFormat do; snprintf has undefined behaviour with a mismatched one. Text beyond 63
// characters is cut off.
std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string formatString(const std::string& format, const std::string& value) {
    // Only a "%s" is filled: a format from a damaged strings file must not read other arguments.
    const size_t at = format.find("%s");
    // A translation without the placeholder is shown as it stands, without the value.
    if (at == std::string::npos) return format;
    // Fills the first "%s" and skips its two characters: "in %s" with "ALPHA" gives "in ALPHA".
    // The value is pasted in, not scanned, so a percent sign inside it stays literal.
    return format.substr(0, at) + value + format.substr(at + 2);
}

void tracePurchase(const char* kind, int function, int price, int balance) {
    if (!trace::enabled()) return;
    trace::event(std::string("purchase ") + kind + " " + std::to_string(function) + " " + std::to_string(price) +
                 " " + std::to_string(balance));
}

// Slots are 0-based in the code and 1-based in the trace; the function id is written unchanged.
void traceEquip(int slot, int function) {
    if (trace::enabled()) trace::event("equip " + std::to_string(slot + 1) + " " + std::to_string(function));
}

}  // namespace loadout_screen
