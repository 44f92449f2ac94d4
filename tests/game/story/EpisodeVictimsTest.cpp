// The rewrites of the RPG, review, pop-ups, spammer and phone episodes on the shipped screens: each
// one's progress second by second from the hack tap to its end, and the rules that are easy to get
// wrong — the RPG's tool stopping at 100 % while its steps add 130 and its level falling by 10 per
// item, a pop-up closed by its button coming back 3 s later at a new place, the review's stars, the
// spammer's emptied outbox and the phone's gallery. Then pictures of each victim screen before, during
// and after its rewrite, in both languages.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"
#include "game/story/DesktopCellPhone.h"
#include "game/story/DesktopCookies.h"
#include "game/story/DesktopProgressBar.h"
#include "game/story/DesktopRPG.h"
#include "game/story/DesktopReview.h"
#include "game/story/DesktopSpammer.h"
#include "game/story/DesktopTools.h"
#include "game/story/VictimScreen.h"
#include "support/Pictures.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;
using State = DesktopEpisode::State;
namespace screen = desktop_screen;

// One second of episode time is 60 frames here; frames() and, through it, the runTo() targets rest
// on this rate.
constexpr int kFramesPerSecond = 60;

// Adds half a frame before the cast cuts the fraction off, so a float product that lands a hair
// under a whole number does not lose a frame: 3.7 s is about 222, becomes 222.5 and gives 222.
// Meant for times of zero or more.
int frames(float seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5f); }

// Drives one episode at a time by taps and frame counts. The order is start(), open(),
// startRewrite(), then runTo() with rising times. The helpers from startRewrite() on read
// episode_, which open() sets, so they must not run before it.
class EpisodeVictimsTest : public DesktopFixture {
protected:
    void SetUp() override { start("en"); }
    void TearDown() override { stop(); }

    // Leaves elapsed_ alone, so a test that runs a second rewrite in a new app has to zero it
    // itself. rendering_ changes only when a renderer is asked for.
    void start(const std::string& language, bool render = false, int width = 1136, int height = 640) {
        startApp(ZEMBRAK_ASSETS, language);
        if (render) rendering_ = app_->startRenderer(width, height);
    }
    // episode_ is a plain pointer to a node in the app's scene, so it is cleared before the app
    // goes. This also runs with no app started: the picture test calls it ahead of its first
    // start().
    void stop() {
        episode_ = nullptr;
        stopApp();
    }

public:
    // Public because the tables' lambdas call it through an EpisodeVictimsTest reference, and a
    // derived fixture may not reach a protected member that way. It returns the concrete type, for
    // calls such as popup() or shownPhoto(), while episode_ keeps the base type for the shared
    // helpers.
    template <class T>
    T* open() {
        T* episode = engine::createObject<T>();
        // ASSERT_NE cannot be used in a function that returns a value, so this records the failure
        // and returns null; callers assert on the result before they go on.
        EXPECT_NE(episode, nullptr);
        if (!episode) return nullptr;
        app_->runScene()->addChild(episode);
        episode_ = episode;
        return episode;
    }

protected:
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        // The centre is taken in the node's own coordinates and then converted, so the tap lands
        // right wherever the parents have placed the node. The frame after it gives the episode
        // time to act on the tap.
        app_->tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
        app_->advance(1);
    }
    /// Runs the console to its end and taps the hack button: the rewrite starts on the next frame.
    void startRewrite() {
        // Gives the console at most 3600 frames, a minute, so an episode that never reaches its
        // tools fails on the next line instead of hanging the run.
        for (int i = 0; i < 3600 && episode_->state() != State::Tools; ++i) app_->advance(1);
        ASSERT_EQ(episode_->state(), State::Tools);
        tapNode(episode_->tools()->root()->findChildByNameRecursive(desktop_tools::kHackButton));
        ASSERT_EQ(episode_->state(), State::Rewriting);
    }
    /// Runs to `seconds` after the hack tap.
    void runTo(float seconds) {
        // Times count from the hack tap, not from the last call: runTo(0.5) advances 30 frames,
        // and runTo(1.5) after it 60 more, to 90. Rounding the target rather than the difference
        // keeps errors from adding up. Times must not go down, and frames run with app_->advance()
        // are not counted in elapsed_.
        const int target = frames(seconds);
        app_->advance(target - elapsed_);
        elapsed_ = target;
    }
    std::string text(const char* name) const {
        const engine::ui::Text* label = screen::text(episode_->layout(), name);
        // A missing label comes back as a readable marker, so a comparison fails with the label's
        // name in its message instead of crashing on null.
        return label ? label->getString() : std::string("<no ") + name + ">";
    }
    bool shown(const std::string& name) const {
        const engine::Node* node = screen::child(episode_->layout(), name);
        // A node that cannot be found counts as not shown.
        return node && node->isVisible();
    }

    DesktopEpisode* episode_ = nullptr;
    // Frames run by runTo() since the hack tap.
    int elapsed_ = 0;
    // Whether the renderer came up; the picture test skips itself when it did not.
    bool rendering_ = false;
};

// ---- each rewrite's progress, second by second ----

struct Sample {
    float seconds;  // after the hack tap
    int percent;    // the episode's own count (the tool shows at most 100)
    bool done;      // the rewrite has ended
};
// One episode's expected progress. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores. open is a function so that building the table creates no
// episode. The samples must be in rising order of time, as runTo() needs.
struct Timeline {
    const char* name;
    std::function<DesktopEpisode*(EpisodeVictimsTest&)> open;
    std::vector<Sample> samples;
};

// The parameter is an index into timelines().
class EpisodeTimelineTest : public EpisodeVictimsTest, public ::testing::WithParamInterface<int> {
public:
    static std::vector<Timeline> timelines();
};

// Samples lie between two steps, not on one, so a frame more or less does not change the result.
// For the pop-ups, 1.0 s falls after the steps at 0.3, 0.6 and 0.9 s, hence 30 %; 3.7 s comes
// after the twelfth at 3.6 s, hence 120 %, and the server step at 3.9 s has ended the rewrite by
// 4.1 s. The RPG's nine items add 10 each and its two companions 20 each, 130 in all.
std::vector<Timeline> EpisodeTimelineTest::timelines() {
    return {
        // An item a second for nine seconds, a companion a second for two, the last level a second later.
        {"rpg", [](EpisodeVictimsTest& t) { return t.open<DesktopRPG>(); },
         {{0.5f, 0, false}, {1.5f, 10, false}, {9.5f, 90, false}, {10.5f, 110, false}, {11.5f, 130, false},
          {12.5f, 130, true}}},
        // Title at 1 s, text and advert 3 s later, 1 s later 10 %, then a star every 2 s.
        {"review", [](EpisodeVictimsTest& t) { return t.open<DesktopReview>(); },
         {{0.5f, 0, false}, {1.5f, 10, false}, {3.5f, 10, false}, {4.5f, 40, false}, {5.5f, 50, false},
          {6.5f, 50, false}, {7.5f, 60, false}, {13.5f, 90, false}, {15.5f, 100, true}}},
        // Seven pop-ups and five error windows, one every 0.3 s, then the server.
        {"cookies", [](EpisodeVictimsTest& t) { return t.open<DesktopCookies>(); },
         {{0.2f, 0, false}, {1.0f, 30, false}, {2.2f, 70, false}, {3.7f, 120, false}, {4.1f, 120, true}}},
        // Nine files a second apart; the outbox a second after the ninth.
        {"spammer", [](EpisodeVictimsTest& t) { return t.open<DesktopSpammer>(); },
         {{0.5f, 0, false}, {1.5f, 10, false}, {9.5f, 90, false}, {10.5f, 90, true}}},
        // Ten tenths a second apart; the end a second after the tenth.
        {"cellphone", [](EpisodeVictimsTest& t) { return t.open<DesktopCellPhone>(); },
         {{0.5f, 0, false}, {5.5f, 50, false}, {10.5f, 100, false}, {11.5f, 100, true}}},
    };
}

TEST_P(EpisodeTimelineTest, TheRewriteAdvancesOnItsClockAndTheToolNeverShowsAboveAHundred) {
    const Timeline timeline = timelines()[GetParam()];
    ASSERT_NE(timeline.open(*this), nullptr);
    startRewrite();
    for (const Sample& sample : timeline.samples) {
        runTo(sample.seconds);
        // The checks below share their lines between all samples; the trace tells which episode
        // and second failed.
        SCOPED_TRACE(std::string(timeline.name) + " at " + std::to_string(sample.seconds) + " s");
        EXPECT_EQ(episode_->percent(), sample.percent);
        EXPECT_EQ(episode_->state() == State::Rewritten, sample.done);
        ASSERT_NE(episode_->progressBar(), nullptr);
        // The episode's count runs on past 100 while the tool's is cut there: the RPG at 11.5 s
        // has 130 in the one and 100 in the other.
        EXPECT_EQ(episode_->progressBar()->percent(), std::min(sample.percent, 100));
        // The tool window stays open until the rewrite ends, even when it has shown 100 % for some
        // time.
        EXPECT_EQ(episode_->progressBar()->isVisible(), !sample.done);
    }
}

// The range must match the number of rows in timelines(): a new row is not run until it is
// widened, and an index past the last row would read outside the vector.
INSTANTIATE_TEST_SUITE_P(FiveEpisodes, EpisodeTimelineTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names are made without a fixture object, which is why
                             // timelines() is static.
                             return std::string(EpisodeTimelineTest::timelines()[info.param].name);
                         });

// ---- the rules of single episodes ----

TEST_F(EpisodeVictimsTest, TheArchersLevelFallsByTenPerItemAndEndsAtOne) {
    ASSERT_NE(open<DesktopRPG>(), nullptr);
    EXPECT_EQ(text("labelLevel"), "LVL 100 ARCHER");
    screen::setShown(episode_->layout(), "nodeCharacter", false);  // the player was browsing the mail
    screen::setShown(episode_->layout(), "nodeMails", true);
    startRewrite();
    runTo(0.5f);
    EXPECT_TRUE(shown("nodeCharacter")) << "the sheet comes to the front for the rewrite";
    EXPECT_FALSE(shown("nodeMails"));
    // Item n goes at n seconds and is checked half a second later. At 3.5 s the level reads 70,
    // item 3 is hidden and item 4 still shown. The last item has no successor to look for.
    for (int item = 1; item <= desktop_rpg::kItems; ++item) {
        runTo(item + 0.5f);
        EXPECT_EQ(text("labelLevel"), "LVL " + std::to_string(100 - 10 * item) + " ARCHER") << "item " << item;
        EXPECT_FALSE(shown("spriteRPGItem" + std::to_string(item)));
        if (item < desktop_rpg::kItems) {
            EXPECT_TRUE(shown("spriteRPGItem" + std::to_string(item + 1)));
        }
    }
    EXPECT_TRUE(shown("deskRPGCompanion1"));
    runTo(10.5f);
    EXPECT_FALSE(shown("deskRPGCompanion1"));
    EXPECT_TRUE(shown("deskRPGCompanion2"));
    runTo(11.5f);
    EXPECT_FALSE(shown("deskRPGCompanion2"));
    // The companions add to the percentage but leave the level at the 10 the items brought it to;
    // the last step, a second later, sets it to 1.
    EXPECT_EQ(text("labelLevel"), "LVL 10 ARCHER");
    runTo(12.5f);
    EXPECT_EQ(text("labelLevel"), "LVL 1 ARCHER");
    // The bar is exactly full, not 130 % wide, because its width follows the tool's capped figure.
    EXPECT_FLOAT_EQ(episode_->progressBar()->barWidth(), episode_->progressBar()->fullBarWidth());
}

TEST_F(EpisodeVictimsTest, TheRpgTabsBrowseTheSheetScreenshotsAndMailInAnyState) {
    ASSERT_NE(open<DesktopRPG>(), nullptr);
    // The scene comes in during the first frame, so the taps must wait for it.
    app_->advance(1);
    tapNode(screen::child(episode_->layout(), "buttonPhotos"));
    EXPECT_TRUE(shown("nodePhotos"));
    EXPECT_FALSE(shown("nodeCharacter"));
    tapNode(screen::child(episode_->layout(), "buttonMails"));
    EXPECT_TRUE(shown("nodeMails"));
    EXPECT_FALSE(shown("nodePhotos"));
    tapNode(screen::child(episode_->layout(), "buttonCharacter"));
    EXPECT_TRUE(shown("nodeCharacter"));
    EXPECT_FALSE(shown("nodeMails"));
}

TEST_F(EpisodeVictimsTest, AClosedPopupFadesOutAndReturnsThreeSecondsLaterAtANewPlace) {
    auto* cookies = open<DesktopCookies>();
    ASSERT_NE(cookies, nullptr);
    app_->advance(1);
    for (int i = 1; i <= desktop_cookies::kPopupCount; ++i) {
        // The pop-ups do not open exactly on their layout places but shifted, by up to 200 across
        // and 100 up or down.
        const engine::Vec2 offset = cookies->popup(i)->getPosition() - cookies->popupPlace(i);
        EXPECT_LE(std::abs(offset.x), 200.f) << "pop-up " << i;
        EXPECT_LE(std::abs(offset.y), 100.f) << "pop-up " << i;
    }
    engine::Node* popup = cookies->popup(3);
    const engine::Vec2 before = popup->getPosition();
    tapNode(screen::child(popup, "buttonClose"));
    app_->advance(frames(0.1f));
    EXPECT_EQ(popup->getOpacity(), 0) << "faded out in 0.1 s";
    tapNode(screen::child(popup, "buttonClose"));  // a tap on the faded window is not a second close
    // The frames advanced since the close are 1 + 6 + 1 + 162 = 170, still short of the 180 that
    // make 3 s; the 24 that follow bring them to 194.
    app_->advance(frames(2.7f));
    EXPECT_EQ(popup->getOpacity(), 0) << "still away before 3 s";
    EXPECT_EQ(popup->getPosition(), before);
    app_->advance(frames(0.4f));
    EXPECT_EQ(popup->getOpacity(), 255) << "back after 3 s";
    // Measured from the pop-up's fixed place, not from where it last stood. The bounds are wider
    // than at the start and uneven in height: 200 down but 100 up.
    const engine::Vec2 offset = popup->getPosition() - cookies->popupPlace(3);
    EXPECT_NE(popup->getPosition(), before);
    EXPECT_LE(std::abs(offset.x), 250.f);
    EXPECT_GE(offset.y, -200.f);
    EXPECT_LE(offset.y, 100.f);
}

TEST_F(EpisodeVictimsTest, ErrorWindowsComeOneAtATimeAndTheRewriteBringsTheServerOnline) {
    auto* cookies = open<DesktopCookies>();
    ASSERT_NE(cookies, nullptr);
    app_->advance(frames(0.6f));
    EXPECT_EQ(cookies->errorWindow(1)->getOpacity(), 255) << "the first error window fades in at once";
    app_->advance(frames(1.f));
    EXPECT_EQ(cookies->errorWindow(1)->getOpacity(), 0) << "and out again after 1 s";
    app_->advance(frames(6.f));
    int open = 0;
    // Any opacity above 0 counts as open, so a window caught in its fade is included. The sum
    // proves that a single window is up, not which one.
    for (int i = 1; i <= desktop_cookies::kErrorCount; ++i) open += cookies->errorWindow(i)->getOpacity() > 0;
    EXPECT_EQ(open, 1) << "6 s later the next one";

    tapNode(screen::child(cookies->popup(5), "buttonClose"));  // away when the rewrite begins
    startRewrite();
    runTo(4.1f);
    // Checks visibility, not opacity: a closed pop-up is merely faded to 0 and comes back, while
    // the clean-up hides the node itself.
    for (int i = 1; i <= desktop_cookies::kPopupCount; ++i) EXPECT_FALSE(cookies->popup(i)->isVisible()) << i;
    for (int i = 1; i <= desktop_cookies::kErrorCount; ++i) EXPECT_FALSE(cookies->errorWindow(i)->isVisible()) << i;
    // The node goes by this name after the rewrite too; it is its labels that change.
    engine::Node* server = screen::child(episode_->layout(), "nodeServerOffline");
    EXPECT_EQ(screen::text(server, "labelTitle")->getString(), "SERVER ONLINE");
    EXPECT_EQ(screen::text(server, "labelDescription")->getString(), "Server is up and running");
    // Five seconds is longer than the 3 s after which a closed pop-up returns, so a return still
    // pending would show by now.
    app_->advance(frames(5.f));
    EXPECT_FALSE(cookies->popup(5)->isVisible()) << "a closed pop-up does not come back after the clean-up";
    // Reads one instant of the blink. Changing the wait above, or the blink's timing, can land on
    // full opacity and fail here.
    EXPECT_LT(screen::text(server, "labelTitle")->getOpacity(), 255) << "the new title blinks";
}

TEST_F(EpisodeVictimsTest, TheReviewGetsItsNewTitleTextAdvertAndFiveStars) {
    ASSERT_NE(open<DesktopReview>(), nullptr);
    // Compared through the localization key, so rewording the text does not break the test.
    EXPECT_EQ(text("labelReviewTitle"), victim_screen::localized("desktopReview_title_old"));
    EXPECT_FALSE(shown("nodeAd"));
    startRewrite();
    runTo(1.5f);
    EXPECT_EQ(text("labelReviewTitle"), victim_screen::localized("desktopReview_title"));
    EXPECT_TRUE(shown("labelContentOld"));
    runTo(4.5f);
    EXPECT_FALSE(shown("labelContentOld"));
    EXPECT_TRUE(shown("labelContentNew"));
    EXPECT_TRUE(shown("nodeAd"));
    // The sprite names repeat in each star, so they are looked up below that star's own node. Both
    // halves are checked: a star that shows its full and empty picture together does not pass.
    auto starFull = [this](int star) {
        engine::Node* node = screen::child(episode_->layout(), "nodeStar" + std::to_string(star));
        return screen::child(node, "spriteStarFull")->isVisible() && !screen::child(node, "spriteStarEmpty")->isVisible();
    };
    // The first star fills at 7 s and the second at 9 s, so just one is full here; the fifth
    // follows at 15 s.
    runTo(7.5f);
    EXPECT_TRUE(starFull(1));
    EXPECT_FALSE(starFull(2));
    runTo(15.5f);
    for (int star = 1; star <= 5; ++star) EXPECT_TRUE(starFull(star)) << star;
}

TEST_F(EpisodeVictimsTest, TheSpammersFilesGoOneASecondAndTheOutboxIsLeftEmpty) {
    ASSERT_NE(open<DesktopSpammer>(), nullptr);
    app_->advance(1);
    tapNode(screen::child(episode_->layout(), "buttonStudy"));
    EXPECT_TRUE(shown("nodeStudy"));
    EXPECT_FALSE(shown("nodeMails"));
    // The button is searched for inside the study window, not in the whole layout, so that the
    // right window's close button is tapped.
    tapNode(screen::child(screen::child(episode_->layout(), "nodeStudy"), "buttonClose"));
    EXPECT_FALSE(shown("nodeStudy"));
    startRewrite();
    // File 3 has gone at 3 s and file 4 follows at 4 s.
    runTo(3.5f);
    EXPECT_FALSE(shown("spriteFile3"));
    EXPECT_TRUE(shown("spriteFile4"));
    EXPECT_FALSE(shown("nodeMails")) << "the outbox stays closed while the files go";
    // The ninth file goes at 9 s and the last step comes at 10 s: it opens the mail window with
    // its list hidden, which is how the outbox looks empty.
    runTo(10.5f);
    EXPECT_FALSE(shown("spriteFile9"));
    EXPECT_TRUE(shown("nodeMails"));
    EXPECT_FALSE(shown("scrollViewMails"));
}

TEST_F(EpisodeVictimsTest, ThePhonesAppsGoBackHomeAndTheGalleryShowsOnePhotoAtATime) {
    auto* phone = open<DesktopCellPhone>();
    ASSERT_NE(phone, nullptr);
    app_->advance(1);
    EXPECT_TRUE(shown("nodeHome"));
    tapNode(screen::child(episode_->layout(), "buttonPhotos"));
    EXPECT_TRUE(shown("nodePhotos"));
    EXPECT_FALSE(shown("nodeHome"));
    engine::Node* gallery = screen::child(episode_->layout(), "nodePhotos");
    // The gallery is a ring counted from 1: previous leads from 1 to 6, and the two taps on next
    // lead to 1 and then 2.
    tapNode(screen::child(gallery, "buttonPrevious"));
    EXPECT_EQ(phone->shownPhoto(), 6) << "back from the first is the last";
    tapNode(screen::child(gallery, "buttonNext"));
    tapNode(screen::child(gallery, "buttonNext"));
    EXPECT_EQ(phone->shownPhoto(), 2);
    EXPECT_EQ(text("labelPhotoCount"), "2 / 6");
    // Counts the visible photos, so one left showing under the current photo would be noticed.
    int visible = 0;
    for (int i = 1; i <= 6; ++i) visible += shown("spritePhoto" + std::to_string(i));
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(shown("spritePhoto2"));
    tapNode(screen::child(gallery, "buttonBack"));
    EXPECT_TRUE(shown("nodeHome"));
    tapNode(screen::child(episode_->layout(), "buttonContacts"));
    EXPECT_TRUE(shown("nodeContacts"));
    tapNode(screen::child(screen::child(episode_->layout(), "nodeContacts"), "buttonBack"));
    EXPECT_TRUE(shown("nodeHome"));
    EXPECT_FALSE(shown("nodeContacts"));
}

TEST_F(EpisodeVictimsTest, NoVictimScreenKeepsAnUntranslatedKey) {
    // These capture the fixture and take no argument, as they are called from within the test
    // itself.
    const std::vector<std::function<DesktopEpisode*()>> episodes = {
        [this] { return open<DesktopRPG>(); }, [this] { return open<DesktopReview>(); },
        [this] { return open<DesktopCookies>(); }, [this] { return open<DesktopSpammer>(); },
        [this] { return open<DesktopCellPhone>(); }};
    for (const char* language : {"en", "es"}) {
        for (const auto& make : episodes) {
            // The language is set when the app starts, so each of the ten pairs of language and
            // episode gets a new app. The first pass closes the one SetUp() opened.
            stop();
            start(language);
            ASSERT_NE(make(), nullptr);
            // A std::function rather than auto, because the lambda calls itself by name. It does
            // not ask whether a node is visible, so labels on hidden pages are checked too.
            std::function<void(engine::Node*)> check = [&](engine::Node* node) {
                if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
                    // A label still holding its raw key starts with the marker character; an empty
                    // label fails as well.
                    EXPECT_FALSE(label->getString().empty() || label->getString()[0] == victim_screen::kKeyMarker)
                        << language << ": " << label->getName() << " reads '" << label->getString() << "'";
                }
                for (engine::Node* child : node->getChildren()) check(child);
            };
            check(episode_->layout());
        }
    }
}

// ---- pictures ----

class EpisodePicturesTest : public EpisodeVictimsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Starts nothing, since the base version would open an app without a renderer; the test starts
    // one for each shot.
    void SetUp() override {}
    void picture(const std::string& name) {
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        const fs::path file = test_pictures::folder("zembrak-episode-screens") / (name + "_" + GetParam() + ".png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        // A frame that drew nothing is one colour.
        std::set<uint32_t> colours;
        // Looks at every 97th pixel of four bytes. The 1136-pixel width is no multiple of 97, so
        // the samples shift from row to row instead of staying in the same columns. An empty
        // buffer yields no colours and fails below.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 10u) << name << " looks blank";
    }
};

TEST_P(EpisodePicturesTest, VictimScreenToolAtWorkAndAfterTheRewrite) {
    // working has to come before done, since both go to runTo() in that order.
    struct Shot {
        const char* name;
        std::function<DesktopEpisode*(EpisodeVictimsTest&)> open;
        float working;  // seconds after the hack tap
        float done;
    };
    const std::vector<Shot> shots = {
        {"rpg", [](EpisodeVictimsTest& t) { return t.open<DesktopRPG>(); }, 4.5f, 12.5f},
        {"review", [](EpisodeVictimsTest& t) { return t.open<DesktopReview>(); }, 7.6f, 16.f},
        {"cookies", [](EpisodeVictimsTest& t) { return t.open<DesktopCookies>(); }, 1.4f, 4.6f},
        {"spammer", [](EpisodeVictimsTest& t) { return t.open<DesktopSpammer>(); }, 5.5f, 11.f},
        {"cellphone", [](EpisodeVictimsTest& t) { return t.open<DesktopCellPhone>(); }, 4.5f, 12.f},
    };
    for (const Shot& shot : shots) {
        stop();
        start(GetParam(), true);
        // Without a renderer there is nothing to read back, so the test is skipped, with the app's
        // reason, rather than failed.
        if (!rendering_) GTEST_SKIP() << app_->error();
        // The last shot's count is still here: after the RPG's 750 frames, runTo(7.6) for the
        // review would ask for 456 - 750, a negative advance.
        elapsed_ = 0;
        ASSERT_NE(shot.open(*this), nullptr);
        app_->advance(60);
        picture(std::string(shot.name) + "_1_victim");
        startRewrite();
        runTo(shot.working);
        picture(std::string(shot.name) + "_2_tool");
        runTo(shot.done);
        picture(std::string(shot.name) + "_3_rewritten");
    }
}

// Each language makes fifteen pictures, three for each of the five episodes; the language ends the
// file name, so the two sets do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, EpisodePicturesTest, ::testing::Values("en", "es"));

}  // namespace
