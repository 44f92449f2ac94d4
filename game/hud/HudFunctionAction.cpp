/*
 * Flies one cube sprite along a copied list of points, driven by step(), which each finished
 * action calls again. showPath() places the cube and makes the first call; step() then moves it
 * on, hands over to arrive() at the last point and, once the burst has played, calls finish().
 * free_ stays false for that whole stretch, so a showPath() made from inside the callback is
 * refused too.
 */
#include "game/hud/HudFunctionAction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace engine;

namespace {

constexpr int kSpinTag = 1;

// Numbers start at 1, and a frame the cache lacks is left out, so the list may be shorter than
// `count` or empty. The sheet has to be loaded before, as init() does.
std::vector<SpriteFrame*> numberedFrames(const char* pattern, int count) {
    std::vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        if (SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return frames;
}

// At 0.03 s a frame, the 16 spin frames make a turn of 0.48 s and the 15 burst frames last 0.45 s.
Animate* animation(const char* pattern, int count) {
    return Animate::create(
        Animation::createWithSpriteFrames(numberedFrames(pattern, count), function_action::kFrameSeconds));
}

}  // namespace

HudFunctionAction* HudFunctionAction::create() { return createObject<HudFunctionAction>(); }

bool HudFunctionAction::init() {
    if (!Node::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(function_action::kSheet);
    std::vector<SpriteFrame*> spin = numberedFrames(function_action::kSpinFrame, 1);
    object_ = spin.empty() ? Sprite::create() : Sprite::createWithSpriteFrame(spin.front());
    object_->setVisible(false);
    addChild(object_);
    shadow_ = Sprite::createWithSpriteFrameName(function_action::kShadowFrame);
    if (!shadow_) shadow_ = Sprite::create();
    shadow_->setPosition(function_action::kShadowPosition);
    // As a child of the cube, the shadow moves and hides with it; only arrive() hides it on its
    // own.
    object_->addChild(shadow_);
    return true;
}

bool HudFunctionAction::showPath(const PATH_INFO& path, Callback callback) {
    if (busy()) return false;
    if (path.positions.empty()) {
        if (callback) callback();
        return true;
    }
    path_ = path;
    for (Vec2& position : path_.positions) position = position + function_action::kFloatOffset;
    object_->setPosition(path_.positions.front());
    object_->setVisible(true);
    shadow_->setVisible(true);
    callback_ = std::move(callback);
    Action* spin = RepeatForever::create(animation(function_action::kSpinFrame, function_action::kSpinFrames));
    spin->setTag(kSpinTag);
    object_->runAction(spin);
    free_ = false;
    node_ = -1;
    step();
    return true;
}

// With three points, calls 0 and 1 each run a 0.3 s move, call 2 arrives, and call 3, made after
// the burst, finishes. A single point arrives at once.
void HudFunctionAction::step() {
    ++node_;
    const int last = int(path_.positions.size()) - 1;
    if (node_ < last) {
        object_->runAction(Sequence::create(MoveTo::create(function_action::kStepSeconds, path_.positions[size_t(node_)]),
                                            CallFunc::create([this] { step(); })));
    } else if (node_ == last) {
        arrive();
    } else {
        finish();
    }
}

// The effect lands before the burst plays, so the bot reacts as the cube reaches it.
void HudFunctionAction::arrive() {
    // The spin repeats forever and sets frames on the same sprite, so left running it would
    // overwrite the burst's frames.
    object_->stopActionByTag(kSpinTag);
    object_->setPosition(path_.positions.back());
    shadow_->setVisible(false);
    object_->runAction(Sequence::create(CallFunc::create([this] {
                                            if (callback_) callback_();
                                        }),
                                        animation(function_action::kExplodeFrame, function_action::kExplodeFrames),
                                        CallFunc::create([this] { step(); })));
}

// node_ is left alone: after three points nodeIndex() stays 3 until the next showPath().
void HudFunctionAction::finish() {
    free_ = true;
    path_ = PATH_INFO();
    object_->setVisible(false);
    callback_ = nullptr;
}
