/*
 * Offers to empty the alert meter for bitcoins and records the answer in two flags that the level
 * scene polls. Confirming takes the payment and sets both flags, going back sets only the closing
 * one, and neither hides the window. That happens in disabled(), which also clears the flags so
 * the same window can be shown again.
 */
#include "game/windows/AlertInterface.h"

#include "engine/ui/Text.h"
#include "game/core/UserProfile.h"
#include "game/windows/WindowText.h"

using namespace alert_window;
using window_text::fillNumber;
using window_text::localized;

AlertInterface* AlertInterface::create() { return engine::createObject<AlertInterface>(); }

bool AlertInterface::init() {
    if (!LayerColor::init(engine::Color4B(0, 0, 0, kBackdropAlpha))) return false;
    layout_.load(this, kLayout);
    if (engine::Node* enough = layout_.child("labelEnough"))
        enough->setPositionY(enough->getPositionY() - kEnoughLabelDrop);
    layout_.setText("labelButtonBack", localized(kKeyButtonBack));
    layout_.setText("labelButtonConfirm", localized(kKeyButtonConfirm));
    layout_.onRelease("buttonConfirm", [this] { onButtonConfirm(); });
    layout_.onRelease("buttonBack", [this] { onButtonBack(); });
    setVisible(false);
    return true;
}

void AlertInterface::onVisibleSizeChanged() {
    LayerColor::onVisibleSizeChanged();
    layout_.layOut();
}

// The blank line sets the question apart from the balance and the price.
std::string AlertInterface::offerText(int bitcoins) {
    return fillNumber(localized(kKeyBitcoinsHave), bitcoins) + "\n" +
           fillNumber(localized(kKeyReduceAlert), progress::kAlertReductionPrice) + "\n\n" + localized(kKeyConfirm);
}

std::string AlertInterface::refusalText(int bitcoins) {
    return fillNumber(localized(kKeyBitcoinsHave), bitcoins) + "\n" + localized(kKeyNotEnough);
}

void AlertInterface::show() {
    setVisible(true);
    fillTexts();
    WindowLayout::traceWindow(kTraceName, true);
}

// Reads the balance anew at each showing. One of the two labels is visible at a time: with 500
// bitcoins the offer, with 499 the refusal.
void AlertInterface::fillTexts() {
    const int bitcoins = UserProfile::getInstance()->header().bitcoins;
    const bool enough = affordable(bitcoins);
    layout_.setShown("labelEnough", enough);
    layout_.setShown("labelNotEnough", !enough);
    if (enough)
        layout_.setText("labelEnough", offerText(bitcoins));
    else
        layout_.setText("labelNotEnough", refusalText(bitcoins));
    // A confirm that cannot pay is drawn dimmed.
    for (const char* name : {"buttonConfirm", "labelButtonConfirm"})
        if (engine::Node* node = layout_.child(name)) node->setOpacity(enough ? kFullOpacity : kUnaffordableOpacity);
}

// Once closed, the buttons do nothing until the window is shown again: a second confirm in the same
// frame must not pay twice.
void AlertInterface::onButtonConfirm() {
    if (close_) return;
    UserProfile* profile = UserProfile::getInstance();
    // A refused payment leaves both flags clear, so the window stays open and the player can still
    // go back.
    if (!progress::buyAlertReduction(*profile).paid) return;
    reduce_ = true;
    close_ = true;
    // Saved right after paying, so the stored profile has the lower balance even if the level is
    // never finished.
    profile->save();
}

void AlertInterface::onButtonBack() {
    if (close_) return;
    close_ = true;
}

// The close_ test sits in the handler, so the tap sounds even when the window is already closing.
void AlertInterface::requestClose() {
    WindowLayout::playTap();
    onButtonBack();
}

void AlertInterface::requestConfirm() {
    WindowLayout::playTap();
    onButtonConfirm();
}

// Call it after reading reduceAlert(), since the answer is lost here. The trace is written only
// for a visible window, so a repeated call doesn't log a second closing.
void AlertInterface::disabled() {
    if (isVisible()) WindowLayout::traceWindow(kTraceName, false);
    setVisible(false);
    reduce_ = false;
    close_ = false;
}
