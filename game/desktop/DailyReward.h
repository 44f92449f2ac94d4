#pragma once
// The daily reward window: announces the bitcoins that the desktop has just paid (the desktop pays
// them and saves the profile before this window shows). For now a stand-in: its title and close button.

#include "game/desktop/DesktopWindow.h"

class DailyReward : public DesktopWindow {
public:
    static DailyReward* create();
    bool init() override;
};
