/*
 * Plays the records search before the console and the swap of photo and record after it. The
 * opening is a chain of callbacks: password, search name, a pause, then the results, whose last
 * act is showConsole(). The base class stays in state Starting throughout that chain, so nothing
 * else moves on until it ends. The rewrite is a chain of timed steps in hackDesktop(). Layout
 * nodes are looked up by name when needed, and a missing slot, photo, record or scroll view does
 * not stop either chain.
 */
#include "game/story/DesktopPolitics.h"

#include "engine/actions/Action.h"
#include "engine/ui/ScrollView.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/desktop/DesktopScreen.h"
#include "game/widgets/LabelAnimated.h"

using namespace engine;
using namespace desktop_politics;
namespace screen = desktop_screen;

namespace {
constexpr float kScrollSeconds = 0.5f;
constexpr float kSlotTextX = 12.f;  // the typed text starts this far inside its slot
}  // namespace

// The tool's title and description stay empty, so no tool window is built, and firstRewriteStep
// stays 0, which is kSwapPhoto.
bool DesktopPolitics::init() {
    Setup setup;
    setup.number = 7;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.stringsPrefix = "desktopPolitics";
    return initEpisode(setup);
}

// showResults() brings back the first of these, hackDesktop() the other two.
void DesktopPolitics::initializeDesktop() {
    screen::setShown(layout(), kResults, false);
    screen::setShown(layout(), kPhotoNew, false);
    screen::setShown(layout(), kCriminalNew, false);
}

void DesktopPolitics::startEpisode() {
    typeInto(kPasswordSlot, kPassword, [this] { typeSearch(); });
}

void DesktopPolitics::typeSearch() {
    // The pause counts from the end of the typing, or from now if the typing is skipped.
    typeInto(kSearchSlot, screen::localized(LocalizationManager::kSectionHackDesktop, kSearchNameKey),
             [this] { runAction(Sequence::create(DelayTime::create(kResultsDelaySeconds),
                                                 CallFunc::create([this] { showResults(); }))); });
}

// Without the slot, the font or any text to type, the typing is skipped and the search goes on.
void DesktopPolitics::typeInto(const char* slot, const std::string& text, const std::function<void()>& next) {
    Node* target = screen::child(layout(), slot);
    // size() counts bytes, and a text of a single byte is skipped just like an empty one.
    LabelAnimated* label =
        target && text.size() > 1 ? LabelAnimated::createWithTTF(text, constants::kFontCode, kTypeFontSize) : nullptr;
    if (!label) {
        // Runs within this call: with both slots missing, startEpisode() gets as far as starting
        // the results timer before it returns.
        next();
        return;
    }
    // Anchored at its left middle, the label keeps its left edge in place; in a slot 40 high it
    // sits at y 20.
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setPosition(Vec2(kSlotTextX, target->getContentSize().height / 2.f));
    label->setColor(constants::kColorNearWhite);
    target->addChild(label);
    // At 0.1 s per character, a name of ten takes about 1 s before next runs.
    label->animateInTypewriter(kTypeSeconds, CallFunc::create(next));
}

void DesktopPolitics::showResults() {
    screen::setShown(layout(), kResults, true);
    scrollResults(false);
    // Ends state Starting; without this call the episode would never reach the console.
    showConsole();
}

void DesktopPolitics::scrollResults(bool toTop) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(screen::child(layout(), kResultsScroll));
    if (!scroll) return;
    if (toTop)
        scroll->scrollToTop(kScrollSeconds, true);
    else
        scroll->scrollToBottom(kScrollSeconds, true);
}

void DesktopPolitics::hackDesktop() {
    switch (subState()) {
        case kSwapPhoto: {
            scrollResults(true);
            screen::setShown(layout(), kPhotoOld, false);
            if (Node* photo = screen::child(layout(), kPhotoNew)) {
                photo->setVisible(true);
                photo->runAction(Repeat::create(
                    Sequence::create(FadeOut::create(kBlinkSeconds), FadeIn::create(kBlinkSeconds)), kPhotoBlinks));
            }
            // 2 blinks * 2 fades * 0.2 s + 1 s = 1.8 s, so the photo has stopped blinking for 1 s
            // when the record changes. The wait stands outside the if, so a missing photo does not
            // hold up the rewrite.
            waitThenStep(kPhotoBlinks * 2 * kBlinkSeconds + kRecordDelaySeconds, kSwapRecord);
            break;
        }
        case kSwapRecord:
            scrollResults(false);
            screen::setShown(layout(), kCriminalOld, false);
            if (Node* record = screen::child(layout(), kCriminalNew)) {
                record->setVisible(true);
                // TintTo starts from the node's current colour, so the red has to be set first.
                // Halfway through, after 1 s, the record is at (110, 85, 45).
                record->setColor(kRecordOldColor);
                record->runAction(TintTo::create(kTintSeconds, kRecordNewColor));
            }
            // As long as the tint, so the rewrite ends only when the green is reached.
            waitThenStep(kTintSeconds, kDone);
            break;
        case kDone:
            endRewrite();
            break;
        // The frames between steps land here, with subState at kWaitingStep.
        default:
            break;
    }
}
