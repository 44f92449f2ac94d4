#pragma once
// The settings window: sound effects and music on or off. Each button writes its switch's state and
// is shown highlighted while its switch is off. Each switch is saved as soon as it changes: the desktop reads the profile from disk
// every time it is built, so a switch kept only in memory would be lost on the next return to it.

#include "game/desktop/DesktopWindow.h"

namespace settings_window {
inline constexpr const char* kLayout = "desktopScreenSettings.csb";
}

class Settings : public DesktopWindow {
public:
    static Settings* create();
    bool init() override;

    /// "buttonSound": toggles `soundOn` ("setting sound on|off").
    void onTouchSound();
    /// "buttonMusic": toggles `musicOn`; switching it off stops the music at once.
    void onTouchMusic();

private:
    void setTexts();
    void bindSwitches();
    void showSwitches();
    void saveSwitch(const char* name, bool on);
};
