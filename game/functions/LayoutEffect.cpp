/*
 * Couples a layout's node with a timeline and turns the end of an animation into a callback, which
 * lets the overlays chain their steps. load comes first, as show uses the node without a test;
 * show and play may then be repeated, and hide cancels a waiting callback.
 */
#include "game/functions/LayoutEffect.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"

LayoutEffect::~LayoutEffect() {
    if (timeline_) timeline_->release();
}

void LayoutEffect::load(const std::string& layout, engine::Node* parent, int z) {
    node_ = engine::CSLoader::createNode(layout);
    node_->setVisible(false);
    parent->addChild(node_, z);
    timeline_ = engine::CSLoader::createTimeline(layout);
    if (timeline_) timeline_->retain();
}

void LayoutEffect::show(engine::Vec2 position, const std::string& animation, bool loop,
                        std::function<void()> atEnd) {
    // Stops the timeline left from an earlier show, so that it is not run twice on the node.
    node_->stopAllActions();
    node_->setPosition(position);
    node_->setVisible(true);
    if (timeline_) node_->runAction(timeline_);
    play(animation, loop, std::move(atEnd));
}

void LayoutEffect::play(const std::string& animation, bool loop, std::function<void()> atEnd) {
    if (!timeline_) {
        if (atEnd) atEnd();  // nothing to wait for: flows that wait on the animation go on
        return;
    }
    if (atEnd) {
        engine::ActionTimeline* timeline = timeline_;
        timeline_->setLastFrameCallFunc([timeline, atEnd] {
            // Cleared before atEnd runs, because atEnd may call play again and set a new callback,
            // which clearing afterwards would wipe out.
            timeline->clearLastFrameCallFunc();
            atEnd();
        });
    } else {
        timeline_->clearLastFrameCallFunc();
    }
    timeline_->play(animation, loop);
}

void LayoutEffect::hide() {
    // Harmless before load, when there is no node yet.
    if (!node_) return;
    if (timeline_) timeline_->clearLastFrameCallFunc();
    node_->stopAllActions();
    node_->setVisible(false);
}

bool LayoutEffect::shown() const { return node_ && node_->isVisible(); }
