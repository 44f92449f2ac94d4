// The desktop follows a resized window: its layout takes the new visible size and is laid out again, so
// the background fills the screen and the icons pinned to the top stay at the top.

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/desktop/Desktop.h"
#include "support/DesktopFixture.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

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
    for (const float height : {852.f, 568.f, 640.f}) {
        director->setFrameSize(1136, int(height));
        SCOPED_TRACE(height);
        EXPECT_EQ(background->getContentSize(), Size(1136.f, height));
        EXPECT_FLOAT_EQ(height - jobs->getPositionY(), topMargin);
        app.advance(1);
    }
}

}  // namespace
