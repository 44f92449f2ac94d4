/*
 * Runs the cash machine episode as a set of pages in one layout, of which openPage() shows one at
 * a time. The start goes from the PIN page through the intro to the home page, where onContinue()
 * opens the console; once the console has ended the logo starts jumping. The rewrite then moves
 * through the substeps of hackDesktop(): new brand, new caption, ad button removed. The base
 * class's state() decides which version of the money and account pages a button opens, and logo_
 * may be null throughout, so its uses are guarded.
 */
#include "game/story/DesktopATM.h"

#include "engine/actions/Action.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"
#include "game/story/PiggyATM.h"
#include "game/widgets/LabelAnimated.h"

using namespace engine;
using namespace desktop_atm;
namespace screen = desktop_screen;

namespace {
constexpr const char* kPinPage = "nodePIN";
constexpr const char* kIntroPage = "nodeIntro";
constexpr const char* kHomePage = "nodeHome";
constexpr const char* kMoneyPage = "nodeMoney";
constexpr const char* kMoneyNewPage = "nodeMoneyNew";
constexpr const char* kAccountPage = "nodeAccount";
constexpr const char* kAccountNewPage = "nodeAccountNew";
constexpr const char* kGirlsPage = "nodeGirls";
// The pages openPage() switches between. A page left out of this list would never be hidden when
// another one opens.
constexpr const char* kPages[] = {kPinPage,     kIntroPage,      kHomePage,  kMoneyPage,
                                  kMoneyNewPage, kAccountPage, kAccountNewPage, kGirlsPage};
// Either name serves as the way back home on the inner pages. The intro page has a
// "buttonContinue" too, with a different job, so these buttons are looked up page by page.
constexpr const char* kBackButtons[] = {"buttonBack", "buttonContinue"};

constexpr const char* kPasswordLabel = "labelPassword";
constexpr const char* kPasswordSlot = "spritePasswordSlot";
constexpr const char* kContinueButton = "buttonContinue";
constexpr const char* kGetMoneyButton = "buttonGetMoney";
constexpr const char* kAccountButton = "buttonAccount";
constexpr const char* kGirlsButton = "buttonGirls";
constexpr const char* kWithdrawButton = "buttonWithdraw";
constexpr const char* kWithdrawMessage = "labelMessageWithdraw";
constexpr const char* kCaptionLabel = "labelName";
constexpr const char* kLogoOld = "spriteLogoOld";
constexpr const char* kLogoNew = "spriteLogoNew";
constexpr const char* kBankOld = "labelBankOld";
constexpr const char* kBankNew = "labelBankNew";

/// Fade out and in over `seconds` each.
Sequence* blinkOnce(float seconds) { return Sequence::create(FadeOut::create(seconds), FadeIn::create(seconds)); }
Action* blinkForever(float seconds) { return RepeatForever::create(blinkOnce(seconds)); }
// One blink takes twice `seconds`, out and in: 2 blinks of 0.2 s last 0.8 s.
FiniteTimeAction* blinkTimes(float seconds, int times) { return Repeat::create(blinkOnce(seconds), unsigned(times)); }
constexpr float kFastBlink = 0.2f, kFasterBlink = 0.1f;
constexpr int kBrandBlinks = 2;

// Searches below one page only, because pages share node names such as "buttonContinue"; a search
// of the whole layout could return another page's node. Null when the page or the node is missing.
Node* inPage(Node* layout, const char* page, const char* name) {
    Node* node = screen::child(layout, page);
    return node ? node->findChildByNameRecursive(name) : nullptr;
}
}  // namespace

bool DesktopATM::init() {
    Setup setup;
    setup.number = 5;
    setup.layout = kLayout;
    setup.chatFile = kChatFile;
    setup.stringsPrefix = "desktopATM";
    setup.toolTitle = kToolTitle;
    setup.toolDescription = kToolDescription;
    // hackDesktop() has no case below kBrand, so the rewrite has to begin at this step.
    setup.firstRewriteStep = kBrand;
    return initEpisode(setup);
}

// ---- the screen ------------------------------------------------------------------------------------

void DesktopATM::bindButtons(Node* layout) {
    screen::bindButton(dynamic_cast<ui::Button*>(inPage(layout, kIntroPage, kContinueButton)), [this] { onContinue(); });
    screen::bindButton(screen::button(layout, kGetMoneyButton), [this] {
        // The state is read at each press, not when the button is bound, so the same button opens
        // the old page before the rewrite and the new one from Rewritten on.
        openPage(state() >= State::Rewritten ? kMoneyNewPage : kMoneyPage);
    });
    screen::bindButton(screen::button(layout, kAccountButton), [this] {
        openPage(state() >= State::Rewritten ? kAccountNewPage : kAccountPage);
    });
    screen::bindButton(screen::button(layout, kGirlsButton), [this] { openPage(kGirlsPage); });
    screen::bindButton(dynamic_cast<ui::Button*>(inPage(layout, kMoneyPage, kWithdrawButton)), [this] {
        // The parameter `layout` hides the method of that name inside this lambda, hence the
        // explicit this.
        if (Node* message = inPage(this->layout(), kMoneyPage, kWithdrawMessage)) {
            // Without this, each further press would start another endless blink on top of the one
            // already running.
            message->stopAllActions();
            message->setVisible(true);
            message->runAction(blinkForever(kFastBlink));
        }
    });
    for (const char* page : {kMoneyPage, kMoneyNewPage, kAccountPage, kAccountNewPage, kGirlsPage}) bindBack(page);
}

// Tries both names on the page, since a page may have either. It searches layout() rather than a
// parameter, so the episode's layout must already be set when bindButtons() runs.
void DesktopATM::bindBack(const char* page) {
    for (const char* name : kBackButtons)
        screen::bindButton(dynamic_cast<ui::Button*>(inPage(layout(), page, name)), [this] { openPage(kHomePage); });
}

void DesktopATM::initializeDesktop() {
    // The label is only a marker: typePin() takes its position and parent for the typed PIN.
    screen::setShown(layout(), kPasswordLabel, false);
    if (Node* message = inPage(layout(), kMoneyPage, kWithdrawMessage)) message->setVisible(false);
    if (Node* text = inPage(layout(), kGirlsPage, "labelText2")) text->runAction(blinkForever(kFastBlink));
    if (Node* text = inPage(layout(), kGirlsPage, "labelText3")) text->runAction(blinkForever(kFasterBlink));
    // Slides 100 to the right in 2 s and 100 back in the next 2 s. The two moves cancel out, so
    // the label does not drift however long the loop runs.
    if (Node* girl = inPage(layout(), kGirlsPage, "labelGirl2"))
        girl->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kGirlSlideSeconds, Vec2(kGirlSlide, 0.f)),
                                                               MoveBy::create(kGirlSlideSeconds, Vec2(-kGirlSlide, 0.f)))));
    // These wait for brandMachine(), which shows them in place of the old logo and bank name.
    for (const char* hidden : {kLogoNew, kBankNew}) screen::setShown(layout(), hidden, false);
    openPage(kPinPage);
    addLogo();
}

// The jumping logo takes the old logo's place; the old one stays hidden.
void DesktopATM::addLogo() {
    Node* old = screen::child(layout(), kLogoOld);
    logo_ = PiggyATM::create();
    if (!logo_) return;
    if (old && old->getParent()) {
        // The position is relative to the old logo's parent, so it holds only because the new node
        // joins that same parent; the copied z-order keeps it at the same depth among its
        // siblings.
        logo_->setPosition(old->getPosition());
        old->getParent()->addChild(logo_, old->getLocalZOrder());
        old->setVisible(false);
    } else {
        layout()->addChild(logo_);
    }
}

// Shows the named page and hides the others. The comparison is by content, so a name that is not
// in kPages hides them all and is still stored in page_.
void DesktopATM::openPage(const std::string& page) {
    for (const char* name : kPages) screen::setShown(layout(), name, page == name);
    page_ = page;
}

// ---- the start: PIN, intro, home -------------------------------------------------------------------

void DesktopATM::startEpisode() {
    UserProfile::getInstance()->playSoundEffect(constants::kSoundKeystrokes1);
    typePin();
}

void DesktopATM::typePin() {
    Node* password = screen::child(layout(), kPasswordLabel);
    Node* slot = screen::child(layout(), kPasswordSlot);
    LabelAnimated* pin =
        password && slot ? LabelAnimated::createWithTTF(kPin, constants::kFontCode, kPinFontSize) : nullptr;
    // With the label, the slot or the typed text missing there is no animation whose end could
    // open the intro, so it opens at once and the episode does not get stuck on the PIN page.
    if (!pin) {
        showIntro();
        return;
    }
    pin->setAnchorPoint(Vec2(0.f, 0.5f));
    pin->setPosition(password->getPosition() + Vec2(kPinOffsetX, 0.f));
    pin->setColor(constants::kColorNearWhite);
    password->getParent()->addChild(pin);
    // The intro opens from the animation's final callback, so the PIN page stays up until the
    // typing is over.
    pin->animateInTypewriter(kPinSecondsPerChar, CallFunc::create([this] { showIntro(); }));
}

// A screen without its intro's continue button goes on to the home screen by itself.
void DesktopATM::showIntro() {
    if (!inPage(layout(), kIntroPage, kContinueButton)) {
        onContinue();
        return;
    }
    openPage(kIntroPage);
}

void DesktopATM::onContinue() {
    // Both the continue button and showIntro() lead here; a call after the Starting state must not
    // open the console again or pull the player back to the home page.
    if (state() != State::Starting) return;
    openPage(kHomePage);
    showConsole();
}

void DesktopATM::onConsoleEnded() {
    if (logo_) logo_->startJumping();
}

// ---- the rewrite -----------------------------------------------------------------------------------

void DesktopATM::hackDesktop() {
    // Each case has to move the substep on. kWaitBrand has no case of its own and falls to the
    // default, which does nothing until the logo's blinking sets kCaption.
    switch (subState()) {
        case kBrand:
            brandMachine();
            break;
        case kCaption:
            waitThenStep(kNewBrandSeconds, kDone);
            // Searches from the button instead of the layout, so that only this button's caption
            // changes.
            screen::setString(screen::child(layout(), kGetMoneyButton), kCaptionLabel,
                              screen::localized(LocalizationManager::kSectionHackDesktop, kWithdrawCaptionKey));
            addPercent(kPercentCaption);
            break;
        case kDone:
            // This button is the only way to the ad page, so hiding it takes the ad out of reach.
            screen::setShown(layout(), kGirlsButton, false);
            endRewrite();
            break;
        default:
            break;
    }
}

// The new logo's blinking ends the step; without a new logo the step ends at once.
void DesktopATM::brandMachine() {
    // Set first, for two reasons: another hackDesktop() call during the blinking must not start
    // the branding again, and the branch without a logo below sets kCaption, which a later
    // assignment here would overwrite.
    setSubState(kWaitBrand);
    showTool();
    openPage(kHomePage);
    if (logo_) {
        logo_->stopJumping();
        logo_->setVisible(false);
    }
    // addLogo() has already hidden the old logo if the jumping one replaced it; hiding it here
    // also covers the case where that one could not be created.
    for (const char* old : {kLogoOld, kBankOld}) screen::setShown(layout(), old, false);
    if (Node* bank = screen::child(layout(), kBankNew)) {
        bank->setVisible(true);
        bank->runAction(blinkTimes(kFastBlink, kBrandBlinks));
    }
    Node* logo = screen::child(layout(), kLogoNew);
    if (logo) {
        logo->setVisible(true);
        // Only the logo's sequence carries the step change. The bank name blinks alongside for the
        // same 0.8 s, but nothing waits for it, so a layout without it still moves on.
        logo->runAction(Sequence::create(blinkTimes(kFastBlink, kBrandBlinks),
                                         stepAction(kCaption)));
    } else {
        setSubState(kCaption);
    }
    addPercent(kPercentBrand);
}
