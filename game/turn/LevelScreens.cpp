/*
 * Forwards a pressed button's number while the HUD is unlocked and has a delegate.
 */
#include "game/turn/LevelScreens.h"

#include "game/turn/HudDelegate.h"

void PlaceholderHud::pressButton(int button) {
    if (!locked_ && delegate_) delegate_->hudTouchButtonDelegate(button);
}
