#pragma once
// The desktop hub: the first scene, and the screen the campaign returns to. A fake computer desktop
// whose icons open windows inside the scene: the mission pack window, the mail client, the wallpapers,
// the settings and the bitcoin transfer. Building it completes the search paths, reads the profile from disk, picks the music
// track, pays the daily reward when it is due and draws the chosen wallpaper.

#include <ctime>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/desktop/WallpaperFile.h"

class DesktopWindow;
class MissionsPacks;
class Watch;

namespace engine::ui {
class Button;
}

namespace desktop_hub {
/// Which window is open (`Desktop::openWindow`). 2 is not used.
enum WindowCode : int {
    kNoWindow = 0,
    kPacksWindow = 1,
    kMailsWindow = 3,
    kWallpapersWindow = 4,
    kDailyRewardWindow = 5,
    kSettingsWindow = 6,
    kWatchWindow = 7,
};

inline constexpr const char* kLayout = "desktop.csb";
inline constexpr float kIconMargin = 50.f;
inline constexpr float kMailBlinkSeconds = 0.4f;
inline constexpr int kMailBlinkTag = 0x6d61;
/// The transfer icon blinks as the mail icon does while bitcoins wait in the key-value store.
inline constexpr int kWatchBlinkTag = 0x7761;


/// Wallpaper line n has the tag kWallpaperFirstTag + n; removing the wallpaper removes the tags from
/// kWallpaperRemovedFrom to kWallpaperRemovedTo (so lines past the 49th stay).
inline constexpr int kWallpaperFirstTag = 801;
inline constexpr int kWallpaperRemovedFrom = 800;
inline constexpr int kWallpaperRemovedTo = 849;
/// The label size a wallpaper line is drawn at is kept in this range (the file's size still sets the
/// pitch), so a damaged file cannot ask the font renderer for giant glyphs.
inline constexpr int kWallpaperMinDrawnSize = 1;
inline constexpr int kWallpaperMaxDrawnSize = 160;
/// `selectedWallpaper` of the plain desktop.
inline constexpr int kNoWallpaper = -1;

/// Whether the daily reward is due at `now` after the last one at `lastReward` (progress::dailyRewardDue).
bool dailyRewardDue(std::time_t lastReward, std::time_t now);
}  // namespace desktop_hub

class Desktop : public engine::Layer {
public:
    /// Seconds since the epoch; replaceable so tests can set the hour.
    using Clock = std::time_t (*)();

    /// initialWindow 0: the plain desktop; 1: the mission pack window already open.
    static engine::Scene* createScene(int initialWindow);
    static Desktop* create(int initialWindow);
    bool init(int initialWindow);
    /// The argument of the last createScene call.
    static int initialWindow() { return s_initialWindow; }
    engine::Node* root() const { return root_; }

    /// The content folders appended to the search paths, in order (once).
    static void addContentSearchPaths();
    /// The clock the daily reward reads; null restores the system clock.
    static void setClock(Clock clock);

    /// The desktop once when built, with its initial window: 1 shows the mission pack window and runs
    /// its unlock check; 0 leaves no window open.
    void resume(int window);
    /// The window on top of those shown: a window opened over another (the daily reward over the pack
    /// window) hands the state back to the one below when it closes. 0 when none is shown.
    int openWindow() const;

    void loadWallpaper();
    void unloadWallpaper();
    /// Adds the lines of wallpaper file `number` (from 1) to the desktop root.
    void LoadXmlWallpaper(int number);

    // Icon handlers: at the end of a touch, only while no window is open, after the button sound.
    void onTouchAppJobs();
    void onTouchAppMails();
    void onTouchAppWallpapers();
    void onTouchAppSettings();
    /// Refreshes the transfer window's texts, then opens it.
    void onTouchAppWatch();

    /// Pays the daily reward when 12 hours have passed since the last one, saves, shows its window.
    void dailyReward();

    MissionsPacks* packsWindow() const { return packs_; }
    DesktopWindow* mailsWindow() const { return mails_; }
    DesktopWindow* wallpapersWindow() const { return wallpapers_; }
    DesktopWindow* dailyRewardWindow() const { return dailyReward_; }
    Watch* watchWindow() const { return watch_; }
    DesktopWindow* settingsWindow() const { return settings_; }

    /// The window was resized: the desktop layout takes the new visible size and is laid out again.
    void onVisibleSizeChanged() override;

private:
    void buildDesktopLayout();
    void setIconCaptions();
    void bindButtons();
    void bindIcon(const char* name, void (Desktop::*handler)());
    /// The icon fades out and in for ever (under `tag`), until stopIconBlinking.
    void blinkIcon(const char* name, int tag);
    void stopIconBlinking(const char* name, int tag);
    void createWindows();
    void addWindow(DesktopWindow* window, int code);
    /// Window `code` has closed: the one below it (if any) is the open one again.
    void closeWindow(int code);
    void showPacksWindow();
    /// Icons act only while no window is open.
    bool iconMayOpen() const { return openWindow() == desktop_hub::kNoWindow; }
    /// Shows `window` and records it as the open one under `code`.
    void openFromIcon(DesktopWindow* window, int code);
    void pickMusic();
    void layOutInVisibleArea();

    static int s_initialWindow;
    engine::Node* root_ = nullptr;  // owned as a child
    MissionsPacks* packs_ = nullptr;      // the windows, owned as children
    DesktopWindow* mails_ = nullptr;
    DesktopWindow* wallpapers_ = nullptr;
    DesktopWindow* dailyReward_ = nullptr;
    Watch* watch_ = nullptr;
    DesktopWindow* settings_ = nullptr;
    std::vector<int> openWindows_;  // the windows shown, the top one last
};
