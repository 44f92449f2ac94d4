/*
 * Animates a label letter by letter by starting a sequence on every letter sprite at once, each
 * with a longer delay than the one before. The typewriter call stores its follow-up, scales the
 * letters to zero and starts these sequences; the last one also carries copies of the follow-ups.
 * The stored follow-up is the only state kept between calls, and the label holds a reference to it
 * until it is replaced or the label is destroyed.
 */
#include "game/widgets/LabelAnimated.h"

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

using engine::FiniteTimeAction;

namespace {
const char* const kTooShortMessage =
    "LabelAnimated - runActionOnAllSpritesSequentially() requires at least 2 children to operate";
constexpr char32_t kLineBreak = U'\n';
}  // namespace

LabelAnimated* LabelAnimated::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                            engine::TextVAlignment vAlignment) {
    if (!engine::FileUtils::getInstance()->isFileExist(fontFile)) return nullptr;
    LabelAnimated* label = engine::createObject<LabelAnimated>();
    if (!label) return nullptr;
    label->setTTFConfig(engine::TTFConfig{fontFile, fontSize});
    label->setAlignment(hAlignment, vAlignment);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    return label;
}

LabelAnimated::~LabelAnimated() {
    // Balances the reference taken in animateInTypewriter.
    if (pendingFollowUp_) pendingFollowUp_->release();
}

void LabelAnimated::setAllCharsScale(float scale) {
    const int length = getStringLength();
    for (int i = 0; i < length; ++i) {
        if (getCharAt(i) == kLineBreak) continue;
        // A character such as a space may have no sprite, so a null letter is skipped.
        if (engine::Sprite* letter = getLetter(i)) letter->setScale(scale);
    }
}

void LabelAnimated::runActionOnAllSpritesSequentially(FiniteTimeAction* action, float interval) {
    runActionOnAllSpritesSequentially(action, interval, false, nullptr);
}

void LabelAnimated::runActionOnAllSpritesSequentially(FiniteTimeAction* action, float interval, bool ignored,
                                                      FiniteTimeAction* followUp) {
    (void)ignored;
    const int length = getStringLength();
    if (length <= 1) {
        engine::logMessage(kTooShortMessage);
        return;
    }
    if (!action) return;
    for (int i = 0; i < length; ++i) {
        if (getCharAt(i) == kLineBreak) continue;
        const bool last = i == length - 1;
        // The delay grows with the index: at an interval of 0.05, character 0 waits 0 seconds and
        // character 10 waits 0.5. Each letter gets its own clone because a running action keeps
        // the progress and target of a single node.
        std::vector<FiniteTimeAction*> steps{engine::DelayTime::create(float(i) * interval), action->clone()};
        if (last) {
            // Copies, so that a follow-up can never run twice at once from two sequences.
            if (followUp) steps.push_back(followUp->clone());
            // The pending follow-up comes after the one passed in, so the two run in that order.
            if (pendingFollowUp_) steps.push_back(pendingFollowUp_->clone());
        }
        engine::Sprite* letter = getLetter(i);
        if (letter) {
            letter->runAction(engine::Sequence::create(steps));
        } else if (last) {
            // A last character without a sprite (a space) still ends the text: the label itself waits and
            // runs the follow-ups, so a text ending in a blank is not left without its continuation.
            steps[1] = engine::DelayTime::create(0.f);
            runAction(engine::Sequence::create(steps));
        }
    }
}

void LabelAnimated::animateInTypewriter(float interval, FiniteTimeAction* followUp) {
    // Has to be stored before the sequences are built, since they clone it from the member. Null
    // clears an earlier follow-up.
    engine::assignRetained(pendingFollowUp_, followUp);
    setAllCharsScale(0.f);
    // With a duration of zero each letter jumps to full size when its delay ends instead of
    // growing.
    runActionOnAllSpritesSequentially(engine::ScaleTo::create(0.f, 1.f), interval);
}
