/*
 * Runs the life of a desktop window: built hidden, shown by open(), hidden again by close().
 * initWindow() has to come before loadLayout(), so that the layout is added over the backdrop;
 * initStandIn() does both in that order. Visibility is the only open state, and the touch guard
 * reads it too.
 */
#include "game/desktop/DesktopWindow.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "game/core/LocalizationManager.h"
#include "game/desktop/DesktopScreen.h"
#include "game/windows/WindowLayout.h"

using namespace engine;
namespace screen = desktop_screen;

bool DesktopWindow::initWindow(const char* traceName) {
    if (!Layer::init()) return false;
    traceName_ = traceName;
    if (LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, screen::kWindowBackdropOpacity)))
        addChild(backdrop);
    claimTouchesWhileShown();
    setVisible(false);
    return true;
}

// The window's own buttons lie above this listener's node in draw order, so they still take their
// touches first; what they leave is claimed here and never reaches the desktop or a window beneath.
void DesktopWindow::claimTouchesWhileShown() {
    auto* guard = EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    // Visibility is read at each touch, so a hidden window lets touches through without the
    // listener being removed.
    guard->onTouchBegan = [this](Touch*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(guard, this);
}

void DesktopWindow::loadLayout(const char* layout) {
    root_ = screen::addLayout(this, layout);
    bindCloseButton();
}

void DesktopWindow::bindCloseButton() {
    ui::Button* button = screen::button(root_, "buttonClose");
    if (!button) return;
    const float m = desktop_window::kCloseMargin;
    button->setTouchMargins(m, m, m, m);
    // Not bound through bindButton(), because close() plays the sound itself and it would be heard
    // twice.
    button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType event) {
        if (event == ui::Widget::TouchEventType::ENDED) close();
    });
}

bool DesktopWindow::initStandIn(const char* traceName, const char* titleKey) {
    if (!initWindow(traceName)) return false;
    loadLayout(desktop_window::kStandInLayout);
    // The title can only be set once loadLayout() has filled root_.
    screen::setString(root_, "labelTitle", screen::localized(LocalizationManager::kSectionGeneral, titleKey));
    return true;
}

void DesktopWindow::open() {
    setVisible(true);
    WindowLayout::traceWindow(traceName_.c_str(), true);
}

void DesktopWindow::close() {
    screen::playButtonSound();
    // The handler runs before the window is hidden, so isOpen() is still true inside it.
    if (closeHandler_) closeHandler_();
    setVisible(false);
    WindowLayout::traceWindow(traceName_.c_str(), false);
}

void DesktopWindow::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // root_ is null until a layout is loaded, which layOutInVisibleArea() accepts.
    screen::layOutInVisibleArea(root_);
}
