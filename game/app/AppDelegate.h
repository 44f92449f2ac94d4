#pragma once
// The application entry: what the game does when the platform starts it, and when it goes to the
// background and comes back.

#include <functional>
#include <string>

#include "engine/app/Application.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::ApplicationDelegate {
public:
    /// The first scene; the desktop hub (flag 0) unless a test or tool asks for another one.
    using FirstSceneFactory = std::function<engine::Scene*()>;
    void setFirstScene(FirstSceneFactory factory) { firstScene_ = std::move(factory); }

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The search paths every name is looked up through first (the content folders follow with the desktop).
    static void setResourceSearchPaths();
    /// Whether `root` is a folder holding an asset tree: at least one of the search-path folders.
    static bool holdsAssetTree(const std::string& root);

    static constexpr const char* kWindowTitle = "zembrak";
    static constexpr float kDesignWidth = 1136.f;
    static constexpr float kDesignHeight = 640.f;
    static constexpr double kFrameInterval = 1.0 / 60.0;

private:
    FirstSceneFactory firstScene_;
};
