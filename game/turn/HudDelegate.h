#pragma once
// How the HUD reports its buttons to the level scene.

namespace hud_button {
constexpr int kSlot0 = 0;  // 0, 1, 2: the three loadout slots
constexpr int kSlot1 = 1;
constexpr int kSlot2 = 2;
constexpr int kRestart = 3;
constexpr int kTacticalOpen = 4;
constexpr int kTacticalClose = 5;
constexpr int kPause = 6;
constexpr int kAlertWindow = 7;
}  // namespace hud_button

class HudDelegate {
public:
    virtual ~HudDelegate() = default;
    virtual void hudTouchButtonDelegate(int button) = 0;
};
