// The network map screen on the first pack's own networks: what the opening shows and animates for the
// levels the profile has reached, a tap that selects a device and a second that starts its level with
// its challenge ids, a device without a level map that cannot start, and a picture of mission 1's map.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/desktop/Network.h"
#include "game/world/MapConnections.h"
#include "game/turn/Gameplay.h"
#include "support/LevelFixture.h"
#include "support/TestApp.h"

using engine::Vec2;

namespace {

constexpr int kOpeningFrames = 100;  // the 1.5 s camera travel and a little more

class NetworkSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useLevels(LevelFiles::Shipped);
    }

    // Builds the screen and hands back its map. The result is null when there is no scene or its
    // first child is not a Network, so tests that use the map assert on it first.
    NetworkMap* open(int pack, int mission) {
        runNewScene([&] { return Network::createScene(pack, mission); });
        Network* network = scene ? dynamic_cast<Network*>(scene->getChildren().front()) : nullptr;
        return network ? network->map() : nullptr;
    }

    // Records progress in the first mission of the first pack, the one that `open(0, 0)` shows. It
    // has to run before `open`, because the opening is chosen from the profile as it stands then.
    static void reach(int level, bool completed) {
        UserProfile::getInstance()->addLevelData(0, 0, level);
        if (completed) UserProfile::getInstance()->addLevelData(0, 0, level);  // a second call completes it
    }

    static void tapDevice(NetworkMap* map, int index) {
        // The icon's position is in the map's own space. Converting it at each tap keeps the touch
        // on the icon after the camera has moved the map.
        const Vec2 at = map->tileMap()->convertToWorldSpace(map->devices()[size_t(index)]->icon()->getPosition());
        engine::EventDispatcher& touches = engine::Director::getInstance()->getEventDispatcher();
        touches.touchBegan(at);
        // One frame passes between press and release, and the point stays the same, so the gesture
        // counts as a tap and not as a drag.
        advance(1);
        touches.touchEnded(at);
        advance(1);
    }
};

TEST_F(NetworkSceneTest, WithTheFirstLevelReachedOnlyItsDeviceShowsAndIsSelected) {
    reach(0, false);
    NetworkMap* map = open(0, 0);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->devices().size(), 3u);
    EXPECT_EQ(map->devices()[0]->nameLabel()->getString(), "GATEWAY-01");
    EXPECT_EQ(map->devices()[0]->challengeCount(), 2);  // ids 0, 7, -1
    advance(kOpeningFrames);
    EXPECT_TRUE(map->devices()[0]->isVisible());
    EXPECT_FALSE(map->devices()[1]->isVisible());
    EXPECT_FALSE(map->devices()[2]->isVisible());
    EXPECT_EQ(map->selectedTile(), map->devices()[0]->tileCoordinate());
    EXPECT_TRUE(map->path()->levelSelector()->isVisible());
    EXPECT_EQ(map->path()->stepCount(), 0) << "no cable drawn";
    // The icon's centre came to the centre of the window.
    const Vec2 icon = map->tileMap()->convertToWorldSpace(map->devices()[0]->icon()->getPosition());
    // 568 is half of a window 1136 wide; the tolerance of 2 leaves room for rounding in the
    // camera's travel.
    EXPECT_NEAR(icon.x, 568.f, 2.f);
}

TEST_F(NetworkSceneTest, ANewlyReachedDeviceAppearsWhenItsCableHasDrawnItself) {
    // Level 0 completed and level 1 reached is the state in which device 1 waits for cable 0.
    reach(0, true);
    reach(1, false);
    NetworkMap* map = open(0, 0);
    ASSERT_NE(map, nullptr);
    advance(1);
    EXPECT_FALSE(map->devices()[1]->isVisible());
    const Vec2 cableTile{6, 3};  // between devices 0 (2,2) and 1 (6,5)
    // Checks the fixture's assumption about the map first: gid 0 would mean that no cable runs
    // through this tile.
    ASSERT_NE(map->connections()->layer().gidAt(cableTile), 0);
    const int frames = framesUntil([&] { return map->devices()[1]->isVisible(); });
    // 100 - 10 = 90 frames, which is the 1.5 s of travel at 60 frames a second. An earlier
    // appearance would mean that the device did not wait for the camera.
    EXPECT_GT(frames, kOpeningFrames - 10) << "after the camera travel and the cable";
    // The cable of 8 tiles drew the 6 pieces between its devices, and only those.
    EXPECT_EQ(map->path()->stepCount(), 8);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(map->path()->segmentNode(i)->isVisible()) << i;
    // Eight tiles less the two pads leave pieces 0 to 5. Node 6 exists but has no tile to draw, so
    // it must stay hidden.
    EXPECT_FALSE(map->path()->segmentNode(6)->isVisible());
    EXPECT_EQ(map->selectedTile(), map->devices()[1]->tileCoordinate());
    EXPECT_FALSE(map->devices()[2]->isVisible());
}

TEST_F(NetworkSceneTest, ACompletedNetworkShowsEverythingAtOnce) {
    for (int level = 0; level < 3; ++level) reach(level, true);
    NetworkMap* map = open(0, 0);
    ASSERT_NE(map, nullptr);
    advance(1);
    // Checked after a single frame, before the camera can have arrived: a completed network does
    // not hold its devices back.
    for (NetworkDevice* device : map->devices()) EXPECT_TRUE(device->isVisible());
    advance(kOpeningFrames);
    EXPECT_EQ(map->path()->stepCount(), 0) << "no cable animation";
    EXPECT_EQ(map->selectedTile(), map->devices()[2]->tileCoordinate());
}

TEST_F(NetworkSceneTest, TappingTheSelectedDeviceStartsItsLevelWithItsChallenges) {
    reach(0, true);
    reach(1, true);
    reach(2, false);
    // Written before the map opens, so that the boxes are filled from it. Slot 1 is set and slot 0
    // is not, which shows below that each box follows its own slot.
    UserProfile::getInstance()->levelData()[0].challenges[1] = 1;  // one challenge of level 1 met
    NetworkMap* map = open(0, 0);
    ASSERT_NE(map, nullptr);
    // Waits for the opening to end. Device 2 is then the selected one, so the first tap on device
    // 1 can only select it.
    framesUntil([&] { return map->devices()[2]->isVisible(); });
    EXPECT_TRUE(map->devices()[0]->challengeFill(1)->isVisible());
    EXPECT_FALSE(map->devices()[0]->challengeFill(0)->isVisible());
    // A first tap on device 1 selects it; a second starts it.
    tapDevice(map, 1);
    EXPECT_EQ(map->selectedTile(), map->devices()[1]->tileCoordinate());
    EXPECT_EQ(map->chosenDevice(), -1);
    tapDevice(map, 1);
    EXPECT_EQ(map->chosenDevice(), 1);
    UserProfile* profile = UserProfile::getInstance();
    EXPECT_EQ(profile->header().currentLevel, 1);
    // These are device 1's three ids, copied to the profile when the level starts; they are
    // compared as one list so that a failure shows the whole set.
    EXPECT_EQ((std::vector<int>{profile->challenge(0), profile->challenge(1), profile->challenge(2)}),
              (std::vector<int>{0, 2, 7}));
}

TEST_F(NetworkSceneTest, DraggingTheMapMovesItAndStartsNothing) {
    reach(0, false);
    NetworkMap* map = open(0, 0);
    ASSERT_NE(map, nullptr);
    advance(kOpeningFrames);
    const Vec2 before = map->tileMap()->getPosition();
    const Vec2 at = map->tileMap()->convertToWorldSpace(map->devices()[0]->icon()->getPosition());
    engine::EventDispatcher& touches = engine::Director::getInstance()->getEventDispatcher();
    // The drag starts 40 left of the icon and is released right on the selected device. Released
    // there as a tap it would start the level, so the -1 below proves that the movement was what
    // prevented it. The two moves of 20 add up to the 40 by which the map shifts.
    touches.touchBegan(at + Vec2(-40, 0));
    advance(1);
    touches.touchMoved(at + Vec2(-20, 0));
    advance(1);
    touches.touchMoved(at);
    advance(1);
    touches.touchEnded(at);
    advance(1);
    EXPECT_EQ(map->tileMap()->getPosition(), before + Vec2(40, 0));
    EXPECT_EQ(map->chosenDevice(), -1);
}

TEST_F(NetworkSceneTest, ADeviceWithoutALevelMapCannotStart) {
    UserProfile* profile = UserProfile::getInstance();
    profile->header().currentPack = 0;
    profile->header().currentMission = 8;  // the first pack has six missions: no map for a ninth
    profile->header().currentLevel = 2;
    // Known values to compare with: after the refused start, level 2 and challenge 1 must still be
    // there, so the check for a level map has to come before anything is written to the profile.
    profile->setCurrentChallenges(1, 1, 1);
    DEVICE_DATA device;
    device.ids[0] = 4;
    EXPECT_FALSE(network_map::chooseDevice(*profile, 0, device));
    EXPECT_EQ(profile->header().currentLevel, 2);
    EXPECT_EQ(profile->challenge(0), 1);
    profile->header().currentMission = 0;
    // The same device and level succeed once the mission has a map, so the refusal above came from
    // the missing map and not from the arguments.
    EXPECT_TRUE(network_map::chooseDevice(*profile, 0, device));
    EXPECT_EQ(profile->challenge(0), 4);
    EXPECT_EQ(profile->header().currentLevel, 0);
}

TEST_F(NetworkSceneTest, TheScreenShowsItsTitleAndTheMissionsChallengeCount) {
    reach(0, true);
    UserProfile::getInstance()->levelData()[0].challenges[0] = 1;
    // The returned map is not needed, as the labels are looked up by name in the whole scene.
    open(0, 0);
    ASSERT_NE(scene, nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(scene->findChildByNameRecursive("labelTitle"));
    auto* count = dynamic_cast<engine::ui::Text*>(scene->findChildByNameRecursive("labelChallenges"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(title->getString(), "NETWORK MAP");
    EXPECT_EQ(count->getString(), "1/8");  // slots 2 + 3 + 3
    EXPECT_FALSE(scene->findChildByNameRecursive("buttonContinue")->isVisible());
}

TEST_F(NetworkSceneTest, EveryMissionsDescriptionFitsItsPanelInBothLanguages) {
    // Every mission the jobs files list, also those of packs whose maps are still to come.
    const int missions[] = {6, 4, 3, 3, 3};
    for (const char* language : {"en", "es"}) {
        // The override must come before the manager is dropped: the next use creates a new one,
        // which then picks up this language instead of keeping the strings of the previous one.
        engine::setDeviceLanguageOverride(language);
        LocalizationManager::destroyInstance();
        for (int pack = 0; pack < int(std::size(missions)); ++pack)
            for (int mission = 0; mission < missions[pack]; ++mission) {
                SCOPED_TRACE(std::string(language) + " pack " + std::to_string(pack + 1) + " mission " +
                             std::to_string(mission + 1));
                // Only the description panel matters here, so the returned map is ignored; 6 + 4 +
                // 3 + 3 + 3 = 19 missions are opened in each language.
                open(pack, mission);
                ASSERT_NE(scene, nullptr);
                auto* list = dynamic_cast<engine::ui::ListView*>(scene->findChildByNameRecursive("listViewDescription"));
                engine::Node* label = scene->findChildByNameRecursive("labelDescriptionJob");
                ASSERT_NE(list, nullptr);
                ASSERT_NE(label, nullptr);
                // An empty label would pass both size limits below, so a missing text has to be
                // caught here.
                EXPECT_GT(label->getContentSize().height, 0.f);
                EXPECT_LE(label->getContentSize().height, list->getContentSize().height) << "a line is cut off";
                EXPECT_LE(label->getContentSize().width, list->getContentSize().width);
            }
    }
}

TEST(NetworkScreenshotTest, MissionOnesMapIsDrawnHeadless) {
    engine_test::TestApp app(ZEMBRAK_ASSETS);
    engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD", "maps"});
    ASSERT_TRUE(app.startRenderer()) << app.error();
    engine::setDeviceLanguageOverride("en");
    // This test runs without the fixture, so it drops the shared profile and strings itself,
    // before and after, to keep other tests' progress out of the picture and its own out of
    // theirs.
    UserProfile::destroyInstance();
    LocalizationManager::destroyInstance();
    UserProfile* profile = UserProfile::getInstance();
    profile->initData();
    profile->header().musicOn = 0;
    profile->header().soundOn = 0;
    // Two calls complete level 0 and the third reaches level 1, the state in which the cable to
    // device 1 is drawn.
    profile->addLevelData(0, 0, 0);
    profile->addLevelData(0, 0, 0);
    profile->addLevelData(0, 0, 1);
    app.director()->runWithScene(Network::createScene(0, 0));
    app.advance(200);  // the camera travel and the cable to device 1
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = app.readPixels(w, h);
    // Four bytes per pixel; the pixel loop below relies on this size when it computes its indexes.
    ASSERT_EQ(size_t(w) * size_t(h) * 4, rgba.size());
    const std::string file = (std::filesystem::current_path() / "network_pack1_mission1.png").string();
    EXPECT_TRUE(engine::writePng(file, rgba.data(), w, h)) << file;
    // The device selected in the middle of the window is drawn (not the dark board) ...
    int lit = 0;
    for (int y = h / 2 - 40; y < h / 2 + 40; ++y)
        for (int x = w / 2 - 40; x < w / 2 + 40; ++x) {
            // Rows are stored one after another, so a pixel starts at (y * w + x) * 4, and p[1] is
            // its green byte. The square holds 80 x 80 = 6400 pixels, of which at least 51 must be
            // brighter than 120 in green.
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (p[1] > 120) ++lit;
        }
    EXPECT_GT(lit, 50);
    UserProfile::destroyInstance();
    LocalizationManager::destroyInstance();
    LibHelper::destroyInstance();
    engine::setDeviceLanguageOverride("");
}

}  // namespace
