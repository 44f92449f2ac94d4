/*
 * Brings the game up when the platform launches it: opens a window if there is no view yet, sets
 * the director's frame interval and design size, registers the search paths, and only then builds
 * and runs the first scene. Launching fails only when no view can be created. Going to the
 * background stops the director's animation, and coming back starts it again.
 */
#include "game/app/AppDelegate.h"

#include <sys/stat.h>

#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/Constants.h"
#include "game/core/PlayerNotice.h"
#include "game/core/SceneFlow.h"
#include "game/desktop/Desktop.h"

using namespace engine;

namespace {
constexpr const char* kSearchPathFolders[] = {"interfaces/SD", "levels/SD"};

bool isDirectory(const std::string& path) {
    struct stat info {};
    // The mode is read only after stat returned 0, so a missing path gives false; a link to a
    // folder counts, because stat follows links.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

void AppDelegate::setResourceSearchPaths() {
    std::vector<std::string> paths;
    for (const char* folder : kSearchPathFolders) paths.push_back(std::string(constants::kEmptyString) + folder);
    FileUtils::getInstance()->setSearchPaths(paths);
}

// One folder of the table is enough: a root with levels/SD but no interfaces/SD still passes.
bool AppDelegate::holdsAssetTree(const std::string& root) {
    if (!isDirectory(root)) return false;
    for (const char* folder : kSearchPathFolders)
        if (isDirectory(root + "/" + folder)) return true;
    return false;
}

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;  // 8 bits each of red, green, blue and alpha; 24-bit depth; 8-bit stencil
    Application::getInstance()->setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    Application* app = Application::getInstance();
    if (!app->getView()) {
        // No view means no display: the caller reports it and stops.
        if (!GLView::createWithRect(kWindowTitle, Rect(0.f, 0.f, kDesignWidth, kDesignHeight))) return false;
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    director->setDepthTest(false);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::FixedWidth);
    // The paths must be in force before the first scene is built, since building it may look files
    // up by name.
    setResourceSearchPaths();
    engine::Scene* first = firstScene_ ? firstScene_() : Desktop::createScene(0);
    scene_flow::traceScene(first);
    player_notice::showOn(first);  // what loading the profile had to say
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
