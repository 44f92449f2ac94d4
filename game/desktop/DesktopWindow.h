#pragma once
// A window of the desktop hub: a full-screen black layer at opacity 180 holding its layout, built once
// with the desktop and hidden until its icon opens it. Closing it (its close button) plays the button
// sound, runs the close handler (the desktop resumes with no window open) and hides it. While shown it
// claims every touch that its own buttons do not take, so nothing behind it reacts.
//
// The mail, wallpaper, daily reward, bitcoin transfer and settings windows are stand-ins for now: each
// shows the shared layout "desktopWindow.csb" (a titled panel and its close button) with its own title.

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace desktop_window {
inline constexpr const char* kStandInLayout = "desktopWindow.csb";
inline constexpr float kCloseMargin = 50.f;
}  // namespace desktop_window

class DesktopWindow : public engine::Layer {
public:
    /// Shows the window ("window NAME open" in the trace).
    void open();
    /// What the close button does: sound, close handler, hidden ("window NAME close").
    void close();
    bool isOpen() const { return isVisible(); }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    /// The window's name in trace lines ("mail", "wallpapers", ...).
    const std::string& traceName() const { return traceName_; }
    engine::Node* root() const { return root_; }

    void onVisibleSizeChanged() override;

protected:
    /// The backdrop, the touch guard and the hidden state; `traceName` names the window in the trace.
    bool initWindow(const char* traceName);
    /// Loads `layout` over the backdrop and binds its "buttonClose".
    void loadLayout(const char* layout);
    /// A stand-in window: the shared layout with the title under `titleKey` (string section "general").
    bool initStandIn(const char* traceName, const char* titleKey);

private:
    void claimTouchesWhileShown();
    void bindCloseButton();

    engine::Node* root_ = nullptr;  // owned as a child
    std::string traceName_;
    std::function<void()> closeHandler_;
};
