#pragma once
// What the desktop flow's screens share: a layout sized to the visible area and laid out, the looping
// overlay pair drawn over every full screen, children found by name, texts from the string tables,
// and buttons that act at the end of a touch after their sound.

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine::ui {
class Button;
class ListView;
class Text;
}  // namespace engine::ui

namespace desktop_screen {

inline constexpr const char* kOverlayRefresh = "screenEffectRefresh.csb";
inline constexpr const char* kOverlayBorders = "screenBorders.csb";
inline constexpr int kOverlayRefreshZ = 999;
inline constexpr int kOverlayBordersZ = 1000;
inline constexpr const char* kOverlayAnimation = "animLoop";
/// Desktop windows dim what lies behind them with black at this opacity.
inline constexpr uint8_t kWindowBackdropOpacity = 180;

/// Touch margins (left, bottom, right, top) of the jobs screen's buttons.
struct Margins {
    float left, bottom, right, top;
};
inline constexpr Margins kScreenButtonMargins{10.f, 30.f, 20.f, 30.f};

/// The layout, sized to the visible area and laid out, added to `parent`; an empty node when the
/// file is missing, so the screen is still built.
engine::Node* addLayout(engine::Node* parent, const std::string& layout);
/// Sizes `root` to the visible area and runs the layout pass again (after a window resize).
void layOutInVisibleArea(engine::Node* root);
/// The two looping overlays at draw orders 999 and 1000.
void addScreenOverlays(engine::Node* parent);

engine::Node* child(engine::Node* root, const std::string& name);
engine::ui::Text* text(engine::Node* root, const std::string& name);
engine::ui::Button* button(engine::Node* root, const std::string& name);
engine::ui::ListView* list(engine::Node* root, const std::string& name);
void setShown(engine::Node* root, const std::string& name, bool shown);
/// Sets a text's string or a button's title; nothing when there is no such child.
void setString(engine::Node* root, const std::string& name, const std::string& value);

/// The text under `key` of a string table section (LocalizationManager).
std::string localized(int section, const char* key);

void playButtonSound();
/// Runs `handler` at the end of a touch on `button`, after the desktop button sound.
void bindButton(engine::ui::Button* button, const std::function<void()>& handler);
void setTouchMargins(engine::ui::Button* button, const Margins& margins);
/// Takes every touch that reaches `screen`, so that nothing under a full screen answers one.
void swallowTouches(engine::Node* screen);

}  // namespace desktop_screen
