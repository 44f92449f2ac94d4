/*
 * Swaps one sprite for another in two slides, each started by a hackDesktop() step and ended by an
 * action that sets the next step. The position saved in initializeDesktop() is the target of the
 * second slide, so it has to be read before the first one moves the sprite.
 */
#include "game/story/DesktopFeatured.h"

#include "engine/actions/Action.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
using namespace desktop_featured;
namespace screen = desktop_screen;

bool DesktopFeatured::init() {
    Setup setup;
    setup.number = 1;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.stringsPrefix = "desktopFeatured";
    return initEpisode(setup);
}

void DesktopFeatured::initializeDesktop() {
    if (Node* featured = screen::child(layout(), kFeaturedGame)) featuredPlace_ = featured->getPosition();
    screen::setShown(layout(), kPromotedGame, false);
}

// A sprite the layout lacks is skipped: its slide takes no time and the rewrite goes on.
void DesktopFeatured::hackDesktop() {
    switch (subState()) {
        case kSlideOut:
            if (Node* featured = screen::child(layout(), kFeaturedGame)) {
                // Set before the slide starts, so the following frames fall through to the default
                // case instead of starting it again.
                setSubState(desktop_episode::kWaitingStep);
                featured->runAction(Sequence::create(MoveTo::create(kSlideSeconds, Vec2(kFeaturedOutX, kFeaturedOutY)),
                                                     stepAction(kSlideIn)));
            } else {
                setSubState(kSlideIn);
            }
            break;
        case kSlideIn:
            if (Node* promoted = screen::child(layout(), kPromotedGame)) {
                setSubState(desktop_episode::kWaitingStep);
                // Placed at its starting point while still hidden, so it never appears at its
                // layout position.
                promoted->setPosition(Vec2(kPromotedInX, kPromotedInY));
                promoted->setVisible(true);
                promoted->runAction(Sequence::create(MoveTo::create(kSlideSeconds, featuredPlace_), stepAction(kDone)));
            } else {
                setSubState(kDone);
            }
            break;
        case kDone:
            // Reached about 4 s after the rewrite began when both sprites exist, 2 s for each
            // slide.
            endRewrite();
            break;
        default:
            break;
    }
}
