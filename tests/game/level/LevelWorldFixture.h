#pragma once
// A headless scene with the level world's services reset around each test: the resource root (the
// small world under tests/data/levels/world unless a test points elsewhere), English strings, a fresh
// profile; afterwards the singletons the level world touches are dropped again.

#include <string>

#include "SceneFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/app/LocalizationManager.h"
#include "game/app/UserProfile.h"
#include "game/level/LibHelper.h"

class LevelWorldTest : public HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        useResourceRoot(std::string(ZEMBRAK_TEST_DATA) + "/levels/world");
        engine::setDeviceLanguageOverride("en");
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile::getInstance()->initData();
    }
    void TearDown() override {
        HeadlessSceneTest::TearDown();
        engine::AudioEngine::destroyInstance();  // drops the sounds the level played
        LibHelper::destroyInstance();
        UserProfile::destroyInstance();
        LocalizationManager::destroyInstance();
        engine::setDeviceLanguageOverride("");
        engine::FileUtils::destroyInstance();
    }
    static void useResourceRoot(const std::string& root) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths({});
    }
};
