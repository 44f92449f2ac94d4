/*
 * Shows the exit, the alert switch, the turn skip and timed loot as actors that share one base,
 * LayoutActor. A factory calls initWithLayout, which loads the layout and attaches its timeline,
 * then sets the first animation or hides the layout, and passes the result through madeOrNull.
 * Later calls switch animations or visibility and decide no game rule. The timeline has a single
 * last-frame callback, which chains a one-time animation to the loop after it, so starting a new
 * chain replaces the old one.
 */
#include "game/world/MapObjects.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"
#include "game/model/LevelTypes.h"

using engine::Vec2;

namespace {

// Pips are numbered from 1, so the loops that use this name run from 1 up to and including the
// count.
std::string pipName(int i) { return LibHelper::fillFrameNumber("lootTimer%i", i); }

}  // namespace

// ---- layout actors --------------------------------------------------------------------------------

bool LayoutActor::initWithLayout(const char* layout, Vec2 position, Vec2 tile, Vec2 offset) {
    if (!Actor::init()) return false;
    setTileCoordinate(tile);
    layout_ = engine::CSLoader::createNode(layout);
    // A missing layout fails the whole object, while a missing timeline is tolerated: the play
    // methods return early and the layout stays still.
    if (!layout_) return false;
    layout_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    // An exit at (100, 200) has its layout at (100, 246), while the tile coordinate is kept apart
    // from this drawing offset.
    layout_->setPosition(position + offset);
    addChild(layout_);
    // A timeline of its own per object, for its whole life.
    timeline_ = engine::CSLoader::createTimeline(layout);
    // No reference is retained here, so the timeline depends on running as the layout's action;
    // stopping the layout's actions would take that hold away.
    if (timeline_) layout_->runAction(timeline_);
    return true;
}

void LayoutActor::playLoop(const std::string& name) {
    if (!timeline_) return;
    // A callback left from a one-time animation would otherwise still be set while the loop plays.
    timeline_->clearLastFrameCallFunc();
    timeline_->play(name, true);
}

void LayoutActor::playThenLoop(const std::string& once, const std::string& loop) {
    if (!timeline_) return;
    timeline_->setLastFrameCallFunc([this, loop] { playLoop(loop); });
    timeline_->play(once, false);
}

// ---- the exit -------------------------------------------------------------------------------------

FinishLevel* FinishLevel::createWithPosition(Vec2 tile, Vec2 position, int type) {
    auto* exit = new FinishLevel();
    exit->type_ = type;
    const bool ok = exit->initWithLayout(map_object_fx::kExitLayout, position, tile, map_object_fx::kExitOffset);
    if (ok) {
        const bool mirrored = type == ObjectGid::kExitLevelMirrored || type == ObjectGid::kExitMissionMirrored;
        // Negating the scale keeps the size set in the layout: 0.8 becomes -0.8, where a plain -1
        // would resize it.
        if (engine::Node* fx = exit->layout()->getChildByName("fxExit"); fx && mirrored) fx->setScaleX(-fx->getScaleX());
        exit->playLoop("animLoop");
    }
    return madeOrNull(exit, ok);
}

// ---- the alert switch -----------------------------------------------------------------------------

AlertSwitch* AlertSwitch::createWithPosition(Vec2 tile, Vec2 position, bool active) {
    auto* alertSwitch = new AlertSwitch();
    const bool ok = alertSwitch->initWithLayout(map_object_fx::kSwitchLayout, position, tile, {});
    // Red stands for active and green for inactive, the same pairing turn uses.
    if (ok) alertSwitch->playLoop(active ? "animLoopRed" : "animLoopGreen");
    return madeOrNull(alertSwitch, ok);
}

// No colour is stored here, so the caller must pass the state just entered; turn(true) on a switch
// already red would replay the change from green.
void AlertSwitch::turn(bool nowActive) {
    if (nowActive)
        playThenLoop("animGreenToRed", "animLoopRed");
    else
        playThenLoop("animRedToGreen", "animLoopGreen");
}

// Loops until another animation is started, for example by turn.
void AlertSwitch::alert() { playLoop("animAlert"); }

// ---- the turn skip --------------------------------------------------------------------------------

TurnSkip* TurnSkip::createWithPosition(Vec2 tile, Vec2 position) {
    auto* skip = new TurnSkip();
    const bool ok = skip->initWithLayout(map_object_fx::kTurnSkipLayout, position, tile, map_object_fx::kTurnSkipOffset);
    if (ok && skip->timeline()) {
        // Set before play, so the callback is in place when the last frame comes. playLoop is the
        // final step in it because it clears the very callback that is running.
        skip->timeline()->setLastFrameCallFunc([skip] {
            if (engine::Node* particles = skip->layout()->findChildByNameRecursive("particleAppear"))
                particles->setVisible(false);
            skip->playLoop("animLoop");
        });
        skip->timeline()->play("animInit", false);
    }
    return madeOrNull(skip, ok);
}

// Hides the layout but leaves the actor in the scene; removing it is up to its owner.
void TurnSkip::taken() { layout()->setVisible(false); }

// ---- timed loot -----------------------------------------------------------------------------------

LootTurn* LootTurn::createWithPosition(int kind, Vec2 tile, Vec2 position) {
    auto* loot = new LootTurn();
    const char* layout =
        kind == kLootKindWallpaper ? map_object_fx::kLootWallpaperLayout : map_object_fx::kLootBitcoinLayout;
    const bool ok = loot->initWithLayout(layout, position, tile, map_object_fx::kLootOffset);
    if (ok) {
        loot->layout()->setVisible(false);  // until a server action shows it
        // Starts with the pips dark, as spawn lights them one at a time.
        loot->showPips(0);
    }
    return madeOrNull(loot, ok);
}

void LootTurn::showPips(int count) {
    // Sets both states: a count of 3 shows pips 1 to 3 and hides the rest. A pip the layout lacks
    // is skipped.
    for (int i = 1; i <= map_object_fx::kLootPips; ++i)
        if (engine::Node* pip = layout()->findChildByNameRecursive(pipName(i))) pip->setVisible(i <= count);
}

void LootTurn::spawn(int turns) {
    layout()->setVisible(true);
    if (!timeline()) return;
    // Turns beyond the number of pips are cut off, and zero lights none.
    const int pips = std::min(turns, map_object_fx::kLootPips);
    timeline()->setLastFrameCallFunc([this, pips] {
        if (engine::Node* particles = layout()->findChildByNameRecursive("particleAppear")) particles->setVisible(false);
        playLoop("animLoop");
        // The pips light one by one.
        for (int i = 1; i <= pips; ++i) {
            // The delay is 0.2 seconds times i - 1: none for pip 1, 0.4 seconds for pip 3.
            runAction(engine::Sequence::create(engine::DelayTime::create(map_object_fx::kPipSeconds * float(i - 1)),
                                               engine::CallFunc::create([this, i] {
                                                   if (engine::Node* pip = layout()->findChildByNameRecursive(pipName(i)))
                                                       pip->setVisible(true);
                                                   UserProfile::getInstance()->playSoundEffect(constants::kSoundMinigameSlot);
                                               })));
        }
    });
    timeline()->play("animInit", false);
}

void LootTurn::tick(int turnsLeft) {
    // Hides one pip per call: with five lit, tick(4) hides pip 5. It must therefore be called for
    // every move, as a skipped count leaves its pip lit. A number above the last pip finds no node
    // and changes nothing.
    if (engine::Node* pip = layout()->findChildByNameRecursive(pipName(turnsLeft + 1))) pip->setVisible(false);
}

void LootTurn::setCaption(const std::string& text) {
    if (caption_) caption_->removeFromParent();
    caption_ = engine::Label::createWithTTF(text, constants::kFontCode, map_object_fx::kCaptionFontSize);
    if (!caption_) return;
    // Subtracting the loot offset recovers the object's own position. For an object at (100, 200)
    // the layout is at (95, 250) and the caption goes to (130, 360).
    caption_->setPosition(layout()->getPosition() - map_object_fx::kLootOffset + map_object_fx::kCaptionOffset);
    caption_->setSkewY(map_object_fx::kCaptionSkewY);
    caption_->setVisible(false);
    addChild(caption_);
}

// The caption fades in while it rises, then fades out while it rises as far again.
void LootTurn::collect() {
    layout()->setVisible(false);
    if (!caption_) return;
    using namespace engine;
    const Vec2 rise(0.f, map_object_fx::kCaptionRise);
    // Made transparent before it is made visible, so the caption does not flash at full opacity
    // before the fade.
    caption_->setOpacity(0);
    caption_->setVisible(true);
    // A Spawn lasts as long as its longest part, here the 2.5 second rise rather than the 1 second
    // fade. The caption thus moves 100 units in 5 seconds, and the actor has to stay in the scene
    // that long for it to finish.
    caption_->runAction(Sequence::create(
        Spawn::create(FadeIn::create(map_object_fx::kCaptionFadeSeconds),
                      MoveBy::create(map_object_fx::kCaptionRiseSeconds, rise)),
        Spawn::create(FadeOut::create(map_object_fx::kCaptionFadeSeconds),
                      MoveBy::create(map_object_fx::kCaptionRiseSeconds, rise)),
        CallFunc::create([this] { caption_->setVisible(false); })));
}

// Unlike collect, this leaves the caption hidden.
void LootTurn::lose() { layout()->setVisible(false); }
