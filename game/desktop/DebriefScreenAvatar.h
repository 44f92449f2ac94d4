#pragma once
// The avatar screen, the last loadout screen before a mission: the player picks the avatar (the
// player skin that walks the level maps) from the list of "avatars/avatars.xml" and unlocks further
// ones with bitcoins. The choice is the profile's `selectedAvatar`; a locked avatar can be looked at
// but never chosen. The list never offers more avatars than the profile has flags for (thirty).

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

class ScrollBar;

namespace engine {
class FiniteTimeAction;
namespace ui {
class Button;
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

struct AVATAR_INFO {
    std::string name;
    int price = 0;
};

namespace avatar_screen {
inline constexpr const char* kLayout = "debriefingScreenAvatar.csb";
inline constexpr const char* kListFile = "avatars/avatars.xml";
inline constexpr const char* kSheet = "desktop.plist";
inline constexpr const char* kSkinSheetFormat = "skinPlayer%i.plist";
inline constexpr const char* kIdleFrameFormat = "playerIdleFront%i.png";
inline constexpr int kIdleFrames = 13;
inline constexpr float kIdleFrameSeconds = 0.09f;
inline constexpr float kPreviewX = 310.f;
inline constexpr float kPreviewScale = 2.f;
inline constexpr float kRowFontSize = 22.f;
/// Past the accent bar at the left of the row picture (x 10..14 and its glow), so that the bar does
/// not strike through the first digit.
inline constexpr float kNumberX = 28.f;
inline constexpr float kNameX = 90.f;
inline constexpr float kPermissionX = 320.f;
/// Where the typed "unlocked" text goes, from the permission text it replaces.
inline constexpr float kTypedPermissionShiftX = 54.f;
inline constexpr float kTypingSeconds = 0.1f;
inline constexpr float kConsoleTintSeconds = 1.f;
inline constexpr float kConsoleScrollSeconds = 0.2f;
}  // namespace avatar_screen

/// The avatars of a list file, at most `limit` of them; an element without a name or a price keeps the
/// previous element's; an unreadable price is 0.
std::vector<AVATAR_INFO> readAvatars(const std::string& xmlText, int limit);

class DebriefScreenAvatar : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DebriefScreenAvatar* create();
    bool init() override;

    /// "buttonContinue": on to the scan console.
    void onTouchButtonNext();
    /// "buttonBack": back to the loadout.
    void onTouchButtonBack();
    /// "buttonUnlock": buys the selected avatar when the bitcoins suffice
    /// ("purchase avatar ID PRICE BALANCE").
    void onTouchButtonUnlock();
    /// What ending a list selection on avatar `index` does; an unlocked one becomes `selectedAvatar`
    /// ("avatar ID").
    void selectedItemEvent(int index);

    const std::vector<AVATAR_INFO>& avatars() const { return avatars_; }
    int selectedIndex() const { return selected_; }
    /// The row of avatar `index`; null past the list.
    engine::ui::Layout* row(int index) const;
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

private:
    void bindButtons();
    void localizationTexts();
    void refreshBitcoins();
    void setAvatarsList();
    void addRow(int index);
    void bindList();
    void createScrollBar();
    void initAvatarInfo();
    void keepSelectionInList();
    void colourRow(int index, bool chosen);
    void showPermission(int index);
    void setAvatarInfo();
    void showPriceInterface(bool show);
    void typeUnlockedPermission(int index);
    void addConsoleMessage(const std::string& text, std::function<void()> action = nullptr);
    void showAvatarSkin();

    engine::Node* root_ = nullptr;  // owned as a child
    std::vector<AVATAR_INFO> avatars_;
    std::vector<engine::ui::Layout*> rows_;  // children of the list
    ScrollBar* scrollBar_ = nullptr;
    int selected_ = 0;
    int previous_ = 0;
};
