#pragma once
// A security bot as the player sees it: six body animations (idle, die and crash, each from the front
// and from the back), a shadow, a direction arrow, the effect counters above it, the marker of the
// node a ping lures it to and the sign of its alert. The bot's rules and state are the level model's
// (its actor record and BotState, game/model/BotRules.h); this node plays what they report: a walk,
// the idle pose of the direction it faces, a crash and the recovery, an effect's counter and its
// countdown, a ping and its alert, its place among bots sharing a node, its death.
//
// Front bodies serve directions Right and Down, back bodies Left and Up; Up and Down mirror them.

#include <functional>

#include "engine/base/Types.h"
#include "game/world/Actor.h"
#include "game/model/BotRules.h"

namespace engine {
class ActionTimeline;
class Animation;
class Sprite;
}  // namespace engine
class HudEffectsBot;
class TargetPing;

/// The body animations of a bot, in their fixed order.
enum class BotBody : int { IdleFront = 0, IdleBack, DieFront, DieBack, CrashFront, CrashBack };

namespace bot_anim {
constexpr int kBodyCount = 6;
constexpr int kIdleFrames = 15;
constexpr float kIdleDelay = 0.1f;
constexpr int kDieFrames = 17;
constexpr float kDieDelay = 0.04f;
constexpr int kCrashFramesWalking = 7;  // patrol and static bots
constexpr int kCrashFramesVision = 5;   // both vision kinds
constexpr float kCrashDelay = 0.04f;
constexpr float kWalkSeconds = 0.2f;
constexpr float kPlaceSeconds = 0.1f;
constexpr float kArrowFadeSeconds = 0.2f;
constexpr int kShadowZ = -20;
constexpr int kArrowZ = -10;
constexpr const char* kEffectsSheet = "FX.plist";
constexpr const char* kShadowFrame = "fxActorsShadow.png";
constexpr const char* kArrowFrames[kDirectionCount] = {"fxActorsDirectionLeft.png", "fxActorsDirectionRight.png",
                                                       "fxActorsDirectionUp.png", "fxActorsDirectionDown.png"};
/// Where the bodies wait, hidden, before their first placement (from route element 0's position).
constexpr engine::Vec2 kInitialBodyOffset{24.f, -12.f};
/// The effect counters display, from the node the bot stands on: where an effect shows it, and
/// where a walk carries it.
constexpr engine::Vec2 kEffectsOffset{100.f, 60.f};
constexpr engine::Vec2 kEffectsWalkOffset{100.f, 70.f};
constexpr const char* kAlertLayout = "fxBotAlert.csb";
constexpr const char* kAlertAnimation = "animAlert";
/// The alert sign's place, from the node the bot stands on (the sign floats over its head).
constexpr engine::Vec2 kAlertOffset{0.f, 150.f};

/// Placement of the body by direction: at rest, and while walking or placed by rank.
struct Pose {
    bool back;
    bool mirrored;
    engine::Vec2 rest;
    engine::Vec2 walk;
    engine::Vec2 die;
};
constexpr Pose kPoses[kDirectionCount] = {
    {true, false, {-56.f, 70.f}, {-56.f, 70.f}, {-55.f, 75.f}},
    {false, false, {20.f, -10.f}, {20.f, -10.f}, {15.f, 0.f}},
    {true, true, {56.f, 70.f}, {56.f, 70.f}, {45.f, 70.f}},
    {false, true, {-20.f, -11.f}, {-20.f, -10.f}, {-15.f, 0.f}},
};
const Pose& poseFor(Direction direction);

/// The sheet and the frame-name patterns of a kind's six bodies.
struct Kind {
    const char* sheet;
    const char* bodies[kBodyCount];
    int crashFrames;
};
const Kind& kindOf(BotType type);
}  // namespace bot_anim

class Bot : public Actor {
public:
    using Callback = std::function<void()>;

    /// A bot of the record's kind, shown on its first route node. Null when it cannot be made.
    static Bot* createWithRecord(const BotState& state);
    virtual bool initWithRecord(const BotState& state);
    ~Bot() override;

    // The kind's pictures.
    virtual void createSprites(engine::Vec2 position);
    virtual void createActions();
    /// The frame-name pattern and frame count of the body now shown.
    virtual const char* animFramesName() const;
    virtual int animFrameCount() const;

    /// Walks to a map position facing `step`; `callback` runs when the walk is over, when the bot
    /// rests facing the direction of its record (its coming step). It runs once whatever happens: a
    /// crash, a kill, a ping or a new walk that cuts the walk short ends it at once.
    void walk(engine::Vec2 target, Direction step, Callback callback);
    bool walking() const { return walking_; }
    /// The idle body of the record's direction at the rest position.
    void idle();
    /// Takes its place for its rank at once (a bot that does not walk this turn).
    void placeInTile();
    void crash();
    void recover();
    /// The death: the counters and the ping marker go, the die body plays at the rest position, then
    /// nothing.
    void kill();

    /// An effect of `turns` was applied: a counter bar for it above the bot.
    void showEffect(int effect, int turns);
    /// The bot's security turn began: its counters count one turn.
    void tickEffects();
    /// A ping sets the bot out for `target`: the marker on that node, the bot facing its first step.
    void startPing(engine::Vec2 target);
    void hidePingMarker();
    /// A ping alerted the bot: the alert sign over its head plays once.
    void alert();

    BotBody currentBody() const { return current_; }
    engine::Sprite* body(BotBody body) const { return bodies_[static_cast<int>(body)]; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::Sprite* shadow() const { return shadow_; }
    engine::Vec2 restPosition() const { return rest_; }
    HudEffectsBot* effectsDisplay() const { return effectsDisplay_; }
    TargetPing* pingMarker() const { return pingMarker_; }
    engine::Node* alertLayout() const { return alertLayout_; }
    engine::ActionTimeline* alertTimeline() const { return alertTimeline_; }

protected:
    BotType type_ = BotType::Patrol;

private:
    /// The rank offset the rules gave the bot (BotState::tileOffset), read through its state.
    engine::Vec2 tileOffset() const;
    void showBody(BotBody body, engine::Vec2 at, bool mirrored, bool loop);
    void retireBody();
    void onMovingBotEnded();
    /// Ends a walk in progress: its callback runs.
    void finishWalk();
    void runWalkDone();
    BotBody idleBody() const;
    void createEffectPictures();

    const BotState* state_ = nullptr;  // the model's (its bots are fixed once the level is built)
    engine::Sprite* bodies_[bot_anim::kBodyCount] = {};
    engine::Animation* animations_[bot_anim::kBodyCount] = {};
    engine::Sprite* shadow_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    HudEffectsBot* effectsDisplay_ = nullptr;
    TargetPing* pingMarker_ = nullptr;
    engine::Node* alertLayout_ = nullptr;
    engine::ActionTimeline* alertTimeline_ = nullptr;  // retained
    BotBody current_ = BotBody::IdleFront;
    engine::Vec2 rest_;  // the map position of the node it stands on
    Callback walkDone_;  // the callback of the walk in progress
    bool walking_ = false;
};

/// The four kinds: they differ by sheet, frame names and crash length only.
class BotPatrol : public Bot {
public:
    static BotPatrol* createWithPosition(const BotState& state);
};
class BotVision : public Bot {
public:
    static BotVision* createWithPosition(const BotState& state);
};
class BotIdle : public Bot {
public:
    static BotIdle* createWithPosition(const BotState& state);
};
class BotVisionIdle : public Bot {
public:
    static BotVisionIdle* createWithPosition(const BotState& state);
};
