#include "game/turn/LevelScreens.h"

#include "engine/actions/Action.h"
#include "game/turn/HudDelegate.h"

void PlaceholderHud::pressButton(int button) {
    if (!locked_ && delegate_) delegate_->hudTouchButtonDelegate(button);
}

bool PlaceholderWindow::init() {
    if (!Node::init()) return false;
    setVisible(false);
    return true;
}

void PlaceholderWindow::showWindow() {
    closed_ = false;
    setVisible(true);
}

void PlaceholderWindow::start() {
    finished_ = false;
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kDefeatSeconds),
                                       engine::CallFunc::create([this] { finished_ = true; })));
}

void PlaceholderWindow::disable() {
    setVisible(false);
    closed_ = false;
}
