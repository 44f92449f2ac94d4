/*
 * Wraps a loaded layout so that windows can address its nodes by name. Lookups search the whole
 * tree below root_, and the setters do nothing when a name is missing or belongs to another kind
 * of node. load has to run before texts or handlers are set, since until then every lookup gives
 * null.
 */
#include "game/windows/WindowLayout.h"

#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"

void WindowLayout::load(engine::Node* parent, const char* layout) {
    root_ = engine::CSLoader::createNode(layout);
    if (!root_) root_ = engine::Node::create();
    keepOwnLook(root_);
    parent->addChild(root_);
    layOut();
}

// A window's backdrop is a coloured layer (black, dimmed): what is drawn on it must not take on its
// colour and opacity.
void WindowLayout::keepOwnLook(engine::Node* node) {
    node->setCascadeOpacityEnabled(false);
    node->setCascadeColorEnabled(false);
}

void WindowLayout::layOut() {
    if (!root_) return;
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(root_);
}

engine::Node* WindowLayout::child(const std::string& name) const {
    return root_ ? root_->findChildByNameRecursive(name) : nullptr;
}

engine::ui::Text* WindowLayout::label(const std::string& name) const {
    // Null both for a missing node and for one that is not a Text, so callers need a single test.
    return dynamic_cast<engine::ui::Text*>(child(name));
}

void WindowLayout::setShown(const std::string& name, bool shown) const {
    if (engine::Node* node = child(name)) node->setVisible(shown);
}

void WindowLayout::setText(const std::string& name, const std::string& text) const {
    if (engine::ui::Text* field = label(name)) field->setString(text);
}

void WindowLayout::onRelease(const std::string& button, std::function<void()> handler) const {
    auto* widget = dynamic_cast<engine::ui::Widget*>(child(button));
    if (!widget) return;
    // The listener keeps its own copy of the handler, so whatever the handler captures, such as a
    // window's this, must live as long as the button can be pressed.
    widget->addClickEventListener([handler = std::move(handler)](engine::Ref*) {
        playTap();
        handler();
    });
}

void WindowLayout::traceWindow(const char* name, bool open) {
    // Tested first so that no string is built while tracing is off.
    if (trace::enabled()) trace::event(std::string("window ") + name + (open ? " open" : " close"));
}

void WindowLayout::playTap() { UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2); }
