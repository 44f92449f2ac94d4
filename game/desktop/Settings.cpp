/*
 * Shows the profile's sound and music switches and lets the player flip them. init() loads the
 * layout first, because the texts, the touch bindings and the shown states are looked up under
 * root(). A touch flips one flag in the profile header and hands over to saveSwitch, which saves
 * the profile and redraws both buttons from that header, so the buttons keep no state of their
 * own.
 */
#include "game/desktop/Settings.h"

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
namespace screen = desktop_screen;

namespace {
constexpr const char* kTraceName = "settings";
constexpr const char* kLabelName = "labelName";

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }

constexpr const char* kStateName = "labelState";

/// The highlight alone (a lit border) does not say which way a switch stands: its state is also written.
void showSwitch(ui::Button* button, bool on) {
    if (!button) return;
    button->setHighlighted(!on);
    screen::setString(button, kStateName, general(on ? "setting_on" : "setting_off"));
}
}  // namespace

Settings* Settings::create() { return engine::createObject<Settings>(); }

bool Settings::init() {
    if (!initWindow(kTraceName)) return false;
    loadLayout(settings_window::kLayout);
    setTexts();
    bindSwitches();
    showSwitches();
    return true;
}

void Settings::setTexts() {
    screen::setString(root(), "labelTitle", general("settings"));
    screen::setString(root(), "labelContent", general("settings_description"));
    screen::setString(screen::child(root(), "buttonMusic"), kLabelName, general("music"));
    screen::setString(screen::child(root(), "buttonSound"), kLabelName, general("sound"));
}

void Settings::bindSwitches() {
    screen::bindButton(screen::button(root(), "buttonSound"), [this] { onTouchSound(); });
    screen::bindButton(screen::button(root(), "buttonMusic"), [this] { onTouchMusic(); });
}

void Settings::showSwitches() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    showSwitch(screen::button(root(), "buttonSound"), header.soundOn != 0);
    showSwitch(screen::button(root(), "buttonMusic"), header.musicOn != 0);
}

void Settings::onTouchSound() {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // The flag is a number and any nonzero value counts as on: 1 becomes 0, and 0 becomes 1.
    header.soundOn = header.soundOn ? 0 : 1;
    saveSwitch("sound", header.soundOn != 0);
}

void Settings::onTouchMusic() {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    header.musicOn = header.musicOn ? 0 : 1;
    // The flag is already flipped here, so the test sees the new state: the music stops when going
    // from on to off.
    if (!header.musicOn) AudioEngine::getInstance()->stopBackgroundMusic();
    saveSwitch("music", header.musicOn != 0);
}

// Call this after the header has changed: it saves and redraws what the header holds, while `name`
// and `on` only feed the trace line.
void Settings::saveSwitch(const char* name, bool on) {
    UserProfile::getInstance()->save();
    showSwitches();
    if (trace::enabled()) trace::event(std::string("setting ") + name + (on ? " on" : " off"));
}
