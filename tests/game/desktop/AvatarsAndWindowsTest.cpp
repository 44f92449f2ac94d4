// The avatar screen and the desktop's small windows on the shipped content: buying an avatar with
// exactly enough and one short, the list's rows and its thirty-avatar cap, a tampered choice, the
// wallpaper list and its locks, the saved sound and music switches, the bitcoin transfer, the daily
// reward's countdown and video bonus, the stand-in video's five seconds; and pictures of each in both
// languages.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/RewardedVideo.h"
#include "game/core/UserProfile.h"
#include "game/core/VideoService.h"
#include "game/desktop/DailyReward.h"
#include "game/desktop/DebriefScreenAvatar.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Settings.h"
#include "game/desktop/Wallpapers.h"
#include "game/desktop/Watch.h"
#include "game/core/Challenges.h"
#include "support/Pictures.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;
constexpr int kSecond = 60;  // frames

// Binary mode keeps the bytes of the save as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing node or one that is not a text gives a fixed phrase, so a wrong name fails a
// comparison with a readable message instead of crashing the test.
std::string textOf(engine::Node* node) {
    auto* text = dynamic_cast<engine::ui::Text*>(node);
    return text ? text->getString() : std::string("<no text>");
}

class AvatarsAndWindowsTest : public DesktopFixture {
protected:
    void SetUp() override { start("en"); }
    void TearDown() override { stop(); }

    void start(const std::string& language) {
        PROFILE_HEADER& profile = startApp(ZEMBRAK_ASSETS, language);
        profile.lastDailyReward = 0x7fffffff;  // no reward window unless a test opens it
        UserProfile::getInstance()->save();
    }
    void stop() {
        setRewardedVideo(nullptr);
        stopApp();
    }

public:  // the picture table's openers call these
    using DesktopFixture::first;
    using DesktopFixture::header;
    using DesktopFixture::show;
    Desktop* showDesktop() { return DesktopFixture::showDesktop(); }
    DebriefScreenAvatar* showAvatars() {
        show(DebriefScreenAvatar::createScene());
        return first<DebriefScreenAvatar>();
    }
    static std::string saved() { return readFile(UserProfile::saveFilePath()); }
};

// ---- avatars -----------------------------------------------------------------------------------------

TEST_F(AvatarsAndWindowsTest, ANewProfileOpensOnTheFirstAvatarWithEveryRowNumbered) {
    DebriefScreenAvatar* screen = showAvatars();
    ASSERT_NE(screen, nullptr);
    // Fatal, because the rows are indexed up to 7 below.
    ASSERT_EQ(screen->avatars().size(), 8u);
    EXPECT_EQ(screen->avatars()[0].price, 0);
    for (size_t i = 1; i < screen->avatars().size(); ++i)
        EXPECT_GT(screen->avatars()[i].price, screen->avatars()[i - 1].price) << i;
    EXPECT_EQ(screen->avatars().back().price, 2000);
    for (int i = 0; i < 8; ++i) {
        char number[8];
        // Row numbers are shown from 1 with three digits: index 0 reads "001" and index 7 "008".
        std::snprintf(number, sizeof number, "%03d", i + 1);
        EXPECT_EQ(textOf(screen->row(i)->getChildByName("textNumber")), number);
    }
    EXPECT_EQ(screen->selectedIndex(), 0);
    // The row on show is the one whose button is not bright.
    EXPECT_FALSE(screen->row(0)->getChildByName<engine::ui::Button>("button")->isBright());
    EXPECT_TRUE(screen->row(1)->getChildByName<engine::ui::Button>("button")->isBright());
    EXPECT_EQ(textOf(screen->row(0)->getChildByName("textPermission")), "[ OK ]");
    EXPECT_EQ(textOf(screen->row(1)->getChildByName("textPermission")), "[ LOCKED ]");
    EXPECT_FALSE(app_->find("buttonUnlock")->isVisible());
    EXPECT_FALSE(app_->find("labelPrice")->isVisible());
    EXPECT_NE(app_->find("avatarSkin"), nullptr) << "the preview of skin 1";
}

// The row picture carries a bright accent bar near its left edge; a row's texts must lie on its plain
// part, or the bar strikes through the first digit of "001". Drawn with the texts hidden, the boxes the
// texts take hold none of the bar's bright green, on the chosen row and on the others.
TEST_F(AvatarsAndWindowsTest, RowTextsLieClearOfTheRowPicturesAccentBar) {
    if (!app_->startRenderer(1136, 640)) GTEST_SKIP() << app_->error();
    DebriefScreenAvatar* screen = showAvatars();
    ASSERT_NE(screen, nullptr);
    app_->advance(90);  // the list and the overlays settled
    const char* texts[] = {"textNumber", "textName", "textPermission"};
    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (int row = 0; row < 3; ++row)
        for (const char* name : texts) {
            engine::Node* text = screen->row(row)->getChildByName(name);
            ASSERT_NE(text, nullptr) << name;
            const engine::Rect box = text->getBoundingBox();
            const engine::Vec2 low = screen->row(row)->convertToWorldSpace(box.origin);
            boxes.push_back({std::string(name) + " of row " + std::to_string(row + 1),
                             engine::Rect(low.x, low.y, box.size.width, box.size.height)});
            text->setVisible(false);
        }
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = app_->readPixels(w, h);
    ASSERT_EQ(w, 1136);
    for (const auto& [name, box] : boxes) {
        int bright = 0;
        for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x)
            for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y) {
                const size_t at = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
                if (x >= 0 && y >= 0 && y < h && x < w && rgba[at + 1] > 150 && rgba[at] < 140) ++bright;
            }
        EXPECT_EQ(bright, 0) << name << " lies on the accent bar";
    }
}

TEST_F(AvatarsAndWindowsTest, UnlockingNeedsTheWholePrice) {
    const struct {
        int avatar;
        int bitcoins;
        bool bought;
    } cases[] = {{1, 299, false}, {1, 300, true}, {7, 1999, false}, {7, 2000, true}, {7, 5000, true}};
    for (const auto& c : cases) {
        // Resets the whole profile, so an avatar bought in one row is locked again in the next.
        UserProfile::getInstance()->initData();
        header().bitcoins = c.bitcoins;
        DebriefScreenAvatar* screen = showAvatars();
        ASSERT_NE(screen, nullptr);
        const int price = screen->avatars()[size_t(c.avatar)].price;
        // On a locked avatar this changes the preview and shows the price, but not the saved
        // choice; the choice follows when it is bought.
        screen->selectedItemEvent(c.avatar);
        EXPECT_EQ(header().selectedAvatar, 0) << "a locked avatar is only looked at";
        EXPECT_EQ(textOf(app_->find("labelPrice")), "Price $" + std::to_string(price));
        EXPECT_TRUE(app_->find("buttonUnlock")->isVisible());
        screen->onTouchButtonUnlock();
        // Read straight after the touch, with no frame in between, so a purchase that waits to be
        // saved would be noticed.
        const std::string file = saved();
        EXPECT_EQ(UserProfile::getInstance()->avatarUnlocked(c.avatar), c.bought) << c.bitcoins;
        if (c.bought) {
            EXPECT_EQ(header().bitcoins, c.bitcoins - price);
            EXPECT_EQ(header().selectedAvatar, c.avatar);
            // The profile keeps one byte for each avatar, so the index is added to the offset of
            // the field.
            EXPECT_EQ(file[offsetof(PROFILE_HEADER, avatarUnlocked) + size_t(c.avatar)], 1) << "saved at once";
            EXPECT_FALSE(app_->find("buttonUnlock")->isVisible());
            EXPECT_EQ(textOf(app_->find("labelBitcoins")), "CREDITS $" + std::to_string(c.bitcoins - price));
        } else {
            EXPECT_EQ(header().bitcoins, c.bitcoins);
            EXPECT_EQ(header().selectedAvatar, 0);
            EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundError1);
        }
    }
}

TEST_F(AvatarsAndWindowsTest, ABoughtAvatarCannotBeBoughtAgainAndStaysChosenAfterLookingAtLockedOnes) {
    header().bitcoins = 1000;
    DebriefScreenAvatar* screen = showAvatars();
    screen->selectedItemEvent(1);
    screen->onTouchButtonUnlock();
    ASSERT_EQ(header().bitcoins, 700);
    // Avatar 1 is still the one on show, so this is a second try at the same purchase: 1000 - 300
    // = 700 must stay 700.
    screen->onTouchButtonUnlock();
    EXPECT_EQ(header().bitcoins, 700) << "already unlocked";
    // Avatar 5 is locked: the row on show moves to it while the choice stays with avatar 1. The
    // two are kept apart.
    screen->selectedItemEvent(5);
    EXPECT_EQ(header().selectedAvatar, 1);
    EXPECT_TRUE(screen->row(1)->getChildByName<engine::ui::Button>("button")->isBright()) << "no longer the row shown";
    screen->selectedItemEvent(0);
    EXPECT_EQ(header().selectedAvatar, 0);
}

TEST_F(AvatarsAndWindowsTest, AChoiceOutsideTheListOrNeverBoughtFallsBackToTheFirstAvatar) {
    // 99 is far outside, 29 has a flag in the profile but no row in the list of eight, and 7 has a
    // row but was never bought.
    for (int tampered : {99, 29, 7}) {
        UserProfile::getInstance()->initData();
        header().selectedAvatar = tampered;  // 7 is listed but locked
        DebriefScreenAvatar* screen = showAvatars();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->selectedIndex(), 0) << tampered;
        // The fallback is written back to the profile, not just used for the drawing.
        EXPECT_EQ(header().selectedAvatar, 0) << tampered;
        EXPECT_NE(app_->find("avatarSkin"), nullptr) << tampered;
    }
}

TEST(AvatarListFile, NamesAndPricesCarryOverAndTheListStopsAtItsLimit) {
    // A missing attribute takes over the value of the element before it: B has no name and repeats
    // ONE, D repeats THREE. A price that is there but cannot be read counts as 0. The elements'
    // own names do not matter.
    const auto avatars = readAvatars(
        "<Avatars><A name='ONE' price='10'/><B price='x'/><C name='THREE'/><D/></Avatars>", 30);
    ASSERT_EQ(avatars.size(), 4u);
    EXPECT_EQ(avatars[1].name, "ONE");
    EXPECT_EQ(avatars[1].price, 0) << "unreadable";
    EXPECT_EQ(avatars[2].name, "THREE");
    EXPECT_EQ(avatars[2].price, 0);
    EXPECT_EQ(avatars[3].name, "THREE");
    std::string many = "<Avatars>";
    // Five more than the limit, so the end of the list must be cut off.
    for (int i = 0; i < 35; ++i) many += "<Avatar name='A" + std::to_string(i) + "' price='1'/>";
    EXPECT_EQ(readAvatars(many + "</Avatars>", 30).size(), 30u);
    EXPECT_TRUE(readAvatars("not xml", 30).empty());
}

// ---- wallpapers --------------------------------------------------------------------------------------

TEST_F(AvatarsAndWindowsTest, LockedWallpapersSaySoAndChoosingOneRedrawsTheDesktop) {
    header().wallpaperUnlocked[0] = 1;
    // Two flags with a gap between them, so a window that merely counted the open wallpapers would
    // fail.
    header().wallpaperUnlocked[6] = 1;
    UserProfile::getInstance()->save();
    Desktop* desktop = showDesktop();
    auto* window = dynamic_cast<Wallpapers*>(desktop->wallpapersWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->wallpapers().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        engine::ui::Button* button = window->optionButton(i);
        ASSERT_NE(button, nullptr) << i;
        const bool unlocked = i == 0 || i == 6;
        EXPECT_EQ(button->isEnabled(), unlocked) << i;
        EXPECT_EQ(button->getOpacity(), unlocked ? 255 : 150) << i;
        if (!unlocked) {
            // The label counts from 1, while the buttons are indexed from 0.
            EXPECT_EQ(textOf(button->getChildByName("labelName")), "Wallpaper " + std::to_string(i + 1) + " - LOCKED");
        }
    }
    window->selectedItemEvent(3);  // locked: nothing happens
    EXPECT_EQ(header().selectedWallpaper, -1);
    window->selectedItemEvent(6);
    // The saved choice counts from 1 as well: row 6 is stored as 7 and row 0 as 1, with -1 for no
    // choice.
    EXPECT_EQ(header().selectedWallpaper, 7);
    EXPECT_NE(desktop->root()->getChildByTag(desktop_hub::kWallpaperFirstTag), nullptr) << "drawn at once";
    EXPECT_FALSE(window->optionButton(6)->isBright());
    window->selectedItemEvent(0);
    EXPECT_EQ(header().selectedWallpaper, 1);
    // Choosing another wallpaper has to give the previous button back its bright look and the
    // colour of its label.
    EXPECT_TRUE(window->optionButton(6)->isBright());
    EXPECT_EQ(window->optionButton(6)->getChildByName("labelName")->getColor(), constants::kColorGreen);
}

// ---- settings ----------------------------------------------------------------------------------------

TEST_F(AvatarsAndWindowsTest, SwitchesAreSavedAtOnceAndSurviveTheDesktopReadingTheProfile) {
    header().musicOn = 1;
    UserProfile::getInstance()->save();
    Desktop* desktop = showDesktop();
    auto* settings = dynamic_cast<Settings*>(desktop->settingsWindow());
    ASSERT_NE(settings, nullptr);
    // Started by hand, so there is music for the switch to stop.
    engine::AudioEngine::getInstance()->playBackgroundMusic("music/music1.mp3");
    settings->onTouchMusic();
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "stopped at once";
    settings->onTouchSound();
    // Each touch flips its switch. The file is read right after, so the new state must already be
    // in it.
    EXPECT_EQ(saved()[offsetof(PROFILE_HEADER, soundOn)], 0);
    EXPECT_EQ(saved()[offsetof(PROFILE_HEADER, musicOn)], 0);

    // Shows a second desktop in place of the first, so the settings window has to be fetched
    // again; the earlier pointer belongs to the old scene.
    desktop = showDesktop();  // reads the profile from disk again
    EXPECT_EQ(header().soundOn, 0);
    EXPECT_EQ(header().musicOn, 0);
    auto* sound = dynamic_cast<engine::ui::Button*>(desktop->settingsWindow()->root()->findChildByNameRecursive("buttonSound"));
    ASSERT_NE(sound, nullptr);
    // The highlight is the reverse of the switch: lit means the sound is off.
    EXPECT_TRUE(sound->isHighlighted()) << "off";
    dynamic_cast<Settings*>(desktop->settingsWindow())->onTouchSound();
    EXPECT_FALSE(sound->isHighlighted());
    EXPECT_EQ(saved()[offsetof(PROFILE_HEADER, soundOn)], 1);
}

// A lit border alone does not tell on from off: each switch writes its state, and the text follows
// every toggle, in both languages.
TEST_F(AvatarsAndWindowsTest, EachSwitchWritesWhetherItIsOnOrOff) {
    const struct {
        const char* language;
        const char* on;
        const char* off;
    } languages[] = {{"en", "ON", "OFF"}, {"es", "ACTIVADO", "DESACTIVADO"}};
    for (const auto& language : languages) {
        stop();
        start(language.language);
        header().soundOn = 1;
        header().musicOn = 0;
        UserProfile::getInstance()->save();
        auto* settings = dynamic_cast<Settings*>(showDesktop()->settingsWindow());
        ASSERT_NE(settings, nullptr);
        auto state = [&](const char* button) {
            engine::Node* node = settings->root()->findChildByNameRecursive(button);
            return node ? textOf(node->getChildByName("labelState")) : std::string("<no ") + button + ">";
        };
        EXPECT_EQ(state("buttonSound"), language.on) << language.language;
        EXPECT_EQ(state("buttonMusic"), language.off) << language.language;
        settings->onTouchSound();
        settings->onTouchMusic();
        EXPECT_EQ(state("buttonSound"), language.off) << language.language;
        EXPECT_EQ(state("buttonMusic"), language.on) << language.language;
    }
}

// ---- the bitcoin transfer ----------------------------------------------------------------------------

TEST_F(AvatarsAndWindowsTest, SavedBitcoinsAreTransferredOnceAndTheWindowThenSaysThereAreNone) {
    engine::UserDefault::getInstance()->setIntegerForKey(watch_window::kSavedBitcoinsKey, 150);
    header().bitcoins = 40;
    UserProfile::getInstance()->save();
    Desktop* desktop = showDesktop();
    engine::Node* icon = desktop->root()->findChildByNameRecursive("buttonDesktopWatch");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_NE(icon->getActionByTag(desktop_hub::kWatchBlinkTag), nullptr) << "waiting bitcoins blink the icon";
    app_->advance(20);  // half way through a fade
    EXPECT_LT(icon->getOpacity(), 255);
    desktop->onTouchAppWatch();
    EXPECT_EQ(icon->getActionByTag(desktop_hub::kWatchBlinkTag), nullptr);
    EXPECT_EQ(icon->getOpacity(), 255);
    Watch* watch = desktop->watchWindow();
    ASSERT_TRUE(watch->isOpen());
    engine::Node* accept = watch->root()->findChildByNameRecursive("buttonAccept");
    EXPECT_TRUE(accept->isVisible());
    EXPECT_NE(textOf(watch->root()->findChildByNameRecursive("labelContent")).find("150"), std::string::npos);
    watch->onTouchAccept();
    EXPECT_EQ(header().bitcoins, 190);
    int32_t onDisk = 0;
    std::memcpy(&onDisk, saved().data() + offsetof(PROFILE_HEADER, bitcoins), 4);
    EXPECT_EQ(onDisk, 190);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(watch_window::kSavedBitcoinsKey), 0);
    EXPECT_FALSE(accept->isVisible());
    EXPECT_TRUE(watch->root()->findChildByNameRecursive("nodeReward")->getChildByTag(watch_window::kCompletedTag)->isVisible());

    watch->close();
    desktop->onTouchAppWatch();
    EXPECT_EQ(textOf(watch->root()->findChildByNameRecursive("labelContent")),
              "No bitcoins are waiting to be transferred.");
    EXPECT_FALSE(accept->isVisible());
    EXPECT_EQ(showDesktop()->root()->findChildByNameRecursive("buttonDesktopWatch")->getActionByTag(
                  desktop_hub::kWatchBlinkTag),
              nullptr)
        << "nothing waits: no blinking";
}

// ---- the daily reward and the video ------------------------------------------------------------------

TEST_F(AvatarsAndWindowsTest, TheVideoButtonWakesAfterTenSecondsAndAWatchedVideoPaysOnAccept) {
    VideoService video(true);
    setRewardedVideo(&video);
    header().bitcoins = 0;
    Desktop* desktop = showDesktop();
    auto* reward = dynamic_cast<DailyReward*>(desktop->dailyRewardWindow());
    ASSERT_NE(reward, nullptr);
    auto* button = dynamic_cast<engine::ui::Button*>(reward->root()->findChildByNameRecursive("buttonVideo"));
    ASSERT_NE(button, nullptr);
    engine::Node* label = button->getChildByName("labelName");
    // The number runs from 5 to 1 over the ten seconds, so it is not a count of seconds.
    EXPECT_EQ(textOf(label), "VIDEO +200 in (5)");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getOpacity(), 120);
    // Three frames before ten seconds are up, on top of the one that showing the desktop took; the
    // button must still be asleep.
    app_->advance(10 * kSecond - 3);
    EXPECT_EQ(textOf(label), "VIDEO +200 in (1)");
    EXPECT_FALSE(button->isEnabled());
    app_->advance(3);
    EXPECT_EQ(textOf(label), "VIDEO +200");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getOpacity(), 255);

    reward->onTouchAccept();  // no video watched: no bonus
    EXPECT_EQ(header().bitcoins, 0);
    reward->onTouchVideo();
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(video.playing());
    app_->advance(5 * kSecond + 1);  // a call between frames counts in the next one
    ASSERT_TRUE(video.unityAdFinish());
    reward->onTouchAccept();
    EXPECT_EQ(header().bitcoins, 200);
    // The first payment used up the report of the finished video, so accepting again adds nothing.
    reward->onTouchAccept();
    EXPECT_EQ(header().bitcoins, 200) << "one bonus per video";
}

TEST_F(AvatarsAndWindowsTest, TheVideoCoversTheScreenForFiveSecondsAndCannotBeSkipped) {
    VideoService video(true);
    show(engine::Scene::create());
    int taps = 0;
    auto* behind = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and returns true to claim it. It stands for whatever lies behind the video
    // panel.
    behind->onTouchBegan = [&taps](engine::Touch*) { return ++taps > 0; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(behind, app_->scene());

    ASSERT_TRUE(video.canShow());
    video.show();  // between frames: it counts as run in the next one, so its first second ends on frame 61
    ASSERT_TRUE(video.playing());
    EXPECT_FALSE(video.canShow()) << "one video at a time";
    EXPECT_EQ(textOf(app_->find(video_service::kCountdownName)), "5");
    // The middle of the 1136 by 640 screen.
    app_->tap(568, 320);  // one frame
    EXPECT_EQ(taps, 0) << "the panel takes every touch";
    // With the frame of the tap this makes 300, and the video ends on frame 301, so it is still in
    // its last second.
    app_->advance(5 * kSecond - 1);
    EXPECT_TRUE(video.playing());
    EXPECT_EQ(textOf(app_->find(video_service::kCountdownName)), "1");
    EXPECT_FALSE(video.unityAdFinish());
    app_->advance(1);
    EXPECT_FALSE(video.playing());
    EXPECT_EQ(app_->find(video_service::kPanelName), nullptr);
    EXPECT_TRUE(video.unityAdFinish());
    // Looking at the report leaves it in place, as the line above has just done; taking it clears
    // it.
    EXPECT_TRUE(video.takeFinishedReport());
    EXPECT_FALSE(video.unityAdFinish()) << "the report is cleared";

    // A service made with false has no video to offer, and asking it to show one must leave the
    // screen as it is.
    VideoService none(false);
    EXPECT_FALSE(none.canShow());
    none.show();
    EXPECT_EQ(app_->find(video_service::kPanelName), nullptr);
}

// ---- pictures ------------------------------------------------------------------------------------

class AvatarsAndWindowsPicturesTest : public AvatarsAndWindowsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Left empty because the base would start an app in English. The test starts its own in the
    // language of the parameter, and the inherited TearDown stops the last one.
    void SetUp() override {}
};

TEST_P(AvatarsAndWindowsPicturesTest, EachScreenIsDrawnWithItsTexts) {
    const char* language = GetParam();
    const struct {
        const char* name;
        std::function<void(AvatarsAndWindowsTest&)> open;
        int frames;
    } pictures[] = {
        {"avatars", [](AvatarsAndWindowsTest& t) {
             header().bitcoins = 450;
             t.showAvatars()->selectedItemEvent(2);
         }, 150},
        {"wallpapers", [](AvatarsAndWindowsTest& t) {
             header().wallpaperUnlocked[1] = 1;
             UserProfile::getInstance()->save();
             t.showDesktop()->onTouchAppWallpapers();
         }, 30},
        {"settings", [](AvatarsAndWindowsTest& t) {
             header().soundOn = 0;
             UserProfile::getInstance()->save();
             t.showDesktop()->onTouchAppSettings();
         }, 30},
        {"daily", [](AvatarsAndWindowsTest& t) {
             header().lastDailyReward = 0;
             UserProfile::getInstance()->save();
             t.showDesktop();
         }, 4 * kSecond},
        {"watch", [](AvatarsAndWindowsTest& t) {
             engine::UserDefault::getInstance()->setIntegerForKey(watch_window::kSavedBitcoinsKey, 150);
             t.showDesktop()->onTouchAppWatch();
         }, 30},
    };
    for (const auto& picture : pictures) {
        start(language);
        if (!app_->startRenderer(1136, 640)) GTEST_SKIP() << app_->error();
        picture.open(*this);
        app_->advance(picture.frames);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        const fs::path file = test_pictures::folder("zembrak-desktop-screens") / (std::string(picture.name) + "_" + language + "_1136x640.png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        EXPECT_GT(test_pictures::textPixels(rgba), 500) << picture.name << ": no text drawn";
        stop();
    }
    start(language);
    if (!app_->startRenderer(1136, 640)) GTEST_SKIP() << app_->error();
    VideoService video(true);
    show(engine::Scene::create());
    video.show();
    app_->advance(kSecond);
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = app_->readPixels(w, h);
    EXPECT_TRUE(engine::writePng((test_pictures::folder("zembrak-desktop-screens") / (std::string("video_") + language + "_1136x640.png")).string(),
                                 rgba.data(), w, h));
    EXPECT_GT(test_pictures::textPixels(rgba), 300) << "the seconds left";
}

// The value serves both as the device language and as part of the file name, so the two runs do
// not overwrite each other's pictures.
INSTANTIATE_TEST_SUITE_P(Languages, AvatarsAndWindowsPicturesTest, ::testing::Values("en", "es"));

}  // namespace
