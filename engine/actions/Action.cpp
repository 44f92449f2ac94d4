/*
 * Changes nodes over time: a caller starts an action on a target, steps it with the time passed
 * until it is done, then stops it. An interval adds up its elapsed time and turns it into a
 * fraction from 0 to 1 for update, which writes the property. Sequence, Spawn and Repeat work in
 * seconds instead and call update on their children directly, so a child's own step and elapsed
 * time play no part there. Stopping clears the target, and running code takes a null target as the
 * sign to do nothing more. Containers retain their children and release them in their destructors.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Takes one reference on each action and drops null entries, so the loops over children need no
// null check. releaseAll gives the references back.
template <typename T>
std::vector<FiniteTimeAction*> retainAll(const std::vector<T*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (T* a : actions)
        if (a) {
            a->retain();
            out.push_back(a);
        }
    return out;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

// The copies are not retained here; the container they are handed to does that in its init.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) out.push_back(a->clone());
    return out;
}

// Rounds to the nearest value and works in both directions: from 200 to 100 at t = 0.25 gives 175.
// t is not clamped, so it has to keep the result within 0 to 255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (float(to) - float(from)) * t));
}
}  // namespace

// --- Action ----------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    // Only target_ is cleared by stop; originalTarget_ still names the node afterwards.
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

// --- ActionInterval --------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float d) {
    // A negative duration counts as zero, which advanceTo treats as finished at once.
    duration_ = std::max(d, 0.f);
    elapsed_ = 0.0;
    return true;
}

// Resetting the time lets the same object run again, which RepeatForever needs for each new round.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

// elapsed_ may run past the duration and only the value passed on is clamped. RepeatForever reads
// the excess to start its next round at the right moment.
void ActionInterval::step(float dt) {
    if (!target_) return;
    elapsed_ += dt;
    advanceTo(std::min<double>(elapsed_, duration_));
}

// The zero test avoids a division by zero, and the tolerance makes the last update exactly 1 even
// when summed frame times fall just short of the duration.
void ActionInterval::advanceTo(double elapsed) {
    if (duration_ <= 0.f || elapsed + kTimeEpsilon >= duration_) {
        update(1.f);
        return;
    }
    update(static_cast<float>(elapsed / duration_));
}

// Looks at time alone, so an action of zero duration counts as done even before its first step.
bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

// --- ActionInstant ---------------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Cleared on each start, so an instant action can fire again when it is restarted.
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_ || !target_) return;
    // Set before update, so a callback that steps this action again cannot fire it twice.
    done_ = true;
    update(1.f);
}

// --- Sequence --------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Sequence>(actions); }

// The duration is the sum over the children kept; an empty list gives zero.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = retainAll(actions);
    float total = 0.f;
    for (FiniteTimeAction* a : actions_) total += a->getDuration();
    return initWithDuration(total);
}

Sequence::~Sequence() { releaseAll(actions_); }

// No child starts here. Each one starts when its turn comes, so a MoveTo in second place measures
// its path from where the first child left the node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0.0;
    currentStarted_ = false;
}

// Earlier children were stopped as they finished and later ones never started, so only a current
// child that has started needs stopping.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

// A parent or an easing passes a fraction; turning it back into seconds lets one routine serve
// both this path and step.
void Sequence::update(float t) { advanceTo(double(t) * duration_); }

// With children of 1, 0 and 2 seconds and now = 1.5, the first two finish in this one call, and
// the third starts and gets (1.5 - 1) / 2 = 0.25. A long frame therefore skips no child.
void Sequence::advanceTo(double now) {
    // Children before `now` finish in order (their final state, then stop); the child that spans `now`
    // gets its local time. A child's callback may stop the whole sequence: check the target each time.
    Node* target = target_;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) {
            child->startWithTarget(target);
            currentStarted_ = true;
        }
        double end = currentStart_ + child->getDuration();
        if (now + kTimeEpsilon >= end) {
            child->update(1.f);
            child->stop();
            // The next child starts at the planned end and not at now, so a late frame does not
            // shift the rest of the sequence.
            currentStart_ = end;
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The duration is above zero here, since a child without one has finished above. The
        // tolerance can start a child slightly early, which would make local negative; the max
        // below holds it at 0.
        double local = (now - currentStart_) / child->getDuration();
        child->update(static_cast<float>(std::max(0.0, local)));
        break;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(actions_);
    return create(copies);
}

// Reverses both the order and each child. A child whose reverse is null is left out together with
// its duration, so the result can be shorter than the original.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
        if (FiniteTimeAction* r = (*it)->reverse()) reversed.push_back(r);
    return create(reversed);
}

// --- Spawn -----------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Spawn>(actions); }

// The longest child sets the duration, and finished_ keeps one flag per child at the same index.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = retainAll(actions);
    float longest = 0.f;
    for (FiniteTimeAction* a : actions_) longest = std::max(longest, a->getDuration());
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() { releaseAll(actions_); }

// All children start together and read the node's state before any of them has changed it, unlike
// in Sequence.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

// Finished children were already stopped in advanceTo, so they are passed over here.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) { advanceTo(double(t) * duration_); }

// With children of 1 and 2 seconds and now = 1.5, the first gets its final update(1) once and is
// then skipped, while the second gets 0.75. The target is checked before each child because a
// callback may stop the whole group.
void Spawn::advanceTo(double now) {
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i];
        double d = child->getDuration();
        if (now + kTimeEpsilon >= d) {
            // Marked before update: if the child's callback stops this Spawn, stop leaves the
            // child alone, and it is stopped just below.
            finished_[i] = true;
            child->update(1.f);
            child->stop();
        } else {
            child->update(static_cast<float>(now / d));
        }
    }
}

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_)
        if (FiniteTimeAction* r = a->reverse()) reversed.push_back(r);
    return create(reversed);
}

// --- Repeat ----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createObject<Repeat>(action, times); }

// A count of 0 is raised to 1, so the action runs at least once. A null action makes init fail
// with inner_ left unset.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    times_ = std::max(times, 1u);
    return initWithDuration(action->getDuration() * times_);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

// After the last round the inner action has already been stopped.
void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) { advanceTo(double(t) * duration_); }

// With a 2-second action repeated 3 times and now = 5, the rounds ending at 2 and 4 are completed,
// and the third gets (5 - 4) / 2 = 0.5. If the inner duration is zero, all the rounds run in a
// single call.
void Repeat::advanceTo(double now) {
    double d = inner_->getDuration();
    Node* target = target_;
    while (target_ && completed_ < times_ && now + kTimeEpsilon >= d * (completed_ + 1)) {
        inner_->update(1.f);
        inner_->stop();
        ++completed_;
        // Starting again makes the inner action read the node afresh, so a repeated MoveBy goes on
        // from where the last round ended.
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    if (target_ && completed_ < times_ && d > 0.0)
        inner_->update(static_cast<float>((now - d * completed_) / d));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    Node* target = target_;
    // The step may run a callback that stops this action, hence the target is tested again before
    // a new round begins.
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        // Carry the overshoot into the next round so long runs do not drift. A round without duration
        // has nothing to carry: it runs once per frame, not twice on the first one.
        double overshoot = inner_->getElapsed() - inner_->getDuration();
        // This resets the inner elapsed time, so the overshoot has to be read first. A 0.4-second
        // round that reached 0.43 starts the next one 0.03 in.
        inner_->startWithTarget(target);
        // An overshoot longer than a round is not split up here: the inner action goes to its end
        // and keeps the excess, which the next frame carries on.
        if (overshoot > kTimeEpsilon && inner_->getDuration() > 0.f) inner_->step(static_cast<float>(overshoot));
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// --- easing ----------------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

// The inner action has to be started too, or it would have no target to write to.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createObject<EaseSineInOut>(action); }
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }
EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}
// Slow at both ends and fastest in the middle: 0.25 gives about 0.15, 0.5 gives 0.5 and 0.75 gives
// about 0.85.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.f); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createObject<EaseSineIn>(action); }
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }
// Starts slowly: half the time gives about 0.29 of the way.
float EaseSineIn::ease(float t) const { return -1.f * std::cos(t * kPi * 0.5f) + 1.f; }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createObject<EaseSineOut>(action); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }
// Ends slowly: half the time already gives about 0.71 of the way.
float EaseSineOut::ease(float t) const { return std::sin(t * kPi * 0.5f); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createObject<EaseOut>(action, rate); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
// With rate 2, t = 0.25 gives 0.5, so the movement is quick first and slows down later. Rate 1 is
// linear, and a rate below 1 turns the effect round.
float EaseOut::ease(float t) const { return std::pow(t, 1.f / rate_); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createObject<EaseIn>(action, rate); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// With rate 2, t = 0.25 gives 0.0625, a slow start; it is the inverse curve of EaseOut at the same
// rate.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

// --- property actions ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float d) { return createObject<DelayTime>(d); }

MoveBy* MoveBy::create(float d, const Vec2& delta) { return createObject<MoveBy>(d, delta); }

bool MoveBy::init(float d, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(d);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ holds the position this action last wrote, or the starting one before the first
    // update, so update can tell movement made by others from its own.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves running together add up: take over whatever others did since our last update.
    Vec2 current = target_->getPosition();
    // With a start of 0 and a delta of 10, half way writes 5. If another action then adds 3, the
    // position reads 8, start_ becomes 3 and the move ends at 13.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float d, const Vec2& end) { return createObject<MoveTo>(d, end); }

// The delta is unknown until the action has a target, so zero stands in for it until
// startWithTarget.
bool MoveTo::init(float d, const Vec2& end) {
    end_ = end;
    return MoveBy::init(d, Vec2());
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured on each start, so the action can be reused from any position. Since MoveBy's update
    // keeps movement made by others, the node ends away from end_ if something else moves it
    // meanwhile.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    return createObject<JumpBy>(d, delta, height, jumps);
}

bool JumpBy::init(float d, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one jump, as zero would leave no arc at all.
    jumps_ = std::max(jumps, 1);
    return initWithDuration(d);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Position within the current jump. With 2 jumps, t = 0.25 gives 0.5, the top of the first
    // arc, where 4 * 0.5 * 0.5 = 1 yields the full height.
    float frac = std::fmod(t * jumps_, 1.f);
    // At the end the arc adds nothing, so the node lands exactly on its start plus the delta.
    if (t >= 1.f) frac = 0.f;
    float y = height_ * 4.f * frac * (1.f - frac);
    Vec2 current = target_->getPosition();
    start_ += current - previous_;
    Vec2 next = start_ + Vec2(delta_.x * t, y + delta_.y * t);
    target_->setPosition(next);
    previous_ = next;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the path is turned round; the height keeps its sign, so the node still jumps the same way.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float d, const Vec2& end, float height, int jumps) {
    return createObject<JumpTo>(d, end, height, jumps);
}

bool JumpTo::init(float d, const Vec2& end, float height, int jumps) {
    end_ = end;
    return JumpBy::init(d, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Has to follow JumpBy's start and replaces the zero delta given to init.
    delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return createObject<ScaleTo>(d, sx, sy); }

bool ScaleTo::init(float d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}

// Start values are read once and update writes absolute scales from them, so two scale actions
// running together overwrite each other instead of adding up as moves do.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    ScaleBy* a = new ScaleBy();
    a->init(d, sx, sy);
    a->autorelease();
    return a;
}

// Here endX_ and endY_ are factors, not final scales: from scale 2 with factor 1.5 the delta is 2
// * 1.5 - 2 = 1, ending at 3.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
ScaleBy* ScaleBy::reverse() const {
    // Scaling by 4 is undone by scaling by 0.25. A factor of 0 has no inverse, so 0 is used and
    // the division avoided.
    return create(duration_, endX_ != 0.f ? 1.f / endX_ : 0.f, endY_ != 0.f ? 1.f / endY_ : 0.f);
}

RotateTo* RotateTo::create(float d, float degrees) { return createObject<RotateTo>(d, degrees); }

bool RotateTo::init(float d, float degrees) {
    end_ = degrees;
    return initWithDuration(d);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round, as 2D engines do.
    start_ = std::fmod(target->getRotation(), 360.f);
    delta_ = end_ - start_;
    // From 350 to 10 degrees the delta is -340, which becomes 20, and the node ends at 370, the
    // same direction as 10. A difference of exactly 180 is left as it is.
    if (delta_ > 180.f) delta_ -= 360.f;
    if (delta_ < -180.f) delta_ += 360.f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float d, float degrees) { return createObject<RotateBy>(d, degrees); }

bool RotateBy::init(float d, float degrees) {
    delta_ = degrees;
    return initWithDuration(d);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike in RotateTo the angle is not reduced, so several full turns can add up and a delta
    // above 180 is really turned.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

FadeTo* FadeTo::create(float d, uint8_t opacity) { return createObject<FadeTo>(d, opacity); }

bool FadeTo::init(float d, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(d);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, so a fade goes on from whatever opacity the node has at that moment.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

// Fades from the current opacity to 255 without setting 0 first, so a node that is already opaque
// shows no change.
FadeIn* FadeIn::create(float d) {
    FadeIn* a = new FadeIn();
    a->init(d, 255);
    a->autorelease();
    return a;
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse goes to 0, not to the opacity the node had before the fade.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float d) {
    FadeOut* a = new FadeOut();
    a->init(d, 0);
    a->autorelease();
    return a;
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) { return createObject<TintTo>(d, Color3B(r, g, b)); }

bool TintTo::init(float d, const Color3B& c) {
    to_ = c;
    return initWithDuration(d);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

// Each channel is rounded on its own from the colour read at the start, so rounding errors do not
// build up from frame to frame.
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

// --- instant actions -------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& fn) { return createObject<CallFunc>(fn); }

void CallFunc::update(float) {
    if (fn_) {
        // Keep a copy: the callback may destroy this action's owner chain.
        std::function<void()> fn = fn_;
        fn();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) { return createObject<CallFuncN>(fn); }

void CallFuncN::update(float) {
    if (fn_ && target_) {
        // Copied for the same reason as in CallFunc: the callback may destroy this action while it
        // is still running.
        std::function<void(Node*)> fn = fn_;
        fn(target_);
    }
}

Show* Show::create() { return createObject<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createObject<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& p) { return createObject<Place>(p); }
// A MoveBy or JumpBy running on the same node takes this jump as movement by others and continues
// from the new position.
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createObject<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
    // Nothing of this action is used after the call. If the removal also stops the node's actions,
    // a surrounding Sequence finds its target null and runs no further children.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
