#pragma once
// The wallpaper window: which unlocked wallpaper the desktop shows. Every wallpaper of
// "wallpapers/wallpapers.xml" has a button "buttonOption%i" (from 1) in the list; a locked one is
// dimmed, disabled and says so. Choosing one sets `selectedWallpaper` (saved with the next save of
// any screen) and redraws the desktop behind the window at once.

#include <string>
#include <vector>

#include "game/desktop/DesktopWindow.h"

namespace engine::ui {
class Button;
}

namespace wallpapers_window {
inline constexpr const char* kLayout = "desktopScreenWallpapers.csb";
inline constexpr const char* kListFile = "wallpapers/wallpapers.xml";
inline constexpr uint8_t kLockedOpacity = 150;
}  // namespace wallpapers_window

/// One string per wallpaper of the list file (its name), in document order.
using WALLPAPERS_INFO = std::vector<std::string>;
/// The wallpapers of a list file; none when the text is not one.
WALLPAPERS_INFO readWallpaperList(const std::string& xmlText);

class Wallpapers : public DesktopWindow {
public:
    static Wallpapers* create();
    bool init() override;

    /// What ending a list selection on wallpaper `index` (from 0) does ("wallpaper N", N from 1).
    void selectedItemEvent(int index);
    const WALLPAPERS_INFO& wallpapers() const { return wallpapers_; }
    /// The button of wallpaper `index` (from 0); null when the layout has none.
    engine::ui::Button* optionButton(int index) const;

private:
    void setWallpapersList();
    void bindList();
    void colourOption(int index, bool chosen);
    void redrawDesktop();

    WALLPAPERS_INFO wallpapers_;
    int selected_ = -1;  // no option chosen yet
};
