#pragma once
// The mail client of the desktop: the mails the player has received and a reader for the selected one.
// For now a stand-in: its title and close button.

#include "game/desktop/DesktopWindow.h"

class Mails : public DesktopWindow {
public:
    static Mails* create();
    bool init() override;
};
