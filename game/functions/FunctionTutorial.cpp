/*
 * Puts a function pickup on the map: a layout that appears after a delay, and a caption that rises
 * once the pickup is taken. init() prepares both hidden and schedules spawn(), which reveals the
 * layout and plays its opening animation, then its loop. collect() cancels a pending spawn, raises
 * the profile's new-function flags, hides the layout and starts the caption.
 */
#include "game/functions/FunctionTutorial.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/SpriteFrame.h"
#include "engine/text/Label.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/functions/FunctionPickup.h"
#include "game/windows/WindowText.h"

using engine::Vec2;

FunctionTutorial* FunctionTutorial::createWithPosition(Vec2 position, Vec2 tile) {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    auto* pickup = new FunctionTutorial();
    if (!pickup->init(function_pickup::functionForLevel(header.currentPack, header.currentMission), position, tile)) {
        delete pickup;
        return nullptr;
    }
    pickup->autorelease();
    return pickup;
}

bool FunctionTutorial::init(int function, Vec2 position, Vec2 tile) {
    // Set before createCaption, which uses it to index the function names. `function` must be a
    // valid index, as it also selects the layout's name directly.
    function_ = function;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(function_tutorial::kSheet);
    const std::string layoutName = std::string(constants::kFunctionPickupEffects[function]) + ".csb";
    if (!initWithLayout(layoutName.c_str(), position, tile, function_tutorial::kLayoutOffset)) return false;
    layout()->setVisible(false);
    createCaption(position);
    // The delay runs on this node, which is what lets collect() cancel it with stopAllActions.
    runAction(engine::Sequence::create(engine::DelayTime::create(function_tutorial::kSpawnDelaySeconds),
                                       engine::CallFunc::create([this] { spawn(); })));
    return true;
}

void FunctionTutorial::createCaption(Vec2 position) {
    const std::string name = window_text::localized(constants::kFunctionNameKeys[function_]);
    const std::string text = window_text::fillText(window_text::localized(function_tutorial::kKeyUnlocked), name);
    caption_ = engine::Label::createWithTTF(text, constants::kFontCode, function_tutorial::kCaptionFontSize);
    if (!caption_) return;
    caption_->setColor(constants::kColorPaleCyan);
    caption_->setPosition(position + function_tutorial::kCaptionOffset);
    caption_->setSkewY(function_tutorial::kCaptionSkewY);
    caption_->setVisible(false);
    // Added to this node and not to the layout, so the caption can still show after collect() has
    // hidden the layout.
    addChild(caption_);
}

// The layout appears with its burst of particles, which go once the appearing animation is over.
void FunctionTutorial::spawn() {
    spawned_ = true;
    UserProfile::getInstance()->playSoundEffect(constants::kSoundLootOn);
    layout()->setVisible(true);
    // Without a timeline the layout simply stays visible, with no animation.
    if (!timeline()) return;
    // Set before play, so that the end of the opening animation hides the particles and starts the
    // loop.
    timeline()->setLastFrameCallFunc([this] {
        if (engine::Node* particles = layout()->findChildByNameRecursive(function_tutorial::kParticles))
            particles->setVisible(false);
        playLoop(function_tutorial::kAnimLoop);
    });
    timeline()->play(function_tutorial::kAnimInit, false);
}

void FunctionTutorial::collect() {
    // Must come before riseCaption. The caption's own actions run on the caption node, so this
    // call is not what stops them.
    stopAllActions();  // taken before it appeared: it never appears
    UserProfile* profile = UserProfile::getInstance();
    profile->playSoundEffect(constants::kSoundPickup1);
    profile->setUnlockedNewFunction(true);
    profile->setUnlockedNewFunctionTutorial(true);  // the HUD points at the function panel next time
    layout()->setVisible(false);
    riseCaption();
}

// The caption fades in while it rises, then fades out while it rises as far again.
void FunctionTutorial::riseCaption() {
    if (!caption_) return;
    using namespace engine;
    using namespace function_tutorial;
    const Vec2 rise(0.f, kCaptionRise);
    // Made transparent before it is made visible, so the caption does not flash at full opacity
    // before the fade begins.
    caption_->setOpacity(0);
    caption_->setVisible(true);
    // Each Spawn lasts as long as its longer action, and the two moves add up to twice
    // kCaptionRise. The caption is a child of this node, so the pickup must stay in the scene
    // until the sequence ends.
    caption_->runAction(
        Sequence::create(Spawn::create(FadeIn::create(kCaptionFadeSeconds), MoveBy::create(kCaptionRiseSeconds, rise)),
                         Spawn::create(FadeOut::create(kCaptionFadeSeconds), MoveBy::create(kCaptionRiseSeconds, rise)),
                         CallFunc::create([this] { caption_->setVisible(false); })));
}
