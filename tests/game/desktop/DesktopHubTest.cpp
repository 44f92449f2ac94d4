// The desktop hub on a copy of the shipped content: the daily reward's 12-hour boundary with the clock
// fed in, the wallpaper lines and their tags, the icons that open windows only while none is open, the
// pack window of flag 1 and its unlock check, the mail icon, damaged wallpaper files, and pictures of the
// desktop with a wallpaper and with the pack window in both languages at two window sizes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopWindow.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/MissionsPacks.h"
#include "game/desktop/WallpaperFile.h"
#include "game/core/Challenges.h"
#include "support/Damage.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;

constexpr std::time_t kStart = 1700000000;  // the profile's creation, and its last daily reward
constexpr std::time_t kTwelveHours = 12 * 3600;
// Tests move time by assigning this value. Advancing the app does not change it, so the time
// between two desktops is exactly what a test sets.
std::time_t g_now = kStart;
std::time_t testClock() { return g_now; }

// Reads in binary mode so that the bytes match the file exactly, because callers look up profile
// fields by their struct offset. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Copies the bytes instead of casting the pointer, since the offset need not be aligned for an
// int32_t. An offset past the end gives 0, so a 0 alone does not prove that the field was in the
// file.
int32_t fileInt(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Drops everything up to the first space of a trace line, so that tests compare only the event
// text. In a line without a space, find returns npos, npos + 1 wraps to 0 and the whole line is
// kept.
std::vector<std::string> fileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

class DesktopHubTest : public DesktopFixture {
protected:
    // The content is copied before the app starts, because start points the app at this folder.
    // Tests can then overwrite wallpapers without touching the shipped files.
    void SetUp() override {
        copyDesktopContent(root_, {"strings", "fonts", "missionsPacks", "jobs", "networks", "wallpapers"}, {"desktop."});
        start("en");
    }
    void TearDown() override { stop(); }

    void start(const std::string& language) {
        startApp(root_.string(), language);
        // The time is set and both clocks are installed before the profile is created, so that its
        // last daily reward is kStart and no reward is due until a test moves g_now.
        g_now = kStart;
        UserProfile::setTimeSource(testClock);
        Desktop::setClock(testClock);
        newProfile();
    }
    // The two time sources are static state that would outlive the fixture, so they are cleared
    // here along with the app.
    void stop() {
        stopApp();
        UserProfile::setTimeSource(nullptr);
        Desktop::setClock(nullptr);
    }

    /// A new profile, silent music, kept on disk: the desktop reads the profile from there.
    static PROFILE_HEADER& newProfile() {
        // Resets the shared profile instance in place, so whatever an earlier step of the test
        // unlocked or earned is gone. The returned header is the live one, and changes made
        // through it need another save to reach the file.
        UserProfile* profile = UserProfile::getInstance();
        profile->initData();
        profile->header().musicOn = 0;
        profile->save();
        return profile->header();
    }
    static void save() { UserProfile::getInstance()->save(); }
    /// A new profile showing wallpaper `number` (1-based; -1 none), unlocked as the game unlocks it.
    static void chooseWallpaper(int number) {
        // Only the blank profile has been written to disk when this returns. Callers must call
        // save afterwards, or the next desktop will not see the selection.
        PROFILE_HEADER& header = newProfile();
        // The unlock array is indexed from 0 and written only for numbers in range, so a test can
        // select 99 without writing outside it.
        if (number >= 1 && number <= profile_limits::kWallpapers) header.wallpaperUnlocked[number - 1] = 1;
        header.selectedWallpaper = number;
    }

    /// Taps the middle of the node called `name` below `root`.
    void tapNode(engine::Node* root, const std::string& name) {
        engine::Node* node = root->findChildByNameRecursive(name);
        // A failed assertion here leaves only this helper. The calling test carries on, and its
        // own checks then fail as well.
        ASSERT_NE(node, nullptr) << name;
        const engine::Rect box = node->getBoundingBox();
        // The bounding box is in the parent's coordinates, so the parent, not the node itself, has
        // to convert its middle to world space.
        const engine::Vec2 middle = node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        app_->tap(middle);
        app_->advance(1);
    }

    static std::vector<engine::Label*> wallpaperLabels(Desktop* desktop) {
        std::vector<engine::Label*> labels;
        // Looks only at direct children of the root and needs both conditions, the tag range and
        // the Label type. The first wallpaper line has tag 801, so the limit must stay below that.
        for (engine::Node* child : desktop->root()->getChildren())
            if (child->getTag() > desktop_hub::kWallpaperRemovedFrom)
                if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        return labels;
    }

    /// Completed challenges in level records of pack 0 until the total is `total`.
    static void completeChallenges(int total) {
        UserProfile* profile = UserProfile::getInstance();
        // Spreads the challenges three to a level and three levels to a mission. For i = 11 that
        // is mission 1, level 0, challenge 2, so a total of 12 fills mission 0 and the first level
        // of mission 1.
        for (int i = 0; i < total; ++i) {
            profile->unlockMission(0, i / 9);  // a level is reached in a mission that is open
            profile->addLevelData(0, i / 9, (i / 3) % 3);
            profile->completeChallenge(0, i / 9, (i / 3) % 3, i % 3);
        }
        // Missions and levels are registered again for each of their challenges, so this also
        // confirms that the repeats cost no completed challenge.
        ASSERT_EQ(profile->totalChallenges(), total);
    }

    void writeWallpaper(int number, const std::string& xml) const {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before a desktop reads it.
        std::ofstream(root_ / wallpaperFileName(number), std::ios::binary | std::ios::trunc) << xml;
    }

    // Must stay declared before root_, whose initializer calls scratch_.path(): members are
    // initialized in declaration order.
    TempDir scratch_;
    fs::path root_ = scratch_.path();
};

// ---- the daily reward ----------------------------------------------------------------------------

TEST(DailyRewardRule, DueFromTwelveHoursOnAndNeverWhenTheClockWentBack) {
    // The boundary itself counts: one second short of twelve hours pays nothing and exactly twelve
    // hours pays. A negative elapsed time stands for a clock that was set back.
    const struct {
        std::time_t elapsed;
        bool due;
    } cases[] = {{0, false}, {kTwelveHours - 1, false}, {kTwelveHours, true}, {3 * kTwelveHours, true},
                 {-kTwelveHours, false}};
    for (const auto& c : cases)
        EXPECT_EQ(desktop_hub::dailyRewardDue(kStart, kStart + c.elapsed), c.due) << c.elapsed;
}

TEST_F(DesktopHubTest, TheDailyRewardIsPaidAtTwelveHoursAndSavedBeforeItsWindowShows) {
    const struct {
        std::time_t elapsed;
        bool paid;
    } cases[] = {{kTwelveHours - 1, false}, {kTwelveHours, true}};  // 11:59:59 and 12:00:00
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The clock must return to kStart before the profile is created. Otherwise the second case
        // would start its twelve hours from the time left over by the first.
        g_now = kStart;
        newProfile();
        g_now = kStart + c.elapsed;
        const fs::path traceFile = root_ / "trace.txt";
        // Opened after newProfile so that the save made there is not in the trace, and closed
        // before the file is read back.
        ASSERT_TRUE(trace::open(traceFile.string()));
        Desktop* desktop = showDesktop();
        trace::close();
        ASSERT_NE(desktop, nullptr);
        const PROFILE_HEADER& header = UserProfile::getInstance()->header();
        EXPECT_EQ(header.bitcoins, c.paid ? 400 : 0);
        EXPECT_EQ(desktop->openWindow(), c.paid ? desktop_hub::kDailyRewardWindow : desktop_hub::kNoWindow);
        EXPECT_EQ(desktop->dailyRewardWindow()->isOpen(), c.paid);
        // Reads the file and not the live header, to show that the reward was written to disk. The
        // paid case must also store the current time as the last reward, which starts the next
        // twelve hours.
        const std::string saved = readFile(UserProfile::saveFilePath());
        EXPECT_EQ(fileInt(saved, offsetof(PROFILE_HEADER, bitcoins)), c.paid ? 400 : 0);
        EXPECT_EQ(fileInt(saved, offsetof(PROFILE_HEADER, lastDailyReward)), int32_t(c.paid ? g_now : kStart));
        const std::vector<std::string> events = fileLines(traceFile);
        if (c.paid) {
            // The order is the point of this check: the save comes before the window opens, so a
            // player who quits while the window is showing keeps the coins.
            EXPECT_EQ(events, (std::vector<std::string>{"daily-reward 400", "profile-save", "window daily open"}));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
    // Built again at once: nothing more.
    Desktop* again = showDesktop();
    EXPECT_EQ(UserProfile::getInstance()->header().bitcoins, 400);
    EXPECT_FALSE(again->dailyRewardWindow()->isOpen());
}

// ---- wallpapers ----------------------------------------------------------------------------------

TEST(WallpaperFile, LinesFollowTheRunningValues) {
    struct Line {
        const char* text;
        // Doubles hold these whole numbers exactly, which is why the checks below can compare for
        // equality. In the extreme case y reaches -4294967295, which a 32-bit integer could not
        // hold.
        double x, y;
        int size;
    };
    // A line's y is the running y minus its index in the file times the running font size. In the
    // pitch case C is the third line, so y is 300 - 2 x 10 = 280. A line is taken when its text
    // attribute is read, so an x written after the text moves only the lines that follow.
    const struct {
        const char* name;
        const char* xml;
        std::vector<Line> lines;
    } cases[] = {
        {"inherited by a later element",
         R"(<Wallpaper><a x="100" y="600" fontsize="30" text="A"/><b text="B"/></Wallpaper>)",
         {{"A", 100, 600, 30}, {"B", 100, 570, 30}}},
        {"defaults", R"(<Wallpaper><a text="A"/><a text="B"/></Wallpaper>)", {{"A", 400, 500, 20}, {"B", 400, 480, 20}}},
        {"attributes act in document order", R"(<Wallpaper><a text="A" x="10"/><a text="B"/></Wallpaper>)",
         {{"A", 400, 500, 20}, {"B", 10, 480, 20}}},
        {"the pitch counts lines over the whole file",
         R"(<Wallpaper><a text="A"/><a fontsize="10" text="B"/><a y="300" text="C"/></Wallpaper>)",
         {{"A", 400, 500, 20}, {"B", 400, 490, 10}, {"C", 400, 280, 10}}},
        {"other nodes and unknown attributes change nothing",
         R"(<Wallpaper><!-- c -->text<a colour="red" text="A"/><?pi?><b><c text="inner"/></b></Wallpaper>)",
         {{"A", 400, 500, 20}}},
        {"an unreadable number reads 0", R"(<Wallpaper><a x="left" y="1e3" text="A"/></Wallpaper>)", {{"A", 0, 0, 20}}},
        {"extreme values stay finite",
         R"(<Wallpaper><a y="-2147483648" fontsize="2147483647" text="A"/><a text="B"/></Wallpaper>)",
         {{"A", 400, -2147483648.0, 2147483647}, {"B", 400, -2147483648.0 - 2147483647.0, 2147483647}}},
        {"another root", R"(<Wallpapers><a text="A"/></Wallpapers>)", {}},
        {"not XML", R"(<Wallpaper><a text="A"></Wallpaper>)", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WallpaperLine> lines = readWallpaper(c.xml);
        // Must stop the test on a mismatch, because the loop indexes the expected lines by the
        // result's size. The trace above adds the case name to the failure.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text);
            EXPECT_EQ(lines[i].x, c.lines[i].x);
            EXPECT_EQ(lines[i].y, c.lines[i].y);
            EXPECT_EQ(lines[i].fontSize, c.lines[i].size);
        }
    }
}

TEST_F(DesktopHubTest, TheChosenWallpaperIsDrawnAndRemovalStopsAtTag849) {
    std::string xml = R"(<Wallpaper><a x="100" y="600" fontsize="30" text="A"/>)";
    // Adds 50 lines to the first, which makes 51 with tags 801 to 851. That is enough to run past
    // the last tag that unloading removes.
    for (int n = 1; n < 51; ++n) xml += "<a fontsize=\"10\" text=\"line " + std::to_string(n) + "\"/>";
    writeWallpaper(3, xml + "</Wallpaper>");
    chooseWallpaper(3);
    save();
    Desktop* desktop = showDesktop();
    std::vector<engine::Label*> labels = wallpaperLabels(desktop);
    ASSERT_EQ(labels.size(), 51u);
    engine::Node* first = desktop->root()->getChildByTag(801);
    auto* a = dynamic_cast<engine::Label*>(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getString(), "A");
    EXPECT_EQ(a->getTTFConfig().fontFilePath, constants::kFontCode);
    EXPECT_EQ(a->getFontSize(), 30.f);
    EXPECT_EQ(a->getTextColor(), engine::Color4B(27, 212, 103, 255));
    EXPECT_EQ(a->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(a->getPosition(), engine::Vec2(100.f, 600.f));
    auto* second = dynamic_cast<engine::Label*>(desktop->root()->getChildByTag(802));
    ASSERT_NE(second, nullptr);
    // The second line keeps x = 100 and the running y of 600 but brings its own size of 10, and
    // that size sets its distance from the first.
    EXPECT_EQ(second->getPosition(), engine::Vec2(100.f, 590.f));  // 600 - 1 x 10

    // Removal ends at tag 849, the 49th line, so a wallpaper with more lines leaves the rest on
    // the desktop. The check below fixes this limit.
    desktop->unloadWallpaper();
    labels = wallpaperLabels(desktop);
    ASSERT_EQ(labels.size(), 2u) << "lines 50 and 51 carry tags 850 and 851";
    EXPECT_EQ(labels[0]->getTag(), 850);
    EXPECT_EQ(labels[1]->getTag(), 851);
}

TEST_F(DesktopHubTest, DamagedWallpaperFilesNeverStopTheDesktop) {
    const int numbers[] = {2, 7};
    // A fixed start makes the damage repeatable, and the increment gives the second file a
    // different sequence from the first.
    uint32_t seed = 801;
    for (int number : numbers) {
        const fs::path file = root_ / wallpaperFileName(number);
        // Read once before the rounds overwrite the file, so that each variant is made from the
        // intact wallpaper and damage does not pile up.
        const std::string original = readFile(file);
        ASSERT_FALSE(original.empty()) << file;
        damage::Damager damager(original, "<line>", seed++);
        for (int round = 0; round < 40; ++round) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << damager.variant(round);
            chooseWallpaper(number);
            save();
            Desktop* desktop = showDesktop();
            ASSERT_NE(desktop, nullptr) << number << " round " << round;
            app_->advance(5);
            // Unloading and loading again runs the same damaged file through a desktop that is
            // already built, not only through its construction.
            desktop->unloadWallpaper();
            desktop->loadWallpaper();
        }
    }
    writeWallpaper(1, R"(<Wallpaper><a fontsize="2147483647" y="-2147483648" text="huge"/></Wallpaper>)");
    chooseWallpaper(1);
    save();
    Desktop* desktop = showDesktop();
    ASSERT_EQ(wallpaperLabels(desktop).size(), 1u);
    // The reader passes a size of 2147483647 through unchanged, as the extreme case of the line
    // test shows. The limit is applied when the label is made.
    EXPECT_EQ(wallpaperLabels(desktop)[0]->getFontSize(), float(desktop_hub::kWallpaperMaxDrawnSize));
    chooseWallpaper(99);  // no such file
    save();
    EXPECT_TRUE(wallpaperLabels(showDesktop()).empty());
}

// ---- icons and windows ---------------------------------------------------------------------------

TEST_F(DesktopHubTest, ANewProfileSeesNoRewardNoWallpaperAndTheMailIconBlinksUntilTheMailIsOpened) {
    Desktop* desktop = showDesktop();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kNoWindow);
    EXPECT_FALSE(desktop->dailyRewardWindow()->isOpen());
    EXPECT_TRUE(wallpaperLabels(desktop).empty());
    engine::Node* mail = desktop->root()->findChildByNameRecursive("buttonDesktopMails");
    ASSERT_NE(mail, nullptr);
    // The blink is a tagged action on the icon, so the tests can ask for it by tag without waiting
    // for the opacity to change.
    EXPECT_NE(mail->getActionByTag(desktop_hub::kMailBlinkTag), nullptr);
    EXPECT_TRUE(desktop->root()->findChildByNameRecursive("buttonDesktopWatch")->isVisible()) << "the transfer is offered";
    app_->advance(20);  // half way through a fade
    EXPECT_LT(mail->getOpacity(), 255);

    tapNode(desktop->root(), "buttonDesktopMails");
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kMailsWindow);
    EXPECT_TRUE(desktop->mailsWindow()->isOpen());
    EXPECT_EQ(UserProfile::getInstance()->header().newMail, 0);
    // The flag is a single byte, so it is read straight from its offset in the saved file.
    EXPECT_EQ(readFile(UserProfile::saveFilePath())[offsetof(PROFILE_HEADER, newMail)], 0) << "saved";
    EXPECT_EQ(mail->getActionByTag(desktop_hub::kMailBlinkTag), nullptr);
    // The tap came while the icon was partly faded, so stopping the action is not enough: the
    // opacity has to be put back to full as well.
    EXPECT_EQ(mail->getOpacity(), 255);
    // Builds a second desktop from the saved profile, which shows that the read state comes back
    // from disk and not just from the first desktop.
    EXPECT_EQ(showDesktop()->root()->findChildByNameRecursive("buttonDesktopMails")->getNumberOfRunningActions(), 0u)
        << "no blinking once read";
}

TEST_F(DesktopHubTest, IconsDoNothingWhileAWindowIsOpenAndResumeWhenItCloses) {
    const fs::path traceFile = root_ / "trace.txt";
    ASSERT_TRUE(trace::open(traceFile.string()));
    Desktop* desktop = showDesktop();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    tapNode(desktop->root(), "buttonDesktopSettings");
    ASSERT_EQ(desktop->openWindow(), desktop_hub::kSettingsWindow);
    ASSERT_TRUE(desktop->settingsWindow()->isOpen());
    EXPECT_EQ(audio->lastEffect(), constants::kSoundButton);

    // Taken after the settings button has played its own sound, so that any later increase comes
    // from a handler that should have done nothing.
    const int sounds = audio->effectsPlayed();
    // The handlers are called directly so that their own check for an open window is tested. The
    // tap on the wallpaper icon further down covers the route through touch input.
    desktop->onTouchAppJobs();
    desktop->onTouchAppMails();
    desktop->onTouchAppWallpapers();
    desktop->onTouchAppSettings();
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kSettingsWindow);
    EXPECT_EQ(audio->effectsPlayed(), sounds) << "no sound either";
    EXPECT_FALSE(desktop->packsWindow()->isVisible());
    EXPECT_FALSE(desktop->mailsWindow()->isOpen());
    EXPECT_FALSE(desktop->wallpapersWindow()->isOpen());
    // The mail handler must give up before it clears the flag, or the icon would count as read
    // without its window having been shown.
    EXPECT_EQ(UserProfile::getInstance()->header().newMail, 1);
    tapNode(desktop->root(), "buttonDesktopWallpaper");  // under the open window
    EXPECT_FALSE(desktop->wallpapersWindow()->isOpen());

    // The search starts at the settings window and not at the root, so that the button found is
    // this window's own.
    tapNode(desktop->settingsWindow(), "buttonClose");
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kNoWindow);
    EXPECT_FALSE(desktop->settingsWindow()->isOpen());
    tapNode(desktop->root(), "buttonDesktopWallpaper");
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kWallpapersWindow);
    trace::close();
    // Only the accepted actions appear. The blocked calls and the blocked tap in between left no
    // event.
    EXPECT_EQ(fileLines(traceFile), (std::vector<std::string>{"window settings open", "window settings close",
                                                              "window wallpapers open"}));
}

TEST_F(DesktopHubTest, FlagOneAndTheJobsIconOpenThePackWindowWithItsUnlockCheck) {
    completeChallenges(12);  // pack 2 needs 12
    save();
    Desktop* desktop = showDesktop(0);
    EXPECT_FALSE(desktop->packsWindow()->isVisible());
    // Building the desktop does not unlock packs, even with enough challenges saved. The check
    // runs when the pack window opens, whether from the icon or from flag 1. Index 1 is the second
    // pack.
    EXPECT_FALSE(UserProfile::getInstance()->packUnlocked(1));
    tapNode(desktop->root(), "buttonDesktopJobs");
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kPacksWindow);
    EXPECT_TRUE(desktop->packsWindow()->isVisible());
    EXPECT_TRUE(UserProfile::getInstance()->packUnlocked(1));
    desktop->packsWindow()->onTouchClose();
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kNoWindow);

    // The first half has already unlocked the pack, so a new profile is needed to show that flag 1
    // triggers the check by itself.
    newProfile();
    completeChallenges(12);
    save();
    desktop = showDesktop(1);
    EXPECT_EQ(Desktop::initialWindow(), 1);
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kPacksWindow);
    EXPECT_TRUE(desktop->packsWindow()->isVisible());
    EXPECT_TRUE(UserProfile::getInstance()->packUnlocked(1)) << "checked at once";

    // A reward due at the same time opens above it; closing it hands the state back to the packs.
    g_now = kStart + kTwelveHours;
    desktop = showDesktop(1);
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kDailyRewardWindow);
    desktop->dailyRewardWindow()->close();
    EXPECT_EQ(desktop->openWindow(), desktop_hub::kPacksWindow);
    EXPECT_TRUE(desktop->packsWindow()->isVisible());
    desktop->packsWindow()->selectPack(0);
    app_->advance(30);
    bool jobs = false;
    // Finds the jobs screen by its type among the scene's direct children. The 30 updates before
    // it give the change of screen time to happen.
    for (engine::Node* child : app_->scene()->getChildren()) jobs = jobs || dynamic_cast<Jobs*>(child);
    EXPECT_TRUE(jobs) << "a chosen pack leads to its jobs";
}

// ---- pictures -----------------------------------------------------------------------------------

/// Pixels of the desktop's text green inside the band of the screen where the wallpaper lies (between the
/// icon column on the left and the transfer icon on the right).
int wallpaperPixels(const std::vector<uint8_t>& rgba, int width, int height) {
    int count = 0;
    // The bounds are fractions, so the same band works at both window sizes. At 1136 x 640 it
    // covers rows 80 to 559 and columns 324 to 972.
    for (int y = height / 8; y < height * 7 / 8; ++y)
        for (int x = width * 2 / 7; x < width * 6 / 7; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The text colour 27, 212, 103 passes all three tests: 212 is above 120, above 27 + 60
            // and above 103 + 30. White and grey fail because green must exceed the other
            // channels. The sums are computed as int, so they cannot wrap at 255.
            if (p[1] > 120 && p[1] > p[0] + 60 && p[1] > p[2] + 30) ++count;
        }
    return count;
}

// Reuses the hub fixture, so SetUp has already started the app in English before the parameters
// (language, width, height) are read.
class DesktopHubPicturesTest : public DesktopHubTest,
                               public ::testing::WithParamInterface<std::tuple<const char*, int, int>> {};

TEST_P(DesktopHubPicturesTest, TheDesktopReadsWellWithAWallpaperAndWithThePackWindow) {
    const auto [language, width, height] = GetParam();
    const struct {
        const char* name;
        int wallpaper;
        int initialWindow;
    } pictures[] = {{"desktop", -1, 0}, {"wallpaper3", 3, 0}, {"wallpaper5", 5, 0}, {"packs", 7, 1}};
    // Must match the position of the packs entry in the table above, because the loop picks its
    // special check by index.
    constexpr int kPacksPicture = 3;
    for (int i = 0; i < int(std::size(pictures)); ++i) {
        const auto& picture = pictures[i];
        // The app from SetUp or from the previous picture has to be stopped before start can bring
        // up the chosen language. Starting again also resets the clock, so no reward window covers
        // the picture.
        stop();
        start(language);
        // Without a renderer there are no pixels to check, so the test is skipped with the
        // renderer's message instead of failing.
        if (!app_->startRenderer(width, height)) GTEST_SKIP() << app_->error();
        chooseWallpaper(picture.wallpaper);
        save();
        Desktop* desktop = showDesktop(picture.initialWindow);
        app_->advance(60);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        ASSERT_EQ(w, width);
        // Language and size are part of the name, so the four parameter sets do not overwrite each
        // other's pictures.
        const fs::path file = test_pictures::folder("zembrak-desktop-screens") / ("hub_" + std::string(picture.name) + "_" + language + "_" +
                                                 std::to_string(width) + "x" + std::to_string(height) + ".png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        const int green = wallpaperPixels(rgba, w, h);
        // The two limits lie far apart: fewer than 50 green pixels counts as an empty desktop and
        // more than 1500 as drawn text, so small differences in glyph edges do not decide the
        // result.
        if (i == kPacksPicture)
            EXPECT_TRUE(desktop->packsWindow()->isVisible());  // over the wallpaper, so its green counts too
        else if (picture.wallpaper < 0)
            EXPECT_LT(green, 50) << "the plain desktop leaves its middle empty";
        else
            EXPECT_GT(green, 1500) << picture.name << ": the wallpaper's lines are drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, DesktopHubPicturesTest,
                         ::testing::Values(std::make_tuple("en", 1136, 640), std::make_tuple("es", 1136, 640),
                                           std::make_tuple("en", 1334, 750), std::make_tuple("es", 1334, 750)));

}  // namespace
