#pragma once
// The bank's jumping logo on the ATM episode's screen: it hops off the left or the right edge of the
// screen, alternately, at a random height, pauses and goes again. A tap while it jumps knocks it
// down: it spins, falls off the bottom, and comes back to its place to jump again a while later.

#include "engine/render/Sprite.h"

namespace piggy_atm {
inline constexpr const char* kFrame = "deskATMLogo.png";
inline constexpr const char* kSheet = "desktops.plist";
inline constexpr float kJumpSeconds = 3.f;
inline constexpr float kJumpHeight = 20.f;
inline constexpr int kJumpHops = 30;
inline constexpr float kOffScreen = 200.f;  // the jump ends this far past the edge
inline constexpr float kLowestY = 100.f;
inline constexpr float kPauseSeconds = 2.f;
inline constexpr float kSpinSeconds = 0.5f, kSpinDegrees = 720.f;
inline constexpr float kFallSeconds = 0.5f, kFallDx = 100.f, kFallY = -500.f, kFallEaseRate = 2.f;
inline constexpr float kFallenSeconds = 2.f;
inline constexpr float kRestSeconds = 5.f;
inline constexpr int kJumpTag = 0x7069;
}  // namespace piggy_atm

class PiggyATM : public engine::Sprite {
public:
    static PiggyATM* create();
    bool init() override;

    /// Starts jumping from where it stands, which becomes its place.
    void startJumping();
    void stopJumping();
    bool jumping() const { return jumping_; }
    bool knockedDown() const { return knockedDown_; }
    /// The tap: knocked down while it jumps, nothing otherwise.
    void onTap();
    int jumpsStarted() const { return jumps_; }

private:
    void jump();
    void listenForTaps();

    engine::Vec2 home_;
    bool jumping_ = false;
    bool knockedDown_ = false;
    bool toRight_ = false;
    int jumps_ = 0;
};
