/*
 * Lists the wallpapers of an XML file on the layout's buttons and makes the picked one the
 * profile's wallpaper. init() reads the list before setWallpapersList locks or unlocks the
 * buttons, since its length decides how many are visited. From then on, the end of a list
 * selection leads to selectedItemEvent, which moves the highlight, stores the number and has the
 * desktop reload. Indexes count from 0, while button names and the stored number count from 1.
 */
#include "game/desktop/Wallpapers.h"

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
using namespace wallpapers_window;
namespace screen = desktop_screen;

namespace {
constexpr const char* kTraceName = "wallpapers";
constexpr const char* kLabelName = "labelName";

std::string lockedText(int number) { return "Wallpaper " + std::to_string(number) + " - LOCKED"; }
}  // namespace

WALLPAPERS_INFO readWallpaperList(const std::string& xmlText) {
    WALLPAPERS_INFO list;
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return list;
    // Without a "Wallpapers" root the loop has nothing to visit and the list stays empty. An
    // element with no "name" still adds an empty string, so later entries keep their positions and
    // their buttons.
    for (pugi::xml_node wallpaper : doc.child("Wallpapers").children())
        if (wallpaper.type() == pugi::node_element) list.push_back(wallpaper.attribute("name").value());
    return list;
}

Wallpapers* Wallpapers::create() { return engine::createObject<Wallpapers>(); }

bool Wallpapers::init() {
    if (!initWindow(kTraceName)) return false;
    loadLayout(kLayout);
    screen::setString(root(), "labelTitle", screen::localized(LocalizationManager::kSectionGeneral, "wallpapers_title"));
    wallpapers_ = readWallpaperList(FileUtils::getInstance()->getStringFromFile(kListFile));
    setWallpapersList();
    bindList();
    return true;
}

ui::Button* Wallpapers::optionButton(int index) const {
    return screen::button(screen::child(root(), "listViewWallpapers"), "buttonOption" + std::to_string(index + 1));
}

// The profile has a flag for the first wallpapers only; any further ones stay locked.
void Wallpapers::setWallpapersList() {
    UserProfile* profile = UserProfile::getInstance();
    for (int i = 0; i < int(wallpapers_.size()); ++i) {
        ui::Button* button = optionButton(i);
        if (!button) continue;
        const bool unlocked = profile->wallpaperUnlocked(i);
        button->setEnabled(unlocked);
        button->setOpacity(unlocked ? 255 : kLockedOpacity);
        // Only locked buttons are relabelled; an unlocked one keeps the label it already has.
        // Index 2, for example, becomes "Wallpaper 3 - LOCKED".
        if (!unlocked) screen::setString(button, kLabelName, lockedText(i + 1));
    }
}

void Wallpapers::bindList() {
    ui::ListView* list = screen::list(root(), "listViewWallpapers");
    if (!list) return;
    list->addEventListener([this, list](Ref*, ui::ListView::EventType event) {
        if (event == ui::ListView::EventType::ON_SELECTED_ITEM_END) selectedItemEvent(int(list->getCurSelectedIndex()));
    });
}

// The chosen button is disabled, so picking it again is refused by selectedItemEvent. Passing
// false enables a button, so use it only on one that was chosen before, never on a locked one.
void Wallpapers::colourOption(int index, bool chosen) {
    ui::Button* button = optionButton(index);
    if (!button) return;
    button->setEnabled(!chosen);
    button->setBright(!chosen);
    if (Node* label = button->getChildByName(kLabelName))
        label->setColor(chosen ? constants::kColorNearWhite : constants::kColorGreen);
}

void Wallpapers::selectedItemEvent(int index) {
    // A locked wallpaper's button is disabled; an item past the list's wallpapers has nothing to show.
    ui::Button* button = optionButton(index);
    if (index < 0 || index >= int(wallpapers_.size()) || !button || !button->isEnabled()) return;
    screen::playButtonSound();
    // selected_ is -1 until the first pick, when there is no earlier option to restore.
    if (selected_ >= 0) colourOption(selected_, false);
    colourOption(index, true);
    selected_ = index;
    // Stored before redrawDesktop, so that the new number is in the header when the desktop
    // reloads.
    UserProfile::getInstance()->header().selectedWallpaper = index + 1;
    if (trace::enabled()) trace::event("wallpaper " + std::to_string(index + 1));
    redrawDesktop();
}

void Wallpapers::redrawDesktop() {
    // Under a parent that is not a Desktop nothing is redrawn, but the choice stays in the header.
    if (auto* desktop = dynamic_cast<Desktop*>(getParent())) {
        desktop->unloadWallpaper();
        desktop->loadWallpaper();
    }
}
