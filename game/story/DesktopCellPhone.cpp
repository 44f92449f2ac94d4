/*
 * Runs the phone episode: home-screen buttons switch between the pages in pages_, the gallery
 * shows one numbered photo at a time, and the rewrite is a timed count. Each hackDesktop step does
 * its work and then asks waitThenStep for the following one, until the last step ends the rewrite.
 */
#include "game/story/DesktopCellPhone.h"

#include "game/desktop/DesktopScreen.h"
#include "game/story/VictimScreen.h"

using namespace engine;
using namespace desktop_cellphone;
namespace screen = desktop_screen;

bool DesktopCellPhone::init() {
    Setup setup;
    setup.number = 8;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.toolTitle = kToolTitle;
    setup.toolDescription = victim_screen::localized(kToolDescriptionKey);
    return initEpisode(setup);
}

// Every app has a back button of the same name: each is looked up inside its own app.
void DesktopCellPhone::bindApp(Node* layout, const std::string& button, const std::string& app) {
    victim_screen::bindPage(layout, button, pages_, app);
    Node* page = screen::child(layout, app);
    screen::bindButton(screen::button(page, kBack), [this, layout] { victim_screen::showPage(layout, pages_, kHome); });
}

void DesktopCellPhone::bindButtons(Node* layout) {
    bindApp(layout, "buttonMails", kMails);
    bindApp(layout, "buttonContacts", kContacts);
    bindApp(layout, "buttonPhotos", kPhotos);
    bindApp(layout, "buttonInfo", kInfo);
    Node* gallery = screen::child(layout, kPhotos);
    screen::bindButton(screen::button(gallery, kPreviousPhoto), [this] { showPhoto(photo_ - 1); });
    screen::bindButton(screen::button(gallery, kNextPhoto), [this] { showPhoto(photo_ + 1); });
}

void DesktopCellPhone::initializeDesktop() {
    victim_screen::localizeTexts(layout());
    victim_screen::showPage(layout(), pages_, kHome);
    showPhoto(1);
}

void DesktopCellPhone::showPhoto(int photo) {
    // Maps any number from -5 up onto 1..6; adding the total first keeps the remainder from going
    // negative. Back from photo 1 gives (0 - 1 + 6) % 6 + 1 = 6, forward from 6 gives (7 - 1 + 6)
    // % 6 + 1 = 1.
    photo_ = (photo - 1 + kPhotoTotal) % kPhotoTotal + 1;
    for (int i = 1; i <= kPhotoTotal; ++i)
        screen::setShown(layout(), victim_screen::numbered(kPhotoPattern, i), i == photo_);
    screen::setString(layout(), kPhotoCount, std::to_string(photo_) + " / " + std::to_string(kPhotoTotal));
}

void DesktopCellPhone::hackDesktop() {
    const int step = subState();
    // A timed wait is running; acting now would add percent again.
    if (step == desktop_episode::kWaitingStep) return;
    if (step == kStart) {
        showTool();
    } else if (step < kCopyDone) {
        addPercent(kPercentPerStep);
    } else {
        // Returns before waitThenStep, so no step follows the end.
        endRewrite();
        return;
    }
    waitThenStep(kStepSeconds, step + 1);
}
