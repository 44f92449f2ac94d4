#pragma once
// The one fixture for the desktop's screens and the story's: a headless TestApp on a resource root (the
// built asset tree unless a test gives its own) with the game's search paths and the desktop's content
// folders, silent audio, the strings of one language and a fresh profile in memory with the music off (so
// no track starts by itself). stopApp() (and TearDown) drops every singleton those screens touch, so the
// next test starts clean.
//
//   class MyTest : public DesktopFixture {
//       void SetUp() override { startApp(); }              // or startApp(root, "es"), then prepare the profile
//   };
//   TEST_F(MyTest, X) { Desktop* desktop = showDesktop(); app_->advance(30); ... }

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/core/Challenges.h"
#include "support/TestApp.h"

class DesktopFixture : public ::testing::Test {
protected:
    void TearDown() override { stopApp(); }

    /// A new app on `root` in `language`, with a fresh profile in memory (not yet saved); returns its header.
    PROFILE_HEADER& startApp(const std::string& root = ZEMBRAK_ASSETS, const std::string& language = "en") {
        app_ = std::make_unique<engine_test::TestApp>(root);
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
        Desktop::addContentSearchPaths();
        engine::setDeviceLanguageOverride(language);
        engine::AudioEngine::getInstance()->init(true);
        engine::UserDefault::destroyInstance();
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile* profile = UserProfile::getInstance();
        profile->initData();
        profile->header().musicOn = 0;
        return profile->header();
    }
    /// Drops the app and every singleton the screens touch; nothing when no app runs.
    void stopApp() {
        if (!app_) return;
        trace::close();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        Challenges::destroyInstance();
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::setDeviceLanguageOverride("");
        app_.reset();
    }

    /// Makes `scene` the running one (at once, without a fade) and runs one frame.
    void show(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        if (app_->director()->getRunningScene())
            app_->director()->replaceScene(scene);
        else
            app_->director()->runWithScene(scene);
        app_->advance(1);
    }
    /// The first child of the running scene of type T, or null.
    template <typename T>
    T* first() const {
        for (engine::Node* child : app_->scene()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    /// Builds the desktop with `initialWindow` from the profile as it stands (on disk) and runs it.
    Desktop* showDesktop(int initialWindow = 0) {
        show(Desktop::createScene(initialWindow));
        return first<Desktop>();
    }
    static PROFILE_HEADER& header() { return UserProfile::getInstance()->header(); }

    /// Copies the `folders` of the built asset tree into `root`, with the layouts and those files of
    /// interfaces/SD whose names start with one of `interfacePrefixes`: a root a test can damage.
    static void copyDesktopContent(const std::filesystem::path& root, std::initializer_list<const char*> folders,
                                   std::initializer_list<const char*> interfacePrefixes) {
        namespace fs = std::filesystem;
        const fs::path built = ZEMBRAK_ASSETS;
        for (const char* folder : folders) fs::copy(built / folder, root / folder, fs::copy_options::recursive);
        fs::create_directories(root / "interfaces/SD");
        fs::create_directories(root / "levels/SD");
        for (const auto& entry : fs::directory_iterator(built / "interfaces/SD")) {
            const std::string name = entry.path().filename().string();
            bool wanted = entry.path().extension() == ".layout";
            for (const char* prefix : interfacePrefixes) wanted = wanted || name.rfind(prefix, 0) == 0;
            if (wanted) fs::copy_file(entry.path(), root / "interfaces/SD" / name);
        }
    }

    std::unique_ptr<engine_test::TestApp> app_;
};
