/*
 * Runs the shared console on the episode panel's layout, without indent, overlays or scan, and
 * chooses each line's sound by its index.
 */
#include "game/desktop/ConsoleDesktop.h"

#include "game/core/Constants.h"
#include "game/core/UserProfile.h"

using namespace console_desktop;

ConsoleDesktop* ConsoleDesktop::create() { return engine::createObject<ConsoleDesktop>(); }

bool ConsoleDesktop::init() {
    if (!Console::init()) return false;
    return initConsole(kLayout, kList, 0.f, kScript, false);
}

// Index 1 plays the second keystroke, 6 the first, and 17 onward the slot; 0, 2 to 5 and 7 to 16
// stay silent.
void ConsoleDesktop::playLineSound(int index) {
    const char* sound = nullptr;
    if (index == kSecondKeystrokeLine)
        sound = constants::kSoundKeystrokes2;
    else if (index == kFirstKeystrokeLine)
        sound = constants::kSoundKeystrokes1;
    else if (index >= kSlotLinesFrom)
        sound = constants::kSoundMinigameSlot;
    if (sound) UserProfile::getInstance()->playSoundEffect(sound);
}
