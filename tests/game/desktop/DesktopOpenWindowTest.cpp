// The desktop's open-window state always names the window on top of those shown: the daily reward
// shown over the mission pack window hands the state back to the pack window when it closes, so the
// icons stay shut while the pack window is still up.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopWindow.h"
#include "game/desktop/MissionsPacks.h"
#include "support/TestApp.h"

namespace {

constexpr std::time_t kStart = 1'700'000'000;
constexpr std::time_t kRewardDue = kStart + 12 * 3600;
std::time_t createdClock() { return kStart; }
std::time_t rewardDueClock() { return kRewardDue; }

class DesktopOpenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<engine_test::TestApp>(ZEMBRAK_ASSETS);
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
        engine::setDeviceLanguageOverride("en");
        engine::AudioEngine::getInstance()->init(true);
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile::setTimeSource(createdClock);
        UserProfile* profile = UserProfile::getInstance();
        profile->initData();  // mail 0 is new: the mail icon would open its window
        profile->header().musicOn = 0;
        profile->save();
        Desktop::setClock(rewardDueClock);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile::setTimeSource(nullptr);
        Desktop::setClock(nullptr);
        engine::AudioEngine::destroyInstance();
        engine::setDeviceLanguageOverride("");
        app_.reset();
    }

    Desktop* showDesktop(int initialWindow) {
        engine::Scene* scene = Desktop::createScene(initialWindow);
        app_->director()->runWithScene(scene);
        app_->advance(1);
        for (engine::Node* child : scene->getChildren())
            if (auto* desktop = dynamic_cast<Desktop*>(child)) return desktop;
        return nullptr;
    }

    std::unique_ptr<engine_test::TestApp> app_;
};

TEST_F(DesktopOpenWindowTest, TheDailyRewardClosingOverThePackWindowLeavesThePackWindowOpen) {
    Desktop* desktop = showDesktop(desktop_hub::kPacksWindow);  // as after a finished pack
    ASSERT_NE(desktop, nullptr);
    ASSERT_EQ(desktop->openWindow(), desktop_hub::kDailyRewardWindow);
    desktop->dailyRewardWindow()->close();
    ASSERT_TRUE(desktop->packsWindow()->isVisible());
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kPacksWindow);

    desktop->onTouchAppMails();
    EXPECT_FALSE(desktop->mailsWindow()->isVisible()) << "no mail window over the pack window";
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kPacksWindow);

    desktop->packsWindow()->onTouchClose();
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kNoWindow);
    desktop->onTouchAppMails();
    EXPECT_TRUE(desktop->mailsWindow()->isVisible()) << "with the pack window closed the icon opens";
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kMailsWindow);
}

}  // namespace
