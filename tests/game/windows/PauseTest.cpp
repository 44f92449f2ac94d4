// The pause window on the shipped "pause.csb" and network files: the header with the balance, one line
// per challenge of the level being played ("OK" only when the profile holds it for this level), and
// its two buttons. Mission 1's levels: the first has challenges 0 and 7 (7 turns), the second 0, 2
// and 7 (8 turns); mission 3 has no network file.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Network.h"
#include "game/windows/Pause.h"
#include "WindowsFixture.h"

namespace {

class PauseTest : public WindowsFixture {
protected:
    Pause* open() {
        window = Pause::create();
        scene->addChild(window);
        window->show();
        return window;
    }
    std::string line(int slot) const { return text(window->layout(), "labelChallenge" + std::to_string(slot)); }
    int lineOpacity(int slot) const {
        return window->layout().child("labelChallenge" + std::to_string(slot))->getOpacity();
    }

    Pause* window = nullptr;
};

TEST_F(PauseTest, ListsOkOnlyForTheChallengesTheProfileHoldsForThisLevel) {
    UserProfile* profile = UserProfile::getInstance();
    profile->header().bitcoins = 321;
    profile->addLevelData(0, 0, 0);
    profile->completeChallenge(0, 0, 0, 0);
    profile->addLevelData(0, 0, 1);  // the second slot is held, but for another level
    profile->completeChallenge(0, 0, 1, 1);
    open();
    EXPECT_EQ(text(window->layout(), "labelPause"), "PAUSED - BITCOINS: 321");
    EXPECT_EQ(line(1), "1 - Complete the level - OK");
    EXPECT_EQ(lineOpacity(1), 255);
    EXPECT_EQ(line(2), "2 - Finish within 7 turns - Pending");
    EXPECT_EQ(lineOpacity(2), 150);
}

TEST_F(PauseTest, ShowsOneLinePerChallengeOfTheLevelAndHidesTheRest) {
    struct Case {
        int mission, level;
        int lines;
        const char* last;  // the last line shown
    };
    const Case cases[] = {
        {0, 0, 2, "2 - Finish within 7 turns - Pending"},
        {0, 1, 3, "3 - Finish within 8 turns - Pending"},
        {0, 7, 0, ""},  // a level the network file does not list
        {9, 0, 0, ""},  // a mission without a network file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " level " + std::to_string(c.level));
        pointProfileAt(0, c.mission, c.level);
        open();
        EXPECT_EQ(window->challengeCount(), c.lines);
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(shown(window->layout(), "labelChallenge" + std::to_string(slot)), slot <= c.lines) << slot;
        if (c.lines > 0) {
            EXPECT_EQ(line(c.lines), c.last);
        }
        window->removeFromParent();
    }
}

// The balance is the one at the moment the window shows, not at the level's start.
TEST_F(PauseTest, TheHeaderShowsTheBalanceEachTimeTheWindowOpens) {
    open();
    EXPECT_EQ(text(window->layout(), "labelPause"), "PAUSED - BITCOINS: 0");
    window->disabled();
    UserProfile::getInstance()->header().bitcoins = 40;
    window->show();
    EXPECT_EQ(text(window->layout(), "labelPause"), "PAUSED - BITCOINS: 40");
}

TEST_F(PauseTest, ResumeClosesTheWindowAndStopLeavesTheLevelForTheNetworkMap) {
    open();
    tapOn(window->layout().child("buttonResume"));
    EXPECT_TRUE(window->close());
    window->disabled();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->close());

    window->show();
    engine::Scene* level = engine::Director::getInstance()->getRunningScene();
    tapOn(window->layout().child("buttonStop"));
    EXPECT_TRUE(window->leaving());
    window->onButtonStop();  // pressed again while the screen fades
    advance(2 * kFramesPerSecond);  // the 1 s fade
    engine::Scene* next = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(next, level);
    ASSERT_FALSE(next->getChildren().empty());
    bool network = false;
    for (engine::Node* child : next->getChildren()) network = network || dynamic_cast<Network*>(child);
    EXPECT_TRUE(network) << "the mission's network map";
}

}  // namespace
