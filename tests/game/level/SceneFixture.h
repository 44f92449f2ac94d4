#pragma once
// A headless Director with a running scene for the level tests that need actions to run: nodes
// added under `scene` step on every `advance`.

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class HeadlessSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::instance().drain();
    }
    void advance(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->runFrame(false);
    }
    engine::Scene* scene = nullptr;
};
