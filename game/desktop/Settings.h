#pragma once
// The settings window of the desktop: sound effects and music on or off.
// For now a stand-in: its title and close button.

#include "game/desktop/DesktopWindow.h"

class Settings : public DesktopWindow {
public:
    static Settings* create();
    bool init() override;
};
