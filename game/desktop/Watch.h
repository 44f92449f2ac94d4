#pragma once
// The bitcoin transfer window: moves the bitcoins earned with watched videos into the profile. Built
// with the desktop; no icon opens it. For now a stand-in: its title and close button.

#include "game/desktop/DesktopWindow.h"

class Watch : public DesktopWindow {
public:
    static Watch* create();
    bool init() override;
};
