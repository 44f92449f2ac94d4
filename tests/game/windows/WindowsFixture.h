#pragma once
// The level's windows on the shipped content: layouts, strings and fonts as the game finds them, on a
// fresh profile at the first level of the first mission.

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "game/desktop/Desktop.h"
#include "game/windows/WindowLayout.h"
#include "support/LevelFixture.h"

class WindowsFixture : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
        Desktop::addContentSearchPaths();  // the string tables and fonts
        pointProfileAt(0, 0, 0);
    }

    static bool shown(const WindowLayout& layout, const std::string& name) {
        const engine::Node* node = layout.child(name);
        return node && node->isVisible();
    }
    static std::string text(const WindowLayout& layout, const std::string& name) {
        const engine::ui::Text* label = layout.label(name);
        return label ? label->getString() : "<missing>";
    }
    /// The screen point of a node's middle.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    /// A press and release on the middle of a node, a frame apart, as a finger would.
    static void tapOn(const engine::Node* node) {
        engine::EventDispatcher& input = engine::Director::getInstance()->getEventDispatcher();
        input.touchBegan(middleOf(node));
        advance(1);
        input.touchEnded(middleOf(node));
    }
};
