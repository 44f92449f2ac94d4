// The desktop follows a resized window: its layout takes the new visible size and is laid out again, so
// the background fills the screen and the icons pinned to the top stay at the top. Every other screen
// of the desktop flow and of the story does the same, its overlay borders included.

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/desktop/ConsoleNmap.h"
#include "game/desktop/DebriefScreenAvatar.h"
#include "game/desktop/DebriefScreenCustomize.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/DebriefScreenSelectFunctions.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/Jobs.h"
#include "game/desktop/Network.h"
#include "game/story/Episodes.h"
#include "game/turn/ConsoleLoadLevel.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/world/TiledBack.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Each test starts the app through the shared fixture, shows a screen, changes the frame height
// through the director while the width stays 1136, and compares node boxes with the new height.
// The checks run straight after the size change and before another frame is advanced, so the new
// layout has to be in place by the time setFrameSize returns. Nodes are looked up by name in the
// running app, and their boxes are compared in world space where parents may move or scale them.
class DesktopResize : public DesktopFixture {};

TEST_F(DesktopResize, TheDesktopLayoutIsLaidOutAgainInTheNewVisibleArea) {
    startApp();
    engine_test::TestApp& app = *app_;
    Director* director = app.director();
    showDesktop();
    Node* background = app.find("panelBackground");
    Node* jobs = app.find("buttonDesktopJobs");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(jobs, nullptr);
    // The layout pins the jobs icon 24 units below the top edge (anchor at its top-left corner).
    const float topMargin = 640.f - jobs->getPositionY();
    // The heights grow, shrink and then return to the 640 that topMargin was measured against, so
    // an error that builds up over several resizes shows in the last pass.
    for (const float height : {852.f, 568.f, 640.f}) {
        director->setFrameSize(1136, int(height));
        SCOPED_TRACE(height);
        EXPECT_EQ(background->getContentSize(), Size(1136.f, height));
        EXPECT_FLOAT_EQ(height - jobs->getPositionY(), topMargin);
        app.advance(1);
    }
}

/// A node's box in world (design) space.
Rect worldBox(const Node* node) {
    // The content size is in the node's own space, so both corners are converted to pick up the
    // position and scale of every ancestor. A 100 by 50 node under a parent scaled by 2 gives a
    // 200 by 100 box. Two corners are enough only while nothing in the chain is rotated.
    const Size size = node->getContentSize();
    const Vec2 low = node->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 high = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(DesktopResize, EveryOtherScreenIsLaidOutAgainInTheNewVisibleArea) {
    struct Screen {
        const char* name;
        std::function<Scene*()> make;
    };
    // Factories rather than scenes, because a scene may be built only once startApp has run for
    // its own pass of the loop.
    const Screen screens[] = {
        {"jobs", [] { return Jobs::createScene(); }},
        {"network", [] { return Network::createScene(0, 0); }},
        {"scan console", [] { return ConsoleNmap::createScene(); }},
        {"loading console", [] { return ConsoleLoadLevel::createScene(); }},
        {"avatars", [] { return DebriefScreenAvatar::createScene(); }},
        {"functions", [] { return DebriefScreenFunctions::createScene(); }},
        {"upgrades", [] { return DebriefScreenCustomize::createScene(0); }},
        {"loadout", [] { return DebriefScreenSelectFunctions::createScene(); }},
        {"episode 2", [] { return episodes::byNumber(2)->createScene(); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        startApp();
        show(screen.make());
        app_->advance(2);
        Node* border = app_->find("panelBorderTop");
        ASSERT_NE(border, nullptr) << "no overlay borders";
        Node* background = app_->find("panelBackground");
        for (const float height : {852.f, 568.f}) {
            SCOPED_TRACE(height);
            app_->director()->setFrameSize(1136, int(height));
            EXPECT_FLOAT_EQ(worldBox(border).getMaxY(), height) << "the top border left the top edge";
            // The background is optional here: a screen without a node of that name is checked by
            // its top border alone.
            if (background) {
                EXPECT_FLOAT_EQ(worldBox(background).size.height, height);
            }
            app_->advance(1);
        }
        stopApp();
    }
}

TEST_F(DesktopResize, TheNetworkMapsBackgroundFillsItsGrownFrame) {
    startApp();
    UserProfile::getInstance()->addLevelData(0, 0, 0);
    show(Network::createScene(0, 0));
    app_->advance(100);  // the opening's camera travel
    Network* network = first<Network>();
    ASSERT_NE(network, nullptr);
    Node* frame = app_->find("scrollViewContainer");
    ASSERT_NE(frame, nullptr);
    // The icon's position is relative to the tile map, so the tile map converts it. Both this
    // point and the frame's centre must be taken before the resize, as they are the reference for
    // the last two checks.
    const Vec2 device = network->map()->tileMap()->convertToWorldSpace(network->map()->devices()[0]->icon()->getPosition());
    const Vec2 frameCentre = worldBox(frame).origin + Vec2(worldBox(frame).size.width, worldBox(frame).size.height) * 0.5f;
    app_->director()->setFrameSize(1136, 852);
    ASSERT_NE(network->background(), nullptr);
    EXPECT_EQ(network->background()->getParent(), frame);
    // A second background left behind by the resize would make this three.
    EXPECT_EQ(frame->getChildren().size(), 2u) << "the map and one background";
    const Rect grown = worldBox(frame);
    EXPECT_FLOAT_EQ(grown.getMinY(), 128.f);
    // The frame keeps 128 units free below and 80 above, so at a height of 852 it is 644 high.
    EXPECT_FLOAT_EQ(grown.size.height, 852.f - 128.f - 80.f);
    // What stood in the middle of the frame stays in its middle.
    const Vec2 moved = network->map()->tileMap()->convertToWorldSpace(network->map()->devices()[0]->icon()->getPosition());
    const Vec2 grownCentre = grown.origin + Vec2(grown.size.width, grown.size.height) * 0.5f;
    // Offsets from the centre are compared, not positions, because the centre itself moves. With
    // the same margins at a height of 640 the centre is at 128 + 432 / 2 = 344, and at 852 it is
    // at 128 + 644 / 2 = 450, so the device has to rise by 106 to keep its offset.
    EXPECT_NEAR((moved - grownCentre).x, (device - frameCentre).x, 0.5f);
    EXPECT_NEAR((moved - grownCentre).y, (device - frameCentre).y, 0.5f);
}

}  // namespace
