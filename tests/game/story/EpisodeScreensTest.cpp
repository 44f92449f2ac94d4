// The three built episodes' screens on the shipped content, and what the player can still do when
// files are missing: the cash machine's browsing and its jumping logo, the app store's and the police
// database's rewrites, a chat file that is missing (the chat offers its end at once), and an asset
// tree with nothing at all (every step that waits for a button that is not there goes on by itself).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/story/Chat.h"
#include "game/story/DesktopATM.h"
#include "game/story/DesktopFeatured.h"
#include "game/story/DesktopPolitics.h"
#include "game/story/DesktopTools.h"
#include "game/story/Episodes.h"
#include "game/story/PiggyATM.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;
using State = DesktopEpisode::State;

class EpisodeScreensTest : public DesktopFixture {
protected:
    /// Runs the scene of episode `number` on `root`, with the profile in pack 1's first missions.
    DesktopEpisode* start(int number, const std::string& root = ZEMBRAK_ASSETS) {
        startApp(root).currentPack = 1;
        const episodes::Episode* episode = episodes::byNumber(number);
        app_->director()->runWithScene(episode->createScene());
        app_->advance(1);
        return dynamic_cast<DesktopEpisode*>(app_->scene()->getChildren().front());
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        app_->tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
        app_->advance(1);
    }
    void tapNamed(engine::Node* root, const std::string& name) { tapNode(root->findChildByNameRecursive(name)); }
    /// Frames until `done` holds, at most `limit`; false when it never did.
    bool runUntil(const std::function<bool()>& done, int limit = 3600) {
        for (int i = 0; i < limit && !done(); ++i) app_->advance(1);
        return done();
    }
    void hackAndWait(DesktopEpisode* episode) {
        ASSERT_TRUE(runUntil([&] { return episode->state() == State::Tools; }));
        tapNamed(episode->tools()->root(), desktop_tools::kHackButton);
        ASSERT_TRUE(runUntil([&] { return episode->state() == State::Rewritten; }));
    }
    bool shown(engine::Node* root, const std::string& name) {
        engine::Node* node = root->findChildByNameRecursive(name);
        return node && node->isVisible();
    }

};

TEST_F(EpisodeScreensTest, TheCashMachineTypesThePinWaitsForContinueAndCanBeBrowsed) {
    auto* atm = dynamic_cast<DesktopATM*>(start(5));
    ASSERT_NE(atm, nullptr);
    engine::Node* screen = atm->layout();
    EXPECT_EQ(atm->page(), "nodePIN");
    EXPECT_FALSE(shown(screen, "labelPassword"));
    EXPECT_FALSE(shown(screen, "spriteLogoOld")) << "the jumping logo stands in its place";
    ASSERT_TRUE(runUntil([&] { return atm->page() == "nodeIntro"; }, 600));
    app_->advance(120);
    EXPECT_EQ(atm->state(), State::Starting) << "the intro waits for continue";
    tapNamed(screen->getChildByName("nodeIntro"), "buttonContinue");
    EXPECT_EQ(atm->page(), "nodeHome");
    EXPECT_EQ(atm->state(), State::Console);

    // Browsing while the console types.
    tapNamed(screen, "buttonGirls");
    EXPECT_EQ(atm->page(), "nodeGirls");
    tapNamed(screen->getChildByName("nodeGirls"), "buttonContinue");
    EXPECT_EQ(atm->page(), "nodeHome");
    tapNamed(screen, "buttonGetMoney");
    EXPECT_EQ(atm->page(), "nodeMoney");
    EXPECT_FALSE(shown(screen, "labelMessageWithdraw"));
    tapNamed(screen, "buttonWithdraw");
    EXPECT_TRUE(shown(screen, "labelMessageWithdraw"));
    tapNamed(screen->getChildByName("nodeMoney"), "buttonBack");
    EXPECT_EQ(atm->page(), "nodeHome");
    EXPECT_FALSE(atm->logo()->jumping()) << "the logo waits for the console";

    hackAndWait(atm);
    EXPECT_EQ(atm->percent(), 90);
    EXPECT_TRUE(shown(screen, "labelBankNew"));
    EXPECT_FALSE(shown(screen, "labelBankOld"));
    EXPECT_FALSE(shown(screen, "buttonGirls"));
    EXPECT_FALSE(atm->logo()->isVisible());
    auto* caption = dynamic_cast<engine::ui::Text*>(screen->getChildByName("nodeHome")->findChildByNameRecursive("labelName"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "FREE CASH - KRONA BANK");
    tapNamed(screen, "buttonGetMoney");
    EXPECT_EQ(atm->page(), "nodeMoneyNew") << "after the rewrite the machine shows the new bank";
    tapNamed(screen->getChildByName("nodeMoneyNew"), "buttonBack");
    tapNamed(screen, "buttonAccount");
    EXPECT_EQ(atm->page(), "nodeAccountNew");
}

TEST_F(EpisodeScreensTest, TheJumpingLogoFallsWhenTappedAndJumpsAgainLater) {
    auto* atm = dynamic_cast<DesktopATM*>(start(5));
    ASSERT_TRUE(runUntil([&] { return atm->page() == "nodeIntro"; }, 600));
    tapNamed(atm->layout()->getChildByName("nodeIntro"), "buttonContinue");
    ASSERT_TRUE(runUntil([&] { return atm->state() == State::Tools; }));
    PiggyATM* logo = atm->logo();
    ASSERT_TRUE(logo->jumping());
    const engine::Vec2 home = logo->getPosition();
    app_->advance(10);
    EXPECT_NE(logo->getPosition(), home) << "on its way";
    tapNode(logo);
    EXPECT_TRUE(logo->knockedDown());
    app_->advance(60);  // the spin and the fall
    EXPECT_FLOAT_EQ(logo->getPositionY(), piggy_atm::kFallY);
    app_->advance(121);  // fallen for 2 s, then home
    EXPECT_EQ(logo->getPosition(), home);
    EXPECT_FALSE(logo->jumping());
    app_->advance(300);  // 5 s of rest
    EXPECT_TRUE(logo->jumping());
}

TEST_F(EpisodeScreensTest, TheAppStoreAndThePoliceDatabaseRewriteTheirScreensWithoutAToolWindow) {
    DesktopEpisode* featured = start(1);
    EXPECT_EQ(featured->progressBar(), nullptr);
    engine::Node* game = featured->layout()->getChildByName("spriteGame1");
    engine::Node* promoted = featured->layout()->getChildByName("spriteGameTolvane");
    ASSERT_TRUE(game && promoted);
    const engine::Vec2 banner = game->getPosition();
    EXPECT_FALSE(promoted->isVisible());
    hackAndWait(featured);
    EXPECT_EQ(game->getPosition(), engine::Vec2(desktop_featured::kFeaturedOutX, desktop_featured::kFeaturedOutY));
    EXPECT_TRUE(promoted->isVisible());
    EXPECT_EQ(promoted->getPosition(), banner);
    TearDown();

    DesktopEpisode* politics = start(7);
    EXPECT_EQ(politics->progressBar(), nullptr);
    EXPECT_FALSE(shown(politics->layout(), "nodeResults"));
    ASSERT_TRUE(runUntil([&] { return politics->state() == State::Console; }, 900));
    EXPECT_TRUE(shown(politics->layout(), "nodeResults")) << "the search found the record";
    hackAndWait(politics);
    EXPECT_FALSE(shown(politics->layout(), "spritePhotoOld"));
    EXPECT_TRUE(shown(politics->layout(), "spritePhotoNew"));
    EXPECT_FALSE(shown(politics->layout(), "labelCriminalOld"));
    EXPECT_TRUE(shown(politics->layout(), "labelCriminalNew"));
}

// Without its chat file the chat has nothing to say and offers its end at once; taking it leaves.
TEST_F(EpisodeScreensTest, AMissingChatFileStillEndsTheEpisode) {
    TempDir scratch;
    const fs::path root = scratch.path();
    for (const auto& entry : fs::directory_iterator(ZEMBRAK_ASSETS))
        if (entry.path().filename() != "desktops") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    DesktopEpisode* episode = start(1, root.string());
    hackAndWait(episode);
    tapNamed(episode->tools()->root(), desktop_tools::kChatButton);
    ASSERT_EQ(episode->state(), State::Chatting);
    Chat* chat = episode->chat();
    ASSERT_TRUE(runUntil([&] { return chat->optionButton(0)->isVisible(); }, 120));
    EXPECT_TRUE(chat->flow().script().lines.empty());
    tapNode(chat->optionButton(0));
    EXPECT_TRUE(episode->finished());
    app_->advance(30);
    EXPECT_NE(dynamic_cast<Jobs*>(app_->scene()->getChildren().front()), nullptr);
}

// An asset tree with nothing in it: no screen, no tool bar, no console script, no chat window. The
// cash machine skips the PIN and the intro, the console ends at once, the missing buttons are not
// waited for, and the episode leaves by itself.
TEST_F(EpisodeScreensTest, AnEpisodeOnAnEmptyAssetTreeStillReachesItsEnd) {
    TempDir empty;
    fs::create_directories(fs::path(empty.path()) / "interfaces/SD");
    for (int number : {5, 1, 7}) {
        DesktopEpisode* episode = start(number, empty.path());
        ASSERT_NE(episode, nullptr) << number;
        EXPECT_TRUE(runUntil([&] { return episode->finished(); }, 1200)) << "episode " << number << " in state "
                                                                           << int(episode->state());
        TearDown();
    }
}

// ---- the tool bar keeps clear of the victim's screen --------------------------------------------

/// A node's content rectangle in world space (the screens use no rotation).
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

/// What moves about the whole screen by design: the cash machine's jumping logo, and the pop-ups and
/// error windows of the flooded browser, which open anywhere.
bool wanders(const engine::Node* node) {
    return dynamic_cast<const PiggyATM*>(node) || node->getName() == "nodePopups" || node->getName() == "nodeErrors";
}

/// The texts, pictures and buttons under `node`, shown or hidden, that the box `bar` covers, by name.
/// Panels are backgrounds and may pass under the bar.
void coveredContent(engine::Node* node, const engine::Rect& bar, std::vector<std::string>& covered) {
    for (engine::Node* child : node->getChildren()) {
        if (wanders(child)) continue;
        const bool content = dynamic_cast<engine::ui::Text*>(child) || dynamic_cast<engine::Sprite*>(child) ||
                             dynamic_cast<engine::ui::Button*>(child) || dynamic_cast<engine::ui::ImageView*>(child);
        if (content && worldBox(child).intersectsRect(bar)) covered.push_back(child->getName());
        coveredContent(child, bar, covered);
    }
}

// The tool bar lies over the victim's screen from the console's end to the episode's end: it must
// cover none of what that screen can show meanwhile, in any of the eight: neither the page shown nor
// the pages the player can browse to, before the rewrite or after it (hidden nodes count as well).
TEST_F(EpisodeScreensTest, TheToolBarCoversNothingTheVictimsScreenShows) {
    for (int number = 1; number <= 8; ++number) {
        stopApp();
        DesktopEpisode* episode = start(number);
        ASSERT_NE(episode, nullptr) << "episode " << number;
        if (auto* atm = dynamic_cast<DesktopATM*>(episode)) {
            ASSERT_TRUE(runUntil([&] { return atm->page() == "nodeIntro"; }, 600));
            tapNamed(atm->layout()->getChildByName("nodeIntro"), "buttonContinue");
        }
        hackAndWait(episode);
        const engine::Rect bar = worldBox(episode->tools()->root());
        ASSERT_GT(bar.size.width, 0.f);
        std::vector<std::string> covered;
        coveredContent(episode->layout(), bar, covered);
        std::string names;
        for (const std::string& name : covered) names += " " + name;
        EXPECT_TRUE(covered.empty()) << "episode " << number << ":" << names;
    }
}

}  // namespace
