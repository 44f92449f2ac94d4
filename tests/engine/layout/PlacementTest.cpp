// Edge and percentage placement: a layout made for 1136 x 640, sized to the visible screen and laid out
// again, is right at every visible height.

#include <gtest/gtest.h>

#include "engine/layout/CSLoader.h"
#include "engine/ui/LayoutComponent.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

const std::string kLayouts = std::string(ZEMBRAK_TEST_DATA) + "/layouts";

struct Expect {
    const char* name;
    float x, y, width, height;
};

class PlacementTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { CSLoader::purgeCache(); }
    TestApp app{kLayouts};
};

TEST_P(PlacementTest, PinnedAndPercentNodesFollowTheVisibleHeight) {
    const float h = GetParam();
    Node* root = CSLoader::createNode("placement.csb");
    root->setContentSize(Size(1136.f, h));
    ui::Helper::doLayout(root);
    const Expect expected[] = {
        // anchor (1, 1), 20 from the right, 10 from the top
        {"buttonPause", 1116.f, h - 10.f, 80.f, 80.f},
        // anchor (0.5, 0.5), 20 from the left, 30 from the bottom
        {"buttonRestart", 60.f, 70.f, 80.f, 80.f},
        // centred horizontally, 60 below the top
        {"spriteTitle", 568.f, h - 60.f, 0.f, 0.f},
        // stretched between the side margins, on the bottom edge
        {"panelBar", 100.f, 0.f, 936.f, 50.f},
        // a quarter in, half way up, half wide and a quarter high
        {"panelHalf", 284.f, h * 0.5f, 568.f, h * 0.25f},
        // in the top-right corner of its resized parent
        {"nodeCorner", 558.f, h * 0.25f - 10.f, 10.f, 10.f},
        // without rules a node stays where the layout put it
        {"nodeFixed", 300.f, 400.f, 0.f, 0.f},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        Node* n = root->findChildByNameRecursive(e.name);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->getPositionX(), e.x);
        EXPECT_FLOAT_EQ(n->getPositionY(), e.y);
        EXPECT_FLOAT_EQ(n->getContentSize().width, e.width);
        EXPECT_FLOAT_EQ(n->getContentSize().height, e.height);
    }
}

INSTANTIATE_TEST_SUITE_P(VisibleHeights, PlacementTest, ::testing::Values(568.f, 640.f, 852.f));

TEST(LayoutComponentTest, EdgesUseTheScaledBoxAndMirroredAnchors) {
    TestApp app;
    Node* parent = Node::create();
    parent->setContentSize(Size(400.f, 300.f));
    Node* child = Node::create();
    parent->addChild(child);
    child->setContentSize(Size(50.f, 20.f));
    child->setAnchorPoint(Vec2(0.f, 0.f));
    child->setScale(-2.f, 1.f);  // mirrored: the box runs from x - 100 to x
    auto* c = ui::LayoutComponent::bindLayoutComponent(child);
    EXPECT_EQ(ui::LayoutComponent::bindLayoutComponent(child), c) << "one component per node";
    c->setHorizontalEdge(ui::LayoutComponent::HorizontalEdge::Right);
    c->setRightMargin(10.f);
    c->setVerticalEdge(ui::LayoutComponent::VerticalEdge::Center);
    ui::Helper::doLayout(parent);
    EXPECT_FLOAT_EQ(child->getPositionX(), 390.f);
    EXPECT_FLOAT_EQ(child->getPositionY(), 140.f);
    c->setHorizontalEdge(ui::LayoutComponent::HorizontalEdge::Left);
    c->setLeftMargin(10.f);
    ui::Helper::doLayout(parent);
    EXPECT_FLOAT_EQ(child->getPositionX(), 110.f);
}

}  // namespace
