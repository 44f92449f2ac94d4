#pragma once
// The layout of one of the level's windows: loaded once into the window, sized to the visible area
// and laid out (again whenever that area changes), with its children found by name and its buttons
// acting on release, each after the tap sound. Also the trace line each window writes when it opens
// and when it goes.

#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

class WindowLayout {
public:
    /// Loads `layout` ("X.csb") into `parent`. A missing layout gives an empty node, so the window
    /// still opens, closes and reports.
    void load(engine::Node* parent, const char* layout);
    /// Sizes the layout to the visible area and lays it out.
    void layOut();

    engine::Node* root() const { return root_; }
    /// A named node of the layout, or null.
    engine::Node* child(const std::string& name) const;
    engine::ui::Text* label(const std::string& name) const;
    void setShown(const std::string& name, bool shown) const;
    void setText(const std::string& name, const std::string& text) const;
    /// Runs `handler` when the named button is released over it, after the tap sound.
    void onRelease(const std::string& button, std::function<void()> handler) const;
    /// The sound every window button makes, "sounds/soundTap2.wav" (a key that stands for a button
    /// makes it too).
    static void playTap();
    /// Keeps a child of a window from taking on the colour and opacity of the window's backdrop.
    static void keepOwnLook(engine::Node* node);
    /// "window NAME open" or "window NAME close" (--trace).
    static void traceWindow(const char* name, bool open);

private:
    engine::Node* root_ = nullptr;  // child of the window
};
