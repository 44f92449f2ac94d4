/*
 * Plays a cable between two devices as a chain of layout pieces that init builds once and each
 * cable reuses. addPath copies the steps, showPath places the pieces, and then animateSegment and
 * onSegmentAnimationEnd call each other in turn, advancing step_, until finish runs the stored
 * action. addPath has to come before showPath, which works only from the count_ and steps_ it
 * leaves. The level selector shares the node but takes no part in that chain.
 */
#include "game/desktop/NetworkPath.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/SpriteFrame.h"

using engine::Vec2;

namespace {
constexpr int kSelectorZ = 10;  // above the cable pieces
}

NetworkPath* NetworkPath::create() { return engine::createObject<NetworkPath>(); }

bool NetworkPath::init() {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    for (int i = 0; i < kMaxSteps; ++i) {
        Segment& segment = segments_[i];
        segment.node = engine::CSLoader::createNode(kSegmentLayout);
        segment.timeline = engine::CSLoader::createTimeline(kSegmentLayout);
        if (!segment.node || !segment.timeline) return false;
        // Nothing runs this timeline until animateSegment does, possibly many frames later, so the
        // segment holds its own reference until the destructor releases it.
        segment.timeline->retain();
        segment.node->setVisible(false);
        addChild(segment.node);
    }
    selector_ = engine::Sprite::createWithSpriteFrameName(kSelectorFrame);
    // The empty sprite keeps selector_ non-null, so showLevelSelector can use it without a test.
    if (!selector_) selector_ = engine::Sprite::create();
    selector_->setVisible(false);
    addChild(selector_, kSelectorZ);
    // The blink starts here while the ring is still hidden, so showing it later needs only
    // visibility and a position; one full cycle takes 0.8 s.
    selector_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(kSelectorBlinkSeconds), engine::FadeIn::create(kSelectorBlinkSeconds))));
    return true;
}

NetworkPath::~NetworkPath() {
    for (Segment& segment : segments_)
        if (segment.timeline) segment.timeline->release();
}

engine::Node* NetworkPath::segmentNode(int index) const {
    // The index counts pieces, not steps: step 1 is drawn by piece 0.
    return index >= 0 && index < kMaxSteps ? segments_[index].node : nullptr;
}

void NetworkPath::addPath(const NET_PATH_INFO& path) {
    // The shortest list sets the count, so no index below runs past one of them: 6 tiles, 6
    // positions and 5 gids give 5 steps.
    count_ = int(std::min({path.tiles.size(), path.positions.size(), path.gids.size(), size_t(kMaxSteps)}));
    for (int i = 0; i < count_; ++i) {
        steps_[i].tile = path.tiles[size_t(i)];
        steps_[i].position = path.positions[size_t(i)];
        // Step 0 is the starting device and draws nothing, so step i uses piece i - 1.
        steps_[i].segment = i > 0 ? i - 1 : 0;
        steps_[i].gid = path.gids[size_t(i)];
    }
}

void NetworkPath::showPath(std::function<void()> action) {
    action_ = std::move(action);
    for (int i = 1; i < count_; ++i) {
        Segment& segment = segments_[steps_[i].segment];
        segment.node->setPosition(steps_[i].position);
        segment.gid = steps_[i].gid;
    }
    step_ = 1;
    // The last step is the far device. With count_ 4, steps 1 and 2 are drawn with pieces 0 and 1,
    // and step 3 finishes; a count_ of 2 or less finishes at once.
    if (step_ < count_ - 1) {
        animateSegment();
    } else {
        finish();
    }
}

void NetworkPath::animateSegment() {
    Segment& segment = segments_[step_ - 1];
    segment.node->setVisible(true);
    // The piece may still be running its timeline from an earlier cable; the segment's own
    // reference keeps the timeline alive when that action is removed.
    segment.node->stopAllActions();
    segment.node->runAction(segment.timeline);
    const char* animation = network_rules::cableAnimation(segment.gid);
    if (!animation || !segment.timeline->isAnimationInfoExists(animation)) {
        // A piece without an appear animation is simply shown; the next one follows on the next frame.
        runAction(engine::CallFunc::create([this] { onSegmentAnimationEnd(); }));
        return;
    }
    engine::ActionTimeline* timeline = segment.timeline;
    timeline->setLastFrameCallFunc([this, timeline] {
        NetworkPath* self = this;  // copied out first: clearing the callback destroys this closure
        timeline->clearLastFrameCallFunc();
        self->onSegmentAnimationEnd();
    });
    timeline->play(animation, false);
}

void NetworkPath::onSegmentAnimationEnd() {
    ++step_;
    if (step_ < count_ - 1) {
        animateSegment();
    } else {
        finish();
    }
}

void NetworkPath::finish() {
    std::function<void()> action = std::move(action_);  // the action may hand a new cable over
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This must
    // precede the call, or it would wipe an action that a nested showPath has just stored.
    action_ = nullptr;
    if (action) action();
}

void NetworkPath::showLevelSelector(Vec2 position) {
    selector_->setVisible(true);
    selector_->setPosition(position);
}
