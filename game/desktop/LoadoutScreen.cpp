#include "game/desktop/LoadoutScreen.h"

#include <cstdio>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
namespace screen = desktop_screen;

namespace loadout_screen {

namespace {
bool validFunction(int function) { return function >= 0 && function < profile_limits::kFunctions; }
}  // namespace

Node* buildFullScreen(Node* screen, const std::string& layout) {
    screen::swallowTouches(screen);
    Node* root = screen::addLayout(screen, layout);
    screen::addScreenOverlays(screen);
    return root;
}

std::string functionButtonName(int function) { return "buttonFunction" + std::to_string(function + 1); }

ui::Button* functionButton(Node* root, int function) { return screen::button(root, functionButtonName(function)); }

bool functionUnlocked(int function) {
    return validFunction(function) && UserProfile::getInstance()->header().functionUnlocked[function] != 0;
}

std::string functionName(int function) {
    if (!validFunction(function)) return std::string();
    return screen::localized(LocalizationManager::kSectionGeneral, constants::kFunctionNameKeys[function]);
}

void showFunctionButton(Node* root, int function) {
    ui::Button* button = functionButton(root, function);
    if (!button) return;
    button->setVisible(true);
    button->setOpacity(functionUnlocked(function) ? kFullOpacity : kLockedOpacity);
    screen::setString(button, "labelTitle", functionName(function));
    const int uses = UserProfile::getInstance()->header().functionUses[function];
    screen::setString(button, "labelQuantity", formatInt(kQuantityFormat, uses));
}

void showCredits(Node* root, const std::string& label) {
    screen::setString(root, label, formatInt(kCreditsFormat, UserProfile::getInstance()->header().bitcoins));
}

std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string formatString(const std::string& format, const std::string& value) {
    // Only a "%s" is filled: a format from a damaged strings file must not read other arguments.
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

void tracePurchase(const char* kind, int function, int price, int balance) {
    if (!trace::enabled()) return;
    trace::event(std::string("purchase ") + kind + " " + std::to_string(function) + " " + std::to_string(price) +
                 " " + std::to_string(balance));
}

void traceEquip(int slot, int function) {
    if (trace::enabled()) trace::event("equip " + std::to_string(slot + 1) + " " + std::to_string(function));
}

}  // namespace loadout_screen
