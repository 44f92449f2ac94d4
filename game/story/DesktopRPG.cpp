/*
 * Strips the character sheet through numbered steps, each making one change and then booking the
 * next step a second later. init() passes the episode's settings to the base class, and
 * hackDesktop() picks the work from the base class's current step. The removal steps drive both
 * the level label and the tool's percentage.
 */
#include "game/story/DesktopRPG.h"

#include <cstdio>

#include "game/desktop/DesktopScreen.h"
#include "game/story/VictimScreen.h"

using namespace engine;
using namespace desktop_rpg;
namespace screen = desktop_screen;

bool DesktopRPG::init() {
    Setup setup;
    setup.number = 2;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.toolTitle = kToolTitle;
    setup.toolDescription = victim_screen::localized(kToolDescriptionKey);
    return initEpisode(setup);
}

void DesktopRPG::bindButtons(Node* layout) {
    victim_screen::bindPage(layout, "buttonCharacter", pages_, kCharacter);
    victim_screen::bindPage(layout, "buttonPhotos", pages_, kPhotos);
    victim_screen::bindPage(layout, "buttonMails", pages_, kMails);
}

void DesktopRPG::initializeDesktop() {
    victim_screen::localizeTexts(layout());
    victim_screen::showPage(layout(), pages_, kCharacter);
    setLevel(kFullLevel);
}

// Items go in order, so an item's number is also the count gone: after item 3 the level is 100 -
// 10 * 3 = 70, and after item 9 it is 10.
int DesktopRPG::levelAfterItems(int itemsGone) { return kFullLevel - kLevelPerItem * itemsGone; }

std::string DesktopRPG::levelText(int level) {
    const std::string format = victim_screen::localized(kLevelKey);
    char text[96];
    // The translated string serves as the format, so it must hold exactly one integer placeholder.
    // Text beyond 95 bytes is cut off.
    std::snprintf(text, sizeof text, format.c_str(), level);
    return text;
}

void DesktopRPG::setLevel(int level) { screen::setString(layout(), kLevelLabel, levelText(level)); }

void DesktopRPG::removeItem(int item) {
    screen::setShown(layout(), victim_screen::numbered(kItemPattern, item), false);
    setLevel(levelAfterItems(item));
    addPercent(kPercentPerItem);
}

void DesktopRPG::removeCompanion(int companion) {
    screen::setShown(layout(), victim_screen::numbered(kCompanionPattern, companion), false);
    addPercent(kPercentPerCompanion);
}

// The sheet is brought to the front first, so the player sees the items go whatever tab was open.
void DesktopRPG::hackDesktop() {
    const int step = subState();
    // Without this return, the waiting value would be taken for a step by one of the branches
    // below.
    if (step == desktop_episode::kWaitingStep) return;
    if (step == kStart) {
        showTool();
        victim_screen::showPage(layout(), pages_, kCharacter);
    } else if (step < kFirstCompanion) {
        // The offset yields numbers from 1, as in the node names: step 4 is item 4, and step 11
        // below is companion 11 - 10 + 1 = 2.
        removeItem(step - kFirstItem + 1);
    } else if (step < kLastStep) {
        removeCompanion(step - kFirstCompanion + 1);
    } else {
        // The item formula ends at 10, so the final level is set directly. Returning here skips
        // the wait, and no step 13 is booked.
        setLevel(kLastLevel);
        endRewrite();
        return;
    }
    waitThenStep(kStepSeconds, step + 1);
}
