// List views: lining items up with margins and gravity, inserting and removing, selection events from
// touches on items, and the console pattern (append, then scroll to the bottom in a given time).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a 300 x 200 list in a running headless scene and checks where it puts its items, which
// index it reports and which events come out of taps, drags and timed scrolls. The base SetUp has
// to run first, since it creates the scene that receives the list and the normal.png frame used by
// the button rows. Click handlers and the list's own listener write into one shared log, so their
// relative order can be compared. Item positions are relative to the inner container, with y
// growing upwards, whereas taps and swipes take world coordinates.
class ListViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(300.f, 200.f));  // spans x 100..400, y 100..300
        list->setPosition(Vec2(100.f, 100.f));
        scene->addChild(list);
    }
    static Layout* row(float width, float height, const std::string& name = "") {
        Layout* r = Layout::create();
        r->setContentSize(Size(width, height));
        r->setName(name);
        return r;
    }
    /// `n` rows of 300 x 50, each holding a 100 x 40 button in its middle.
    void addButtonRows(int n) {
        for (int i = 0; i < n; ++i) {
            Layout* r = row(300.f, 50.f, "row" + std::to_string(i));
            Button* b = Button::create("normal.png", "", "", TextureResType::PLIST);
            b->setName("button");
            b->setPosition(Vec2(150.f, 25.f));
            b->addClickEventListener([this, i](Ref*) { log.push_back("click " + std::to_string(i)); });
            r->addChild(b);
            list->pushBackCustomItem(r);
        }
        // The index is read when the event arrives, so the log also shows that the list has stored
        // the new selection before it reports the start.
        list->addEventListener([this](Ref*, ListView::EventType e) {
            log.push_back((e == ListView::EventType::ON_SELECTED_ITEM_START ? "start " : "end ") +
                          std::to_string(list->getCurSelectedIndex()));
        });
    }
    ListView* list = nullptr;
    std::vector<std::string> log;
};

TEST_F(ListViewTest, ItemsRunDownFromTheTopWithMarginsAndGravity) {
    Layout* a = row(100.f, 50.f);
    // With this anchor a's position is the middle of its box, while b keeps the default and is
    // placed by its lower left corner; the list has to allow for both.
    a->setAnchorPoint(Vec2(0.5f, 0.5f));
    Layout* b = row(200.f, 60.f);
    list->setItemsMargin(10.f);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300.f, 200.f)) << "120 units of items: the view's height";
    // Counting down from the container's top at 200, a covers 150..200 with its middle at 175;
    // after the margin of 10, b covers 80..140.
    EXPECT_FLOAT_EQ(a->getPositionY(), 175.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 80.f);
    struct Case {
        ListView::Gravity gravity;
        float ax, bx;
    };
    // At the right of the 300-unit width, a covers 200..300, so its middle is 250, and b covers
    // 100..300, so its left edge is 100.
    const Case cases[] = {{ListView::Gravity::LEFT, 50.f, 0.f},
                          {ListView::Gravity::RIGHT, 250.f, 100.f},
                          {ListView::Gravity::CENTER_HORIZONTAL, 150.f, 50.f}};
    for (const Case& c : cases) {
        list->setGravity(c.gravity);
        EXPECT_FLOAT_EQ(a->getPositionX(), c.ax);
        EXPECT_FLOAT_EQ(b->getPositionX(), c.bx);
    }
    a->setContentSize(Size(100.f, 150.f));  // items that change size are laid out again before drawing
    list->doLayout();
    // 150 + 10 + 60 = 220 exceeds the view's 200, so the container grows and the last item ends at
    // its bottom edge.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300.f, 220.f));
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);
}

TEST_F(ListViewTest, HorizontalListsRunFromTheLeft) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setGravity(ListView::Gravity::BOTTOM);
    list->setItemsMargin(20.f);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(row(150.f, 100.f));
    // Three widths of 150 and two gaps of 20 make 490; there is no margin before the first or
    // after the last item.
    EXPECT_EQ(list->getInnerContainerSize(), Size(490.f, 200.f));
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 170.f);
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionX(), 340.f);
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 0.f);
    list->jumpToRight();
    // The right end is reached at view width minus content width: 300 - 490 = -190.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -190.f);
}

TEST_F(ListViewTest, InsertRemoveAndLookUp) {
    Layout* a = row(300.f, 50.f, "a");
    Layout* b = row(300.f, 50.f, "b");
    Layout* c = row(300.f, 50.f, "c");
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{a, b, c}));
    EXPECT_EQ(list->getIndex(c), 2);
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    list->pushBackCustomItem(a);  // already in the list: ignored
    EXPECT_EQ(list->getItems().size(), 3u);
    list->removeItem(0);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{b, c}));
    EXPECT_FLOAT_EQ(b->getPositionY(), 150.f) << "the rest move up";
    // An index past the end is ignored rather than treated as an error.
    list->removeItem(7);
    EXPECT_EQ(list->getItems().size(), 2u);
    c->removeFromParent();  // taken out by other means: dropped, not left dangling
    EXPECT_EQ(list->getItems(), std::vector<Widget*>{b});
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, ATapOnAnItemSelectsItThenClicks) {
    addButtonRows(3);
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    app.tap(250.f, 225.f);  // rows from the top of the view (y 300): row 1 spans world y 200..250
    // The tap falls within the button of row 1, which covers world x 200..300 and y 205..245. The
    // list hears of the press and the release before the button's own click handler runs.
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "end 1", "click 1"}));
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
}

TEST_F(ListViewTest, ADragOnAnItemScrollsWithoutEndingTheSelection) {
    addButtonRows(6);  // 300 units of items in a 200-unit view
    // Without this the list could glide on after the release, and the exact position below would
    // not hold.
    list->setInertiaScrollEnabled(false);
    app.swipe(Vec2(250.f, 225.f), Vec2(250.f, 265.f), 4);
    EXPECT_EQ(log, std::vector<std::string>{"start 1"});
    // The list starts at its top, 200 - 300 = -100, and the finger moves up by 40.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -60.f);
}

TEST_F(ListViewTest, RowsWithoutTouchableWidgetsSelectNothing) {
    // The row is a bare layout without touch enabled; the tap at y 280 lands inside its band of
    // 250..300 and still reports nothing.
    list->pushBackCustomItem(row(300.f, 50.f));
    list->addEventListener([this](Ref*, ListView::EventType) { log.push_back("event"); });
    app.tap(250.f, 280.f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ListViewTest, AppendedLinesScrollIntoViewInTheGivenTime) {
    std::vector<long> scrollFrames;
    // The qualified call registers for scroll events; the list's own addEventListener takes item
    // selection events instead.
    list->ScrollView::addEventListener([&](Ref*, ScrollView::EventType e) {
        if (e == ScrollView::EventType::SCROLL_TO_BOTTOM) scrollFrames.push_back(app.frame());
    });
    for (int i = 0; i < 4; ++i) list->pushBackCustomItem(row(300.f, 50.f));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.f) << "four lines just fill the view";
    list->pushBackCustomItem(row(300.f, 50.f));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -50.f) << "the new line waits below the view";
    long f = app.frame();
    list->scrollToBottom(0.2f, true);
    // The 0.2 s take 12 steps, and the frame of the call itself does not count as one, so 12
    // frames cover 11 steps and the 13th, frame f + 12, lands.
    app.advance(12);
    EXPECT_LT(list->getInnerContainerPosition().y, 0.f);
    app.advance(1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.f);
    EXPECT_EQ(scrollFrames, std::vector<long>{f + 12});
}

}  // namespace

namespace {

TEST_F(ListViewTest, JumpsLayOutItemsThatChangedSizeFirst) {
    Layout* a = row(300.f, 100.f);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(row(300.f, 100.f));
    a->setContentSize(Size(300.f, 400.f));  // grown after being added
    list->jumpToBottom();
    // No doLayout call comes before this: the jump itself must take in the new height, 400 + 100,
    // or it would aim at the old 200-unit content.
    EXPECT_EQ(list->getInnerContainerSize().height, 500.f);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -300.f);
}

}  // namespace
