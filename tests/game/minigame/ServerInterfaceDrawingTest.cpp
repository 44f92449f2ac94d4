// The hacking screen drawn on the shipped layout and sheet by the software renderer, 1136 x 640: a
// wrong code flashes red, the dragged tile shows under the finger above everything, the clock turns
// red in its last ten seconds, and the won game types its green label over the faded grid. With ZEMBRAK_SCREENSHOT_DIR set, the
// frames are also written there as PNG files to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MinigameScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/desktop/Desktop.h"
#include "support/TestApp.h"

using engine::Vec2;
using namespace minigame_test;

namespace {

// Plays the hacking screen undrawn up to the moment of interest, then draws one frame and judges
// it by counting pixels in a small box around the spot that should have changed. SetUp starts the
// offscreen renderer, renews the profile and adds a screen that is not opened yet; the tests open
// it and move it on with runFrame and runUntil. The pixel helpers and keepPicture read the last
// drawn frame, so a test has to run a frame with drawing on before it looks.
constexpr int kWidth = 1136;
constexpr int kHeight = 640;

class ServerInterfaceDrawingTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp, so without a renderer the screen stays null and the test body
    // does not run, though TearDown still does. The profile and the string tables are destroyed
    // before use so that nothing an earlier test left in them survives. With the tutorial flag
    // cleared, a game goes from its entry animation straight to play.
    void SetUp() override {
        if (!app.startRenderer(kWidth, kHeight)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
        Desktop::addContentSearchPaths();
        engine::setDeviceLanguageOverride("en");
        engine::AudioEngine::getInstance()->init(true);
        LocalizationManager::destroyInstance();
        UserProfile::destroyInstance();
        UserProfile::getInstance()->initData();
        UserProfile::getInstance()->header().musicOn = 0;
        UserProfile::getInstance()->header().minigameTutorial = 0;
        scene = app.runScene();
        screen = ServerInterface::create();
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
    }
    void TearDown() override {
        UserProfile::destroyInstance();
        LocalizationManager::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::setDeviceLanguageOverride("");
    }

    using Pixel = engine_test::TestApp::Pixel;
    struct Rect {
        float x, y, width, height;
    };

    /// The pixels of a box of design points in the last drawn frame, read back once.
    std::vector<Pixel> pixels(const Rect& r) const {
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app.view()->readPixels(w, h);
        std::vector<Pixel> out;
        // With y counted from the bottom, y 0 is row 639 and y 639 is row 0. Points outside the
        // picture are left out, so a box over the edge gives fewer pixels; the same box still
        // gives the same pixels in the same order, which lets changedPixels compare by index.
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const int row = kHeight - 1 - y;  // pixel rows count from the top
                if (x < 0 || row < 0 || x >= w || row >= h) continue;
                const uint8_t* q = &rgba[(size_t(row) * size_t(w) + size_t(x)) * 4];
                out.push_back({q[0], q[1], q[2], q[3]});
            }
        }
        return out;
    }
    template <typename F>
    int countPixels(const Rect& r, F test) const {
        int n = 0;
        for (const Pixel& p : pixels(r)) n += test(p) ? 1 : 0;
        return n;
    }
    // Adds up the differences of the three colours and ignores alpha: 15 in each makes 45 and
    // counts, 13 in each makes 39 and does not.
    static int changedPixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 40 ? 1 : 0;
        return n;
    }

    void keepPicture(const std::string& name) const {
        const char* dir = std::getenv("ZEMBRAK_SCREENSHOT_DIR");
        if (!dir) return;
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = app.view()->readPixels(w, h);
        EXPECT_TRUE(engine::writePng(std::string(dir) + "/" + name, rgba.data(), w, h)) << name;
    }

    engine_test::TestApp app{ZEMBRAK_ASSETS};
    engine::Scene* scene = nullptr;
    ServerInterface* screen = nullptr;
};

TEST_F(ServerInterfaceDrawingTest, AWrongCodeFlashesRedAndAHeldTileIsDrawnUnderTheFinger) {
    open(screen);
    // When its limit passes in vain runUntil returns 601, so the comparison with 600 catches the
    // timeout.
    ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Playing; }, 600), 600);
    const int target = screen->game().targetCode(0);
    const int wrong = gridTileWhere(screen, [target](int code) { return code != target; });
    ASSERT_GE(wrong, 0);
    const Vec2 slot = gatheredSlotCentre(screen, 0);
    const Rect slotBox{slot.x - 80.f, slot.y - 32.f, 160.f, 64.f};
    drag(screen, onScreen(screen->gridTile(wrong)), slot);
    // drag() ends on the release and runs no frame after it, so the flash starts within these
    // frames. Eleven only move it on; the twelfth is drawn for the pixel count.
    for (int i = 0; i < 11; ++i) runFrame(screen);
    runFrame(screen, true);  // 0.2 s: the tint has reached red
    keepPicture("minigame-mismatch.png");
    EXPECT_GT(countPixels(slotBox, [](Pixel p) { return p.r > 140 && p.g < 60 && p.b < 60; }), 150) << "a red frame";

    // A tile held between the slots is drawn above the layout.
    const Vec2 held(200.f, 330.f);
    const Rect heldBox{held.x - 70.f, held.y - 28.f, 140.f, 56.f};
    // Taken from the frame drawn for the flash, before the tile is picked up. The release waits
    // until after the comparison, because the tile has to be held while the frame is drawn.
    const std::vector<Pixel> before = pixels(heldBox);
    input().touchBegan(onScreen(screen->gridTile(wrong)));
    input().touchMoved(held);
    runFrame(screen, true);
    keepPicture("minigame-playing.png");
    EXPECT_GT(changedPixels(before, pixels(heldBox)), 1000) << "the dragged tile";
    input().touchEnded(held);
}

TEST_F(ServerInterfaceDrawingTest, AfterTheTutorialAWonGameTypesItsGreenLabelOverTheFadedGrid) {
    // Has to be set before open(), since SetUp cleared it.
    UserProfile::getInstance()->header().minigameTutorial = 1;
    open(screen);
    ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Tutorial; }, 600), 600);
    // With the drawn frame these are 141 frames, 2.35 s: past the first second of waiting and 1.35
    // s into the 2 s move.
    for (int i = 0; i < 140; ++i) runFrame(screen);  // the tutorial tile on its way to the first slot
    runFrame(screen, true);
    keepPicture("minigame-tutorial.png");
    ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Playing; }, 600), 600);

    for (int slot = 0; slot < minigame_rules::kSlots; ++slot) ASSERT_TRUE(gather(screen, slot)) << slot;
    ASSERT_EQ(screen->state(), MinigameState::Hacked);
    // "ACCESS GRANTED": 14 characters at 0.1 s.
    for (int i = 0; i < 90; ++i) runFrame(screen);
    // 91 frames are about 1.5 s, more than the 1.3 s the last letter needs after the first.
    runFrame(screen, true);
    keepPicture("minigame-won.png");
    const Rect middle{500.f, 300.f, 440.f, 40.f};
    EXPECT_GT(countPixels(middle, [](Pixel p) { return p.g > 150 && p.r < 90 && p.b < 150; }), 500)
        << "green letters where the grid was";
}

TEST_F(ServerInterfaceDrawingTest, TheClockTurnsRedInItsLastTenSeconds) {
    open(screen);
    ASSERT_LE(runUntil(screen, [&] { return screen->state() == MinigameState::Playing; }, 600), 600);
    runFrame(screen, true);
    const engine::ui::Text* timer = screen->label(server_interface::kLabelTimer1);
    ASSERT_NE(timer, nullptr);
    const Vec2 clock = timer->convertToWorldSpace(Vec2(0.f, timer->getContentSize().height * 0.5f));
    // A strip one pixel high through the middle of the label, hence the low threshold of 5 red
    // pixels at the end.
    const Rect clockBox{clock.x, clock.y, timer->getContentSize().width, 1.f};
    // Reads the picture anew on each call, so it judges whichever frame was drawn last.
    auto redPixels = [&] { return countPixels(clockBox, [](Pixel p) { return p.r > 150 && p.g < 90; }); };
    EXPECT_EQ(redPixels(), 0);
    // From 59 s down to 9 takes about 50 s, or 3000 frames, within the limit of 3600. They are not
    // drawn; the next one is.
    ASSERT_LE(runUntil(screen, [&] { return timer->getString() == "00:09"; }, 60 * 60), 60 * 60);
    runFrame(screen, true);
    keepPicture("minigame-last-seconds.png");
    EXPECT_GT(redPixels(), 5);
}

}  // namespace
