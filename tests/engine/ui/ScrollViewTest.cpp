// Scroll views: dragging, clamping and bouncing back, gliding after a fast release, jumps and timed
// scrolls on the fixed clock, and touches on children that turn into scrolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

using E = ScrollView::EventType;

// Drives a 300 x 300 vertical scroll view over 1000 units of content and checks the inner
// container's position after drags, jumps and timed scrolls. That position is the container's
// lower left corner inside the view, so y runs from -700 with the top of the content showing to 0
// with the bottom showing. The listener set in SetUp appends the view's scroll events to a shared
// vector, and the tests count them by type. Moving the finger up raises y, and timed motion
// advances as the app is stepped frame by frame.
class ScrollViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(300.f, 300.f));  // spans x 100..400, y 100..400
        view->setPosition(Vec2(100.f, 100.f));
        view->setInnerContainerSize(Size(300.f, 1000.f));
        view->addEventListener([this](Ref*, E e) { events.push_back(e); });
        scene->addChild(view);
    }
    float y() const { return view->getInnerContainerPosition().y; }
    size_t count(E e) const { return size_t(std::count(events.begin(), events.end(), e)); }

    ScrollView* view = nullptr;
    std::vector<E> events;
};

TEST_F(ScrollViewTest, StartsAtTheTopOfItsContent) {
    // The lower limit is view height minus content height: 300 - 1000 = -700.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -700.f));
    EXPECT_EQ(view->getMinContainerPosition(), Vec2(0.f, -700.f));
    view->setInnerContainerSize(Size(100.f, 100.f));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300.f, 300.f)) << "never smaller than the view";
}

TEST_F(ScrollViewTest, TheContentFollowsTheFinger) {
    view->setInertiaScrollEnabled(false);
    app.swipe(Vec2(250.f, 200.f), Vec2(280.f, 300.f), 5);
    // The finger rises 100 units in 5 moves, which gives -700 + 100 and one SCROLLING event for
    // each move.
    EXPECT_FLOAT_EQ(y(), -600.f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.f) << "a vertical view ignores sideways motion";
    EXPECT_EQ(count(E::SCROLLING_BEGAN), 1u);
    EXPECT_EQ(count(E::SCROLLING), 5u);
    EXPECT_EQ(count(E::SCROLLING_ENDED), 1u);
    app.advance(30);
    EXPECT_FLOAT_EQ(y(), -600.f) << "without inertia it stays where it was let go";
}

TEST_F(ScrollViewTest, BeyondAnEndItResistsAndBouncesBack) {
    app.swipe(Vec2(250.f, 300.f), Vec2(250.f, 200.f), 5);  // pulls the top of the content down
    // The content is already at its top end, so the 100 units downwards count half: -700 - 50.
    EXPECT_FLOAT_EQ(y(), -750.f) << "half the finger's motion beyond the end";
    EXPECT_EQ(count(E::BOUNCE_TOP), 1u);
    app.advance(18);  // the release frame and 17 more: 0.3 s takes 18 steps from the next frame
    EXPECT_LT(y(), -700.f);
    app.advance(1);
    EXPECT_FLOAT_EQ(y(), -700.f);
    EXPECT_EQ(count(E::AUTOSCROLL_ENDED), 1u);
}

TEST_F(ScrollViewTest, WithoutBouncingItStopsAtTheEnds) {
    view->setBounceEnabled(false);
    app.swipe(Vec2(250.f, 300.f), Vec2(250.f, 200.f), 5);
    // The same pull that reached -750 with bouncing is clamped at the limit here.
    EXPECT_FLOAT_EQ(y(), -700.f);
    view->jumpToBottom();
    app.swipe(Vec2(250.f, 200.f), Vec2(250.f, 300.f), 5);
    EXPECT_FLOAT_EQ(y(), 0.f);
}

TEST_F(ScrollViewTest, AFastReleaseGlidesOnAndStaysInRange) {
    app.swipe(Vec2(250.f, 150.f), Vec2(250.f, 350.f), 4);  // 50 units a frame
    float released = y();
    // Four moves of 50 carry the content from -700 to -500 before the finger lifts; whatever is
    // added afterwards comes from the glide.
    EXPECT_FLOAT_EQ(released, -500.f);
    app.advance(10);
    EXPECT_GT(y(), released);
    app.advance(30);
    EXPECT_FLOAT_EQ(y(), 0.f) << "the glide stops at the bottom end";
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, JumpsAndTimedScrollsLandExactly) {
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0.f);
    EXPECT_EQ(count(E::SCROLL_TO_BOTTOM), 1u);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(y(), -700.f);
    view->jumpToPercentVertical(50.f);
    // Percentages count from the top: half of the 700-unit range leaves -350.
    EXPECT_FLOAT_EQ(y(), -350.f);
    view->jumpToTop();
    // Drops the SCROLL_TO_BOTTOM sent by the earlier jump, so that the counts below belong to the
    // timed scroll alone.
    events.clear();

    view->scrollToBottom(0.2f, true);
    app.advance(12);  // the call's frame and 11 steps
    EXPECT_LT(y(), 0.f);
    EXPECT_GT(y(), -700.f);
    app.advance(1);  // 12th step: 0.2 s
    EXPECT_FLOAT_EQ(y(), 0.f);
    EXPECT_EQ(count(E::AUTOSCROLL_ENDED), 1u);
    EXPECT_EQ(count(E::SCROLL_TO_BOTTOM), 1u);

    view->scrollToTop(0.5f, false);
    app.advance(16);  // 15 of 30 steps, linear
    EXPECT_FLOAT_EQ(y(), -350.f);
    // The scroll is halfway when the finger lands. Had it kept running, the 5 frames before the
    // release would have moved y past -350.
    touches().touchBegan(Vec2(250.f, 250.f));  // a touch stops a glide
    app.advance(5);
    touches().touchEnded(Vec2(250.f, 250.f));
    EXPECT_FLOAT_EQ(y(), -350.f);
}

TEST_F(ScrollViewTest, GrowingTheContentKeepsWhatIsShownAtTheTop) {
    view->jumpToBottom();
    view->setInnerContainerSize(Size(300.f, 1200.f));
    // The container's top edge was at 0 + 1000 and stays there: -200 + 1200 = 1000, while the
    // view's top is at 300. Keeping y at 0 would have shifted the visible content by 200.
    EXPECT_FLOAT_EQ(y(), -200.f) << "the content's top stays 700 above the view's";
    view->jumpToTop();
    view->setInnerContainerSize(Size(300.f, 1500.f));
    // At the top, y is 300 - 1200 = -900 before the growth and 300 - 1500 = -1200 after it.
    EXPECT_FLOAT_EQ(y(), -1200.f);
}

TEST_F(ScrollViewTest, ATouchOnAChildThatMovesFarScrollsInsteadOfClicking) {
    view->setInertiaScrollEnabled(false);
    Button* button = Button::create("normal.png", "", "", TextureResType::PLIST);
    // World y is the view's 100 plus the container's -700 plus 850, which is 250.
    button->setPosition(Vec2(150.f, 850.f));  // in the container; shown at world (250, 250) at the top
    view->addChild(button);
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    int clicks = 0;
    std::vector<Widget::TouchEventType> seen;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { seen.push_back(t); });

    app.swipe(Vec2(250.f, 250.f), Vec2(250.f, 258.f), 2);  // within the threshold
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(y(), -700.f);

    // Cleared so that the last event read below comes from the second swipe and not from the click
    // before it.
    seen.clear();
    app.swipe(Vec2(250.f, 250.f), Vec2(250.f, 290.f), 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.back(), Widget::TouchEventType::CANCELED);
    // -700 + 40: the distance covered before the threshold was passed is made up, not lost.
    EXPECT_FLOAT_EQ(y(), -660.f) << "the whole motion scrolls once the threshold is passed";

    // Scrolled so that the button lies outside the view: the clipped part takes no touch.
    view->jumpToTop();
    // World y of the button is 100 - 500 + 850 = 450, while the view ends at 400.
    view->setInnerContainerPosition(Vec2(0.f, -500.f));  // button at world y 450, above the view
    app.tap(250.f, 450.f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ChildrenAreFoundInTheInnerContainer) {
    Node* a = Node::create();
    view->addChild(a, 0, "a");
    EXPECT_EQ(view->getChildByName("a"), a);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // Removal goes through to the inner container's children, as adding does, and must not detach
    // the container.
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_NE(view->getInnerContainer()->getParent(), nullptr) << "the container itself stays";
}

}  // namespace
