// The episode after a pack's second-to-last mission returns to the jobs list: the level's end has
// already made the last mission current, and whether a mission is left is what it decided.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/story/DesktopEpisode.h"
#include "game/story/Episodes.h"
#include "support/TestApp.h"

namespace {

class EpisodeAfterMissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine_test::TestApp>(ZEMBRAK_ASSETS);
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
        Desktop::addContentSearchPaths();
        engine::setDeviceLanguageOverride("en");
        engine::AudioEngine::getInstance()->init(true);
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile::getInstance()->initData();
        UserProfile::getInstance()->header().musicOn = 0;
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::setDeviceLanguageOverride("");
        app_.reset();
    }

    /// The episode of (pack, mission) as the level's end opens it, finished at once; the screen after.
    engine::Node* screenAfterEpisode(int pack, int mission, bool packFinished) {
        PROFILE_HEADER& header = UserProfile::getInstance()->header();
        header.currentPack = pack;
        header.currentMission = packFinished ? mission : mission + 1;  // as the level's end leaves it
        ConsoleLoadDesktop::createScene(pack, mission, packFinished ? 1 : 0);
        const episodes::Episode* episode = episodes::forMission(pack, mission);
        if (!episode) return nullptr;
        engine::Scene* scene = episode->createScene();
        app_->director()->runWithScene(scene);
        app_->advance(1);
        auto* running = scene->getChildren().empty() ? nullptr : dynamic_cast<DesktopEpisode*>(scene->getChildren().front());
        if (!running) return nullptr;
        running->finish();
        app_->advance(90);
        engine::Scene* next = app_->scene();
        return next && !next->getChildren().empty() ? next->getChildren().front() : nullptr;
    }

    std::unique_ptr<engine_test::TestApp> app_;
};

TEST_F(EpisodeAfterMissionTest, TheJobsListWhileAMissionOfThePackIsLeftElseTheDesktop) {
    struct Case {
        const char* episode;
        int pack, mission;
        bool packFinished;
    };
    // Review, cash machine and phone follow mission 1 of a three-mission pack; the RPG the last of four.
    for (const Case c : {Case{"review", 2, 1, false}, Case{"cash machine", 3, 1, false}, Case{"phone", 4, 1, false},
                         Case{"pop-ups", 2, 2, true}, Case{"rpg", 1, 3, true}}) {
        const engine::Node* screen = screenAfterEpisode(c.pack, c.mission, c.packFinished);
        ASSERT_NE(screen, nullptr) << c.episode;
        EXPECT_EQ(dynamic_cast<const Jobs*>(screen) != nullptr, !c.packFinished) << c.episode;
        EXPECT_EQ(dynamic_cast<const Desktop*>(screen) != nullptr, c.packFinished) << c.episode;
        TearDown();
        SetUp();
    }
}

}  // namespace
