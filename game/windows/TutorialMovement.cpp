/*
 * Loads the hint hidden with its timeline attached, then shows it and starts the loop on
 * initAnims().
 */
#include "game/windows/TutorialMovement.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "game/windows/WindowText.h"

using namespace movement_hint;

TutorialMovement* TutorialMovement::create() { return engine::createObject<TutorialMovement>(); }

bool TutorialMovement::init() {
    // A layer without colour of its own: only the layout shows.
    if (!LayerColor::init(engine::Color4B(0, 0, 0, 0))) return false;
    layout_.load(this, kLayout);
    layout_.setText(kLabel, window_text::localized(kKeyText));
    timeline_ = engine::CSLoader::createTimeline(kLayout);
    // The timeline advances only while a node runs it. load() has to come first, since it provides
    // the root even for a missing layout.
    if (timeline_) layout_.root()->runAction(timeline_);
    setVisible(false);
    return true;
}

void TutorialMovement::onVisibleSizeChanged() {
    LayerColor::onVisibleSizeChanged();
    layout_.layOut();
}

void TutorialMovement::initAnims() {
    setVisible(true);
    // Without a timeline the hint still shows, unanimated.
    if (timeline_) timeline_->play(kAnimLoop, true);
}
