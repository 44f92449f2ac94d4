#include "game/widgets/ScrollBar.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ListView.h"

using engine::Vec2;

namespace {

const char* const kSheet = "desktop.plist";
const char* const kVerticalThumbFrame = "scrollBarVertical.png";
const char* const kHorizontalThumbFrame = "scrollBarHorizontal.png";
// Where the thumb sits against its track, from the art.
constexpr float kVerticalThumbRaise = 4.f;
constexpr float kHorizontalThumbDrop = 5.f;
// The scroll distance, in units, that moves a horizontal thumb along its whole track.
constexpr float kHorizontalScrollSpan = 270.f;
// Items that fit in a vertical list's view: with this many or fewer there is nothing to scroll.
constexpr int kItemsInView = 2;

}  // namespace

ScrollBar* ScrollBar::create(engine::ui::ListView* list, int horizontal, int start, int length) {
    return engine::createObject<ScrollBar>(list, horizontal, start, length);
}

bool ScrollBar::init(engine::ui::ListView* list, int horizontal, int start, int length) {
    if (!list || !engine::Layer::init()) return false;
    start_ = start;
    length_ = length;
    horizontal_ = horizontal;
    skipNext_ = true;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (isHorizontal())
        placeHorizontalThumb(list);
    else
        placeVerticalThumb(list);
    return true;
}

void ScrollBar::placeVerticalThumb(const engine::ui::ListView* list) {
    thumb_ = engine::Sprite::createWithSpriteFrameName(kVerticalThumbFrame);
    const engine::Size thumb = thumb_->getBoundingBox().size;
    thumb_->setPosition(list->getPositionX() - thumb.width, float(start_) - thumb.height * 0.5f + kVerticalThumbRaise);
    addChild(thumb_);
}

void ScrollBar::placeHorizontalThumb(const engine::ui::ListView* list) {
    thumb_ = engine::Sprite::createWithSpriteFrameName(kHorizontalThumbFrame);
    thumb_->setAnchorPoint(Vec2(1.f, 0.5f));
    const engine::Size thumb = thumb_->getBoundingBox().size;
    thumb_->setPosition(list->getPositionX() + thumb.width, float(start_) - thumb.height * 0.5f - kHorizontalThumbDrop);
    addChild(thumb_);
}

void ScrollBar::refreshPosition(engine::ui::ListView* list) {
    if (skipNext_) {
        skipNext_ = false;
        return;
    }
    if (!list) return;
    if (isHorizontal())
        refreshHorizontal(list);
    else
        refreshVertical(list);
}

void ScrollBar::refreshVertical(engine::ui::ListView* list) {
    if (!list) return;
    const int items = int(list->getItems().size());
    if (items <= kItemsInView) return;  // nothing to scroll: the divisor below would be zero
    const float itemHeight = list->getItems().front()->getBoundingBox().size.height;
    const float scrollRange = float(items - kItemsInView) * itemHeight;
    if (scrollRange <= 0.f) return;
    // 0 when scrolled to the top with two items in view, 100 at the bottom.
    const float percent = list->getInnerContainerPosition().y * 100.f / scrollRange + 100.f;
    const float thumbHeight = thumb_->getBoundingBox().size.height;
    thumb_->setPositionY(float(start_) - percent * (float(length_) - thumbHeight * 0.5f) / 100.f);
}

void ScrollBar::refreshHorizontal(engine::ui::ListView* list) {
    if (!list) return;
    const float x = list->getInnerContainerPosition().x;
    thumb_->setPositionX(float(start_) - x * 100.f / kHorizontalScrollSpan * float(length_) / 100.f);
}
