/*
 * Runs an episode whose screen is cluttered with two kinds of windows: popups that come back after
 * being closed, and errors that appear one after another by themselves. initializeDesktop records
 * where the layout put each window, and both kinds are later placed at random around those spots.
 * Their timing lives in actions on the nodes. The rewrite in hackDesktop then removes the windows
 * one per step, popups first, and finally switches the server's texts and picture to online.
 */
#include "game/story/DesktopCookies.h"

#include "engine/actions/Action.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/desktop/DesktopScreen.h"
#include "game/story/VictimScreen.h"

using namespace engine;
using namespace desktop_cookies;
namespace screen = desktop_screen;

namespace {

float randomBetween(float low, float high) { return low + (high - low) * Random::instance().uniform01(); }

// The sideways range is even, while the reach below and above the spot can differ.
Vec2 randomOffset(float rangeX, float below, float above) {
    return Vec2(randomBetween(-rangeX, rangeX), randomBetween(-below, above));
}

}  // namespace

bool DesktopCookies::init() {
    Setup setup;
    setup.number = 4;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.toolTitle = kToolTitle;
    setup.toolDescription = victim_screen::localized(kToolDescriptionKey);
    return initEpisode(setup);
}

// Windows are numbered from 1, and the result is null when the layout lacks the node.
Node* DesktopCookies::popup(int index) const {
    return screen::child(screen::child(layout(), kPopups), victim_screen::numbered(kPopupPattern, index));
}

Vec2 DesktopCookies::popupPlace(int index) const {
    // Window 1 is entry 0. An index out of range, or a call before initializeDesktop has filled
    // the list, gives the zero vector.
    return index >= 1 && index <= static_cast<int>(popupPlaces_.size()) ? popupPlaces_[index - 1] : Vec2();
}

Node* DesktopCookies::errorWindow(int index) const {
    return screen::child(screen::child(layout(), kErrors), victim_screen::numbered(kErrorPattern, index));
}

Vec2 DesktopCookies::errorPlace(int index) const {
    return index >= 1 && index <= static_cast<int>(errorPlaces_.size()) ? errorPlaces_[index - 1] : Vec2();
}

void DesktopCookies::bindButtons(Node* /*layout*/) {
    for (int i = 1; i <= kPopupCount; ++i)
        screen::bindButton(screen::button(popup(i), kPopupClose), [this, i] { closePopup(i); });
}

// The places are read before anything moves, so every later offset is taken from the layout's place.
void DesktopCookies::initializeDesktop() {
    victim_screen::localizeTexts(layout());
    for (int i = 1; i <= kPopupCount; ++i) {
        Node* window = popup(i);
        // A missing window still gets an entry, otherwise the places of the windows after it would
        // shift by one. Entries are only appended, so this method must run once.
        popupPlaces_.push_back(window ? window->getPosition() : Vec2());
        if (window) window->setPosition(popupPlaces_.back() + randomOffset(kPopupStartRangeX, kPopupStartRangeY, kPopupStartRangeY));
    }
    for (int i = 1; i <= kErrorCount; ++i) {
        Node* window = errorWindow(i);
        errorPlaces_.push_back(window ? window->getPosition() : Vec2());
        // Made transparent instead of hidden, because showError brings a window up by fading its
        // opacity alone.
        if (window) window->setOpacity(0);
    }
    showError(1);
}

// The window fades out at once; it cannot be closed again while it is away.
void DesktopCookies::closePopup(int index) {
    Node* window = popup(index);
    // A running action means the window is fading out, away or fading back in. A second sequence
    // on top would fight over its opacity and position.
    if (!window || window->getNumberOfRunningActions() > 0) return;
    window->runAction(Sequence::create(
        FadeOut::create(kPopupFadeSeconds), DelayTime::create(kPopupReturnSeconds), CallFunc::create([this, window, index] {
            // Moved while fully faded out, so the jump is not seen.
            window->setPosition(popupPlace(index) + randomOffset(kPopupReturnRangeX, kPopupReturnBelow, kPopupReturnAbove));
        }),
        FadeIn::create(kPopupFadeSeconds)));
}

// The error cycle runs on the errors' node, so the rewrite stops all of it at once.
void DesktopCookies::showError(int index) {
    Node* errors = screen::child(layout(), kErrors);
    Node* window = errorWindow(index);
    if (!errors || !window) return;
    window->setPosition(errorPlace(index) + randomOffset(kErrorRangeX, kErrorRangeY, kErrorRangeY));
    window->runAction(Sequence::create(FadeIn::create(kErrorFadeSeconds), DelayTime::create(kErrorStaySeconds),
                                       FadeOut::create(kErrorFadeSeconds)));
    // Covers the window's whole fade in, stay and fade out plus a pause, so even if the same
    // number is drawn again, its previous sequence is over.
    const float next = kErrorFadeSeconds + kErrorStaySeconds + kErrorFadeSeconds + kErrorPauseSeconds;
    // Each call queues the next through an action, so the calls do not nest. If the window is
    // missing, the early return above queues nothing and the cycle ends.
    errors->runAction(Sequence::create(DelayTime::create(next), CallFunc::create([this] {
                                           showError(Random::instance().uniformInt(1, kErrorCount));
                                       })));
}

void DesktopCookies::stopErrorCycle() {
    // Stops only the queue of coming errors; a window already on show keeps its own fade until
    // removeWindow stops it.
    if (Node* errors = screen::child(layout(), kErrors)) errors->stopAllActions();
}

void DesktopCookies::removeWindow(Node* window) {
    if (!window) return;
    // Drops a popup's pending return as well as any fade; a closed popup would otherwise go on
    // moving and fading while hidden.
    window->stopAllActions();
    window->setVisible(false);
}

void DesktopCookies::bringServerOnline() {
    Node* server = screen::child(layout(), kServer);
    screen::setString(server, kServerTitle, victim_screen::localized(kOnlineTitleKey));
    if (Node* title = screen::child(server, kServerTitle)) title->setColor(kOnlineColour);
    screen::setString(server, kServerDescription, victim_screen::localized(kOnlineDescriptionKey));
    if (auto* picture = dynamic_cast<Sprite*>(screen::child(server, kServerPicture)))
        picture->setSpriteFrame(kServerOnlinePicture);
    // The blinking comes last, once the new texts and colour are in place.
    victim_screen::blink(screen::child(server, kServerTitle), kOnlineBlinkSeconds, kOnlineBlinkSeconds);
    victim_screen::blink(screen::child(server, kServerDescription), kOnlineBlinkSeconds, kOnlineBlinkSeconds);
}

void DesktopCookies::hackDesktop() {
    const int step = subState();
    if (step == desktop_episode::kWaitingStep) return;
    if (step == kStart) {
        showTool();
    } else if (step < kFirstError) {
        // The first popup step removes popup 1, and two steps later kFirstPopup + 2 gives popup 3.
        // The error windows below are counted the same way from kFirstError.
        removeWindow(popup(step - kFirstPopup + 1));
        addPercent(kPercentPerWindow);
    } else if (step < kServerStep) {
        // The queue is stopped before the first error window goes, so no new error starts while
        // they are being removed.
        if (step == kFirstError) stopErrorCycle();
        removeWindow(errorWindow(step - kFirstError + 1));
        addPercent(kPercentPerWindow);
    } else {
        bringServerOnline();
        endRewrite();
        // Leaves without asking for another step, as the rewrite is over.
        return;
    }
    waitThenStep(kCloseStepSeconds, step + 1);
}
