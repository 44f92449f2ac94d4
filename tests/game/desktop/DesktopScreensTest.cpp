// The pack window, the jobs list and the consoles as scenes on the shipped content: what a new
// profile sees, the unlock by total challenges, a locked pack, a short or missing jobs file, the
// scan's lines and the consoles' end actions; damaged copies of every file they read (and of the
// avatar and wallpaper lists); and pictures of each screen in both languages at two window sizes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/level/GameMap.h"
#include "engine/render/SpriteFrame.h"
#include "game/desktop/ConsoleDesktop.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/turn/ConsoleLoadLevel.h"
#include "game/desktop/ConsoleNmap.h"
#include "game/desktop/DebriefScreenAvatar.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/MissionsPacks.h"
#include "game/story/DesktopFeatured.h"
#include "game/core/Challenges.h"
#include "support/Damage.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TestApp;

// Reads the whole file as raw bytes, without newline translation. A file that cannot be opened
// yields an empty string, not an error, so callers check the result for emptiness before they use
// it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Holds an app running on the shipped content in English. The derived fixtures replace SetUp and
// call start() themselves, one with a scratch copy of the content and one with a new app for each
// picture.
class DesktopScreensTest : public DesktopFixture {
protected:
    void SetUp() override { start(ZEMBRAK_ASSETS, "en"); }

    void start(const std::string& root, const std::string& language) { startApp(root, language); }

    /// Completed challenges in level records of pack 0 until the total is `total`.
    static void completeChallenges(int total) {
        UserProfile* profile = UserProfile::getInstance();
        // Spreads the challenges three to a level and three levels to a mission: i = 11 gives
        // mission 11 / 9 = 1, level (11 / 3) % 3 = 0 and challenge 11 % 3 = 2. Each call starts
        // again at i = 0, so a later call with a larger total repeats the earlier completions.
        for (int i = 0; i < total; ++i) {
            profile->addLevelData(0, i / 3 / 3, (i / 3) % 3);
            profile->completeChallenge(0, i / 3 / 3, (i / 3) % 3, i % 3);
        }
        // Holds after a call with 11 followed by one with 12, so completing a challenge again must
        // not count twice. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(profile->totalChallenges(), total);
    }
};

TEST_F(DesktopScreensTest, ANewProfileSeesTheFirstPacksFirstMissionOpenAndTheOthersLocked) {
    show(Jobs::createScene());
    Jobs* jobs = first<Jobs>();
    ASSERT_NE(jobs, nullptr);
    ASSERT_EQ(jobs->jobs().size(), 6u);
    for (int k = 0; k < 6; ++k) {
        engine::ui::Button* button = jobs->missionButton(k);
        ASSERT_NE(button, nullptr) << k;
        // Button names count from 1 while missionButton() counts from 0, so index 0 is
        // "buttonFile1".
        EXPECT_EQ(button->getName(), "buttonFile" + std::to_string(k + 1));
        if (k == 0) continue;  // selected, so enabled whatever its lock
        EXPECT_FALSE(button->isEnabled()) << k;
        // 102 is 40 percent of the full opacity of 255, the dimming of a locked entry.
        EXPECT_EQ(button->getOpacity(), 102) << k;
    }
    // selectedButton() counts from 1, unlike header().currentMission and the index of
    // missionButton().
    EXPECT_EQ(jobs->selectedButton(), 1);
    EXPECT_EQ(jobs->missionButton(0)->getOpacity(), 255);
    auto* name = app_->find<engine::ui::Text>("labelMissionName");
    auto* challenges = app_->find<engine::ui::Text>("labelChallenges");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(challenges, nullptr);
    EXPECT_EQ(name->getString(), "LOCKSMITH");
    EXPECT_EQ(challenges->getString(), "0/8");  // 2 + 3 + 3 slots over the mission's three levels
    auto* description = app_->find<engine::ui::ListView>("listViewDescription");
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->getItems().size(), 1u);
    EXPECT_NE(description->getItems()[0]->getChildByName("labelDescriptionJob"), nullptr);
}

TEST_F(DesktopScreensTest, ChoosingAMissionSelectsItAndDescribesIt) {
    UserProfile::getInstance()->unlockMission(0, 1);
    show(Jobs::createScene());
    Jobs* jobs = first<Jobs>();
    ASSERT_NE(jobs, nullptr);
    // The handler gets the button itself, so it must work out the mission from the button: index 1
    // becomes selected button 2 and mission 1. Mission 1 is unlocked before the scene is made,
    // because otherwise its button would be disabled.
    jobs->onTouchbuttonMission(jobs->missionButton(1));
    EXPECT_EQ(jobs->selectedButton(), 2);
    EXPECT_EQ(UserProfile::getInstance()->header().currentMission, 1);
    // Choosing another mission has to recolour two buttons: the one left goes back to green and
    // the chosen one turns near-white. Without the first check two buttons could look selected.
    EXPECT_EQ(jobs->missionButton(0)->getColor(), constants::kColorGreen);
    EXPECT_EQ(jobs->missionButton(1)->getColor(), constants::kColorNearWhite);
    EXPECT_EQ(app_->find<engine::ui::Text>("labelMissionName")->getString(), "NIGHT SHIFT");
}

TEST_F(DesktopScreensTest, AShortOrMissingJobsFileLeavesAWorkingScreen) {
    // A reference into the live profile, so the checks below see what the screen writes back and
    // the assignments reach the next screen without a save.
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    header.currentMission = 9;  // the file lists six
    show(Jobs::createScene());
    EXPECT_EQ(first<Jobs>()->selectedButton(), 6);
    // The index past the end is moved to the last of the six missions, 5, and stored in the
    // profile. Code that later reads currentMission therefore gets a mission the file lists.
    EXPECT_EQ(header.currentMission, 5);

    header.currentPack = 7;  // no such pack: nothing to list
    show(Jobs::createScene());
    Jobs* empty = first<Jobs>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->jobs().empty());
    // With no jobs no mission button is built at all, so screen code that expects buttonFile1 has
    // to cope with null. Back must stay usable, or the player would be stuck on an empty screen.
    EXPECT_EQ(app_->find("buttonFile1"), nullptr);
    auto* back = app_->find<engine::ui::Button>("buttonBack");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(app_->find("buttonStartNow")->isVisible());
    empty->onTouchBack();
    app_->advance(30);
    EXPECT_NE(app_->find("buttonDesktopJobs"), nullptr) << "back leads to the desktop";
}

TEST_F(DesktopScreensTest, APackUnlocksWhenTheTotalReachesItsNeedAndOpensAfterItsCounterBlinks) {
    completeChallenges(11);
    show(engine::Scene::create());
    MissionsPacks* window = MissionsPacks::create();
    app_->scene()->addChild(window);
    // enabled() compares the total with each pack's need, so it has to be called again once the
    // total has changed. The first call, at 11, must leave pack 1 locked, and the second, at 12,
    // unlocks it and writes the save file.
    window->enabled();
    UserProfile* profile = UserProfile::getInstance();
    EXPECT_FALSE(profile->packUnlocked(1)) << "11 of 12";
    EXPECT_EQ(app_->find<engine::ui::Text>("labelGliderTotal")->getString(), "11");

    completeChallenges(12);
    window->enabled();
    EXPECT_TRUE(profile->packUnlocked(1));
    EXPECT_EQ(profile->levelData(1, 0, 0).pack, 1) << "the pack's first level is reachable";
    EXPECT_TRUE(fs::exists(UserProfile::saveFilePath()));
    engine::Node* pack2 = window->root()->findChildByNameRecursive("buttonPack2");
    ASSERT_NE(pack2, nullptr);
    // The profile already holds the pack as unlocked, but its button still shows the lock. The
    // picture changes only after the counter's blinking, which starts from packProgressPending.
    EXPECT_TRUE(pack2->getChildByName("spritePackLocked")->isVisible());
    // Set after enabled() has returned, so the window must notice the flag while frames run. Six
    // fades of 0.5 s take 180 frames at 60 a second, and 10 more leave room for the last change.
    // The flag must be back at 0 afterwards, or the blinking would be due again.
    profile->temporalHeader().packProgressPending = 1;
    app_->advance(3 * 60 + 10);  // six fades of 0.5 s
    EXPECT_FALSE(pack2->getChildByName("spritePackLocked")->isVisible());
    EXPECT_TRUE(pack2->getChildByName("spritePackUnlocked")->isVisible());
    EXPECT_EQ(profile->temporalHeader().packProgressPending, 0);
}

TEST_F(DesktopScreensTest, ALockedPackOnlyBlinksTheGliderAndAnOpenOneLeadsToItsJobs) {
    show(engine::Scene::create());
    MissionsPacks* window = MissionsPacks::create();
    app_->scene()->addChild(window);
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // A value other than the default, so that a locked pack which wrongly reset the mission would
    // show. Choosing the open pack 0 below does change it, to 0, the mission where a new profile
    // stands.
    header.currentMission = 3;
    window->selectPack(2);
    EXPECT_EQ(header.currentPack, 0);
    EXPECT_EQ(header.currentMission, 3);
    EXPECT_GT(app_->find("gliderLogo")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(app_->find<engine::ui::Text>("labelName")->getString(), "FIRST CONTACT");

    window->selectPack(0);
    EXPECT_EQ(header.currentMission, 0);
    app_->advance(30);
    EXPECT_NE(first<Jobs>(), nullptr);
}

TEST_F(DesktopScreensTest, TheScanListsEveryDeviceAndOpensTheLevelAfterTheLastEntry) {
    show(ConsoleNmap::createScene());
    ConsoleNmap* console = first<ConsoleNmap>();
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->devices().size(), 3u);
    // Taken before the scan runs, as the base for counting the lines that the devices add to the
    // script.
    const int scriptLines = int(console->lines().size());
    ASSERT_GT(scriptLines, 0);
    while (!console->sequence().ended() && app_->frame() < 60 * 60) app_->advance(1);
    // The loop above also stops at frame 3600, so a scan that never ends fails here and does not
    // hang the test run.
    ASSERT_TRUE(console->sequence().ended());
    // The script's own lines plus nine for the three devices checked above.
    EXPECT_EQ(console->printedLines(), scriptLines + 9);
    auto* list = dynamic_cast<engine::ui::ListView*>(console->root()->findChildByNameRecursive("listViewConsole"));
    ASSERT_NE(list, nullptr);
    // Five pairs of upper-case hex digits with a colon and a sixth without one, then the device's
    // name in brackets. The digits are matched by shape, so the test does not depend on the
    // address the console prints.
    const std::regex mac("MAC Address:([0-9A-F]{2}:){5}[0-9A-F]{2} \\(FILESERVER\\)");
    // A list item is a container and the text is its first child. The cast gives null if that
    // layout changes, which the assertion below reports.
    auto* last = dynamic_cast<engine::ui::Text*>(list->getItems().back()->getChildren().front());
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(std::regex_match(last->getString(), mac)) << last->getString();
    app_->advance(2 * 60);
    EXPECT_EQ(first<ConsoleNmap>(), nullptr);
    EXPECT_EQ(UserProfile::getInstance()->header().currentLevel, 0);
}

TEST_F(DesktopScreensTest, SpaceHurriesAConsoleThatNoTouchDoes) {
    show(ConsoleLoadLevel::createScene());
    ConsoleLoadLevel* console = first<ConsoleLoadLevel>();
    ASSERT_NE(console, nullptr);
    app_->advance(5);
    // The tap lands in the middle of the 1136 by 640 design area. After it 20 more frames pass
    // with a single line printed, whereas a hurried console would have printed several.
    app_->tap(568, 320);
    app_->advance(20);
    EXPECT_EQ(console->printedLines(), 1) << "a tap does not hurry";
    app_->key("Space");
    // Hurried, the console needs at most two frames a line, and two frames are added for the end
    // of the sequence.
    app_->advance(int(console->lines().size()) * 2 + 2);
    EXPECT_TRUE(console->sequence().ended());
}

// While it types, the loading console loads what the level draws with, one sheet a frame.
TEST_F(DesktopScreensTest, TheLoadingConsoleLoadsTheLevelsSheetsWhileItTypes) {
    show(ConsoleLoadLevel::createScene());
    ConsoleLoadLevel* console = first<ConsoleLoadLevel>();
    ASSERT_NE(console, nullptr);
    const std::vector<std::string> sheets = level_map::levelSheets(UserProfile::getInstance()->header());
    // Some sheet must still be waiting at the start, or the check for 0 below would prove nothing
    // about loading.
    ASSERT_GT(console->sheetsToLoad(), 0);
    // One frame for each sheet and three to spare. Loading several sheets in one frame would also
    // pass, but skipping frames between sheets would not.
    app_->advance(int(sheets.size()) + 3);
    EXPECT_EQ(console->sheetsToLoad(), 0);
    for (const std::string& sheet : sheets)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    EXPECT_FALSE(console->sequence().ended()) << "all before the console has finished typing";
}

TEST_F(DesktopScreensTest, TheEpisodeConsoleDeliversItsMissionsMailAndTheDesktopConsoleStops) {
    show(ConsoleLoadDesktop::createScene(1, 1, 0));
    EXPECT_EQ(ConsoleLoadDesktop::pack(), 1);
    ConsoleLoadDesktop* console = first<ConsoleLoadDesktop>();
    ASSERT_NE(console, nullptr);
    console->hurry();
    // Two frames a line and two for the end, then 70 frames, which cover the 60 of the fade and
    // leave ten for the next scene to start.
    app_->advance(int(console->lines().size()) * 2 + 2 + 70);  // the script, then the 1 s fade
    EXPECT_TRUE(UserProfile::getInstance()->mailExists(1));
    EXPECT_NE(first<DesktopFeatured>(), nullptr) << "the mission's story episode";
    EXPECT_EQ(ConsoleLoadDesktop::storyMail(3, 1), 2);
    EXPECT_EQ(ConsoleLoadDesktop::storyMail(0, 0), 0);

    show(engine::Scene::create());
    ConsoleDesktop* panel = ConsoleDesktop::create();
    app_->scene()->addChild(panel);
    // end() tells whether the script has run out. The panel sits in a plain scene and leads
    // nowhere by itself, so its owner has to ask.
    EXPECT_FALSE(panel->end());
    panel->hurry();
    app_->advance(int(panel->lines().size()) * 2 + 2);
    EXPECT_TRUE(panel->end());
}

// ---- damaged files ----------------------------------------------------------------------------

class DamagedDesktopFilesTest : public DesktopScreensTest {
protected:
    void SetUp() override {
        // With an empty path the copies and the damaged files would land relative to the working
        // directory. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_FALSE(scratch_.empty());
        copyDesktopContent(scratch_, {"strings", "jobs", "missionsPacks", "networks", "consoles", "fonts", "avatars",
                                      "wallpapers"},
                           {"desktop."});
        start(scratch_.string(), "en");
    }
    // Must stay declared before scratch_, since members are initialised in declaration order and
    // scratch_ takes its path from this object.
    TempDir scratchDir_;
    fs::path scratch_ = scratchDir_.path();
};

TEST_F(DamagedDesktopFilesTest, DamagedFilesNeverStopAScreen) {
    // One file to damage, the element the damager works with, and the screen to open on the
    // result. The screen is a function because it must be built anew after every write; the same
    // network file appears twice, once for each screen that reads it.
    struct Target {
        const char* file;
        const char* nest;
        std::function<engine::Scene*()> screen;
    };
    const Target targets[] = {
        {"missionsPacks/missionsPacks_EN.xml", "<Pack>",
         [] {
             engine::Scene* scene = engine::Scene::create();
             MissionsPacks* window = MissionsPacks::create();
             window->enabled();
             window->selectPack(1);
             scene->addChild(window);
             return scene;
         }},
        {"jobs/pack1/jobs_EN.xml", "<Job>", [] { return Jobs::createScene(); }},
        {"networks/pack1/mission1/network.xml", "<Device>", [] { return Jobs::createScene(); }},
        {"networks/pack1/mission1/network.xml", "<Device>", [] { return ConsoleNmap::createScene(); }},
        {"consoles/nmap.xml", "<line>", [] { return ConsoleNmap::createScene(); }},
        {"avatars/avatars.xml", "<Avatar>", [] { return DebriefScreenAvatar::createScene(); }},
        {"wallpapers/wallpapers.xml", "<wallpaper>", [] { return Desktop::createScene(0); }},
        {"consoles/inyectTools.xml", "<line>",
         [] {
             engine::Scene* scene = engine::Scene::create();
             scene->addChild(ConsoleDesktop::create());
             return scene;
         }},
    };
    // Each target gets its own fixed seed, 61 for the first and 68 for the eighth.
    uint32_t seed = 61;
    for (const Target& target : targets) {
        const std::string original = readFile(scratch_ / target.file);
        ASSERT_FALSE(original.empty()) << target.file;
        damage::Damager damager(original, target.nest, seed++);
        for (int round = 0; round < 40; ++round) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the screen below opens the file.
            std::ofstream(scratch_ / target.file, std::ios::binary | std::ios::trunc) << damager.variant(round);
            // Starts every round from a fresh profile, so that nothing a damaged file left in it
            // reaches the next round. The music setting and the mission have to be set after this
            // reset.
            UserProfile::getInstance()->initData();
            UserProfile::getInstance()->header().musicOn = 0;
            // Runs over 0 to 7, so missions 6 and 7, beyond the six shipped ones, meet damaged
            // files too.
            UserProfile::getInstance()->header().currentMission = round % 8;
            show(target.screen());
            app_->advance(40);
            ASSERT_NE(app_->scene(), nullptr) << target.file << " round " << round;
        }
        // Puts the file back so that the next target is tested with one damaged file at a time.
        // The network file needs this most, because its second entry reads it again as the
        // original.
        std::ofstream(scratch_ / target.file, std::ios::binary | std::ios::trunc) << original;
    }
}

// ---- pictures -----------------------------------------------------------------------------------

class DesktopPicturesTest : public DesktopScreensTest,
                            public ::testing::WithParamInterface<std::tuple<const char*, int, int>> {
protected:
    void SetUp() override {}  // each picture starts its own app
};

TEST_P(DesktopPicturesTest, EveryScreenIsDrawnWithItsTexts) {
    const auto [language, width, height] = GetParam();
    struct Screen {
        const char* name;
        std::function<engine::Scene*()> make;
        // Frames to run before the picture is taken; the consoles get more because their lines
        // appear over time.
        int frames;
    };
    const Screen screens[] = {
        {"packs",
         [] {
             engine::Scene* scene = Desktop::createScene(0);
             MissionsPacks* window = MissionsPacks::create();
             window->enabled();
             // Order 10 draws the pack window above the desktop's own nodes.
             scene->addChild(window, 10);
             return scene;
         },
         60},
        {"jobs", [] { return Jobs::createScene(); }, 30},
        {"nmap", [] { return ConsoleNmap::createScene(); }, 340},  // two devices scanned
        {"loadlevel", [] { return ConsoleLoadLevel::createScene(); }, 150},
        {"loaddesktop", [] { return ConsoleLoadDesktop::createScene(0, 5, 1); }, 130},
        {"consoledesktop",
         [] {
             engine::Scene* scene = engine::Scene::create();
             scene->addChild(ConsoleDesktop::create());
             return scene;
         },
         400},
    };
    for (const Screen& screen : screens) {
        start(ZEMBRAK_ASSETS, language);
        // Skipping returns from the whole test, so without a renderer no later screen is tried
        // either.
        if (!app_->startRenderer(width, height)) GTEST_SKIP() << app_->error();
        // The profile is filled before the scene is built, so the screens show some progress. Five
        // challenges stay below the 12 that pack 1 needs, so the packs picture still has a locked
        // pack.
        UserProfile::getInstance()->unlockMission(0, 1);
        completeChallenges(5);
        show(screen.make());
        app_->advance(screen.frames);
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app_->readPixels(w, h);
        ASSERT_EQ(w, width);
        // Language and size are part of the name, as in jobs_en_1136x640.png, so the four
        // parameter sets do not overwrite each other's pictures.
        const fs::path file = test_pictures::folder("zembrak-desktop-screens") / (std::string(screen.name) + "_" + language + "_" +
                                                 std::to_string(width) + "x" + std::to_string(height) + ".png");
        EXPECT_TRUE(engine::writePng(file.string(), rgba.data(), w, h)) << file;
        // A screen can have the right nodes and still draw no text, for example with a font that
        // fails to load; this count catches that.
        EXPECT_GT(test_pictures::textPixels(rgba), 500) << screen.name << ": no text drawn";
        // Ends this app before the next pass starts one, since every picture needs its own
        // renderer and profile.
        stopApp();
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, DesktopPicturesTest,
                         ::testing::Values(std::make_tuple("en", 1136, 640), std::make_tuple("es", 1136, 640),
                                           std::make_tuple("en", 1334, 750), std::make_tuple("es", 1334, 750)));

}  // namespace
