/*
 * Builds a bot's pictures from its model record and switches between them on request.
 * createWithRecord picks the class by the record's type; initWithRecord then loads the sheets
 * before making sprites, animations and extras. Changes of pose share one path: retireBody ends
 * any walk and hides the body shown, then showBody places and animates the next. Placement starts
 * mostly from rest_, while direction and tile offset are read at the moment of use.
 */
#include "game/security/Bot.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/functions/TargetPing.h"
#include "game/hud/HudEffectsBot.h"
#include "game/world/LibHelper.h"

using engine::Vec2;

namespace bot_anim {

// An index outside the table falls back to the pose of Right, so callers need no check of their
// own.
const Pose& poseFor(Direction direction) {
    const int index = directionIndex(direction);
    if (index < 0 || index >= kDirectionCount) return kPoses[directionIndex(Direction::Right)];
    return kPoses[index];
}

// Both vision kinds share the visor pictures. The statics last for the whole program, so callers
// may hold the reference. A type outside the enum gets patrol pictures here, whereas
// Bot::createWithRecord answers null for it.
const Kind& kindOf(BotType type) {
    static const Kind kPatrol{"botPatrol.plist",
                              {"botPatrolIdleFront%i.png", "botPatrolIdleBack%i.png", "botPatrolDieFront%i.png",
                               "botPatrolDieBack%i.png", "botPatrolCrashFront%i.png", "botPatrolCrashBack%i.png"},
                              kCrashFramesWalking};
    static const Kind kVisor{"botVisor.plist",
                             {"botVisorIdleFront%i.png", "botVisorIdleBack%i.png", "botVisorDieFront%i.png",
                              "botVisorDieBack%i.png", "botVisorCrashFront%i.png", "botVisorCrashBack%i.png"},
                             kCrashFramesVision};
    static const Kind kStatic{"botStatic.plist",
                              {"botStaticIdleFront%i.png", "botStaticIdleBack%i.png", "botStaticDieFront%i.png",
                               "botStaticDieBack%i.png", "botStaticCrashFront%i.png", "botStaticCrashBack%i.png"},
                              kCrashFramesWalking};
    switch (type) {
        case BotType::Patrol:
            return kPatrol;
        case BotType::Idle:
            return kStatic;
        case BotType::Vision:
        case BotType::VisionIdle:
            return kVisor;
    }
    return kPatrol;
}

}  // namespace bot_anim

namespace {

// With frameDelay this fixes how long a body plays: idle 15 x 0.1 = 1.5 s a loop, die 17 x 0.04 =
// 0.68 s, crash 7 x 0.04 = 0.28 s for patrol and static bots and 5 x 0.04 = 0.2 s for vision
// kinds.
int frameCount(BotBody body, const bot_anim::Kind& kind) {
    switch (body) {
        case BotBody::IdleFront:
        case BotBody::IdleBack:
            return bot_anim::kIdleFrames;
        case BotBody::DieFront:
        case BotBody::DieBack:
            return bot_anim::kDieFrames;
        case BotBody::CrashFront:
        case BotBody::CrashBack:
            return kind.crashFrames;
    }
    return bot_anim::kIdleFrames;
}

float frameDelay(BotBody body) {
    return body == BotBody::IdleFront || body == BotBody::IdleBack ? bot_anim::kIdleDelay : bot_anim::kDieDelay;
}

BotBody sideOf(Direction direction, BotBody front, BotBody back) {
    return bot_anim::poseFor(direction).back ? back : front;
}

template <class Kind>
Kind* createKind(const BotState& state) {
    // Init is a separate step because it calls virtual methods, which must reach the finished
    // object. A failed init deletes the bot; the destructor copes with one half built, as its
    // pointers start null. On success the autorelease pool holds it, so the caller must add it to
    // a parent or retain it.
    auto* bot = new Kind();
    if (!bot->initWithRecord(state)) {
        delete bot;
        return nullptr;
    }
    bot->autorelease();
    return bot;
}

}  // namespace

BotPatrol* BotPatrol::createWithPosition(const BotState& state) { return createKind<BotPatrol>(state); }
BotVision* BotVision::createWithPosition(const BotState& state) { return createKind<BotVision>(state); }
BotIdle* BotIdle::createWithPosition(const BotState& state) { return createKind<BotIdle>(state); }
BotVisionIdle* BotVisionIdle::createWithPosition(const BotState& state) { return createKind<BotVisionIdle>(state); }

// Null also comes back when the init fails, for instance on an empty route. Pictures follow
// state.type, not the class, so a direct createWithPosition call needs a record of the matching
// type.
Bot* Bot::createWithRecord(const BotState& state) {
    switch (state.type) {
        case BotType::Patrol:
            return BotPatrol::createWithPosition(state);
        case BotType::Vision:
            return BotVision::createWithPosition(state);
        case BotType::Idle:
            return BotIdle::createWithPosition(state);
        case BotType::VisionIdle:
            return BotVisionIdle::createWithPosition(state);
    }
    return nullptr;
}

// Keeps the record's address, not a copy, so the record must outlive this node; later changes of
// its offset or rank are then picked up at the next use. type_ must be set before the sheet is
// chosen, and the sheets loaded before a sprite is made by frame name.
bool Bot::initWithRecord(const BotState& state) {
    if (!Actor::init() || state.route.tiles.empty() || state.route.positions.empty()) return false;
    type_ = state.type;
    state_ = &state;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(bot_anim::kEffectsSheet);
    cache->addSpriteFramesWithFile(bot_anim::kindOf(type_).sheet);
    rest_ = state.route.positions[0];
    createSprites(rest_);
    createActions();
    shadow_ = engine::Sprite::createWithSpriteFrameName(bot_anim::kShadowFrame);
    shadow_->setPosition(rest_);
    addChild(shadow_, bot_anim::kShadowZ);
    arrow_ = engine::Sprite::createWithSpriteFrameName(bot_anim::kArrowFrames[0]);
    arrow_->setPosition(rest_);
    addChild(arrow_, bot_anim::kArrowZ);
    createEffectPictures();
    // Later methods use these two without a null check, so a bot lacking either is refused. The
    // alert sign may be missing; alert() then does nothing.
    return effectsDisplay_ && pingMarker_;
}

// The alert sign, the effect counters and the ping marker; all wait unseen until the model asks.
void Bot::createEffectPictures() {
    alertLayout_ = engine::CSLoader::createNode(bot_anim::kAlertLayout);
    if (alertLayout_) {
        alertLayout_->setPosition(rest_ + bot_anim::kAlertOffset);
        addChild(alertLayout_);
        alertTimeline_ = engine::CSLoader::createTimeline(bot_anim::kAlertLayout);
        if (alertTimeline_) {
            alertTimeline_->retain();
            alertLayout_->runAction(alertTimeline_);
        }
    }
    effectsDisplay_ = HudEffectsBot::create();
    if (effectsDisplay_) {
        effectsDisplay_->setPosition(rest_);
        addChild(effectsDisplay_);
    }
    pingMarker_ = TargetPing::create();
    if (pingMarker_) addChild(pingMarker_, ping_fx::kZ, ping_fx::kTag);
}

Bot::~Bot() {
    // Releases what createActions and createEffectPictures retained; the sprites are children and
    // belong to the node tree.
    for (engine::Animation*& animation : animations_) {
        if (animation) animation->release();
        animation = nullptr;
    }
    if (alertTimeline_) alertTimeline_->release();
}

void Bot::createSprites(Vec2 position) {
    const bot_anim::Kind& kind = bot_anim::kindOf(type_);
    for (int i = 0; i < bot_anim::kBodyCount; ++i) {
        bodies_[i] = engine::Sprite::createWithSpriteFrameName(LibHelper::fillFrameNumber(kind.bodies[i], 1));
        bodies_[i]->setPosition(position + bot_anim::kInitialBodyOffset);
        bodies_[i]->setVisible(false);
        addChild(bodies_[i]);
    }
}

void Bot::createActions() {
    const bot_anim::Kind& kind = bot_anim::kindOf(type_);
    for (int i = 0; i < bot_anim::kBodyCount; ++i) {
        const BotBody body = static_cast<BotBody>(i);
        const SpriteFrameList frames = LibHelper::getInstance()->getAnimation(kind.bodies[i], frameCount(body, kind), 1);
        animations_[i] = engine::Animation::createWithSpriteFrames(LibHelper::framePointers(frames), frameDelay(body));
        // The factory returns an autoreleased object; without this the animation could be gone
        // before showBody uses it.
        animations_[i]->retain();
    }
}

const char* Bot::animFramesName() const { return bot_anim::kindOf(type_).bodies[static_cast<int>(current_)]; }
int Bot::animFrameCount() const { return frameCount(current_, bot_anim::kindOf(type_)); }

Vec2 Bot::tileOffset() const { return state_ ? state_->tileOffset : Vec2{}; }

BotBody Bot::idleBody() const { return sideOf(direction(), BotBody::IdleFront, BotBody::IdleBack); }

// Whatever stops the body's actions (a crash, a kill, a ping, a new walk) ends a walk in progress:
// its callback, which ends that walk's phase of the security turn, still runs, once.
void Bot::retireBody() {
    // Comes first because the callback may itself change the pose: current_ is read afterwards, so
    // the body hidden is the one really shown. Stopping its actions also drops the walk's own
    // ending step.
    finishWalk();
    engine::Sprite* sprite = body(current_);
    sprite->stopAllActions();
    sprite->setVisible(false);
    sprite->setFlippedX(false);
}

void Bot::showBody(BotBody which, Vec2 at, bool mirrored, bool loop) {
    current_ = which;
    engine::Sprite* sprite = body(which);
    sprite->setPosition(at);
    sprite->setFlippedX(mirrored);
    sprite->setVisible(true);
    engine::Animate* animate = engine::Animate::create(animations_[static_cast<int>(which)]);
    if (loop)
        sprite->runAction(engine::RepeatForever::create(animate));
    else
        sprite->runAction(animate);
}

// Jumps to the place instead of sliding. Facing Right at rest_ (400, 300) with a tile offset of
// (10, 0), the body lands at (400 + 20 + 10, 300 - 10 + 0) = (430, 290).
void Bot::idle() {
    retireBody();
    const bot_anim::Pose& pose = bot_anim::poseFor(direction());
    showBody(idleBody(), rest_ + pose.rest + tileOffset(), pose.mirrored, true);
    arrow_->setSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        bot_anim::kArrowFrames[directionIndex(direction())]));
}

void Bot::walk(Vec2 target, Direction step, Callback callback) {
    const bot_anim::Pose& pose = bot_anim::poseFor(step);
    // Must come before walkDone_ is replaced, as it runs the callback of a walk still in progress.
    // The new body then starts where the old one stands, even midway.
    retireBody();
    showBody(sideOf(step, BotBody::IdleFront, BotBody::IdleBack), body(current_)->getPosition(), pose.mirrored, true);
    // Set at once, not on arrival, so a kill or an idle that cuts the walk short places the bot at
    // the target node.
    rest_ = target;
    walkDone_ = std::move(callback);
    walking_ = true;
    engine::Sprite* sprite = body(current_);
    sprite->runAction(engine::Sequence::create(
        engine::MoveTo::create(bot_anim::kWalkSeconds, target + pose.walk + tileOffset()),
        engine::CallFunc::create([this] {
            // Cleared first, or the idle() inside onMovingBotEnded would run the callback through
            // retireBody before the bot rests.
            walking_ = false;
            onMovingBotEnded();
            runWalkDone();
        })));
    // These pictures move on their own, and retireBody does not stop them. For target (500, 200),
    // facing Right with no offset, the body heads for (520, 190), the shadow for (500, 200) and
    // the counters for (600, 270).
    shadow_->runAction(engine::MoveTo::create(bot_anim::kWalkSeconds, target + tileOffset()));
    effectsDisplay_->runAction(engine::MoveTo::create(bot_anim::kWalkSeconds, target + bot_anim::kEffectsWalkOffset));
    arrow_->runAction(engine::Spawn::create(engine::MoveTo::create(bot_anim::kWalkSeconds, target + tileOffset()),
                                            engine::FadeOut::create(bot_anim::kWalkSeconds)));
}

void Bot::finishWalk() {
    if (!walking_) return;
    walking_ = false;
    runWalkDone();
}

// The callback is moved out and the member cleared before the call, so the callback may start a
// new walk and store its own without losing it.
void Bot::runWalkDone() {
    Callback done = std::move(walkDone_);
    walkDone_ = nullptr;
    if (done) done();
}

// At rest the bot shows the direction of its coming step (the record already faces it).
void Bot::onMovingBotEnded() {
    idle();
    arrow_->runAction(engine::FadeIn::create(bot_anim::kArrowFadeSeconds));
}

// The body keeps its looping animation during the 0.1 s slide, so its actions are left running.
// Those of the shadow and arrow are stopped, so that an older move does not compete with this one.
void Bot::placeInTile() {
    const bot_anim::Pose& pose = bot_anim::poseFor(direction());
    body(current_)->runAction(engine::MoveTo::create(bot_anim::kPlaceSeconds, rest_ + pose.walk + tileOffset()));
    for (engine::Sprite* sprite : {shadow_, arrow_}) {
        sprite->stopAllActions();
        sprite->runAction(engine::MoveTo::create(bot_anim::kPlaceSeconds, rest_ + tileOffset()));
    }
}

void Bot::crash() {
    // Taken before retireBody, whose callback may change the body shown. A bot crashing midway
    // thus stays where it was seen, not at rest_.
    const Vec2 at = body(current_)->getPosition();
    retireBody();
    showBody(sideOf(direction(), BotBody::CrashFront, BotBody::CrashBack), at, bot_anim::poseFor(direction()).mirrored,
             false);
}

void Bot::recover() {
    const Vec2 at = body(current_)->getPosition();
    retireBody();
    showBody(idleBody(), at, bot_anim::poseFor(direction()).mirrored, true);
}

void Bot::kill() {
    effectsDisplay_->hideEffect();
    pingMarker_->hideMarker();
    shadow_->setVisible(false);
    arrow_->setVisible(false);
    retireBody();
    const bot_anim::Pose& pose = bot_anim::poseFor(direction());
    showBody(sideOf(direction(), BotBody::DieFront, BotBody::DieBack), rest_ + pose.die, pose.mirrored, false);
    engine::Sprite* dying = body(current_);
    // Hides the body after 17 x 0.04 = 0.68 s, when the animation ends. The sprite itself is
    // captured, so a later change of current_ cannot hide another body.
    dying->runAction(engine::Sequence::create(engine::DelayTime::create(float(bot_anim::kDieFrames) * bot_anim::kDieDelay),
                                              engine::CallFunc::create([dying] { dying->setVisible(false); })));
}

// ---- effects and pings ----------------------------------------------------------------------------

void Bot::showEffect(int effect, int turns) {
    const int rank = state_ ? state_->orderInTile : 0;
    effectsDisplay_->showEffect(rest_ + bot_anim::kEffectsOffset, effect, turns, rank, direction());
}

void Bot::tickEffects() { effectsDisplay_->turn(); }

void Bot::startPing(Vec2 target) {
    pingMarker_->showMarker(target);
    idle();  // the record already faces the ping path's first step
    for (engine::Sprite* sprite : {shadow_, arrow_}) sprite->setPosition(rest_);
}

void Bot::hidePingMarker() { pingMarker_->hideMarker(); }

void Bot::alert() {
    if (!alertLayout_ || !alertTimeline_) return;
    // Placed anew each time because a walk does not carry the sign along.
    alertLayout_->setPosition(rest_ + bot_anim::kAlertOffset);
    alertTimeline_->play(bot_anim::kAlertAnimation, false);
}
