/*
 * Fills the desktop's mission pack window from the translated pack list and the player's profile.
 * Buttons are numbered from 1 and pack ids from 0, so the two meet through an offset of one
 * throughout. init reads the packs before it writes texts and lock pictures; enabled then unlocks
 * what the challenge total has earned, saves, and queues the opening effect for each new pack. A
 * tap on a button goes to selectPack, which either enters the pack and switches to the jobs scene
 * or blinks the glider counter.
 */
#include "game/desktop/MissionsPacks.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/Jobs.h"
#include "game/model/CampaignRules.h"
#include "game/model/Progress.h"
#include "game/widgets/ScrollBar.h"

using namespace engine;
using namespace missions_packs;
namespace screen = desktop_screen;

namespace {
std::string packButtonName(int n) { return "buttonPack" + std::to_string(n); }
}  // namespace

MissionsPacks* MissionsPacks::create() { return createObject<MissionsPacks>(); }

bool MissionsPacks::init() {
    if (!Layer::init()) return false;
    LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, screen::kWindowBackdropOpacity));
    if (backdrop) addChild(backdrop);
    root_ = screen::addLayout(this, kLayout);
    if (ui::ListView* list = screen::list(root_, "listViewPacks")) {
        list->addEventListener([](Ref*, ui::ListView::EventType event) {
            if (event == ui::ListView::EventType::ON_SELECTED_ITEM_START) screen::playButtonSound();
        });
        // The handler reads scrollBar_ when the event arrives, so it may be registered before
        // createScrollBar has made the bar, and does nothing if none was made.
        list->addEventListener([this, list](Ref*, ui::ScrollView::EventType event) {
            if (event == ui::ScrollView::EventType::SCROLLING && scrollBar_) scrollBar_->refreshPosition(list);
        });
    }
    // The order matters: setTexts needs packs_, and setPackImages runs after it because it hides
    // counters of unlocked packs that setTexts may have shown.
    readPacks();
    setTexts();
    bindButtons();
    createScrollBar();
    setPackImages();
    return true;
}

// The pack list is read in the player's language, like the jobs files, so pack names are translated.
void MissionsPacks::readPacks() {
    const std::string name = LocalizationManager::getInstance()->getFilename(campaign_files::kPacksFile);
    packs_ = readMissionPacks(FileUtils::getInstance()->getStringFromFile(name));
}

Node* MissionsPacks::packButton(int n) const { return screen::child(root_, packButtonName(n)); }

void MissionsPacks::setTexts() {
    const int total = UserProfile::getInstance()->totalChallenges();
    // Bounded by both counts: packs beyond the fifth have no button, and buttons without a pack
    // keep the text of the layout.
    for (int i = 0; i < int(packs_.size()) && i < kPackButtons; ++i) {
        Node* button = packButton(i + 1);
        const MISSION_PACK& pack = packs_[size_t(i)];
        screen::setString(button, "labelName", pack.name);
        // A pack that asks for no challenges gets its name, but its counter stays as the layout
        // has it.
        if (pack.challenges < 1) continue;
        const bool counting = campaign_rules::showsPackProgress(pack, total);
        if (counting) screen::setString(button, "labelTotal", campaign_rules::progressText(total, pack.challenges));
        screen::setShown(button, "labelTotal", counting);
    }
    screen::setString(root_, "labelTitle",
                      screen::localized(LocalizationManager::kSectionDesktop, "desktop_missionspack_title"));
    screen::setString(root_, "labelGliderTotal", std::to_string(total));
}

void MissionsPacks::bindButtons() {
    if (ui::Button* close = screen::button(root_, "buttonClose")) {
        close->setTouchMargins(kCloseMargin, kCloseMargin, kCloseMargin, kCloseMargin);
        close->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType event) {
            if (event == ui::Widget::TouchEventType::ENDED) onTouchClose();
        });
    }
    for (int n = 1; n <= kPackButtons; ++n) {
        auto* button = dynamic_cast<ui::Button*>(packButton(n));
        // A missing button ends here too, since dynamic_cast of a null pointer gives null.
        if (!button) continue;
        button->addTouchEventListener([this, n](Ref*, ui::Widget::TouchEventType event) {
            if (event == ui::Widget::TouchEventType::ENDED) selectPack(n - 1);
        });
    }
}

void MissionsPacks::createScrollBar() {
    ui::ListView* list = screen::list(root_, "listViewPacks");
    Node* track = screen::child(root_, "spriteScrollBarContainer");
    Node* window = screen::child(root_, "windowPacks");
    // Without any of the three nodes scrollBar_ stays null, which the scrolling handler allows
    // for.
    if (!list || !track || !window) return;
    const int start = int(track->getPositionY() + kScrollBarRaise);
    // The bar is horizontal, so its length comes from the track's width: a track 1000 wide gives
    // 1000 - 490 = 510.
    const int length = int(track->getBoundingBox().size.width - kScrollBarShorten);
    scrollBar_ = ScrollBar::create(list, 1, start, length);
    if (scrollBar_) window->addChild(scrollBar_);
}

void MissionsPacks::setPackImages() {
    UserProfile* profile = UserProfile::getInstance();
    for (int i = 0; i < kPackButtons; ++i) {
        Node* button = packButton(i + 1);
        const bool unlocked = profile->packUnlocked(i);
        screen::setShown(button, "spritePackUnlocked", unlocked);
        screen::setShown(button, "spritePackLocked", !unlocked);
        // Pack 0 is left out, so its counter stays as setTexts left it.
        if (unlocked && i > 0) screen::setShown(button, "labelTotal", false);
    }
}

void MissionsPacks::enabled() { unlockPack(); }

void MissionsPacks::unlockPack() {
    UserProfile* profile = UserProfile::getInstance();
    // The list is settled before any pack is opened, because the test asks the same profile that
    // the next loop changes.
    const std::vector<int> opened = campaign_rules::packsToUnlock(
        packs_, profile->totalChallenges(), [profile](int pack) { return profile->packUnlocked(pack); });
    for (int pack : opened) progress::openPack(*profile, pack);
    // One save covers all the new packs, and it comes before the effects are queued, so an unlock
    // does not depend on its animation finishing.
    if (!opened.empty()) profile->save();
    for (int pack : opened) {
        Node* button = packButton(pack + 1);
        runAction(CallFunc::create([this, button, pack] { onShowNewPack(button, pack + 1); }));
    }
}

void MissionsPacks::onShowNewPack(Node* button, int n) {
    if (n == 1) {
        onOpenPack(n);
        return;
    }
    Node* total = screen::child(button, "labelTotal");
    if (!total) {
        onOpenPack(n);
        return;
    }
    // Pack n has its record at n - 1; when the file holds fewer packs the need falls back to 0
    // instead of reading past the list.
    const int need = n - 1 < int(packs_.size()) ? packs_[size_t(n - 1)].challenges : 0;
    screen::setString(button, "labelTotal",
                      campaign_rules::progressText(UserProfile::getInstance()->totalChallenges(), need));
    total->setVisible(true);
    const float t = kNewPackFadeSeconds;
    // Six fades of half a second each, so the lock picture changes three seconds after the effect
    // begins.
    total->runAction(Sequence::create(FadeOut::create(t), FadeIn::create(t), FadeOut::create(t), FadeOut::create(t),
                                      FadeIn::create(t), FadeOut::create(t),
                                      CallFunc::create([this, n] { onOpenPack(n); })));
}

// Changes only the pictures, the sound and the pending mark; the unlock itself was already
// recorded by unlockPack.
void MissionsPacks::onOpenPack(int n) {
    UserProfile* profile = UserProfile::getInstance();
    profile->playSoundEffect(constants::kSoundMinigameWin);
    Node* button = packButton(n);
    screen::setShown(button, "spritePackLocked", false);
    screen::setShown(button, "spritePackUnlocked", true);
    profile->temporalHeader().packProgressPending = 0;
}

void MissionsPacks::selectPack(int pack) {
    UserProfile* profile = UserProfile::getInstance();
    if (!profile->packUnlocked(pack)) {
        blinkGlider();
        return;
    }
    // The chosen pack is entered and saved before the jobs scene is created.
    campaign_rules::enterPack(*profile, pack);
    profile->save();
    scene_flow::switchTo(scene_flow::Switch::DesktopToJobs, Jobs::createScene());
}

void MissionsPacks::blinkGlider() {
    for (const char* name : {"labelGliderTotal", "gliderLogo"}) {
        Node* node = screen::child(root_, name);
        if (!node) continue;
        // Each round lasts 0.2 seconds, so four rounds take 0.8 seconds; a round ends on the fade
        // in, which leaves the node visible.
        node->runAction(Repeat::create(
            Sequence::create(FadeOut::create(kBlinkSeconds), FadeIn::create(kBlinkSeconds)), kBlinkTimes));
    }
}

void MissionsPacks::onTouchClose() {
    screen::playButtonSound();
    // The handler is optional, and calling an empty std::function would throw. It runs while the
    // window is still visible.
    if (closeHandler_) closeHandler_();
    setVisible(false);
}

void MissionsPacks::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(root_);
}
