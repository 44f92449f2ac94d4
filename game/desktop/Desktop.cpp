#include "game/desktop/Desktop.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/app/Constants.h"
#include "game/app/UserProfile.h"

using namespace engine;

namespace {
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
    buildPlaceholder();
    UserProfile::getInstance()->temporalHeader().musicIndex =
        Random::instance().uniformInt(0, constants::kMusicTrackCount - 1);
    return true;
}

void Desktop::buildPlaceholder() {
    // Until the desktop's own layout is in: a backdrop, a title and a moving sprite.
    Size visible = Director::getInstance()->getVisibleSize();
    addChild(LayerColor::create(Color4B(8, 14, 24, 255)), -1);
    DrawNode* grid = DrawNode::create();
    for (float x = 0.f; x <= visible.width; x += 71.f)
        grid->drawLine({x, 0.f}, {x, visible.height}, Color4F(0.1f, 0.8f, 0.4f, 0.25f));
    for (float y = 0.f; y <= visible.height; y += 64.f)
        grid->drawLine({0.f, y}, {visible.width, y}, Color4F(0.1f, 0.8f, 0.4f, 0.25f));
    addChild(grid, 0);
    Label* title = Label::createWithTTF("zembrak", constants::kFontCode, 64.f);
    title->setTextColor(Color4B(constants::kColorGreen, 255));
    title->setPosition(visible.width * 0.5f, visible.height * 0.6f);
    addChild(title, 2, "labelTitle");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("FX.plist");
    Sprite* shadow = Sprite::createWithSpriteFrameName("fxActorsShadow.png");
    shadow->setPosition(visible.width * 0.25f, visible.height * 0.3f);
    shadow->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(1.f, Vec2(visible.width * 0.5f, 0.f))),
                         EaseSineInOut::create(MoveBy::create(1.f, Vec2(-visible.width * 0.5f, 0.f))))));
    addChild(shadow, 1, "spriteMover");
}
