#pragma once
// The one fixture for tests that need a profile and a level: a headless Director with a running
// scene, a resource root with the game's search paths, a temporary writable folder, silent audio,
// English strings and a fresh profile (music off, so no track starts by itself). Afterwards every
// singleton the level touches is dropped again.
//
//   class MyTest : public LevelFixture {};                     // the small world of tests/data/levels/world
//   TEST_F(MyTest, X) { useLevels(LevelFiles::Fixture);       // or the fixture level, or the shipped content
//                       pointProfileAt(0, 0, 1); GameMap* map = GameMap::create(); ... advance(60); }

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"
#include "game/core/Challenges.h"
#include "support/TempDir.h"

/// Which level files the resource root holds.
enum class LevelFiles {
    World,    // tests/data/levels/world: small maps of every object kind, for the level world's tests
    Fixture,  // tests/data/levels/fixture: one two-floor level with a teleport pair, played end to end
    Shipped,  // the built asset tree: the campaign's own levels
};

class LevelFixture : public ::testing::Test {
public:
    static constexpr int kFramesPerSecond = 60;

protected:
    void SetUp() override {
        ASSERT_FALSE(writable_.empty()) << "no temporary directory";
        engine::Director::destroyInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        useLevels(LevelFiles::World);
        engine::setDeviceLanguageOverride("en");
        engine::AudioEngine::getInstance()->init(true);
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        Challenges::destroyInstance();  // its texts are read from the level files in use
        UserProfile* profile = UserProfile::getInstance();
        profile->initData();
        profile->header().musicOn = 0;
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        LibHelper::destroyInstance();
        Challenges::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Label::releaseFontAtlases();
        // Last references go through the pool, so it is drained after every cache has let go.
        engine::AutoreleasePool::instance().drain();
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        engine::AudioEngine::destroyInstance();  // drops the sounds the level played
        engine::setDeviceLanguageOverride("");
        engine::FileUtils::destroyInstance();
    }

    /// Points the resource root at a set of level files, with the search paths the game sets.
    static void useLevels(LevelFiles files) {
        switch (files) {
            case LevelFiles::World:
                useResourceRoot(std::string(ZEMBRAK_TEST_DATA) + "/levels/world", {});
                break;
            case LevelFiles::Fixture:
                useResourceRoot(std::string(ZEMBRAK_TEST_DATA) + "/levels/fixture", {"interfaces/SD", "levels/SD"});
                break;
            case LevelFiles::Shipped:
                useResourceRoot(ZEMBRAK_ASSETS, {"interfaces/SD", "levels/SD", "maps"});
                break;
        }
    }
    static void useResourceRoot(const std::string& root, const std::vector<std::string>& searchPaths = {}) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths(searchPaths);
    }
    /// The profile's current level (0-based, as the profile holds it).
    static void pointProfileAt(int pack, int mission, int level, int sector = 0) {
        PROFILE_HEADER& header = UserProfile::getInstance()->header();
        header.currentPack = pack;
        header.currentMission = mission;
        header.currentLevel = level;
        header.currentSector = sector;
    }

    /// Replaces the running scene by a new one, made on a fresh Director (the scene registers its
    /// input with the Director it is made on). Null when `make` gives nothing.
    engine::Scene* runNewScene(const std::function<engine::Scene*()>& make) {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        scene = make();
        if (scene) engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    static void advance(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->runFrame(false);
    }
    /// Runs frames until `done` holds; the number of frames it took, or limit + 1.
    static int framesUntil(const std::function<bool()>& done, int limit = 20 * kFramesPerSecond) {
        for (int n = 1; n <= limit; ++n) {
            advance(1);
            if (done()) return n;
        }
        return limit + 1;
    }
    const std::string& writablePath() const { return writable_; }

    engine::Scene* scene = nullptr;

private:
    TempDir writableDir_;  // removed with everything in it after the test
    std::string writable_ = writableDir_.path();
};
