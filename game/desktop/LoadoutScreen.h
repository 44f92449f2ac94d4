#pragma once
// What the three loadout screens (function shop, upgrades, equipment) share: the full-screen frame (a
// layout sized to the visible area, the overlay pair, touches swallowed), the six function buttons with
// their names and use counts, the credits line, and the trace lines of purchases and equipment.

#include <string>

#include "engine/scene/Node.h"

namespace engine::ui {
class Button;
}

namespace loadout_screen {

inline constexpr uint8_t kLockedOpacity = 102;    // a locked function's button
inline constexpr uint8_t kDisabledOpacity = 100;  // buy and customize with nothing unlocked
inline constexpr uint8_t kFullOpacity = 255;
inline constexpr const char* kCreditsFormat = "CREDITS $%i";
inline constexpr const char* kQuantityFormat = "x%i";
inline constexpr const char* kConsoleFont = "code.ttf";
inline constexpr float kConsoleFontSize = 22.f;
/// The text under a locked function's name that names the pack where it is found.
inline constexpr const char* kLockedLabel = "labelLocked";

/// The layout sized to the visible area on `screen`, the overlay pair over it, and a touch listener
/// that keeps touches from the scenes below. Returns the layout's root.
engine::Node* buildFullScreen(engine::Node* screen, const std::string& layout);

/// "buttonFunction%i" with function + 1.
std::string functionButtonName(int function);
engine::ui::Button* functionButton(engine::Node* root, int function);
bool functionUnlocked(int function);
/// The name of `function` from the general strings; "" for an id outside 0..5.
std::string functionName(int function);
/// The name of pack `pack` (0-based) from the pack list in the player's language; "" when unknown.
std::string packName(int pack);
/// Why `function` is locked, for the shop's description: the pack whose levels give it.
std::string lockedDescription(int function);
/// Shows the button of `function`: visible, its name and "x%i" uses; a locked one is dimmed, says
/// so in place of its uses, and names under its name ("labelLocked") the pack where it is found.
void showFunctionButton(engine::Node* root, int function);
/// Writes "CREDITS $%i" with the profile's bitcoins into `label`.
void showCredits(engine::Node* root, const std::string& label);

/// printf-style "%i" / "%s" filling of a format with one value.
std::string formatInt(const char* format, int value);
std::string formatString(const std::string& format, const std::string& value);

/// Trace lines: "purchase KIND ID PRICE BALANCE" and "equip SLOT ID" (SLOT 1..3, ID -1 when emptied).
void tracePurchase(const char* kind, int function, int price, int balance);
void traceEquip(int slot, int function);

}  // namespace loadout_screen
