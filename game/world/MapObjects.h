#pragma once
// The small map objects as the player sees them: the exit, the alert switch, the turn skip and timed
// loot, each one effect layout with its timeline. Their rules are the level model's (when a switch
// flips or raises the alert, when a skip is taken, when loot appears, ticks, is taken or lost); these
// nodes play the animations of what the model reports.

#include <string>

#include "engine/base/Types.h"
#include "game/model/LevelTypes.h"
#include "game/world/Actor.h"

namespace engine {
class ActionTimeline;
class Label;
}  // namespace engine

namespace map_object_fx {
constexpr const char* kExitLayout = "fxExit.csb";
constexpr const char* kSwitchLayout = "fxSwitch.csb";
constexpr const char* kTurnSkipLayout = "fxLootDDoS.csb";
constexpr const char* kLootBitcoinLayout = "fxLootBitcoin.csb";
constexpr const char* kLootWallpaperLayout = "fxLootWallpaper.csb";
const engine::Vec2 kExitOffset{0.f, 46.f};
const engine::Vec2 kTurnSkipOffset{0.f, 20.f};
const engine::Vec2 kLootOffset{-5.f, 50.f};
constexpr int kLootPips = kLootMaxPips;
constexpr float kPipSeconds = 0.2f;
// The pickup caption: where it shows, its slant along the isometric axis, and how it rises.
const engine::Vec2 kCaptionOffset{30.f, 160.f};
constexpr float kCaptionFontSize = 22.f;
constexpr float kCaptionSkewY = -27.f;
constexpr float kCaptionFadeSeconds = 1.f;
constexpr float kCaptionRiseSeconds = 2.5f;
constexpr float kCaptionRise = 50.f;
constexpr const char* kKeyBitcoinsCollected = "bitcoins_collected";
constexpr const char* kKeyWallpaperUnlocked = "wallpaper_unlocked";
}  // namespace map_object_fx

/// An actor drawn by one effect layout with its own timeline.
class LayoutActor : public Actor {
public:
    engine::Node* layout() const { return layout_; }
    engine::ActionTimeline* timeline() const { return timeline_; }

protected:
    bool initWithLayout(const char* layout, engine::Vec2 position, engine::Vec2 tile, engine::Vec2 offset);
    /// Plays an animation once, then another in a loop.
    void playThenLoop(const std::string& once, const std::string& loop);
    void playLoop(const std::string& name);

private:
    engine::Node* layout_ = nullptr;
    engine::ActionTimeline* timeline_ = nullptr;
};

class FinishLevel : public LayoutActor {
public:
    static FinishLevel* createWithPosition(engine::Vec2 tile, engine::Vec2 position, int type);
    int type() const { return type_; }

private:
    int type_ = 53;
};

class AlertSwitch : public LayoutActor {
public:
    static AlertSwitch* createWithPosition(engine::Vec2 tile, engine::Vec2 position, bool active);
    /// Shows the flip to red (`nowActive`) or to green.
    void turn(bool nowActive);
    /// The avatar stepped on it while red.
    void alert();
};

class TurnSkip : public LayoutActor {
public:
    static TurnSkip* createWithPosition(engine::Vec2 tile, engine::Vec2 position);
    void taken();
};

class LootTurn : public LayoutActor {
public:
    /// `kind` is the loot's tag (9 bitcoins, 8 wallpaper).
    static LootTurn* createWithPosition(int kind, engine::Vec2 tile, engine::Vec2 position);
    /// The caption the pickup shows: the credits it pays, or the wallpaper it unlocks. A loot
    /// without values in the loot file has none.
    void setCaption(const std::string& text);
    /// Appears with `turns` pips on its timer.
    void spawn(int turns);
    /// One move went by: `turnsLeft` pips stay.
    void tick(int turnsLeft);
    /// Taken: the layout goes and the caption rises and fades.
    void collect();
    void lose();
    engine::Label* caption() const { return caption_; }

private:
    void showPips(int count);

    engine::Label* caption_ = nullptr;  // child
};
