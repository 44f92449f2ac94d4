#include "game/app/AppDelegate.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Constants.h"
#include "game/desktop/Desktop.h"

using namespace engine;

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
    std::string empty = constants::kEmptyString;
    FileUtils::getInstance()->setSearchPaths({empty + "interfaces/SD", empty + "levels/SD"});
    director->runWithScene(firstScene_ ? firstScene_() : Desktop::createScene(0));
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
