// The jobs list on the first pack's shipped missions: entering the pack opens on the mission the player
// is on; every name sits in its own button's row, right under that button; every mission, its name
// included, can be scrolled into the list's view; and every unlocked mission is drawn as brightly as
// any other, whichever column it stands in.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/MissionsPacks.h"
#include "support/DesktopFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr int kPackOneMissions = 6;

/// A node's box in world (design) space.
Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const Vec2 low = node->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 high = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y));
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

class JobsListTest : public DesktopFixture {
protected:
    void SetUp() override { startApp(); }

    /// Every mission of the first pack unlocked, the first `finished` of them completed.
    static void unlockPackOne(int finished) {
        UserProfile* profile = UserProfile::getInstance();
        for (int mission = 0; mission < finished; ++mission) profile->addMission(0, mission);
        profile->unlockMission(0, kPackOneMissions - 1);
    }

    Jobs* openJobs() {
        show(Jobs::createScene());
        Jobs* jobs = first<Jobs>();
        EXPECT_NE(jobs, nullptr);
        return jobs;
    }
    engine::ui::ListView* missionList() const { return app_->find<engine::ui::ListView>("listViewMissions"); }
};

TEST_F(JobsListTest, EnteringAPackOpensOnTheMissionThePlayerIsOn) {
    // Missions 1 to 3 done: the fourth is unlocked and is where the campaign stands.
    UserProfile* profile = UserProfile::getInstance();
    for (int mission = 0; mission < 3; ++mission) profile->addMission(0, mission);
    profile->unlockMission(0, 3);
    header().currentMission = 0;
    show(engine::Scene::create());
    MissionsPacks* window = MissionsPacks::create();
    app_->scene()->addChild(window);
    window->selectPack(0);
    EXPECT_EQ(header().currentMission, 3);
    EXPECT_EQ(header().currentLevel, 0);
    app_->advance(30);
    Jobs* jobs = first<Jobs>();
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->selectedButton(), 4);
    EXPECT_EQ(app_->find<engine::ui::Text>("labelMissionName")->getString(), "GATEKEEPER");
}

TEST_F(JobsListTest, EachNameSitsUnderItsOwnButtonInsideItsRow) {
    unlockPackOne(0);
    Jobs* jobs = openJobs();
    ASSERT_NE(jobs, nullptr);
    for (int k = 0; k < kPackOneMissions; ++k) {
        SCOPED_TRACE(k);
        engine::ui::Button* button = jobs->missionButton(k);
        ASSERT_NE(button, nullptr);
        auto* name = dynamic_cast<engine::ui::Text*>(button->getChildByName("filename"));
        ASSERT_NE(name, nullptr);
        const Rect icon = worldBox(button);
        const Rect label = worldBox(name);
        const Rect row = worldBox(button->getParent());
        EXPECT_TRUE(inside(icon, row)) << "the button lies outside its row";
        EXPECT_TRUE(inside(label, row)) << "the name lies outside its row";
        EXPECT_LE(label.getMaxY(), icon.getMinY()) << "the name overlaps its icon";
        EXPECT_LT(icon.getMinY() - label.getMaxY(), 40.f) << "the name is far from its icon";
        EXPECT_NEAR(label.getMidX(), icon.getMidX(), 1.f);
        if (k % 2 == 1) {
            EXPECT_GT(icon.getMinX(), worldBox(jobs->missionButton(k - 1)).getMaxX());
        }
    }
}

TEST_F(JobsListTest, EveryMissionCanBeScrolledWhollyIntoView) {
    unlockPackOne(0);
    Jobs* jobs = openJobs();
    engine::ui::ListView* list = missionList();
    ASSERT_NE(list, nullptr);
    const auto inView = [&](int k) {
        engine::ui::Button* button = jobs->missionButton(k);
        const Rect view = worldBox(list);
        return inside(worldBox(button), view) && inside(worldBox(button->getChildByName("filename")), view);
    };
    list->jumpToTop();
    for (int k : {0, 1, 2, 3}) EXPECT_TRUE(inView(k)) << k;
    list->jumpToBottom();
    for (int k : {4, 5}) EXPECT_TRUE(inView(k)) << k;
}

TEST_F(JobsListTest, TheSelectedMissionIsInViewWhenTheListOpens) {
    for (const int last : {1, 3, 5}) {
        SCOPED_TRACE(last);
        UserProfile::getInstance()->unlockMission(0, last);
        header().currentMission = last;
        Jobs* jobs = openJobs();
        ASSERT_NE(jobs, nullptr);
        ASSERT_EQ(jobs->selectedButton(), last + 1);
        engine::ui::Button* selected = jobs->missionButton(last);
        const Rect view = worldBox(missionList());
        EXPECT_TRUE(inside(worldBox(selected), view));
        EXPECT_TRUE(inside(worldBox(selected->getChildByName("filename")), view));
    }
}

TEST_F(JobsListTest, EveryUnlockedMissionIsDrawnAsBrightlyAsTheOthers) {
    stopApp();
    startApp();
    if (!app_->startRenderer()) GTEST_SKIP() << app_->error();
    unlockPackOne(0);
    header().currentMission = 5;
    Jobs* jobs = openJobs();
    ASSERT_NE(jobs, nullptr);
    int width = 0, height = 0;
    // The green of a button's icon, over its box (window pixels: 1 per design unit, origin top-left).
    const auto green = [&](const std::vector<uint8_t>& rgba, const engine::ui::Button* button) {
        const Rect box = worldBox(button);
        double sum = 0.0;
        int count = 0;
        for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y)
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
                sum += rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4 + 1];
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    std::vector<double> levels;
    for (const bool top : {true, false}) {
        if (top) {
            missionList()->jumpToTop();
        } else {
            missionList()->jumpToBottom();
        }
        const std::vector<uint8_t> rgba = app_->readPixels(width, height);
        ASSERT_EQ(width, 1136);
        for (int k : top ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{4})  // 6 is selected: near-white
            levels.push_back(green(rgba, jobs->missionButton(k)));
    }
    const double brightest = *std::max_element(levels.begin(), levels.end());
    for (size_t k = 0; k < levels.size(); ++k)
        EXPECT_GT(levels[k], brightest * 0.75) << "mission " << k + 1 << " looks locked";
}

TEST(JobsListRows, TheListStaysAtItsTopUntilTheRowLiesBelowTheView) {
    // Rows of 200 in a view of 440: two rows and a part of the third are in view from the top.
    struct Case {
        int row, rows;
        float expected;
    };
    const Case cases[] = {
        {0, 3, -160.f},  // the top: inner 600 high, position 440 - 600
        {1, 3, -160.f},
        {2, 3, 0.f},     // the last row's bottom at the view's bottom: the list's end
        {0, 1, 0.f},     // a list shorter than its view does not move
        {3, 5, -200.f},  // row 3's bottom (1000 - 800 = 200) comes down to the view's bottom
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(jobs_screen::listPositionShowingRow(c.row, 200.f, c.rows, 440.f), c.expected)
            << c.row << " of " << c.rows;
}

}  // namespace
