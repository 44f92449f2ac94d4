#pragma once
// A running headless scene with a few sprite frames of known sizes, for widget tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/TestApp.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = app.runScene();
        addFrame("normal.png", 100.f, 40.f);
        addFrame("pressed.png", 100.f, 40.f);
        addFrame("disabled.png", 100.f, 40.f);
    }
    /// A frame of the given size in the sprite-frame cache.
    static void addFrame(const std::string& name, float width, float height) {
        const std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
        engine::Texture2D* texture = engine::Texture2D::createWithRGBA(pixels.data(), int(width), int(height));
        engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(0.f, 0.f, width, height), false,
                                                                 engine::Vec2(), engine::Size(width, height));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
    engine::EventDispatcher& touches() { return app.director()->getEventDispatcher(); }

    engine_test::TestApp app;
    engine::Scene* scene = nullptr;
};

}  // namespace uitest
