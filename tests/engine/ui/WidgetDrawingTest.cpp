// Widgets drawn through the renderer: images take the widget's colour, panels fill their box, and a
// clipping panel (every scroll view) cuts off what lies outside it.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetDrawingTest : public uitest::UiTest {
protected:
    void SetUp() override {
        if (!app.startRenderer()) GTEST_SKIP() << app.error();
        UiTest::SetUp();
    }
    /// The pixel at design point (x, y) of the 1136 x 640 window.
    engine_test::TestApp::Pixel at(int x, int y) const { return app.pixel(x, 639 - y); }
};

TEST_F(WidgetDrawingTest, ButtonImagesTakeTheButtonsColour) {
    Button* b = Button::create("normal.png", "", "", TextureResType::PLIST);
    b->setPosition(Vec2(300.f, 300.f));
    b->setColor(Color3B(0, 255, 0));
    scene->addChild(b);
    app.advance(1);
    auto inside = at(300, 300);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.b, 0);
    auto outside = at(300, 330);  // the image is 40 high
    EXPECT_EQ(outside.g, 0);
}

TEST_F(WidgetDrawingTest, AScrollViewClipsItsContent) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200.f, 200.f));  // y 100..300
    view->setPosition(Vec2(100.f, 100.f));
    view->setInnerContainerSize(Size(200.f, 600.f));
    Layout* fill = Layout::create();
    fill->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    fill->setBackGroundColor(Color3B(255, 0, 0));
    fill->setContentSize(Size(400.f, 600.f));  // wider than the view as well
    view->addChild(fill);
    scene->addChild(view);
    app.advance(1);
    EXPECT_EQ(at(200, 200).r, 255);
    EXPECT_EQ(at(200, 50).r, 0) << "below the view, where the rest of the content lies";
    EXPECT_EQ(at(350, 200).r, 0) << "right of the view";
    view->setClippingEnabled(false);
    app.advance(1);
    EXPECT_EQ(at(200, 50).r, 255);
    EXPECT_EQ(at(350, 200).r, 255);
}

}  // namespace
