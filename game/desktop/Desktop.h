#pragma once
// The desktop hub: the first scene, and the screen the campaign returns to. Building it completes the
// search paths, reads the profile from disk and picks the music track.

#include "engine/scene/Scene.h"

class Desktop : public engine::Layer {
public:
    /// flag 0: the plain desktop; flag 1: the mission pack window already open.
    static engine::Scene* createScene(int flag);
    static Desktop* create(int flag);
    bool init(int flag);
    int initialWindow() const { return initialWindow_; }
    engine::Node* root() const { return root_; }

    /// The content folders appended to the search paths, in order.
    static void addContentSearchPaths();

    /// The window was resized: the desktop layout takes the new visible size and is laid out again.
    void onVisibleSizeChanged() override;

private:
    /// The desktop layout, sized to the visible screen and laid out. Its windows and icon handlers come
    /// with the desktop's own features.
    void buildDesktopLayout();
    void layOutInVisibleArea();
    engine::Node* root_ = nullptr;  // owned as a child
    int initialWindow_ = 0;
};
