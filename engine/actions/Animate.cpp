/*
 * Plays a list of sprite frames on a sprite. Animation owns the frames, delay and loop count;
 * Animate turns normalised time into a frame index and touches the sprite only when that index
 * changes. startWithTarget keeps the frame the sprite shows at that moment, and stop puts it back
 * if the animation asks for it.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createObject<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // Null entries are dropped and shorten the animation: three entries with one null at 0.1 s
    // last 0.2 s.
    for (SpriteFrame* f : frames)
        if (f) {
            f->retain();
            frames_.push_back(f);
        }
    delay_ = delayPerUnit;
    loops_ = std::max(loops, 1u);
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    // A restart lets go of the frame kept earlier and takes the one shown now.
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        original_ = sprite->getSpriteFrame();
        if (original_) original_->retain();
    }
}

void Animate::stop() {
    // Done ahead of the base class stop because it needs target_.
    if (animation_->getRestoreOriginalFrame() && original_ && target_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    // Frame i covers [i, i + 1) in units of one frame delay; t = 1 shows the last frame.
    double units = double(t) * double(frames.size()) * animation_->getLoops();
    // With 4 frames, 2 loops and t = 0.625, units is 5 and the remainder gives frame 1 of the
    // second pass. The epsilon keeps a product that rounding left just below a whole number from
    // showing the previous frame for another step.
    long index = static_cast<long>(std::floor(units + kTimeEpsilon));
    index = index % long(frames.size());
    // At t = 1 the remainder is 0, which would jump back to the first frame.
    if (t >= 1.f) index = long(frames.size()) - 1;
    if (int(index) == shown_) return;
    shown_ = int(index);
    sprite->setSpriteFrame(frames[size_t(index)]);
}

// The copy shares this Animation, so a later change of its restore flag affects both.
Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
