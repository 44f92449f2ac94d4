#include "game/desktop/Desktop.h"

#include <algorithm>

#include "engine/layout/CSLoader.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutComponent.h"
#include "game/app/Constants.h"
#include "game/app/UserProfile.h"

using namespace engine;

namespace {
constexpr const char* kDesktopLayout = "desktop.csb";
constexpr const char* kContentFolders[] = {"fonts",         "interfaces", "strings", "jobs",     "debriefing",
                                           "maps",          "networks",   "avatars", "missionsPacks", "music",
                                           "chat",          "desktops",   "consoles", "mails",   "wallpapers"};
}

Scene* Desktop::createScene(int flag) {
    Scene* scene = Scene::create();
    if (Desktop* desktop = create(flag)) scene->addChild(desktop);
    return scene;
}

Desktop* Desktop::create(int flag) { return createObject<Desktop>(flag); }

void Desktop::addContentSearchPaths() {
    // Appended once: the desktop is rebuilt on every return to it, and repeating the folders would only
    // lengthen every lookup.
    FileUtils* files = FileUtils::getInstance();
    for (const char* folder : kContentFolders) {
        std::string path = std::string(constants::kEmptyString) + folder;
        const auto& paths = files->getSearchPaths();
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) files->addSearchPath(path);
    }
}

bool Desktop::init(int flag) {
    if (!Layer::init()) return false;
    initialWindow_ = flag;
    addContentSearchPaths();
    UserProfile::getInstance()->load();
    buildDesktopLayout();
    UserProfile::getInstance()->temporalHeader().musicIndex =
        Random::instance().uniformInt(0, constants::kMusicTrackCount - 1);
    return true;
}

void Desktop::buildDesktopLayout() {
    root_ = CSLoader::createNode(kDesktopLayout);
    layOutInVisibleArea();
    addChild(root_);
}

void Desktop::layOutInVisibleArea() {
    root_->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(root_);
}

void Desktop::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    if (root_) layOutInVisibleArea();
}
