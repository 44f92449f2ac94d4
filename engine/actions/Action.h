#pragma once
// Actions: things that change a node over time on the fixed clock.
//
// Timing rule. An action run during frame f takes its first step on frame f + 1; input is handed in
// before its frame's updates, so an action started by a touch on frame f counts as run during f (timers
// and updates scheduled then likewise). Every step adds the frame's dt (1/60 s) to the elapsed time.
// An action of duration d completes on the first frame where elapsed + kTimeEpsilon >= d, and that
// frame applies its final state (t = 1). Inside a Sequence, a child
// that completes hands over in the same frame: instant children (CallFunc, Show, ...) that follow it run
// in that frame. So Sequence(DelayTime(0.5), CallFunc) run on frame 0 calls back on frame 30, and an
// Animate of 38 frames at 0.025 s ends on frame 57 (0.95 s).

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A fresh copy that can run on another node.
    virtual Action* clone() const = 0;
    /// The action played backwards, or null when it has no reverse.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    /// Ends the action (no further steps). Safe to call more than once.
    virtual void stop();
    /// Advances by one frame.
    virtual void step(float dt) = 0;
    /// Applies the state at normalised time t in [0, 1].
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    long getStartFrame() const { return startFrame_; }
    void setStartFrame(long frame) { startFrame_ = frame; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    long startFrame_ = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

/// An action with a duration. Subclasses implement update(t).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    bool initWithDuration(float d);
    /// Applies the state after `elapsed` seconds (default: update(elapsed / duration)). Containers
    /// override it so their children see exact times.
    virtual void advanceTo(double elapsed);
    double elapsed_ = 0.0;
};

/// An action that completes in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return clone(); }

protected:
    bool done_ = false;
};

// --- containers ----------------------------------------------------------------------------------------

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    void advanceTo(double elapsed) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    double currentStart_ = 0.0;
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    void advanceTo(double elapsed) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

/// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    void advanceTo(double elapsed) override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

/// Repeats an interval action until stopped; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

// --- easing --------------------------------------------------------------------------------------------

/// Wraps an interval action and maps its time through an easing curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { if (inner_) inner_->update(ease(t)); }
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    float ease(float t) const override;
};

/// Power-curve ease-out: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    bool init(ActionInterval* action, float rate) { rate_ = rate; return initWithAction(action); }

protected:
    float ease(float t) const override;
    float rate_ = 2.f;
};

/// Power-curve ease-in: t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    bool init(ActionInterval* action, float rate) { rate_ = rate; return initWithAction(action); }

protected:
    float ease(float t) const override;
    float rate_ = 2.f;
};

// --- interval actions on node properties ---------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
    DelayTime* clone() const override { return create(duration_); }
    DelayTime* reverse() const override { return create(duration_); }
};

/// Moves by a delta. Simultaneous moves on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& end);
    bool init(float d, const Vec2& end);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);
    bool init(float d, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0.f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& end, float height, int jumps);
    bool init(float d, const Vec2& end, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f, deltaX_ = 0.f, deltaY_ = 0.f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s) { return create(d, s, s); }
    static ScaleBy* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_ = 0.f, start_ = 0.f, delta_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0.f, start_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float d, const Color3B& c) { return create(d, c.r, c.g, c.b); }
    bool init(float d, const Color3B& c);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B to_, from_;
};

// --- instant actions -----------------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    bool init(const std::function<void()>& fn) { fn_ = fn; return true; }
    void update(float t) override;
    CallFunc* clone() const override { return create(fn_); }

private:
    std::function<void()> fn_;
};

/// Like CallFunc, but the callback receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    bool init(const std::function<void(Node*)>& fn) { fn_ = fn; return true; }
    void update(float t) override;
    CallFuncN* clone() const override { return create(fn_); }

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    bool init(const Vec2& p) { p_ = p; return true; }
    void update(float t) override;
    Place* clone() const override { return create(p_); }

private:
    Vec2 p_;
};

/// Removes the node it runs on from its parent (the node is destroyed after the frame).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) { cleanup_ = cleanup; return true; }
    void update(float t) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    bool cleanup_ = true;
};

}  // namespace engine
