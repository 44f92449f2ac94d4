/*
 * Moves a logo across the screen in an endless run of hops and lets a tap knock it down for a
 * while. Each hop's action sequence ends by calling jump() again, so the loop lives in the actions
 * and not in a per-frame update. The jumping flag decides both whether the next hop starts and
 * whether a touch counts. A knock-down replaces the hop with its own sequence, which restarts the
 * loop at the end.
 */
#include "game/story/PiggyATM.h"

#include "engine/actions/Action.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace piggy_atm;

PiggyATM* PiggyATM::create() { return createObject<PiggyATM>(); }

bool PiggyATM::init() {
    if (!Sprite::init()) return false;
    // The sheet has to be in the cache before the frame can be found by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    setSpriteFrame(kFrame);
    listenForTaps();
    return true;
}

void PiggyATM::listenForTaps() {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* touch) {
        // Returning false leaves the touch to other listeners, so the logo swallows only the taps
        // that hit it in mid-jump.
        if (!jumping_ || !isVisible()) return false;
        // In the node's own space the picture's box starts at 0,0, whatever the sprite's position
        // on the screen.
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        const Size size = getContentSize();
        return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
    };
    touches->onTouchEnded = [this](Touch*) { onTap(); };
    touches->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}

void PiggyATM::startJumping() {
    // Noted before the first hop moves the sprite, since onTap() later brings it back to this
    // spot.
    home_ = getPosition();
    jumping_ = true;
    knockedDown_ = false;
    jump();
}

void PiggyATM::stopJumping() {
    jumping_ = false;
    stopAllActions();
}

// Each hop goes to the other edge than the last; the picture faces the way it goes.
void PiggyATM::jump() {
    if (!jumping_) return;
    ++jumps_;
    // The flag starts out false, so the very first hop goes right.
    toRight_ = !toRight_;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float x = toRight_ ? visible.width + kOffScreen : -kOffScreen;
    // On a screen 640 high, a random value of 0.5 gives 100 + 0.5 * 540 = 370.
    const float y = kLowestY + Random::instance().uniform01() * (visible.height - kLowestY);
    setFlippedX(!toRight_);
    auto* hop = Sequence::create(JumpTo::create(kJumpSeconds, Vec2(x, y), kJumpHeight, kJumpHops),
                                 DelayTime::create(kPauseSeconds), CallFunc::create([this] { jump(); }));
    hop->setTag(kJumpTag);
    runAction(hop);
}

void PiggyATM::onTap() {
    if (!jumping_) return;
    // Cleared at once, so further taps are ignored during the fall and the rest.
    jumping_ = false;
    knockedDown_ = true;
    // The running hop must go first, or it would pull against the fall and later start another
    // jump.
    stopAllActions();
    // The sideways shift is relative to where it was hit, but the height is absolute, so it lands
    // below the screen from any height.
    const Vec2 fallTo(getPositionX() + kFallDx, kFallY);
    runAction(Sequence::create(RotateBy::create(kSpinSeconds, kSpinDegrees),
                               EaseOut::create(MoveTo::create(kFallSeconds, fallTo), kFallEaseRate),
                               DelayTime::create(kFallenSeconds), CallFunc::create([this] {
                                   setRotation(0.f);
                                   setPosition(home_);
                               }),
                               DelayTime::create(kRestSeconds), CallFunc::create([this] {
                                   // The rest is spent visible at its place but not tappable. This
                                   // point comes 0.5 + 0.5 + 2 + 5 = 8 s after the tap.
                                   knockedDown_ = false;
                                   jumping_ = true;
                                   jump();
                               })));
}
