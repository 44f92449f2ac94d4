/*
 * Builds the desktop scene and tracks its open windows as a stack of codes. Building has a strict
 * order: search paths before the layout, the profile before the code that reads its header, and
 * the windows before the steps that may show one. An icon touch first asks iconMayOpen, then
 * pushes a code and shows the window. The window's close handler takes that code out again, and
 * the icons respond once the stack is empty. The windows are created once as children of the layer
 * and are reopened, not rebuilt.
 */
#include "game/desktop/Desktop.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DailyReward.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/Mails.h"
#include "game/desktop/MissionsPacks.h"
#include "game/desktop/Settings.h"
#include "game/desktop/Wallpapers.h"
#include "game/desktop/Watch.h"
#include "game/model/Progress.h"
#include "game/windows/WindowLayout.h"

using namespace engine;
using namespace desktop_hub;
namespace screen = desktop_screen;

namespace {
constexpr const char* kContentFolders[] = {"fonts",         "interfaces", "strings", "jobs",     "debriefing",
                                           "maps",          "networks",   "avatars", "missionsPacks", "music",
                                           "chat",          "desktops",   "consoles", "mails",   "wallpapers"};
constexpr const char* kPacksTraceName = "packs";

/// The icons' captions: the child text of each icon and its key in the desktop strings.
struct IconCaption {
    const char* icon;
    const char* key;
};
constexpr IconCaption kIconCaptions[] = {
    {"buttonDesktopJobs", "desktop_icon_jobs"},
    {"buttonDesktopMails", "desktop_icon_mails"},
    {"buttonDesktopWallpaper", "desktop_icon_wallpapers"},
    {"buttonDesktopSettings", "desktop_icon_settings"},
    {"buttonDesktopWatch", "desktop_icon_watch"},
};
constexpr const char* kIconCaptionName = "labelIconName";

std::time_t systemClock() { return std::time(nullptr); }
Desktop::Clock s_clock = systemClock;
}  // namespace

int Desktop::s_initialWindow = kNoWindow;

bool desktop_hub::dailyRewardDue(std::time_t lastReward, std::time_t now) {
    return progress::dailyRewardDue(lastReward, now);
}

Scene* Desktop::createScene(int initialWindow) {
    // This is just a record for initialWindow(). init receives the window as its own argument, so
    // calling create directly leaves the record unchanged.
    s_initialWindow = initialWindow;
    Scene* scene = Scene::create();
    if (Desktop* desktop = create(initialWindow)) scene->addChild(desktop);
    return scene;
}

Desktop* Desktop::create(int initialWindow) { return createObject<Desktop>(initialWindow); }

void Desktop::setClock(Clock clock) { s_clock = clock ? clock : systemClock; }

void Desktop::addContentSearchPaths() {
    // Appended once: the desktop is rebuilt on every return to it, and repeating the folders would only
    // lengthen every lookup.
    FileUtils* files = FileUtils::getInstance();
    for (const char* folder : kContentFolders) {
        std::string path = std::string(constants::kEmptyString) + folder;
        // Asked for again on each pass, because addSearchPath changes the list being searched.
        const auto& paths = files->getSearchPaths();
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) files->addSearchPath(path);
    }
}

bool Desktop::init(int initialWindow) {
    if (!Layer::init()) return false;
    addContentSearchPaths();
    // Must come before bindButtons, dailyReward and loadWallpaper: they use the mail flag, the
    // reward state and the chosen wallpaper from the profile.
    UserProfile::getInstance()->load();
    buildDesktopLayout();
    screen::addScreenOverlays(this);
    bindButtons();
    createWindows();
    openWindows_.clear();
    // Must come before dailyReward, because resume clears the stack. With the pack window open and
    // a reward due the stack becomes {1, 5}: openWindow() gives 5, and 1 again once the reward
    // window has closed.
    resume(initialWindow);
    pickMusic();
    dailyReward();
    loadWallpaper();
    return true;
}

// ---- the layout and its icons ------------------------------------------------------------------------

void Desktop::buildDesktopLayout() {
    root_ = screen::addLayout(this, kLayout);
    setIconCaptions();
}

void Desktop::setIconCaptions() {
    // The caption label has the same name in each icon, so it is looked up under its own icon and
    // not under root_.
    for (const IconCaption& caption : kIconCaptions)
        screen::setString(screen::child(root_, caption.icon), kIconCaptionName,
                          screen::localized(LocalizationManager::kSectionDesktop, caption.key));
}

void Desktop::bindButtons() {
    bindIcon("buttonDesktopJobs", &Desktop::onTouchAppJobs);
    bindIcon("buttonDesktopMails", &Desktop::onTouchAppMails);
    bindIcon("buttonDesktopWallpaper", &Desktop::onTouchAppWallpapers);
    bindIcon("buttonDesktopSettings", &Desktop::onTouchAppSettings);
    bindIcon("buttonDesktopWatch", &Desktop::onTouchAppWatch);
    // Both conditions are tested once, while the desktop is being built; mail or bitcoins that
    // arrive later do not start a blink until it is built again.
    if (UserProfile::getInstance()->header().newMail) blinkIcon("buttonDesktopMails", kMailBlinkTag);
    if (watch_window::savedBitcoins() > 0) blinkIcon("buttonDesktopWatch", kWatchBlinkTag);
}

void Desktop::bindIcon(const char* name, void (Desktop::*handler)()) {
    ui::Button* icon = screen::button(root_, name);
    if (!icon) return;
    icon->setTouchMargins(kIconMargin, kIconMargin, kIconMargin, kIconMargin);
    icon->addTouchEventListener([this, handler](Ref*, ui::Widget::TouchEventType event) {
        if (event == ui::Widget::TouchEventType::ENDED) (this->*handler)();
    });
}

void Desktop::blinkIcon(const char* name, int tag) {
    Node* icon = screen::child(root_, name);
    if (!icon) return;
    // One cycle is a fade out and a fade in of 0.4 s each, so 0.8 s in all. The tag allows this
    // action to be stopped without ending others on the icon.
    Action* blink = RepeatForever::create(
        Sequence::create(FadeOut::create(kMailBlinkSeconds), FadeIn::create(kMailBlinkSeconds)));
    blink->setTag(tag);
    icon->runAction(blink);
}

void Desktop::stopIconBlinking(const char* name, int tag) {
    Node* icon = screen::child(root_, name);
    if (!icon) return;
    icon->stopAllActionsByTag(tag);
    // The blink may be stopped in the middle of a fade, which would leave the icon partly
    // transparent.
    icon->setOpacity(255);
}

// ---- the windows ---------------------------------------------------------------------------------------

void Desktop::createWindows() {
    // Set up apart from addWindow because this window is shown with setVisible and enabled()
    // instead of open(), and its close handler also writes the trace that pairs with the one in
    // showPacksWindow.
    packs_ = MissionsPacks::create();
    if (packs_) {
        addChild(packs_);
        packs_->setVisible(false);
        packs_->setCloseHandler([this] {
            WindowLayout::traceWindow(kPacksTraceName, false);
            closeWindow(kPacksWindow);
        });
    }
    // The assignment inside the call keeps the pointer in its member and passes it on. addWindow
    // ignores a null one.
    addWindow(mails_ = Mails::create(), kMailsWindow);
    addWindow(wallpapers_ = Wallpapers::create(), kWallpapersWindow);
    addWindow(dailyReward_ = DailyReward::create(), kDailyRewardWindow);
    addWindow(watch_ = Watch::create(), kWatchWindow);
    addWindow(settings_ = Settings::create(), kSettingsWindow);
}

void Desktop::addWindow(DesktopWindow* window, int code) {
    if (!window) return;
    addChild(window);
    // The code is captured by value, so each window takes its own entry off the stack whatever
    // lies above it.
    window->setCloseHandler([this, code] { closeWindow(code); });
}

int Desktop::openWindow() const { return openWindows_.empty() ? kNoWindow : openWindows_.back(); }

void Desktop::closeWindow(int code) {
    // Removes the code wherever it stands, not just at the top, so windows may close in any order:
    // {1, 5} without 1 leaves {5}. A code that is not in the stack changes nothing.
    openWindows_.erase(std::remove(openWindows_.begin(), openWindows_.end(), code), openWindows_.end());
}

void Desktop::resume(int window) {
    openWindows_.clear();
    if (window == kNoWindow) return;
    openWindows_.push_back(window);
    if (window == kPacksWindow) showPacksWindow();
}

void Desktop::showPacksWindow() {
    if (!packs_) return;
    packs_->setVisible(true);
    WindowLayout::traceWindow(kPacksTraceName, true);
    // Runs on each showing, whether it comes from resume or from the icon.
    packs_->enabled();
}

void Desktop::openFromIcon(DesktopWindow* window, int code) {
    // Recorded before open(), so a window that closed itself while opening would find its code
    // there to remove.
    openWindows_.push_back(code);
    if (window) window->open();
}

void Desktop::onTouchAppJobs() {
    // Tested before the sound, so a touch on an icon behind an open window is silent. The other
    // icon handlers begin the same way.
    if (!iconMayOpen()) return;
    screen::playButtonSound();
    openWindows_.push_back(kPacksWindow);
    showPacksWindow();
}

void Desktop::onTouchAppMails() {
    if (!iconMayOpen()) return;
    screen::playButtonSound();
    openFromIcon(mails_, kMailsWindow);
    UserProfile* profile = UserProfile::getInstance();
    // The window opens in either case; the flag is cleared and saved just when it was set. Without
    // the save, the next desktop would load the old flag from disk and blink again.
    if (!profile->header().newMail) return;
    profile->header().newMail = 0;
    profile->save();
    stopIconBlinking("buttonDesktopMails", kMailBlinkTag);
}

void Desktop::onTouchAppWallpapers() {
    if (!iconMayOpen()) return;
    screen::playButtonSound();
    openFromIcon(wallpapers_, kWallpapersWindow);
}

void Desktop::onTouchAppSettings() {
    if (!iconMayOpen()) return;
    screen::playButtonSound();
    openFromIcon(settings_, kSettingsWindow);
}

void Desktop::onTouchAppWatch() {
    if (!iconMayOpen()) return;
    screen::playButtonSound();
    if (watch_) watch_->initialize();
    openFromIcon(watch_, kWatchWindow);
    // Stops as soon as the window is opened, even if bitcoins are still waiting; in that case the
    // icon blinks again when the desktop is next built.
    stopIconBlinking("buttonDesktopWatch", kWatchBlinkTag);
}

// ---- music, reward and wallpaper -------------------------------------------------------------------------

void Desktop::pickMusic() {
    // The upper bound is the last valid index: with 5 tracks the range is 0 to 4. The draw is
    // repeated each time the desktop is built.
    UserProfile::getInstance()->temporalHeader().musicIndex =
        Random::instance().uniformInt(0, constants::kMusicTrackCount - 1);
}

void Desktop::dailyReward() {
    UserProfile* profile = UserProfile::getInstance();
    // Paid and saved before the window shows: the window only announces it.
    const int paid = progress::grantDailyReward(*profile, s_clock());
    // Zero means that nothing was granted, so there is no trace, no save and no window.
    if (!paid) return;
    if (trace::enabled()) trace::event("daily-reward " + std::to_string(paid));
    profile->save();
    if (dailyReward_) dailyReward_->open();
    openWindows_.push_back(kDailyRewardWindow);
}

void Desktop::loadWallpaper() {
    const int selected = UserProfile::getInstance()->header().selectedWallpaper;
    // The plain desktop has no file to read, so its number stops here.
    if (selected == kNoWallpaper) return;
    LoadXmlWallpaper(selected);
}

// Lines are added to whatever is already on the root, so unloadWallpaper has to come first when
// one wallpaper replaces another.
void Desktop::LoadXmlWallpaper(int number) {
    FileUtils* files = FileUtils::getInstance();
    const std::string name = wallpaperFileName(number);
    // With no layout, or no file for this number, the desktop stays as it is.
    if (!root_ || !files->isFileExist(name)) return;
    const std::vector<WallpaperLine> lines = readWallpaper(files->getStringFromFile(name));
    for (size_t n = 0; n < lines.size(); ++n) {
        const WallpaperLine& line = lines[n];
        // A size of 300 is drawn at 160 and a size of 0 at 1. The positions in `line` are used as
        // they were read.
        const int drawnSize = std::clamp(line.fontSize, kWallpaperMinDrawnSize, kWallpaperMaxDrawnSize);
        Label* label = Label::createWithTTF(line.text, constants::kFontCode, float(drawnSize));
        if (!label) continue;
        label->setTextColor(Color4B(constants::kColorGreen, 255));
        // Anchored at the lower left corner, so x and y give the place where the text begins and
        // not its centre.
        label->setAnchorPoint(Vec2(0.f, 0.f));
        label->setPosition(Vec2(float(line.x), float(line.y)));
        root_->addChild(label, 0, kWallpaperFirstTag + int(n));
    }
}

void Desktop::unloadWallpaper() {
    if (!root_) return;
    // Collected first and removed afterwards, because removeFromParent changes the child list that
    // the loop is walking through.
    std::vector<Node*> lines;
    for (Node* child : root_->getChildren())
        if (child->getTag() >= kWallpaperRemovedFrom && child->getTag() <= kWallpaperRemovedTo) lines.push_back(child);
    for (Node* line : lines) line->removeFromParent();
}

// ---- resizing ------------------------------------------------------------------------------------------

void Desktop::layOutInVisibleArea() { screen::layOutInVisibleArea(root_); }

void Desktop::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    layOutInVisibleArea();
}
