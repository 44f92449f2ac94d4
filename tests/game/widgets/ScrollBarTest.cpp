// The scroll bar's thumb: where it starts, the refresh it ignores, and where the list's scroll position
// puts it, vertically and horizontally.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "game/widgets/ScrollBar.h"

using engine::Vec2;
using engine::ui::ListView;
using widgettest::WidgetSceneTest;

namespace {

constexpr float kThumbWidth = 12.f, kThumbHeight = 20.f;         // vertical thumb
constexpr float kBarWidth = 30.f, kBarHeight = 8.f;              // horizontal thumb

class ScrollBarTest : public WidgetSceneTest {
protected:
    void SetUp() override {
        WidgetSceneTest::SetUp();
        addFrame("scrollBarVertical.png", kThumbWidth, kThumbHeight);
        addFrame("scrollBarHorizontal.png", kBarWidth, kBarHeight);
    }
    /// A list at (300, 100) holding `count` items of 200 x `itemHeight`.
    ListView* makeList(int count, float itemHeight = 50.f) {
        ListView* list = ListView::create();
        list->setContentSize(engine::Size(200.f, 100.f));
        list->setPosition(300.f, 100.f);
        for (int i = 0; i < count; ++i) {
            engine::ui::Widget* item = engine::ui::Widget::create();
            item->setContentSize(engine::Size(200.f, itemHeight));
            list->pushBackCustomItem(item);
        }
        scene->addChild(list);
        return list;
    }
    ScrollBar* makeBar(ListView* list, int horizontal, int start, int length) {
        ScrollBar* bar = ScrollBar::create(list, horizontal, start, length);
        if (bar) scene->addChild(bar);
        return bar;
    }
};

}  // namespace

TEST_F(ScrollBarTest, VerticalThumbFollowsTheInnerContainer) {
    ListView* list = makeList(4);
    ScrollBar* bar = makeBar(list, 0, 400, 200);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHorizontal());
    const Vec2 placed = bar->getThumb()->getPosition();
    EXPECT_EQ(placed, Vec2(300.f - kThumbWidth, 400.f - kThumbHeight * 0.5f + 4.f));

    // The first refresh is the list laying itself out: ignored, whatever the position.
    list->setInnerContainerPosition(Vec2(0.f, 0.f));
    bar->refreshPosition(list);
    EXPECT_EQ(bar->getThumb()->getPosition(), placed);

    struct Case {
        float innerY;
        float thumbY;
    };
    // 4 items of 50 with 2 in view: y runs from -100 (top) to 0 (bottom).
    const Case cases[] = {{-100.f, 400.f}, {0.f, 210.f}, {-50.f, 305.f}};
    for (const Case& c : cases) {
        list->setInnerContainerPosition(Vec2(0.f, c.innerY));
        bar->refreshPosition(list);
        EXPECT_FLOAT_EQ(bar->getThumb()->getPositionY(), c.thumbY) << "inner y " << c.innerY;
        EXPECT_FLOAT_EQ(bar->getThumb()->getPositionX(), placed.x);
    }
}

TEST_F(ScrollBarTest, HorizontalThumbFollowsTheInnerContainer) {
    ListView* list = makeList(6);
    ScrollBar* bar = makeBar(list, 1, 300, 100);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHorizontal());
    EXPECT_EQ(bar->getThumb()->getAnchorPoint(), Vec2(1.f, 0.5f));
    const Vec2 placed = bar->getThumb()->getPosition();
    EXPECT_EQ(placed, Vec2(300.f + kBarWidth, 300.f - kBarHeight * 0.5f - 5.f));

    bar->refreshPosition(list);  // ignored
    EXPECT_EQ(bar->getThumb()->getPosition(), placed);

    struct Case {
        float innerX;
        float thumbX;
    };
    const Case cases[] = {{-270.f, 400.f}, {0.f, 300.f}, {-135.f, 350.f}};
    for (const Case& c : cases) {
        list->setInnerContainerPosition(Vec2(c.innerX, 0.f));
        bar->refreshPosition(list);
        EXPECT_FLOAT_EQ(bar->getThumb()->getPositionX(), c.thumbX) << "inner x " << c.innerX;
        EXPECT_FLOAT_EQ(bar->getThumb()->getPositionY(), placed.y);
    }
}

TEST_F(ScrollBarTest, ShortListsLeaveTheThumbWhereItIs) {
    for (int count : {0, 1, 2}) {
        ListView* list = makeList(count);
        ScrollBar* bar = makeBar(list, 0, 400, 200);
        ASSERT_NE(bar, nullptr);
        const Vec2 placed = bar->getThumb()->getPosition();
        for (float y : {-100.f, 0.f, 37.f}) {
            list->setInnerContainerPosition(Vec2(0.f, y));
            bar->refreshPosition(list);
            EXPECT_EQ(bar->getThumb()->getPosition(), placed) << count << " items, y " << y;
        }
    }
}

TEST_F(ScrollBarTest, NeedsAList) {
    EXPECT_EQ(ScrollBar::create(nullptr, 0, 400, 200), nullptr);
    ListView* list = makeList(4);
    ScrollBar* bar = makeBar(list, 0, 400, 200);
    bar->refreshPosition(list);
    const Vec2 placed = bar->getThumb()->getPosition();
    bar->refreshPosition(nullptr);
    EXPECT_EQ(bar->getThumb()->getPosition(), placed);
}

TEST_F(ScrollBarTest, MissingThumbFramesGiveAnEmptyThumb) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ListView* list = makeList(4);
    ScrollBar* bar = makeBar(list, 0, 400, 200);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getThumb(), nullptr);
    EXPECT_EQ(bar->getThumb()->getContentSize(), engine::Size());
    bar->refreshPosition(list);
    list->setInnerContainerPosition(Vec2(0.f, 0.f));
    bar->refreshPosition(list);
    EXPECT_FLOAT_EQ(bar->getThumb()->getPositionY(), 200.f);  // a thumb of height 0: 400 - 100 x 200 / 100
}

// A screen builds its list, then the bar, and refreshes the bar from the list's scrolling events: the
// refresh the bar ignores is the list's own layout report, so the player's first scroll moves the thumb.
TEST_F(ScrollBarTest, TheIgnoredRefreshIsTheListsLayoutNotTheFirstScroll) {
    ListView* list = makeList(4);
    ScrollBar* bar = makeBar(list, 0, 400, 200);
    ASSERT_NE(bar, nullptr);
    list->addEventListener([&](engine::Ref*, engine::ui::ScrollView::EventType event) {
        if (event == engine::ui::ScrollView::EventType::SCROLLING) bar->refreshPosition(list);
    });
    advance(2);
    list->setInnerContainerPosition(Vec2(0.f, 0.f));  // scrolled to the bottom
    EXPECT_FLOAT_EQ(bar->getThumb()->getPositionY(), 210.f);
}
