/*
 * Runs a desktop with four windows whose files vanish one by one before the outbox is emptied. The
 * window list is shared by the taskbar bindings, the opening view and the final step, so showing
 * one window hides the other three. hackDesktop() handles the base class's current step and books
 * the next, except at the end.
 */
#include "game/story/DesktopSpammer.h"

#include "game/desktop/DesktopScreen.h"
#include "game/story/VictimScreen.h"

using namespace engine;
using namespace desktop_spammer;
namespace screen = desktop_screen;

bool DesktopSpammer::init() {
    Setup setup;
    setup.number = 6;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.toolTitle = kToolTitle;
    setup.toolDescription = victim_screen::localized(kToolDescriptionKey);
    return initEpisode(setup);
}

// Each taskbar button opens its window over the others; each window's close button hides it.
void DesktopSpammer::bindButtons(Node* layout) {
    victim_screen::bindPage(layout, "buttonProducts", windows_, kProducts);
    victim_screen::bindPage(layout, "buttonMails", windows_, kMails);
    victim_screen::bindPage(layout, "buttonStudy", windows_, kStudy);
    victim_screen::bindPage(layout, "buttonPhotos", windows_, kPhotos);
    for (const std::string& name : windows_) {
        // The close buttons share one name, so each is looked up inside its own window. The
        // handler keeps a plain pointer, and the window has to outlive it.
        Node* window = screen::child(layout, name);
        screen::bindButton(screen::button(window, kWindowClose), [window] { window->setVisible(false); });
    }
}

void DesktopSpammer::initializeDesktop() {
    victim_screen::localizeTexts(layout());
    victim_screen::showPage(layout(), windows_, kMails);
}

void DesktopSpammer::deleteFile(int file) {
    // The icon and its caption are separate nodes numbered alike, so both must be hidden for the
    // file to look gone.
    screen::setShown(layout(), victim_screen::numbered(kFilePattern, file), false);
    screen::setShown(layout(), victim_screen::numbered(kFileNamePattern, file), false);
    addPercent(kPercentPerFile);
}

void DesktopSpammer::hackDesktop() {
    const int step = subState();
    if (step == desktop_episode::kWaitingStep) return;
    if (step == kStart) {
        showTool();
    } else if (step < kOutboxStep) {
        // Step 1 deletes file 1 and step 9 deletes file 9, which brings the files' share to 9 * 10
        // = 90 %.
        deleteFile(step - kFirstFile + 1);
    } else {
        // The player may have closed the outbox or opened another window meanwhile, so it is shown
        // again before its list goes.
        victim_screen::showPage(layout(), windows_, kMails);
        screen::setShown(screen::child(layout(), kMails), kMailList, false);
        endRewrite();
        return;
    }
    waitThenStep(kStepSeconds, step + 1);
}
