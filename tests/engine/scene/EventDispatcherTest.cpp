// Touch routing (top-most in draw order first, claiming, swallowing, cancelling) and keyboard listeners.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

// Each test builds a stack of listening nodes in a running scene, sends touches and compares the
// shared log. Since every handler writes to the same log, one comparison checks who heard an
// event, who did not, and in what order.
class TouchTest : public ::testing::Test {
protected:
    // The scene must be running before nodes are added, because listeners on nodes outside the
    // running scene hear nothing.
    void SetUp() override { scene = app.runScene(); }

    struct Spec {
        bool claims;
        bool swallows;
    };
    /// A node at draw order z whose listener logs "name:event" and claims / swallows as told.
    Node* addListener(Node* parent, const std::string& name, int z, Spec spec) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(spec.swallows);
        // The name and spec are captured by value because the handlers run after addListener() has
        // returned. The value returned here is the claim: only a listener that returns true gets
        // the later events of the touch.
        l->onTouchBegan = [this, name, spec](Touch*) {
            log.push_back(name + ":began");
            return spec.claims;
        };
        l->onTouchMoved = [this, name](Touch* t) { log.push_back(name + ":moved " + std::to_string(int(t->getLocation().x))); };
        l->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { log.push_back(name + ":cancelled"); };
        // The listener has no priority of its own. Its rank follows from where the node is drawn,
        // so z values and tree shape decide the order in these tests.
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        // These pointers are borrowed. An entry is usable only while its listener exists, and
        // reusing a name replaces the earlier entry.
        listeners[name] = l;
        return n;
    }
    static EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    TestApp app;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    std::map<std::string, EventListenerTouchOneByOne*> listeners;
};

TEST_F(TouchTest, TopMostInDrawOrderHearsFirst) {
    addListener(scene, "low", 0, {false, false});
    addListener(scene, "high", 2, {false, false});
    addListener(scene, "mid", 1, {false, false});
    addListener(scene, "midLater", 1, {false, false});  // same z, arrived later: above "mid"
    Node* parent = addListener(scene, "parent", 3, {false, false});
    addListener(parent, "under", -1, {false, false});  // drawn before its parent
    addListener(parent, "over", 0, {false, false});
    // Nobody claims, so the touch passes through the whole stack and the log shows the full order.
    // It is the exact reverse of drawing: low, mid, midLater, high, under, parent, over. "under"
    // still beats "high" despite its z of -1, because that value ranks it only within its parent's
    // subtree.
    dispatcher().touchBegan(Vec2(1.f, 1.f));
    EXPECT_EQ(log, (std::vector<std::string>{"over:began", "parent:began", "under:began", "high:began", "midLater:began",
                                             "mid:began", "low:began"}));
}

TEST_F(TouchTest, SwallowingClaimStopsTheTouchAndKeepsItsLaterEvents) {
    addListener(scene, "bottom", 0, {true, false});
    addListener(scene, "swallower", 1, {true, true});
    addListener(scene, "top", 2, {false, true});  // swallowing without claiming does not stop anything
    // Three steps over 30 units put the moves at x = 20, 30 and 40. "bottom" would have claimed,
    // so its absence from the log shows that the swallowing worked. "top" declined and therefore
    // gets no moves.
    app.swipe(Vec2(10.f, 10.f), Vec2(40.f, 10.f), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "swallower:began", "swallower:moved 20", "swallower:moved 30",
                                             "swallower:moved 40", "swallower:ended"}));
}

TEST_F(TouchTest, ClaimsWithoutSwallowingShareTheTouch) {
    addListener(scene, "bottom", 0, {true, false});
    addListener(scene, "sharer", 1, {true, false});
    dispatcher().touchBegan(Vec2(5.f, 5.f));
    dispatcher().touchMoved(Vec2(6.f, 5.f));
    dispatcher().touchEnded(Vec2(6.f, 5.f));
    // Both claimers get every later event, and the top-most one still goes first each time.
    EXPECT_EQ(log, (std::vector<std::string>{"sharer:began", "bottom:began", "sharer:moved 6", "bottom:moved 6",
                                             "sharer:ended", "bottom:ended"}));
}

TEST_F(TouchTest, MovesAndEndsWithoutAClaimGoNowhere) {
    addListener(scene, "passive", 0, {false, false});
    dispatcher().touchMoved(Vec2(1.f, 1.f));  // no touch down: ignored
    dispatcher().touchBegan(Vec2(1.f, 1.f));
    dispatcher().touchMoved(Vec2(2.f, 2.f));
    dispatcher().touchEnded(Vec2(2.f, 2.f));
    EXPECT_EQ(log, std::vector<std::string>{"passive:began"});
    // A touch nobody claimed must also be cleared when it ends, or the dispatcher would still
    // consider it down.
    EXPECT_FALSE(dispatcher().isTouchActive());
}

TEST_F(TouchTest, CancelledTouchesEndNothing) {
    addListener(scene, "claimer", 0, {true, true});
    dispatcher().touchBegan(Vec2(1.f, 1.f));
    dispatcher().touchCancelled();
    // The touch is already over, so this end finds nothing to deliver and the log has no "ended"
    // after the first "cancelled".
    dispatcher().touchEnded(Vec2(1.f, 1.f));
    // A new touch while one is down cancels the first.
    dispatcher().touchBegan(Vec2(1.f, 1.f));
    // The dispatcher follows one touch at a time. The claimer hears "cancelled" for the first
    // touch before "began" for the second, so its state is reset in time.
    dispatcher().touchBegan(Vec2(2.f, 2.f));
    dispatcher().touchEnded(Vec2(2.f, 2.f));
    EXPECT_EQ(log, (std::vector<std::string>{"claimer:began", "claimer:cancelled", "claimer:began", "claimer:cancelled",
                                             "claimer:began", "claimer:ended"}));
}

TEST_F(TouchTest, DisabledRemovedAndDetachedListenersHearNothing) {
    addListener(scene, "disabled", 0, {true, true});
    listeners["disabled"]->setEnabled(false);
    Node* detached = addListener(scene, "detached", 1, {true, true});
    // The extra reference keeps the node and its listener alive off the tree. Without it the test
    // would show only that a destroyed listener is silent, not that a detached one is.
    detached->retain();
    detached->removeFromParent();
    addListener(scene, "removed", 2, {true, true});
    dispatcher().removeEventListener(listeners["removed"]);
    // This node lies below the others, and each of those would claim and swallow. It can hear the
    // touch only if all three are really out of play.
    addListener(scene, "open", -1, {false, false});
    app.tap(3.f, 3.f);
    EXPECT_EQ(log, std::vector<std::string>{"open:began"});
    detached->release();
}

TEST_F(TouchTest, AListenerRemovedDuringDispatchIsSkipped) {
    addListener(scene, "victim", 0, {true, true});
    Node* remover = addListener(scene, "remover", 1, {false, false});
    (void)remover;
    // The replaced handler takes away a listener that is next in line for the same touch. It
    // returns false, so the touch itself goes on and only the removal can keep "victim" silent.
    listeners["remover"]->onTouchBegan = [this](Touch*) {
        log.push_back("remover:began");
        dispatcher().removeEventListener(listeners["victim"]);
        return false;
    };
    app.tap(3.f, 3.f);
    EXPECT_EQ(log, std::vector<std::string>{"remover:began"});
}

TEST_F(TouchTest, AClaimingNodeDestroyedMidTouchHearsNoMore) {
    Node* claimer = addListener(scene, "claimer", 0, {true, true});
    dispatcher().touchBegan(Vec2(1.f, 1.f));
    claimer->removeFromParent();
    app.advance(1);  // destroyed at the end of the frame, taking its listener along
    dispatcher().touchMoved(Vec2(2.f, 2.f));
    dispatcher().touchEnded(Vec2(2.f, 2.f));
    // The claimer does not hear "cancelled" either, so a node removed in mid-touch has to clean up
    // without that call.
    EXPECT_EQ(log, std::vector<std::string>{"claimer:began"});
}

TEST_F(TouchTest, KeyboardListenersOfRunningNodesAllHearEveryKey) {
    std::vector<std::string> keys;
    auto addKeys = [&](Node* parent, const std::string& name) {
        Node* n = Node::create();
        parent->addChild(n);
        auto* l = EventListenerKeyboard::create();
        // Key handlers return nothing, so a key cannot be claimed or swallowed. That is why both
        // running nodes hear the press before either hears the release.
        l->onKeyPressed = [&keys, name](const std::string& k) { keys.push_back(name + " down " + k); };
        l->onKeyReleased = [&keys, name](const std::string& k) { keys.push_back(name + " up " + k); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return n;
    };
    addKeys(scene, "a");
    addKeys(scene, "b");
    Node* gone = addKeys(scene, "gone");
    // As with touches, the node is kept alive so that being off the tree is the only reason for
    // its silence.
    gone->retain();
    gone->removeFromParent();
    app.key("Escape");
    EXPECT_EQ(keys, (std::vector<std::string>{"a down Escape", "b down Escape", "a up Escape", "b up Escape"}));
    gone->release();
}

TEST_F(TouchTest, InputDuringATransitionReachesNeitherScene) {
    std::vector<std::string> keys;
    auto* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [&keys](const std::string& k) { keys.push_back(k); };
    Node* keyNode = Node::create();
    scene->addChild(keyNode);
    dispatcher().addEventListenerWithSceneGraphPriority(keyListener, keyNode);
    addListener(scene, "old", 0, {true, true});

    Scene* next = Scene::create();
    app.director()->replaceScene(TransitionFade::create(0.5f, next));
    // Two frames are enough to start the fade but far from its end, which takes 30 frames at 0.5
    // s.
    app.advance(2);
    app.key("Escape");  // e.g. a back key pressed twice must not leave the old scene twice
    app.tap(5.f, 5.f);
    // The old scene's nodes are still in place during the fade, with a claiming touch listener
    // among them, so the silence comes from the transition and not from missing listeners.
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(log.empty());
    // Together with the two frames above this exceeds the fade's 30, so the new scene must have
    // taken over.
    app.advance(40);
    ASSERT_EQ(app.scene(), next);
}

}  // namespace
