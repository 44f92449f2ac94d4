// The layout reader: node kinds and attributes, nested layouts, name resolution, and files that are
// missing or malformed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Loads layout files and XML strings through CSLoader and checks the node trees and timelines that
// come out. The well-formed fixtures test each kind of node, nested layouts and name lookup; the
// rest feed in missing, malformed or randomly damaged input, where the loader must still return a
// usable node and timeline instead of null. The loader's cache, the FileUtils paths and the
// verbose flag are shared by the tests, so the fixture resets the cache and search paths before
// each one and the flag after it. Tests that swap a file or the resource root do so before calling
// the loader.
const std::string kLayouts = std::string(ZEMBRAK_TEST_DATA) + "/layouts";

class CSLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CSLoader::purgeCache();
        FileUtils::getInstance()->setSearchPaths({"interfaces/SD"});
    }
    // The reset sits here and not at the end of a test, so it also happens when a failed ASSERT
    // leaves the test early.
    void TearDown() override { setVerbose(false); }
    template <typename T>
    static T* child(Node* root, const std::string& name) {
        // Searches the whole subtree and gives null both when the name is missing and when the
        // node is of another type, so one ASSERT_NE covers both.
        return dynamic_cast<T*>(root->findChildByNameRecursive(name));
    }
    TestApp app{kLayouts};
};

TEST_F(CSLoaderTest, BuildsEveryKindWithItsAttributes) {
    Node* root = CSLoader::createNode("widgets.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(1136.f, 640.f));

    Node* group = root->getChildByName("nodeGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getTag(), 7);
    EXPECT_EQ(group->getPosition(), Vec2(100.f, 50.f));
    EXPECT_EQ(group->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The two axes have different values here and in the skew below, so a reader that mixed up x
    // and y would fail.
    EXPECT_EQ(group->getScaleX(), 2.f);
    EXPECT_EQ(group->getScaleY(), 3.f);
    EXPECT_EQ(group->getRotation(), 45.f);
    EXPECT_EQ(group->getSkewX(), 10.f);
    EXPECT_EQ(group->getSkewY(), 20.f);
    EXPECT_EQ(group->getOpacity(), 128);
    EXPECT_EQ(group->getColor(), Color3B(255, 128, 0));
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getLocalZOrder(), 4);

    auto* dot = child<Sprite>(group, "spriteDot");
    ASSERT_NE(dot, nullptr);
    // Compares pointers, so the sprite must use the very frame held by the cache and not an equal
    // copy.
    EXPECT_EQ(dot->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("dot.png"))
        << "the sheets attribute loads the frames the layout names";
    EXPECT_EQ(dot->getContentSize(), Size(8.f, 8.f));
    EXPECT_TRUE(dot->isFlippedX());
    EXPECT_EQ(dot->getBlendMode(), BlendMode::Additive);

    auto* file = child<Sprite>(root, "spriteFile");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size(64.f, 64.f));
    EXPECT_EQ(file->getPosition(), Vec2(10.f, 20.f));

    auto* image = child<ui::ImageView>(root, "imageDot");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(30.f, 10.f)) << "a size stretches the image";

    auto* text = child<ui::Text>(root, "labelTitle");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "HELLO");
    EXPECT_EQ(text->getFontSize(), 27.f);
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(text->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(text->getTextColor(), Color4B(27, 212, 103, 255));
    EXPECT_EQ(text->getContentSize(), Size(300.f, 40.f));

    auto* button = child<ui::Button>(root, "buttonClose");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(40.f, 20.f)) << "a button takes its normal image's size";
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_EQ(button->getTitleFontSize(), 22.f);
    EXPECT_EQ(button->getTitleColor(), Color3B(227, 245, 245));
    EXPECT_TRUE(button->isPressedActionEnabled());
    EXPECT_FALSE(button->isEnabled());
    // Two margins with different values show that the sides are not mixed up.
    EXPECT_EQ(button->getTouchMargins().bottom, 30.f);
    EXPECT_EQ(button->getTouchMargins().right, 20.f);
    EXPECT_NE(button->getChildByName("labelName"), nullptr) << "children of a button are kept";

    auto* box = child<ui::CheckBox>(root, "checkBoxSound");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->getContentSize(), Size(16.f, 16.f));

    auto* panel = child<ui::Layout>(root, "panelBack");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 180);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_FALSE(panel->isSwallowTouches());

    auto* scroll = child<ui::ScrollView>(root, "scrollViewContent");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_FALSE(scroll->isBounceEnabled());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1000.f, 300.f));
    EXPECT_NE(scroll->getChildByName("textScrollView"), nullptr) << "scroll view children live in its container";
    // The lookup on the scroll view and the one on its inner container must find the same node, so
    // callers need not know about the container.
    EXPECT_EQ(scroll->getInnerContainer()->getChildByName("textScrollView"), scroll->getChildByName("textScrollView"));

    auto* list = child<ui::ListView>(root, "listViewMails");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");
    EXPECT_EQ(list->getItemsMargin(), 5.f);
    EXPECT_EQ(list->getGravity(), ui::ListView::Gravity::LEFT);
    // The container is never smaller than the view. The 115 units are the heights of two rows, 110
    // together, plus one margin of 5, so the view's 200 wins.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300.f, 200.f)) << "115 units of items fit in the 200 of the view";

    Node* particle = root->getChildByName("particleAppear");
    ASSERT_NE(particle, nullptr) << "a missing emitter file still gives a node to find";
    EXPECT_EQ(particle->getPosition(), Vec2(3.f, 4.f));

    Node* inner = root->getChildByName("nodeInner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), Vec2(500.f, 300.f)) << "the including element places the nested root";
    EXPECT_EQ(inner->getContentSize(), Size(200.f, 100.f));
    auto* innerSprite = child<Sprite>(inner, "spriteInner");
    ASSERT_NE(innerSprite, nullptr);
    // The point (100, 50) is the centre of the nested layout's own 200 by 100, not of the outer
    // 1136 by 640.
    EXPECT_EQ(innerSprite->getPosition(), Vec2(100.f, 50.f)) << "the nested layout is laid out in its own size";

    EXPECT_EQ(root->findChildByNameRecursive("nodeBogus"), nullptr) << "unknown kinds are skipped";
}

TEST_F(CSLoaderTest, CsbNamesResolveToLayoutFilesThroughTheSearchPaths) {
    // Only the .csb ending is exchanged. The folder and the case of the name stay, and a name
    // already ending in .layout passes through unchanged.
    EXPECT_EQ(CSLoader::layoutFileName("fxTeleport.csb"), "fxTeleport.layout");
    EXPECT_EQ(CSLoader::layoutFileName("dir/HUD.csb"), "dir/HUD.layout");
    EXPECT_EQ(CSLoader::layoutFileName("panel.layout"), "panel.layout");
    Node* node = CSLoader::createNode("fxTeleport.csb");
    EXPECT_NE(node->getChildByName("nodeTeleport"), nullptr);
    ActionTimeline* timeline = CSLoader::createTimeline("fxTeleport.csb");
    EXPECT_TRUE(timeline->IsAnimationInfoExists("animLoop"));
    EXPECT_EQ(timeline->getAnimationInfo("animLoop").endIndex, 59);
}

TEST_F(CSLoaderTest, EachCallGivesAFreshTree) {
    Node* a = CSLoader::createNode("panel.csb");
    Node* b = CSLoader::createNode("panel.csb");
    ASSERT_NE(a, b);
    // Moving the sprite in one tree must not show in the other, even though both come from the
    // same file and the cache is not purged in between.
    a->getChildByName("spriteInner")->setPosition(Vec2(1.f, 1.f));
    EXPECT_EQ(b->getChildByName("spriteInner")->getPosition(), Vec2(100.f, 50.f));
}

TEST_F(CSLoaderTest, ALayoutThatIncludesItselfStops) {
    Node* root = CSLoader::createNode("loop.csb");
    ASSERT_NE(root, nullptr);
    Node* self = root->getChildByName("nodeSelf");
    ASSERT_NE(self, nullptr);
    // The inner include still gives a node with its name, but an empty one, so the recursion ends
    // after the first level.
    EXPECT_EQ(self->getChildrenCount(), 0u);
}

TEST_F(CSLoaderTest, MissingFileGivesAnEmptyNodeAndAVerboseLineNamingIt) {
    setVerbose(true);
    testing::internal::CaptureStderr();
    Node* node = CSLoader::createNode("nowhere.csb");
    ActionTimeline* timeline = CSLoader::createTimeline("nowhere.csb");
    // The captured text is taken before the first ASSERT, so a failure cannot leave the capture
    // open for the next test that starts one.
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "nowhere");
    EXPECT_EQ(node->getChildrenCount(), 0u);
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->IsAnimationInfoExists("animLoop"));
    EXPECT_NE(log.find("nowhere.layout"), std::string::npos) << log;
}

TEST_F(CSLoaderTest, DefaultRunsAreQuiet) {
    testing::internal::CaptureStderr();
    // Loads the same kind of missing file as the test before, but with verbose off, so even the
    // line naming the file must not appear.
    CSLoader::createNode("nowhere.csb");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CSLoaderTest, MalformedFilesNeverBreakTheReader) {
    struct Case {
        const char* what;
        std::string text;
        // Tells apart input that is dropped whole (0) from input where the element survives and
        // only its bad attributes are ignored. The three unusable includes still give three nodes.
        size_t children;  // of the root
    };
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"not xml", "\x01\x02garbage<<<", 0},
        {"unclosed", "<layout><node name=\"a\">", 0},
        {"wrong root", "<screen><node/></screen>", 0},
        {"bad numbers", "<layout size=\"abc,1\"><node name=\"a\" x=\"1e999\" opacity=\"nan\" tag=\"99999999999\"/></layout>", 1},
        {"bad lists", "<layout><node name=\"a\" anchor=\"1\" scale=\"1,2,3\" color=\"#12\" visible=\"maybe\"/></layout>", 1},
        {"include without file", "<layout><include name=\"a\"/><include name=\"b\" file=\"/etc/passwd\"/>"
                                 "<include name=\"c\" file=\"../x.csb\"/></layout>", 3},
        {"bad timeline", "<layout><timeline duration=\"-5\"><animation name=\"a\" start=\"9\" end=\"2\"/>"
                         "<track target=\"x\" property=\"warp\"><key frame=\"0\" value=\"1\"/></track>"
                         "<track target=\"x\" property=\"position\"><key frame=\"q\" value=\"1\"/>"
                         "<key frame=\"1\" value=\"1\"/><key frame=\"2\" value=\"1,2\" ease=\"bouncy\"/></track>"
                         "</timeline></layout>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.writeResource("broken.layout", c.text);
        // Every case writes to the same file name, so without the purge a later case could be
        // answered from an earlier one's cached content.
        CSLoader::purgeCache();
        // Points the loader at the folder that writeResource fills, where broken.layout is found
        // instead of among the fixtures.
        FileUtils::getInstance()->setResourceRoot(app.resourcePath(""));
        Node* root = CSLoader::createNode("broken.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getChildrenCount(), c.children);
        ActionTimeline* timeline = CSLoader::createTimeline("broken.csb");
        ASSERT_NE(timeline, nullptr);
        // In the "bad timeline" case even the key at frame 2 with the readable pair 1,2 does not
        // save its track; its ease "bouncy" is a name that parseTweenType rejects.
        EXPECT_TRUE(timeline->getTracks().empty()) << "tracks without a readable key are dropped";
        root->runAction(timeline);
        // Nothing is expected of the playback except that it gets through. In the "bad timeline"
        // case the animation "a" ends before it starts (9 to 2), and in the others it does not
        // exist.
        timeline->play("a", false);
        app.advance(2);
    }
}

TEST_F(CSLoaderTest, BadValuesLeaveDefaults) {
    // Each attribute fails in its own way: half a pair, a number out of range, a word and a lone
    // sign. One bad attribute must not spoil the others on the same element.
    Node* root = CSLoader::createNodeFromXml(
        "<layout><node name=\"a\" position=\"5,x\" x=\"7\" opacity=\"999\" anchor=\"oops\" scale=\"-\"/></layout>");
    Node* a = root->getChildByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPosition(), Vec2(7.f, 0.f)) << "the unreadable pair is skipped, the single value kept";
    EXPECT_EQ(a->getOpacity(), 255) << "opacity is clamped to 0..255";
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(a->getScale(), 1.f);
}

TEST_F(CSLoaderTest, ListItemsComeInDocumentOrderAndSpanTheirHeights) {
    Node* root = CSLoader::createNodeFromXml(
        "<layout><listview name=\"l\" size=\"100,50\" itemMargin=\"10\">"
        "<panel name=\"a\" size=\"100,40\"/><panel name=\"b\" size=\"100,40\"/><panel name=\"c\" size=\"100,40\"/>"
        "</listview></layout>");
    auto* list = dynamic_cast<ui::ListView*>(root->getChildByName("l"));
    ASSERT_NE(list, nullptr);
    // Three heights of 40 and two margins of 10 make 140. The margin lies only between items, not
    // after the last.
    EXPECT_EQ(list->getInnerContainerSize().height, 140.f);
    // Items are stacked from the top while y counts from the bottom, so the first sits at 140 - 40
    // = 100 and the last at 0.
    EXPECT_EQ(list->getItem(0)->getPositionY(), 100.f);
    EXPECT_EQ(list->getItem(2)->getPositionY(), 0.f);
    // The top of the 140 high container meets the top of the 50 high view at 50 - 140 = -90.
    EXPECT_EQ(list->getInnerContainerPosition().y, -90.f) << "a new list shows its first items";
}

}  // namespace

namespace {

// Damaged copies of the fixtures (cut short, bytes overwritten, attributes duplicated) go through the
// reader, the layout pass and a few timeline frames without harm.
TEST_F(CSLoaderTest, DamagedCopiesOfRealLayoutsAreSurvived) {
    Scene* scene = app.runScene();
    // A fixed start value makes every run produce the same damage, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped. The
        // arithmetic wraps at 32 bits, which is well defined for unsigned values.
        return state >> 8;
    };
    for (const char* name : {"widgets.layout", "timeline.layout", "placement.layout"}) {
        const std::string original = FileUtils::getInstance()->getStringFromFile(name);
        // An empty file would also make the text.size() divisors below zero.
        ASSERT_FALSE(original.empty()) << name;
        for (int round = 0; round < 150; ++round) {
            // Each round damages a fresh copy, so the damage does not pile up from one round to
            // the next.
            std::string text = original;
            // The rounds take the three kinds of damage in turn, which gives each kind 50 tries
            // per file.
            switch (round % 3) {
                // The new length lies between 0 and one less than the full size, so at least one
                // byte is always lost and the text may end up empty.
                case 0: text.resize(next() % text.size()); break;
                case 1:
                    // Any byte value may be written, including zero and bytes that are not valid
                    // UTF-8.
                    for (int i = 0; i < 8; ++i) text[next() % text.size()] = char(next() & 0xff);
                    break;
                default: {
                    size_t at = next() % text.size();
                    // Copies up to 40 characters from one random place to another, fewer near the
                    // end of the text. This can repeat attributes or split tags.
                    text.insert(at, text.substr(next() % text.size(), 40));
                    break;
                }
            }
            Node* root = CSLoader::createNodeFromXml(text, name);
            ASSERT_NE(root, nullptr);
            // The height differs from the 640 that widgets.layout is designed for, so the layout
            // pass also works on a changed size.
            root->setContentSize(Size(1136.f, 568.f));
            ui::Helper::doLayout(root);
            scene->addChild(root);
            // The timeline is read from the same damaged text as the tree, so its tracks may name
            // nodes that were lost.
            ActionTimeline* timeline = CSLoader::createTimelineFromXml(text, name);
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
            app.advance(2);
            // The tree goes while its timeline is still playing in a loop, and the next round
            // starts without it in the scene.
            root->removeFromParent();
        }
    }
    // One more frame runs after the last tree has been removed, so trouble left over from the
    // removal would still show up in this test.
    app.advance(1);
}

}  // namespace

namespace {

TEST_F(CSLoaderTest, ParticleNodesAreEmittersFromTheirPlist) {
    // The particle files are not under the layouts folder that the fixture uses as its root, so
    // the root moves up to the test data folder.
    FileUtils::getInstance()->setResourceRoot(ZEMBRAK_TEST_DATA);
    Node* root = CSLoader::createNodeFromXml(
        "<layout><particle name=\"particleUp\" file=\"particles/gravity.plist\" position=\"5,6\" blend=\"additive\"/>"
        "<particle name=\"particleNone\" file=\"particles/notEmitter.plist\"/></layout>");
    auto* emitter = dynamic_cast<ParticleSystemQuad*>(root->getChildByName("particleUp"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getPosition(), Vec2(5.f, 6.f));
    EXPECT_EQ(emitter->getBlendMode(), BlendMode::Additive);
    Node* none = root->getChildByName("particleNone");
    ASSERT_NE(none, nullptr);
    // The cast is to the base class, so the node may not be a particle system of any kind, yet it
    // exists and can be found by name.
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(none), nullptr) << "a file that is no emitter leaves a plain node";
}

TEST_F(CSLoaderTest, AnIncludedLayoutCanPlayItsOwnAnimation) {
    Scene* scene = app.runScene();
    Node* root = CSLoader::createNodeFromXml(
        "<layout><include name=\"nodeInner\" file=\"panel.csb\" autoplay=\"animLoop\"/></layout>");
    // The test never calls runAction or play itself. The autoplay attribute alone has to start the
    // included layout's timeline.
    scene->addChild(root);
    Node* sprite = root->findChildByNameRecursive("spriteInner");
    ASSERT_NE(sprite, nullptr);
    // The first frame of the loop is already applied before the clock moves.
    EXPECT_EQ(sprite->getOpacity(), 0);
    app.advance(4);  // frames 0..3 of the loop: the last shows opacity 255
    EXPECT_EQ(sprite->getOpacity(), 255);
    // The loop is four frames long, so the fifth advance shows its first frame again.
    app.advance(1);
    EXPECT_EQ(sprite->getOpacity(), 0) << "it loops";
}

}  // namespace
