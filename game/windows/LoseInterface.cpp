/*
 * Types out the cause of a defeat and reports when it is done. The type must be set before
 * showLose(), which picks the text once. Three paths then lead to onTyped(): the typewriter's own
 * follow-up, a timed action, or an immediate action when there is no label. Neither flag is ever
 * reset, so one window serves one defeat.
 */
#include "game/windows/LoseInterface.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/widgets/LabelAnimated.h"
#include "game/windows/WindowLayout.h"
#include "game/windows/WindowText.h"

using namespace lose_window;

LoseInterface* LoseInterface::create() { return engine::createObject<LoseInterface>(); }

bool LoseInterface::init() {
    if (!LayerColor::init(engine::Color4B(0, 0, 0, kBackdropAlpha))) return false;
    setVisible(false);
    return true;
}

// Any type other than kTypeDetected gives the deleted text.
std::string LoseInterface::causeText(int type) {
    return window_text::localized(type == kTypeDetected ? kKeyDetected : kKeyDeleted);
}

// The typewriter's follow-up runs with the last character: a text needs two characters and must not
// end in a line break for it to run.
bool LoseInterface::typewriterEnds(const LabelAnimated& label) {
    const int length = label.getStringLength();
    return length >= 2 && label.getCharAt(length - 1) != U'\n';
}

void LoseInterface::showLose() {
    // A second call would add another label over the first and start typing again.
    if (shown_) return;
    shown_ = true;
    setVisible(true);
    WindowLayout::traceWindow(kTraceName, true);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    label_ = LabelAnimated::createWithTTF(causeText(type_), constants::kFontCode, kFontSize, screen,
                                          engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    auto* typed = engine::CallFunc::create([this] { onTyped(); });
    if (!label_) {
        // Nothing can be typed without a label, so the ending runs without a delay.
        runAction(typed);
        return;
    }
    label_->setColor(constants::kColorPaleCyan);
    WindowLayout::keepOwnLook(label_);
    addChild(label_);
    placeLabel();
    if (typewriterEnds(*label_)) {
        label_->animateInTypewriter(kTypeInterval, typed);
        return;
    }
    // No follow-up is passed here, because the sequence below runs the ending instead.
    label_->animateInTypewriter(kTypeInterval, nullptr);
    // The first character needs no wait: 9 characters take 0.8 s. The max keeps an empty text at 0
    // rather than a negative delay.
    const float typing = kTypeInterval * float(std::max(label_->getStringLength(), 1) - 1);
    runAction(engine::Sequence::create(engine::DelayTime::create(typing), typed));
}

void LoseInterface::placeLabel() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // The label spans the whole visible area, so its centred alignment puts the text mid-screen;
    // it must be sized again when that area changes.
    label_->setDimensions(screen.width, screen.height);
    label_->setPosition(engine::Director::getInstance()->getVisibleOrigin() +
                        engine::Vec2(screen.width * 0.5f, screen.height * 0.5f));
}

void LoseInterface::onVisibleSizeChanged() {
    LayerColor::onVisibleSizeChanged();
    if (label_) placeLabel();
}

void LoseInterface::onTyped() {
    // Keeps the sound and the closing trace to a single run.
    if (finished_) return;
    UserProfile::getInstance()->playSoundEffect(constants::kSoundSystemDeleted);
    finished_ = true;
    WindowLayout::traceWindow(kTraceName, false);
}
