// The flow every story episode runs, on the shipped tool bar, console and tool window with a small
// episode of the test's own: the console starts 2 s in and types only while shown, the hack button
// is read only after the console has ended, the chat button only after the rewrite, the tool never
// shows more than 100 %, and leaving goes to the jobs list while the pack has a mission left.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleDesktop.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/model/Progress.h"
#include "game/story/DesktopEpisode.h"
#include "game/story/DesktopProgressBar.h"
#include "game/story/DesktopTools.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

using engine_test::TestApp;
using State = DesktopEpisode::State;

/// Two rewrite steps of 70 points each, 1 s apart: more than the tool can show.
class TwoStepEpisode : public DesktopEpisode {
public:
    // A short episode built from shipped files, so the tests know its steps and points exactly.
    bool init() override {
        Setup setup;
        setup.number = 9;
        setup.layout = "desktopScreenATM.csb";
        setup.chatFile = "desktops/pack3/chatDesktopATM.xml";
        setup.toolTitle = "TEST TOOL";
        setup.toolDescription = "Testing...";
        // Must match the first step that hackDesktop() handles, or the rewrite would begin at a
        // step where nothing happens.
        setup.firstRewriteStep = 2;
        return initEpisode(setup);
    }
    void hackDesktop() override {
        // Counted before any step is looked at, so a test can tell that the rewrite was not
        // entered at all.
        ++rewriteCalls;
        if (subState() == 2) {
            showTool();
            addPercent(70);
            // During the second's wait the step is kWaitingStep, which matches neither branch, so
            // the points are not added again on each frame. Step 4 follows when the time is up.
            waitThenStep(1.f, 4);
        } else if (subState() == 4) {
            // Brings the sum to 140, which lets the tests compare the episode's own percent with
            // the 100 the tool shows.
            addPercent(70);
            endRewrite();
        }
    }
    int rewriteCalls = 0;
};

class EpisodeFlowTest : public DesktopFixture {
protected:
    void SetUp() override {
        startApp();
        episode_ = engine::createObject<TwoStepEpisode>();
        ASSERT_NE(episode_, nullptr);
        app_->runScene()->addChild(episode_);
    }

    /// Taps the middle of a tool bar button.
    void tapTool(const char* name) {
        engine::Node* button = episode_->tools()->root()->findChildByNameRecursive(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Size size = button->getContentSize();
        // The middle is taken in the button's own space and converted by the button itself. A
        // hidden button is tapped all the same, which the chat button test makes use of.
        app_->tap(button->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
        app_->advance(1);
    }
    /// Runs frames until the console has ended (at most 60 s).
    void runConsole() {
        // 3600 frames at 60 a second, including the wait before the console starts. The loop stops
        // on the frame the tools take over.
        for (int i = 0; i < 3600 && episode_->state() != State::Tools; ++i) app_->advance(1);
        ASSERT_EQ(episode_->state(), State::Tools);
    }
    void rewrite() {
        runConsole();
        tapTool(desktop_tools::kHackButton);
        app_->advance(70);
        ASSERT_EQ(episode_->state(), State::Rewritten);
    }

    // Borrowed: the scene keeps the episode alive.
    TwoStepEpisode* episode_ = nullptr;
};

TEST_F(EpisodeFlowTest, TheConsoleStartsTwoSecondsInAndTypesOnlyWhileShown) {
    // The scene comes in at the end of the first frame; 120 frames later the console shows.
    app_->advance(120);
    EXPECT_EQ(episode_->state(), State::Starting);
    EXPECT_FALSE(episode_->console()->isVisible());
    EXPECT_EQ(episode_->console()->printedLines(), 0) << "the console waits for the episode";
    // The 121st frame is the first on which the two seconds have fully passed, so the console must
    // appear on this one and not earlier.
    app_->advance(1);
    EXPECT_EQ(episode_->state(), State::Console);
    EXPECT_TRUE(episode_->console()->isVisible());
    EXPECT_FALSE(episode_->tools()->isVisible());
    runConsole();
    EXPECT_FALSE(episode_->console()->isVisible());
    EXPECT_TRUE(episode_->tools()->isVisible());
    // The console closes after its last line, not on a time limit that could cut it short.
    EXPECT_EQ(episode_->console()->printedLines(), int(episode_->console()->lines().size()));
}

TEST_F(EpisodeFlowTest, TheHackButtonTappedDuringTheConsoleDoesNothing) {
    // Past frame 121, so the console has been typing for about half a second.
    app_->advance(150);
    ASSERT_EQ(episode_->state(), State::Console);
    tapTool(desktop_tools::kHackButton);
    EXPECT_FALSE(episode_->tools()->hack());
    runConsole();
    // Half a second in the Tools state would be enough for a remembered tap to start the rewrite.
    app_->advance(30);
    EXPECT_EQ(episode_->state(), State::Tools) << "the tap before the end was not kept";
    EXPECT_EQ(episode_->rewriteCalls, 0);
    tapTool(desktop_tools::kHackButton);
    // The frame inside tapTool() is enough to change the state; the tool window follows one frame
    // later.
    EXPECT_EQ(episode_->state(), State::Rewriting);
    app_->advance(1);
    EXPECT_TRUE(episode_->progressBar()->isVisible());
}

TEST_F(EpisodeFlowTest, TheChatButtonShowsOnlyAfterTheRewriteAndTheToolStopsAtAHundred) {
    runConsole();
    engine::Node* chatButton = episode_->tools()->root()->findChildByNameRecursive(desktop_tools::kChatButton);
    ASSERT_NE(chatButton, nullptr);
    EXPECT_FALSE(chatButton->isVisible());
    // The tap lands where the button would be, so its being hidden is the reason nothing happens.
    tapTool(desktop_tools::kChatButton);
    EXPECT_FALSE(episode_->tools()->chat()) << "a hidden button takes no tap";
    tapTool(desktop_tools::kHackButton);
    // Half of the one-second wait: the first 70 points are in and the second step has not come.
    app_->advance(30);
    EXPECT_EQ(episode_->state(), State::Rewriting);
    EXPECT_EQ(episode_->subState(), desktop_episode::kWaitingStep);
    EXPECT_EQ(episode_->progressBar()->percent(), 70);
    EXPECT_NEAR(episode_->progressBar()->barWidth(), episode_->progressBar()->fullBarWidth() * 0.7f, 1.f);
    EXPECT_FALSE(chatButton->isVisible());
    // Together with the 30 before, this passes the 60 frames of the wait, so the second step has
    // run.
    app_->advance(40);
    ASSERT_EQ(episode_->state(), State::Rewritten);
    // The episode keeps the full sum and the limit is applied in the tool, where both the number
    // and the bar stop at 100.
    EXPECT_EQ(episode_->percent(), 140);
    EXPECT_EQ(episode_->progressBar()->percent(), 100);
    EXPECT_FLOAT_EQ(episode_->progressBar()->barWidth(), episode_->progressBar()->fullBarWidth());
    EXPECT_FALSE(episode_->progressBar()->isVisible()) << "the tool closes when it is done";
    EXPECT_TRUE(chatButton->isVisible());
    tapTool(desktop_tools::kChatButton);
    EXPECT_NE(episode_->state(), State::Rewritten);
}

TEST_F(EpisodeFlowTest, LeavingOpensTheJobsListWhileThePackHasAMissionLeftElseTheDesktop) {
    // The shipped pack 2 (from 0) has 3 missions.
    ASSERT_EQ(episode_->tools()->jobsInPack(2), 3);
    struct Case {
        int mission;
        bool toJobs;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
        TearDown();  // a fresh episode for each case
        SetUp();
        // As the level's end leaves it: the next mission current unless the pack is finished.
        const bool packFinished = progress::packFinishedAfter(c.mission, 3);
        ConsoleLoadDesktop::setFinishedMission(2, c.mission, packFinished ? 1 : 0);
        UserProfile* profile = UserProfile::getInstance();
        profile->header().currentPack = 2;
        profile->header().currentMission = packFinished ? c.mission : c.mission + 1;
        episode_->finish();
        episode_->finish();  // only the first call leaves
        app_->advance(90);
        engine::Scene* scene = app_->scene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        const engine::Node* screen = scene->getChildren().front();
        EXPECT_EQ(dynamic_cast<const Jobs*>(screen) != nullptr, c.toJobs) << "mission " << c.mission;
        EXPECT_EQ(dynamic_cast<const Desktop*>(screen) != nullptr, !c.toJobs) << "mission " << c.mission;
        if (!c.toJobs) {
            EXPECT_EQ(Desktop::initialWindow(), desktop_hub::kPacksWindow);
        }
    }
}

TEST_F(EpisodeFlowTest, MusicMovesToTheNextTrackOnceWhenItHasStopped) {
    UserProfile* profile = UserProfile::getInstance();
    // SetUp turned the music off and nothing is playing, so the episode finds the music stopped
    // and moves on within a few frames.
    profile->header().musicOn = 1;
    const std::string before = profile->musicName();
    app_->advance(3);
    EXPECT_TRUE(episode_->musicSwitched());
    EXPECT_NE(profile->musicName(), before);
    const std::string playing = profile->musicName();
    // Stopping it again recreates the condition that caused the first switch; the name must now
    // stay the same.
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    app_->advance(1);
    EXPECT_EQ(profile->musicName(), playing) << "the episode switches once";
}

}  // namespace
