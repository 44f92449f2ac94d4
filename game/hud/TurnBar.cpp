/*
 * Builds its sprites once, transparent, and from then on only repositions them and runs fade
 * actions on them, so one bar can be shown again and again. showBar sets the count and restarts
 * the fades, turn lowers the count and fades the box at that index, and hideBar fades everything
 * but leaves the count alone. Because these calls may overlap with fades still running, each stops
 * a sprite's actions before giving it new ones.
 */
#include "game/hud/TurnBar.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using engine::Vec2;

namespace {

engine::Sprite* transparentSprite(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setOpacity(0);
    return sprite;
}

}  // namespace

TurnBar* TurnBar::create() { return engine::createObject<TurnBar>(); }

bool TurnBar::init() {
    if (!Node::init()) return false;
    // The sheet has to be in the frame cache before the sprites below ask for their frames by
    // name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(turn_bar::kSheet);
    back_ = transparentSprite(turn_bar::kBackFrame);
    addChild(back_);
    icon_ = transparentSprite(turn_bar::kCrashIcon);
    back_->addChild(icon_);
    for (engine::Sprite*& box : boxes_) {
        box = transparentSprite(turn_bar::kBoxFrame);
        back_->addChild(box);
    }
    return true;
}

engine::Sprite* TurnBar::box(int index) const {
    return index >= 0 && index < turn_bar::kBoxCount ? boxes_[index] : nullptr;
}

void TurnBar::setIcon(int style) {
    const char* frame = style == turn_bar::kStyleVirus   ? turn_bar::kVirusIcon
                        : style == turn_bar::kStyleBlock ? turn_bar::kBlockIcon
                        : style == turn_bar::kStyleCrash ? turn_bar::kCrashIcon
                                                         : nullptr;
    if (frame) icon_->setSpriteFrame(frame);
    // The size is read after the frame change because the position depends on the new icon. An
    // icon 40 wide and 30 high goes to (-20, 7), left of the back's origin.
    const engine::Size size = icon_->getContentSize();
    icon_->setPosition({-size.width * 0.5f, size.height * 0.5f - turn_bar::kIconDrop});
}

void TurnBar::showBox(int index) {
    engine::Sprite* sprite = boxes_[index];
    // With a box 20 wide the step is 13, so box 2 lands at x = 31 and starts fading in after 0.4
    // s.
    const float step = sprite->getContentSize().width * 0.5f + turn_bar::kBoxGap;
    sprite->setPosition({float(index) * step + turn_bar::kFirstBoxX, turn_bar::kBoxY});
    sprite->setVisible(true);
    // A box left opaque by an earlier bar would otherwise stay in view through its delay.
    sprite->setOpacity(0);
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(turn_bar::kBoxDelaySeconds * float(index)),
                                               engine::FadeIn::create(turn_bar::kFadeSeconds)));
}

void TurnBar::showBar(Vec2 position, int turns, int style) {
    setPosition(position);
    turns_ = turns;
    back_->setAnchorPoint({0.f, 0.f});
    back_->setPosition({0.f, 0.f});
    setIcon(style);
    for (engine::Sprite* sprite : {back_, icon_}) {
        sprite->stopAllActions();  // a fade-out still running would undo this
        sprite->setVisible(true);
        sprite->runAction(engine::FadeIn::create(turn_bar::kFadeSeconds));
    }
    for (int i = 0; i < turn_bar::kBoxCount; ++i) {
        // A sequence left over from turn() ends in Hide and would make a newly shown box
        // disappear.
        boxes_[i]->stopAllActions();
        if (i < turns)
            showBox(i);
        else
            boxes_[i]->setVisible(false);
    }
}

void TurnBar::turn() {
    if (turns_ <= 0) return;
    --turns_;
    if (turns_ >= turn_bar::kBoxCount) return;  // beyond the strip: no box to take away yet
    // After the decrement the count is the index of the last box. From 7 turns, the first two
    // calls return above at 6 and 5, and the third fades box 4.
    engine::Sprite* last = boxes_[turns_];
    // The box may still be waiting to fade in, which would bring it back after this fade.
    last->stopAllActions();
    last->runAction(engine::Sequence::create(engine::FadeOut::create(turn_bar::kFadeSeconds), engine::Hide::create()));
}

void TurnBar::hideBar() {
    for (engine::Sprite* sprite : {back_, icon_}) {
        sprite->stopAllActions();
        sprite->runAction(engine::FadeOut::create(turn_bar::kFadeSeconds));
    }
    for (engine::Sprite* box : boxes_) {
        box->stopAllActions();
        box->runAction(engine::FadeOut::create(turn_bar::kFadeSeconds));
    }
}
