/*
 * Builds the common parts of a desktop screen: layouts fitted to the visible area, two looping
 * overlays and a listener that claims leftover touches. Lookups by name go through child(), which
 * turns a null root into nullptr, and the setters and binders do nothing on a null node, so
 * callers need no checks for a layout that lacks one. No state is kept here; everything lives in
 * the node tree passed in.
 */
#include "game/desktop/DesktopScreen.h"

#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"

using namespace engine;

namespace desktop_screen {

Node* addLayout(Node* parent, const std::string& layout) {
    Node* root = CSLoader::createNode(layout);
    if (!root) root = Node::create();
    layOutInVisibleArea(root);
    parent->addChild(root);
    return root;
}

// The size is set before the layout pass, because the pass places the children against it.
void layOutInVisibleArea(Node* root) {
    if (!root) return;
    root->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(root);
}

namespace {

/// Holds one overlay layout and lays it out again in the new visible area when the window changes
/// size, so that the borders stay on the screen's edges whichever screen shows them.
class OverlayHolder : public Node {
public:
    void onVisibleSizeChanged() override {
        for (Node* layout : getChildren()) layOutInVisibleArea(layout);
    }
};

void addOverlay(Node* parent, const char* layout, int z) {
    Node* overlay = CSLoader::createNode(layout);
    // Returning before the holder exists keeps a missing file from leaving an empty node behind; a
    // missing timeline, further down, only leaves the overlay still.
    if (!overlay) return;
    layOutInVisibleArea(overlay);
    auto* holder = createObject<OverlayHolder>();
    holder->addChild(overlay);
    parent->addChild(holder, z);
    ActionTimeline* timeline = CSLoader::createTimeline(layout);
    if (!timeline) return;
    overlay->runAction(timeline);
    timeline->play(kOverlayAnimation, true);
}

}  // namespace

void addScreenOverlays(Node* parent) {
    addOverlay(parent, kOverlayRefresh, kOverlayRefreshZ);
    addOverlay(parent, kOverlayBorders, kOverlayBordersZ);
}

Node* child(Node* root, const std::string& name) { return root ? root->findChildByNameRecursive(name) : nullptr; }
// A child of another type gives nullptr from the cast, just like a missing one.
ui::Text* text(Node* root, const std::string& name) { return dynamic_cast<ui::Text*>(child(root, name)); }
ui::Button* button(Node* root, const std::string& name) { return dynamic_cast<ui::Button*>(child(root, name)); }
ui::ListView* list(Node* root, const std::string& name) { return dynamic_cast<ui::ListView*>(child(root, name)); }

void setShown(Node* root, const std::string& name, bool shown) {
    if (Node* node = child(root, name)) node->setVisible(shown);
}

void setString(Node* root, const std::string& name, const std::string& value) {
    Node* node = child(root, name);
    if (auto* label = dynamic_cast<ui::Text*>(node))
        label->setString(value);
    else if (auto* pressable = dynamic_cast<ui::Button*>(node))
        pressable->setTitleText(value);
}

std::string localized(int section, const char* key) {
    return LocalizationManager::getInstance()->getStringForKey(section, key);
}

void playButtonSound() { UserProfile::getInstance()->playSoundEffect(constants::kSoundButton); }

void bindButton(ui::Button* button, const std::function<void()>& handler) {
    if (!button) return;
    // The handler is captured by value, so it outlives the caller's copy. The sound comes first
    // because a handler may switch scenes.
    button->addTouchEventListener([handler](Ref*, ui::Widget::TouchEventType event) {
        if (event != ui::Widget::TouchEventType::ENDED) return;
        playButtonSound();
        handler();
    });
}

void setTouchMargins(ui::Button* button, const Margins& margins) {
    if (button) button->setTouchMargins(margins.left, margins.bottom, margins.right, margins.top);
}

// Scene graph priority offers a touch to nodes drawn above the screen first, so its buttons still
// get theirs and only the rest ends here.
void swallowTouches(Node* screen) {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](Touch*) { return true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, screen);
}

}  // namespace desktop_screen
