#pragma once
// How the HUD reports its buttons to the level scene. The delegate call carries the button's number
// (0, 1, 2 the loadout slots; 3 restart; 4 and 5 open and close the tactical view; 6 pause; 7 the
// alert window); the scene names it at once.

#include <optional>

enum class HudButton : int {
    Slot0 = 0,  // 0, 1, 2: the three loadout slots
    Slot1 = 1,
    Slot2 = 2,
    Restart = 3,
    TacticalOpen = 4,
    TacticalClose = 5,
    Pause = 6,
    AlertWindow = 7,
};
constexpr int hudButtonIndex(HudButton button) { return static_cast<int>(button); }
/// The button of a number, or nothing for a number no button has.
inline std::optional<HudButton> hudButtonFromIndex(int index) {
    if (index < hudButtonIndex(HudButton::Slot0) || index > hudButtonIndex(HudButton::AlertWindow)) return std::nullopt;
    return static_cast<HudButton>(index);
}

class HudDelegate {
public:
    virtual ~HudDelegate() = default;
    virtual void hudTouchButtonDelegate(int button) = 0;
};
