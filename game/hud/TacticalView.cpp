/*
 * Opens and closes a frame made of a loaded layout and a scanline sprite lying beneath it. init()
 * builds both and records where each corner group rests; show() then stores the wanted state in
 * on_ and starts the slides, the veil's fade and the decoration loops. The layout stays visible
 * through the whole closing and is hidden only in onTacticalViewEnd(), so "off but still visible"
 * means that a closing is under way. A resize relies on that to tell whether it must end the view
 * itself.
 */
#include "game/hud/TacticalView.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutComponent.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"

using namespace tactical_view;

namespace {
constexpr int kScanlineZ = 0;
constexpr int kLayoutZ = 1;
}  // namespace

TacticalView* TacticalView::create() { return engine::createObject<TacticalView>(); }

bool TacticalView::init() {
    if (!Node::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    buildScanline(visible);

    layout_ = engine::CSLoader::createNode(kLayout);
    layout_->setVisible(false);
    addChild(layout_, kLayoutZ);
    for (int i = 0; i < kCornerCount; ++i) corners_[size_t(i)] = engine::ui::Helper::seekNodeByName(layout_, kCorners[i]);
    layOut(visible);
    for (int i = 0; i < kDecorationCount; ++i) {
        decorations_[size_t(i)] = engine::ui::Helper::seekNodeByName(layout_, kDecorations[i]);
        timelines_[size_t(i)] = engine::CSLoader::createTimeline(std::string(kDecorations[i]) + ".csb");
        // Running a timeline as an action does not keep it alive once the action is stopped. This
        // extra reference lets the same timeline be started at each opening; the destructor gives
        // it back.
        if (timelines_[size_t(i)]) timelines_[size_t(i)]->retain();
    }
    return true;
}

// Laying out puts each group at its rest, the place it slides in from.
void TacticalView::layOut(engine::Size visible) {
    layout_->setContentSize(visible);
    engine::ui::Helper::doLayout(layout_);
    for (int i = 0; i < kCornerCount; ++i)
        if (corners_[size_t(i)]) cornerRests_[size_t(i)] = corners_[size_t(i)]->getPosition();
}

// A slide under way is finished at once in the new places; the closing one still ends the view.
void TacticalView::onVisibleSizeChanged() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Worked out before the groups' actions are stopped below: that also drops the queued call
    // which would have ended the closing, so the last line of this method makes it instead.
    const bool closing = !on_ && layout_->isVisible();
    layOut(visible);
    for (int i = 0; i < kCornerCount; ++i) {
        engine::Node* group = corners_[size_t(i)];
        if (!group) continue;
        group->stopAllActions();
        group->setPosition(on_ ? cornerRests_[size_t(i)] + kCornerSlides[i] : cornerRests_[size_t(i)]);
        group->setOpacity(on_ ? 255 : 0);
    }
    // The veil's texture has the size of the old screen, so it is drawn anew rather than scaled.
    // buildScanline() may leave scanline_ null, hence the second check.
    if (scanline_) {
        scanline_->removeFromParent();
        scanline_ = nullptr;
        buildScanline(visible);
        if (scanline_) scanline_->setOpacity(on_ ? 255 : 0);
    }
    if (closing) onTacticalViewEnd();
}

TacticalView::~TacticalView() {
    for (engine::ActionTimeline* timeline : timelines_)
        if (timeline) timeline->release();
}

engine::Node* TacticalView::decoration(int i) const {
    return i >= 0 && i < kDecorationCount ? decorations_[size_t(i)] : nullptr;
}

// The four copies are drawn once into a texture of the screen's size; the veil is a sprite of it.
void TacticalView::buildScanline(engine::Size visible) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const engine::Vec2 half{visible.width * 0.5f, visible.height * 0.5f};
    struct Copy {
        engine::Vec2 position;
        bool flipX, flipY;
    };
    // The frame is used unflipped in the top left quarter; the other three mirror it across the
    // screen's centre lines, so that neighbouring edges match.
    const Copy copies[4] = {{{0.f, 0.f}, false, true},
                            {{0.f, half.y}, false, false},
                            {{half.x, 0.f}, true, true},
                            {{half.x, half.y}, true, false}};
    engine::Node* quarters = engine::Node::create();
    for (const Copy& copy : copies) {
        engine::Sprite* quarter = engine::Sprite::createWithSpriteFrameName(kScanlineFrame);
        if (!quarter) continue;
        const engine::Size size = quarter->getContentSize();
        quarter->setAnchorPoint({0.f, 0.f});
        // Stretches the frame to exactly a quarter of the screen: on a 1000 x 600 screen a 250 x
        // 100 frame is scaled by 2 and 3. The check avoids dividing by zero.
        if (size.width > 0.f && size.height > 0.f) quarter->setScale(half.x / size.width, half.y / size.height);
        quarter->setFlippedX(copy.flipX);
        quarter->setFlippedY(copy.flipY);
        quarter->setPosition(copy.position);
        quarters->addChild(quarter);
    }
    engine::RenderTexture* target = engine::RenderTexture::create(int(visible.width), int(visible.height));
    if (!target) return;
    target->drawNode(quarters);
    scanline_ = engine::Sprite::createWithTexture(target->getTexture());
    scanline_->setColor(kScanlineTint);
    scanline_->setBlendMode(engine::BlendMode::Additive);
    scanline_->setPosition(half);
    // Starts unseen, as the view is off until show(); onVisibleSizeChanged() sets the opacity
    // again after a rebuild.
    scanline_->setOpacity(0);
    addChild(scanline_, kScanlineZ);
}

void TacticalView::show(bool on) {
    UserProfile::getInstance()->playSoundEffect(on ? constants::kSoundTacticalIn : constants::kSoundTacticalOut);
    on_ = on;
    // Only the opening touches visibility here. Hiding the layout now when closing would cut off
    // the slide out.
    if (on) layout_->setVisible(true);
    slideCorners(on);
    if (scanline_) {
        scanline_->stopAllActions();
        scanline_->runAction(engine::FadeTo::create(kFadeSeconds, on ? 255 : 0));
    }
    if (on)
        startDecorations();
    else
        stopDecorations();
}

// The groups slide to fixed places (their rest, or the rest moved by their slide), so a slide cut
// short by the other one never leaves a group astray.
void TacticalView::slideCorners(bool in) {
    for (int i = 0; i < kCornerCount; ++i) {
        engine::Node* group = corners_[size_t(i)];
        if (!group) continue;
        // Also drops the end call of a closing still under way, so a view reopened in time is not
        // hidden and reports no end.
        group->stopAllActions();
        const engine::Vec2 to = in ? cornerRests_[size_t(i)] + kCornerSlides[i] : cornerRests_[size_t(i)];
        engine::FiniteTimeAction* slide =
            engine::Spawn::create(engine::FadeTo::create(kFadeSeconds, in ? 255 : 0), engine::MoveTo::create(kFadeSeconds, to));
        // One group alone carries the end call, so a closing reports once. All the slides last the
        // same 0.3 s, so the others are not cut short by it.
        if (!in && i == 0) slide = engine::Sequence::create(slide, engine::CallFunc::create([this] { onTacticalViewEnd(); }));
        group->runAction(slide);
    }
    if (!in && !corners_[0]) onTacticalViewEnd();  // a layout without the group: nothing to wait for
}

void TacticalView::startDecorations() {
    for (int i = 0; i < kDecorationCount; ++i) {
        engine::Node* node = decorations_[size_t(i)];
        engine::ActionTimeline* timeline = timelines_[size_t(i)];
        if (!node || !timeline) continue;
        // The node may still be running this very timeline if show(true) comes twice in a row; it
        // is taken off before being run again.
        node->stopAllActions();
        node->runAction(timeline);
        timeline->play(kDecorationLoop, true);
    }
}

void TacticalView::stopDecorations() {
    for (engine::Node* node : decorations_)
        if (node) node->stopAllActions();
}

void TacticalView::onTacticalViewEnd() {
    // Hidden before the callback runs, so a callback that calls show(true) gets a layout that
    // stays visible.
    layout_->setVisible(false);
    if (onViewEnded_) onViewEnded_();
}
