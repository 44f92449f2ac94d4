#pragma once
// Frame animation: a list of sprite frames, each shown for delayPerUnit seconds. Frame i shows from
// i * delay; an Animate of n frames lasts n * delay and ends showing the last frame.

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    ~Animation() override;
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }
    /// Puts back the frame the sprite showed before the animation when it ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    /// The frames in reverse order.
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_; }
    /// Index of the frame shown last (-1 before the first update).
    int getCurrentFrameIndex() const { return shown_; }

private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int shown_ = -1;
};

}  // namespace engine
