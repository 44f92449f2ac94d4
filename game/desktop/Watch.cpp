/*
 * Pays bitcoins waiting in the key-value store into the player's profile. init() builds the fixed
 * parts once: a hidden completion label and the moved accept button. initialize() then picks the
 * texts and the button's visibility from the amount saved at that moment, and onTouchAccept reads
 * the amount again before transferring it.
 */
#include "game/desktop/Watch.h"

#include "engine/actions/Action.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"
#include "game/windows/WindowText.h"

using namespace engine;
using namespace watch_window;
namespace screen = desktop_screen;

namespace {
constexpr const char* kTraceName = "watch";
constexpr const char* kLabelName = "labelName";

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }

}  // namespace

int watch_window::savedBitcoins() { return UserDefault::getInstance()->getIntegerForKey(kSavedBitcoinsKey, 0); }

Watch* Watch::create() { return engine::createObject<Watch>(); }

bool Watch::init() {
    if (!initWindow(kTraceName)) return false;
    loadLayout(kLayout);
    addCompletionText();
    arrangeButtons();
    return true;
}

void Watch::addCompletionText() {
    Node* holder = screen::child(root(), "nodeReward");
    Label* done = Label::createWithTTF(general("text_watch_transfer_completed"), constants::kFontCode, kCompletedFontSize);
    if (!holder || !done) return;
    done->setTextColor(Color4B(constants::kColorGreen, 255));
    done->setVisible(false);
    // The tag is how onTouchAccept finds this label again, as no member points to it.
    holder->addChild(done, 0, kCompletedTag);
}

void Watch::arrangeButtons() {
    screen::setShown(root(), "buttonVideo", false);
    // The shift is relative to the layout's position, so this must run once per loaded layout: a
    // button at (300, 100) goes to (180, 70), and a second call would move it on to (60, 40).
    if (Node* accept = screen::child(root(), "buttonAccept"))
        accept->setPosition(accept->getPosition() + Vec2(kAcceptShiftX, kAcceptShiftY));
    ui::Button* accept = screen::button(root(), "buttonAccept");
    const float m = desktop_window::kCloseMargin;
    if (accept) accept->setTouchMargins(m, m, m, m);
    screen::bindButton(accept, [this] { onTouchAccept(); });
}

void Watch::initialize() {
    screen::setString(root(), "labelTitle", general("watch_transfer_title"));
    const int saved = savedBitcoins();
    if (saved > 0) {
        screen::setString(root(), "labelContent", window_text::fillNumber(general("watch_reward_description"), saved));
        screen::setString(screen::child(root(), "buttonAccept"), kLabelName, general("button_watch_transfer"));
        // Shown explicitly, because an earlier opening with nothing saved, or an earlier transfer,
        // has hidden the button.
        screen::setShown(root(), "buttonAccept", true);
    } else {
        screen::setString(root(), "labelContent", general("watch_no_bitcoins_description"));
        screen::setShown(root(), "buttonAccept", false);
    }
}

void Watch::onTouchAccept() {
    const int saved = savedBitcoins();
    if (saved > 0) {
        UserProfile* profile = UserProfile::getInstance();
        profile->addBitcoins(saved);
        profile->save();
        // Cleared only after the profile is saved: an interruption between the two steps leaves
        // the amount in the store instead of losing it.
        UserDefault::getInstance()->setIntegerForKey(kSavedBitcoinsKey, 0);
    }
    if (Node* holder = screen::child(root(), "nodeReward"))
        if (Node* done = holder->getChildByTag(kCompletedTag)) {
            done->setVisible(true);
            done->runAction(RepeatForever::create(
                Sequence::create(FadeOut::create(kBlinkSeconds), FadeIn::create(kBlinkSeconds))));
        }
    // Hidden until initialize() finds a new amount to transfer.
    screen::setShown(root(), "buttonAccept", false);
}
