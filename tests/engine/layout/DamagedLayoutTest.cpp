// Damaged layouts with what the byte-level damage of the reader's own tests does not make: garbage
// inserted, extreme numbers in sizes, positions, scales and key frames, and elements nested thousands
// deep. Each builds a tree that is laid out, animated and drawn in a software renderer.

#include <gtest/gtest.h>

#include <string>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/LayoutComponent.h"
#include "support/Damage.h"
#include "support/TestApp.h"

namespace {

using namespace engine;

TEST(DamagedLayout, ExtremeNumbersAndDeepNestingBuildLayOutAndDraw) {
    engine_test::TestApp app(std::string(ZEMBRAK_TEST_DATA) + "/layouts");
    if (!app.startRenderer(568, 320)) GTEST_SKIP() << "no offscreen renderer: " << app.error();
    CSLoader::purgeCache();
    FileUtils::getInstance()->setSearchPaths({"interfaces/SD"});
    Scene* scene = app.runScene();
    uint32_t seed = 5;
    for (const char* name : {"widgets.layout", "timeline.layout", "placement.layout", "panel.layout"}) {
        const std::string original = FileUtils::getInstance()->getStringFromFile(name);
        ASSERT_FALSE(original.empty()) << name;
        damage::Damager damager(original, "<node name=\"n\">", seed++);
        for (int round = 0; round < 100; ++round) {
            // Rounds 2, 3 and 4 of every 7 are the garbage, number and nesting damage.
            const std::string text = damager.variant(2 + round % 3 + (round / 3) * 7);
            Node* root = CSLoader::createNodeFromXml(text, name);
            ASSERT_NE(root, nullptr) << name << " round " << round;
            root->setContentSize(Size(568.f, 320.f));
            ui::Helper::doLayout(root);
            scene->addChild(root);
            ActionTimeline* timeline = CSLoader::createTimelineFromXml(text, name);
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
            app.advance(2);
            root->removeFromParent();
        }
    }
    app.advance(1);
    CSLoader::purgeCache();
}

}  // namespace
