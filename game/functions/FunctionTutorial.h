#pragma once
// The function pickup: a map actor (tag 18, gid 60) that unlocks the level's function and hands the
// player one charge of it. It shows the function's pickup layout ("fxFunctionPickupBlock" ...
// "fxFunctionPickupDelete"), which appears a second after the level is built (animInit, then
// animLoop), and when taken a slanted caption "FUNCTION name() UNLOCKED" that rises and fades.
//
// The level model decides when the avatar takes it (the FunctionPickedUp event of a move's end); the
// level world then calls collect() and applies the rule of game/functions/FunctionPickup.h.

#include "engine/base/Types.h"
#include "game/world/MapObjects.h"

namespace engine {
class Label;
}

namespace function_tutorial {
constexpr const char* kSheet = "FX.plist";
const engine::Vec2 kLayoutOffset{-5.f, 50.f};
const engine::Vec2 kCaptionOffset{30.f, 160.f};
constexpr float kCaptionFontSize = 22.f;
constexpr float kCaptionSkewY = -27.f;
constexpr float kSpawnDelaySeconds = 1.f;
constexpr float kCaptionFadeSeconds = 1.f;
constexpr float kCaptionRiseSeconds = 2.5f;
constexpr float kCaptionRise = 50.f;
constexpr const char* kAnimInit = "animInit";
constexpr const char* kAnimLoop = "animLoop";
constexpr const char* kParticles = "particleAppear";
/// The caption's format (section general): "%s" is the function's translated name.
constexpr const char* kKeyUnlocked = "function_unlocked";
}  // namespace function_tutorial

class FunctionTutorial : public LayoutActor {
public:
    /// The pickup of the profile's current level, at a map position and on a tile. Null when the
    /// function's layout cannot be made.
    static FunctionTutorial* createWithPosition(engine::Vec2 position, engine::Vec2 tile);
    /// The function it unlocks (0 block ... 5 delete).
    int id() const { return function_; }
    /// Taken: its pickup sound, the profile's new-function flags, the layout goes and the caption
    /// rises and fades.
    void collect();

    engine::Label* caption() const { return caption_; }
    /// The layout has appeared (a second after creation).
    bool spawned() const { return spawned_; }

private:
    bool init(int function, engine::Vec2 position, engine::Vec2 tile);
    void createCaption(engine::Vec2 position);
    void spawn();
    void riseCaption();

    int function_ = 0;
    bool spawned_ = false;
    engine::Label* caption_ = nullptr;  // child
};
