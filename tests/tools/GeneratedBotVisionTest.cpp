// The generated vision cone "fxBotVision.csb", read through the engine's layout reader the way the
// level reads it: exactly the eight animations the level plays, each of which loops back to the state
// it started in, shows its own cone only, and lays that cone along the right screen direction over one
// or two nodes' worth of path. The art is white so that the level's tint alone colours it.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "support/TestApp.h"

namespace {

constexpr const char* kLayout = "fxBotVision.csb";
constexpr float kTileStepX = 64.f;  // one tile along a map axis, on screen (y up)
constexpr float kTileStepY = 32.f;
constexpr int kTilesPerNode = 3;

struct Cone {
    const char* suffix;  // "ShortLeft": the animation is "anim" + suffix
    int nodes;           // nodes seen ahead
    float dirX, dirY;    // screen direction of the facing (y up)
};

// Left = x - 1 = up-left, Right = x + 1 = down-right, Up = y - 1 = up-right, Down = y + 1 = down-left.
const Cone kCones[] = {
    {"ShortLeft", 1, -1.f, 1.f}, {"ShortRight", 1, 1.f, -1.f}, {"ShortUp", 1, 1.f, 1.f}, {"ShortDown", 1, -1.f, -1.f},
    {"LongLeft", 2, -1.f, 1.f},  {"LongRight", 2, 1.f, -1.f},  {"LongUp", 2, 1.f, 1.f},  {"LongDown", 2, -1.f, -1.f},
};

/// What a frame of the layout shows: which cones are visible, and the scan and band of one cone.
struct Shown {
    std::vector<std::string> visible;
    engine::Vec2 scanPosition;
    int scanOpacity = 0;
    int bandOpacity = 0;
    bool operator==(const Shown& o) const {
        return visible == o.visible && std::fabs(scanPosition.x - o.scanPosition.x) < 0.01f &&
               std::fabs(scanPosition.y - o.scanPosition.y) < 0.01f && scanOpacity == o.scanOpacity &&
               bandOpacity == o.bandOpacity;
    }
};

class GeneratedBotVision : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({"interfaces/SD", "levels/SD"});
        scene = app.runScene();
    }

    Shown shown(engine::Node* root, const std::string& suffix) const {
        Shown s;
        for (const Cone& c : kCones) {
            engine::Node* node = root->findChildByNameRecursive(std::string("nodeVision") + c.suffix);
            if (node && node->isVisible()) s.visible.push_back(c.suffix);
        }
        if (engine::Node* scan = root->findChildByNameRecursive("spriteScan" + suffix)) {
            s.scanPosition = scan->getPosition();
            s.scanOpacity = scan->getOpacity();
        }
        if (engine::Node* band = root->findChildByNameRecursive("spriteVision" + suffix)) s.bandOpacity = band->getOpacity();
        return s;
    }

    engine_test::TestApp app{ZEMBRAK_ASSETS};
    engine::Scene* scene = nullptr;
};

TEST_F(GeneratedBotVision, HoldsExactlyTheEightAnimationsOfTheLevel) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(
        engine::CSLoader::layoutFileName(std::string("interfaces/SD/") + kLayout));
    ASSERT_FALSE(path.empty()) << kLayout << " is not in the asset tree";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    std::multiset<std::string> names;
    for (pugi::xml_node a : doc.child("layout").child("timeline").children("animation")) names.insert(a.attribute("name").value());
    std::multiset<std::string> expected;
    for (const Cone& c : kCones) expected.insert(std::string("anim") + c.suffix);
    EXPECT_EQ(names, expected);

    engine::RefPtr<engine::ActionTimeline> timeline(engine::CSLoader::createTimeline(kLayout));
    for (const Cone& c : kCones) EXPECT_TRUE(timeline->isAnimationInfoExists(std::string("anim") + c.suffix)) << c.suffix;
}

TEST_F(GeneratedBotVision, EachAnimationLoopsOnItsOwnConeAlongItsFacing) {
    for (const Cone& c : kCones) {
        SCOPED_TRACE(c.suffix);
        const std::string animation = std::string("anim") + c.suffix;
        engine::Node* root = engine::CSLoader::createNode(kLayout);
        engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kLayout);
        ASSERT_TRUE(timeline->isAnimationInfoExists(animation));
        const engine::AnimationInfo info = timeline->getAnimationInfo(animation);
        const int loop = info.endIndex - info.startIndex + 1;
        EXPECT_GE(loop, 60) << "a gentle loop of one to two seconds";
        EXPECT_LE(loop, 120);

        root->setColor(engine::Color3B(0, 150, 0));
        scene->addChild(root);
        root->runAction(timeline);
        timeline->play(animation, true);
        EXPECT_TRUE(timeline->isLooping());
        const Shown first = shown(root, c.suffix);
        EXPECT_EQ(first.visible, std::vector<std::string>{c.suffix}) << "only this animation's cone shows";

        // The band: white art (the tint alone colours it), its light lying from the node along the facing
        // over the path to the last watched node, 3 tiles per node.
        auto* band = dynamic_cast<engine::Sprite*>(root->findChildByNameRecursive(std::string("spriteVision") + c.suffix));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->getDisplayedColor(), engine::Color3B(0, 150, 0));
        const engine::SpriteFrame* frame = band->getSpriteFrame();
        ASSERT_NE(frame, nullptr);
        const float reach = static_cast<float>(c.nodes * kTilesPerNode);
        EXPECT_GT(frame->getOffset().x * c.dirX, 0.4f * reach * kTileStepX);
        EXPECT_GT(frame->getOffset().y * c.dirY, 0.4f * reach * kTileStepY);
        EXPECT_GE(frame->getRect().size.width, reach * kTileStepX);
        EXPECT_LE(frame->getRect().size.width, (reach + 2.f) * kTileStepX) << "no wider than the path band";

        // The scan line starts at the node and runs out to the last watched node.
        EXPECT_LT(std::fabs(first.scanPosition.x), 0.5f * kTileStepX);
        // (The first frames of a fresh scene may run a step short: wait for the last frame itself.)
        for (int i = 0; i < loop + 2 && timeline->getCurrentFrame() != info.endIndex; ++i) app.advance(1);
        ASSERT_EQ(timeline->getCurrentFrame(), info.endIndex);
        const Shown last = shown(root, c.suffix);
        EXPECT_NEAR(last.scanPosition.x, c.dirX * reach * kTileStepX, 0.5f * kTileStepX);
        EXPECT_NEAR(last.scanPosition.y, c.dirY * reach * kTileStepY, 0.5f * kTileStepY);
        EXPECT_EQ(last.scanOpacity, 0) << "the scan fades out before it jumps back";
        EXPECT_EQ(last.bandOpacity, first.bandOpacity) << "the band's pulse closes on itself";

        // Looping: the next frame shows the start again, exactly as the first pass showed it.
        app.advance(1);
        EXPECT_EQ(timeline->getCurrentFrame(), info.startIndex);
        EXPECT_TRUE(shown(root, c.suffix) == first);
        root->removeFromParent();
    }
}

}  // namespace
