#pragma once
// The wallpaper window of the desktop: the choice of the wallpaper among the unlocked ones.
// For now a stand-in: its title and close button.

#include "game/desktop/DesktopWindow.h"

class Wallpapers : public DesktopWindow {
public:
    static Wallpapers* create();
    bool init() override;
};
