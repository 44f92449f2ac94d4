/*
 * Rewrites a review page in timed steps: title, text and advert, score, then the stars one by one.
 * initializeDesktop() first puts the page in its untouched state, hiding what the rewrite will
 * reveal. hackDesktop() then runs one step per call, adds its share to the tool and books the next
 * step, until the last star ends the rewrite.
 */
#include "game/story/DesktopReview.h"

#include "engine/actions/Action.h"
#include "game/desktop/DesktopScreen.h"
#include "game/story/VictimScreen.h"

using namespace engine;
using namespace desktop_review;
namespace screen = desktop_screen;

namespace {
// The seconds each step waits before the next one, and what it adds to the tool.
constexpr float kTitleDelay = 1.f, kContentDelay = 3.f, kScoreDelay = 1.f, kStarDelay = 2.f;
// The shares fill the tool exactly: 10 + 30 + 10 + 5 * 10 = 100. A change to one of them, or to
// the number of stars, has to be balanced in the others.
constexpr int kTitlePercent = 10, kContentPercent = 30, kScorePercent = 10, kStarPercent = 10;

void tint(Node* node, const Color3B& colour) {
    // A label that is not in the layout is skipped, and the rest of the step still runs.
    if (node) node->runAction(TintTo::create(kTintSeconds, colour));
}
}  // namespace

bool DesktopReview::init() {
    Setup setup;
    setup.number = 3;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.toolTitle = kToolTitle;
    setup.toolDescription = victim_screen::localized(kToolDescriptionKey);
    return initEpisode(setup);
}

void DesktopReview::initializeDesktop() {
    victim_screen::localizeTexts(layout());
    screen::setShown(layout(), kContentNew, false);
    screen::setShown(layout(), kAdvert, false);
    for (int star = 1; star <= kStars; ++star) {
        Node* node = screen::child(layout(), victim_screen::numbered(kStarPattern, star));
        // Both pictures have the same names in each star, so they are looked up under that star's
        // node and not under the whole layout.
        screen::setShown(node, kStarEmpty, true);
        screen::setShown(node, kStarFull, false);
    }
}

void DesktopReview::rewriteTitle() {
    screen::setString(layout(), kTitle, victim_screen::localized(kNewTitleKey));
    // The words change at once, while the colour moves from the label's present one to the new one
    // over two seconds.
    tint(screen::child(layout(), kTitle), kTitleTint);
}

void DesktopReview::rewriteContent() {
    screen::setShown(layout(), kContentOld, false);
    screen::setShown(layout(), kContentNew, true);
    tint(screen::child(layout(), kContentNew), kContentTint);
    screen::setShown(layout(), kAdvert, true);
    // Each fade takes 0.2 s, so one full blink lasts 0.4 s.
    victim_screen::blink(screen::child(layout(), kDownload), kDownloadBlinkSeconds, kDownloadBlinkSeconds);
}

void DesktopReview::fillStar(int star) {
    Node* node = screen::child(layout(), victim_screen::numbered(kStarPattern, star));
    screen::setShown(node, kStarEmpty, false);
    screen::setShown(node, kStarFull, true);
}

void DesktopReview::hackDesktop() {
    const int step = subState();
    switch (step) {
        case desktop_episode::kWaitingStep:
            return;
        case kStart:
            showTool();
            // The delay given here is the time before the next step, so the title changes one
            // second after the tool appears.
            waitThenStep(kTitleDelay, kTitleStep);
            return;
        case kTitleStep:
            rewriteTitle();
            addPercent(kTitlePercent);
            waitThenStep(kContentDelay, kContentStep);
            return;
        case kContentStep:
            rewriteContent();
            addPercent(kContentPercent);
            waitThenStep(kScoreDelay, kScoreStep);
            return;
        case kScoreStep:
            // This step changes nothing on the page itself; it moves the tool on and gives the
            // first star its two-second wait.
            addPercent(kScorePercent);
            waitThenStep(kStarDelay, kFirstStar);
            return;
        default:
            // Steps from 4 on land here, and the offset turns them into star numbers: step 6 fills
            // star 6 - 4 + 1 = 3.
            fillStar(step - kFirstStar + 1);
            addPercent(kStarPercent);
            // At step 8 the star number is 5, which is no longer below kStars, so the rewrite ends
            // with no further wait.
            if (step - kFirstStar + 1 < kStars)
                waitThenStep(kStarDelay, step + 1);
            else
                endRewrite();
            return;
    }
}
