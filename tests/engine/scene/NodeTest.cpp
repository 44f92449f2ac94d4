// The node tree: draw order, lookups, changes from inside callbacks, colour cascade and geometry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "support/TestApp.h"

using namespace engine;
using engine_test::TestApp;

namespace {

/// Appends its name to a shared log when drawn.
class Logged : public Node {
public:
    // The log is borrowed and must outlive every draw. The z order is set on the node itself, so
    // the tests can add it with a plain addChild(child) and still have it sorted by z.
    static Logged* create(const std::string& name, std::vector<std::string>* log, int z = 0) {
        Logged* n = createObject<Logged>();
        n->setName(name);
        n->setLocalZOrder(z);
        n->log_ = log;
        return n;
    }
    // The renderer is not touched, which is what allows the draw order test to pass one without a
    // real backend.
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(getName()); }

private:
    std::vector<std::string>* log_ = nullptr;
};

/// Runs `onEnterHook` when it enters the scene.
class Entering : public Node {
public:
    static Entering* create() { return createObject<Entering>(); }
    void onEnter() override {
        Node::onEnter();
        // The hook runs after the base call, so the node already counts as entered and whatever
        // the hook adds to it enters as well. An empty hook is skipped.
        if (onEnterHook) onEnterHook(this);
    }
    std::function<void(Node*)> onEnterHook;
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { scene = app.runScene(); }
    TestApp app;
    Scene* scene = nullptr;
};

TEST_F(NodeTest, DrawsByZOrderThenArrivalWithNegativeZBeforeTheParent) {
    std::vector<std::string> out;
    Logged* root = Logged::create("root", &out);
    root->addChild(Logged::create("a", &out, 1));
    root->addChild(Logged::create("b", &out, -1));
    root->addChild(Logged::create("c", &out, 1));
    root->addChild(Logged::create("d", &out, 0));
    Logged* e = Logged::create("e", &out, -1);
    root->addChild(e);
    e->addChild(Logged::create("e1", &out, 5));
    e->addChild(Logged::create("e0", &out, -5));
    Renderer renderer(nullptr);  // the logging nodes draw nothing through it
    root->visit(renderer, AffineTransform::identity());
    // Each subtree is drawn as a unit: e0 and e1 stay around e, although e1's z of 5 is higher
    // than that of any node outside it. Equal z keeps the order of arrival, hence b before e and a
    // before c.
    EXPECT_EQ(out, (std::vector<std::string>{"b", "e0", "e", "e1", "root", "d", "a", "c"}));

    out.clear();
    root->getChildByName("a")->setLocalZOrder(2);  // re-sorted on the next visit
    root->getChildByName("d")->setVisible(false);  // hidden with its subtree
    root->visit(renderer, AffineTransform::identity());
    // With z 2, "a" now comes after "c", which had followed it before. Hiding "d" removes it
    // without disturbing the others.
    EXPECT_EQ(out, (std::vector<std::string>{"b", "e0", "e", "e1", "root", "c", "a"}));
}

TEST_F(NodeTest, ChildLookupByNameTagAndRecursively) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    Node* twin = Node::create();
    // The third argument is either a name or an integer tag, and each has its own lookup.
    scene->addChild(a, 0, "a");
    scene->addChild(b, 0, 42);
    a->addChild(deep, 0, "target");
    b->addChild(twin, 0, "target");
    EXPECT_EQ(scene->getChildByName("a"), a);
    EXPECT_EQ(scene->getChildByTag(42), b);
    EXPECT_EQ(scene->getChildByName("target"), nullptr) << "direct children only";
    // Both "a" and "b" hold a "target". The search finishes the subtree of "a" before it looks
    // into "b", so the first one wins.
    EXPECT_EQ(scene->findChildByNameRecursive("target"), deep) << "depth first, in child order";
    EXPECT_EQ(app.find("target"), deep);
    EXPECT_EQ(scene->findChildByNameRecursive("missing"), nullptr);
    EXPECT_EQ(deep->getScene(), scene);
    // With the first match gone, the same search falls through to the twin. Removing "b" by its
    // tag then takes the twin out of reach along with it.
    a->removeChild(deep);
    EXPECT_EQ(app.find("target"), twin);
    scene->removeChildByTag(42);
    EXPECT_EQ(app.find("target"), nullptr);
}

TEST_F(NodeTest, AChildHasOneParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(c);
    // A second addChild() does not move a node; the call leaves both parents as they were. To move
    // a node, it must be removed from its old parent first.
    b->addChild(c);  // refused: c already has a parent
    a->addChild(a);  // refused: itself
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ChildrenAddedAndRemovedFromCallbacks) {
    // From onEnter: an entering node adds a sibling and a child, which enter too.
    Entering* host = Entering::create();
    // The hook changes the scene's child list while the scene is still in the middle of
    // addChild(host), so adding a child must cope with the list growing under it.
    host->onEnterHook = [this](Node* self) {
        Node* child = Node::create();
        child->setName("child");
        self->addChild(child);
        Node* sibling = Node::create();
        sibling->setName("sibling");
        scene->addChild(sibling);
    };
    scene->addChild(host);
    ASSERT_NE(app.find("child"), nullptr);
    ASSERT_NE(app.find("sibling"), nullptr);
    EXPECT_TRUE(app.find("child")->isRunning());
    EXPECT_TRUE(app.find("sibling")->isRunning());

    // From an action: a node removes all its siblings and itself, and adds a replacement.
    for (int i = 0; i < 3; ++i) scene->addChild(Node::create());
    Node* cleaner = Node::create();
    scene->addChild(cleaner);
    // The action removes the very node it runs on, so node and action have to survive until the
    // callback returns. The replacement is added after the clearing, or it would be removed too.
    cleaner->runAction(CallFunc::create([this] {
        scene->removeAllChildren();
        Node* replacement = Node::create();
        replacement->setName("replacement");
        scene->addChild(replacement);
    }));
    // From a timer on another node in the same frame: sees the new tree.
    bool sawReplacement = false;
    // The timer sits on the scene, so removing the children does not stop it. The flag latches, so
    // one tick that finds the replacement is enough.
    scene->schedule([&](float) { sawReplacement = sawReplacement || app.find("replacement") != nullptr; }, "look");
    app.advance(2);
    EXPECT_TRUE(sawReplacement);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getName(), "replacement");
    EXPECT_TRUE(scene->getChildren()[0]->isRunning());
}

TEST_F(NodeTest, OpacityAndColourCascadeToTheSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The values multiply as fractions of 255: 128 * 128 / 255 is about 64. The grandchild's own
    // 255 leaves that unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getOpacity(), 255) << "its own value is untouched";
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Colour multiplies per channel: red 255 * 128 / 255 = 128, green 0 * 255 / 255 = 0, blue 128
    // * 255 / 255 = 128.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(128, 0, 128));

    Node* late = Node::create();
    grandchild->addChild(late);  // a child added later takes over what is displayed above it
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(128, 0, 128));

    // The switch governs what a node takes from its parent, not what it hands down. The child
    // falls back to its own 128, and its descendants still follow it.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    child->setCascadeColorEnabled(false);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(128, 255, 255));

    parent->runAction(FadeOut::create(0.1f));  // fades reach the subtree each frame
    // Cascading must be on again, or the parent's fade would stop at the child and leave the late
    // node at 128.
    child->setCascadeOpacityEnabled(true);
    // The fade of 0.1 s lasts 6 frames, and one more covers the action's first frame, which makes
    // no progress.
    app.advance(7);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, WorldTransformAndBoundingBoxFollowAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(100.f, 50.f));
    parent->setScale(2.f);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(40.f, 20.f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(10.f, 0.f));
    parent->addChild(child);

    Rect box = child->getBoundingBox();
    // The box is in the parent's space, so the parent's scale of 2 is left out. The anchor point
    // at (10, 0) is the middle of 40x20, which puts the origin at (10 - 20, 0 - 10).
    EXPECT_EQ(box, Rect(-10.f, -10.f, 40.f, 20.f));
    // The local point (20, 10) is the anchor, which lies at (10, 0) in the parent. Scaled by 2 and
    // moved by (100, 50) it lands on (120, 50).
    Vec2 centre = child->convertToWorldSpace(Vec2(20.f, 10.f));
    EXPECT_NEAR(centre.x, 120.f, 1e-4f);
    EXPECT_NEAR(centre.y, 50.f, 1e-4f);

    // 90 degrees turns clockwise on the y-up screen: the child's +x points down.
    child->setRotation(90.f);
    // This point is 20 units to the right of the anchor. Turned clockwise it lies 20 below, which
    // the parent's scale makes 40 in the world.
    Vec2 right = child->convertToWorldSpace(Vec2(40.f, 10.f));
    EXPECT_NEAR(right.x, 120.f, 1e-4f);
    EXPECT_NEAR(right.y, 50.f - 40.f, 1e-4f);
    box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0.f, 1e-4f);
    EXPECT_NEAR(box.origin.y, -20.f, 1e-4f);
    EXPECT_NEAR(box.size.width, 20.f, 1e-4f);
    EXPECT_NEAR(box.size.height, 40.f, 1e-4f);

    // Scaling 40x20 by (0.5, 2) gives 20x40 around the same anchor, so the box equals the rotated
    // one, reached another way.
    child->setScale(0.5f, 2.f);
    child->setRotation(0.f);
    box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0.f, 1e-4f);
    EXPECT_NEAR(box.origin.y, -20.f, 1e-4f);
    EXPECT_NEAR(box.size.width, 20.f, 1e-4f);
    EXPECT_NEAR(box.size.height, 40.f, 1e-4f);

    Vec2 world(131.f, 77.f);
    // Converting there and back must return the same point, even with different scales on the two
    // axes. An arbitrary point is used so that a symmetric mistake cannot hide.
    Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(world));
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);

    // Moving the parent moves the child's world position (no stale cache).
    parent->setPosition(Vec2(0.f, 0.f));
    centre = child->convertToWorldSpace(Vec2(20.f, 10.f));
    // The anchor is still at (10, 0) in the parent. With the parent at the origin only its scale
    // of 2 remains, giving (20, 0).
    EXPECT_NEAR(centre.x, 20.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
}

TEST_F(NodeTest, ScenesAndLayersIgnoreTheirAnchorForPlacement) {
    EXPECT_EQ(scene->getContentSize(), Size(1136.f, 640.f));
    EXPECT_EQ(scene->getBoundingBox(), Rect(0.f, 0.f, 1136.f, 640.f));
    Layer* layer = Layer::create();
    layer->setPosition(Vec2(10.f, 20.f));
    scene->addChild(layer);
    // The position is the lower-left corner here. Were a centre anchor applied, the box would
    // start at (10 - 568, 20 - 320) instead.
    EXPECT_EQ(layer->getBoundingBox(), Rect(10.f, 20.f, 1136.f, 640.f));
    // The world transform has to agree with the bounding box: the local origin lands exactly on
    // the layer's position.
    Vec2 p = layer->convertToWorldSpace(Vec2());
    EXPECT_EQ(p, Vec2(10.f, 20.f));
}

}  // namespace
