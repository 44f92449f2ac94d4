// Touches on widgets: hit areas with margins, enabled / visible rules, swallowing, the event sequence,
// and the looks of buttons and check boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Sends taps and single touch steps to buttons, check boxes and panels in a headless scene and
// checks who receives them, in what order, and how the widgets look afterwards. Buttons made by
// addButton write their name and ":click" into a shared log, which tests clear between steps so
// that each expectation covers one touch. Buttons start at the same place, so two of them overlap
// unless a test moves one. A whole tap goes through the app, while tests that need the state in
// the middle of a touch call the dispatcher's began, moved and ended themselves.
class WidgetTest : public uitest::UiTest {
protected:
    /// A 100 x 40 button centred on (200, 200): its box spans x 150..250, y 180..220.
    Button* addButton(const std::string& name, Node* parent = nullptr) {
        // All three images are given so that the pressed and disabled looks have renderers of
        // their own, distinct from the normal one.
        Button* b = Button::create("normal.png", "pressed.png", "disabled.png", TextureResType::PLIST);
        b->setName(name);
        b->setPosition(Vec2(200.f, 200.f));
        b->addClickEventListener([this, name](Ref*) { log.push_back(name + ":click"); });
        (parent ? parent : scene)->addChild(b);
        return b;
    }
    std::vector<std::string> log;
};

TEST_F(WidgetTest, TouchMarginsGrowTheHitArea) {
    Button* b = addButton("b");
    b->setTouchMargins(10.f, 30.f, 20.f, 5.f);  // left, bottom, right, top
    struct Case {
        Vec2 at;
        bool clicks;
    };
    // The box of 150..250 by 180..220 grows to x 140..270 and y 150..225. The points lie one unit
    // inside and outside each edge, and the last two do the same at the lower left corner.
    const Case cases[] = {
        {{200.f, 200.f}, true},  {{141.f, 200.f}, true},   {{139.f, 200.f}, false}, {{269.f, 200.f}, true},
        {{271.f, 200.f}, false}, {{200.f, 151.f}, true},   {{200.f, 149.f}, false}, {{200.f, 224.f}, true},
        {{200.f, 226.f}, false}, {{141.f, 151.f}, true},   {{139.f, 149.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // Without clearing, a click from an earlier point would make a later miss look like a hit.
        log.clear();
        app.tap(c.at);
        EXPECT_EQ(!log.empty(), c.clicks);
    }
}

TEST_F(WidgetTest, ButtonsThatCannotTakeTouchesDoNotClickNorClaim) {
    Button* b = addButton("b");
    // It covers the whole window, so a touch the button does not claim ends here and leaves a
    // trace; an empty log would not tell a lost touch from one let through.
    Layout* under = Layout::create();  // a touchable panel below the button
    under->setContentSize(Size(1136.f, 640.f));
    under->setTouchEnabled(true);
    under->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED) log.push_back("under:ended");
    });
    // The order of -1 puts the panel behind the buttons, which therefore get the first chance at a
    // touch.
    scene->addChild(under, -1);
    Node* parent = Node::create();
    scene->addChild(parent);
    Button* inHidden = addButton("inHidden", parent);
    // The parent sits at the origin, so this is also the world position; the box of x 550..650
    // stays clear of b at 150..250.
    inHidden->setPosition(Vec2(600.f, 200.f));

    b->setEnabled(false);
    app.tap(200.f, 200.f);
    EXPECT_EQ(log, std::vector<std::string>{"under:ended"}) << "a disabled button lets the touch through";
    EXPECT_FALSE(b->isBright()) << "disabling dims";

    log.clear();
    // Enabled again, so that being invisible is the one reason left for b to refuse the touch.
    b->setEnabled(true);
    b->setVisible(false);
    app.tap(200.f, 200.f);
    EXPECT_EQ(log, std::vector<std::string>{"under:ended"});

    log.clear();
    parent->setVisible(false);
    app.tap(600.f, 200.f);
    EXPECT_EQ(log, std::vector<std::string>{"under:ended"}) << "a hidden ancestor hides the button";

    log.clear();
    // The ancestor is shown again, which leaves the button's own touch switch as the cause tested
    // next.
    parent->setVisible(true);
    inHidden->setTouchEnabled(false);
    app.tap(600.f, 200.f);
    EXPECT_EQ(log, std::vector<std::string>{"under:ended"});
}

TEST_F(WidgetTest, SwallowingKeepsTheTouchFromWidgetsBelow) {
    addButton("low");
    // Both buttons cover the same box; the one added later lies on top and is asked first.
    Button* high = addButton("high");
    app.tap(200.f, 200.f);
    EXPECT_EQ(log, std::vector<std::string>{"high:click"});
    log.clear();
    high->setSwallowTouches(false);
    app.tap(200.f, 200.f);
    // With swallowing off the touch carries on to the lower button, and the clicks arrive from top
    // to bottom.
    EXPECT_EQ(log, (std::vector<std::string>{"high:click", "low:click"}));
}

TEST_F(WidgetTest, EventsOfATouchThatLeavesAndComesBack) {
    Button* b = addButton("b");
    std::vector<Widget::TouchEventType> events;
    b->addTouchEventListener([&](Ref* sender, Widget::TouchEventType t) {
        EXPECT_EQ(sender, b);
        events.push_back(t);
    });
    using T = Widget::TouchEventType;
    touches().touchBegan(Vec2(200.f, 200.f));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererClicked()) << "pressed look while held";
    // x 400 is well past the button's right edge at 250, but the button keeps the touch it claimed
    // and goes on receiving its moves.
    touches().touchMoved(Vec2(400.f, 200.f));
    EXPECT_FALSE(b->isHighlighted()) << "the finger left";
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererNormal());
    touches().touchMoved(Vec2(210.f, 200.f));
    EXPECT_TRUE(b->isHighlighted());
    touches().touchEnded(Vec2(210.f, 200.f));
    // Moves are reported both outside and inside the box, and the release counts as ENDED because
    // the finger had come back by then.
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::ENDED}));
    EXPECT_EQ(log, std::vector<std::string>{"b:click"});
    EXPECT_EQ(b->getTouchEndPosition(), Vec2(210.f, 200.f));

    events.clear();
    log.clear();
    touches().touchBegan(Vec2(200.f, 200.f));
    touches().touchMoved(Vec2(400.f, 200.f));
    touches().touchEnded(Vec2(400.f, 200.f));
    // The place of the release decides: outside, CANCELED takes the place of ENDED and no click
    // follows.
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::CANCELED})) << "released outside: cancelled";
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, AClickHandlerMayRemoveItsButton) {
    Button* b = addButton("b");
    // Replaces the handler set by addButton, which is why the log below holds "click" and no
    // "b:click".
    b->addClickEventListener([this](Ref* sender) {
        log.push_back("click");
        // The button leaves the scene while its own click is still being delivered, so the widget
        // must not depend on its parent after calling the handler.
        static_cast<Node*>(sender)->removeFromParent();
    });
    app.tap(200.f, 200.f);
    // Runs frames after the removal, so that anything still referring to the button would show up
    // before the second tap.
    app.advance(2);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    EXPECT_EQ(scene->getChildByName("b"), nullptr);
    app.tap(200.f, 200.f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetTest, ButtonLooksFollowItsState) {
    Button* b = addButton("b");
    // The size comes from the normal.png frame of 100 x 40, as the test sets none.
    EXPECT_EQ(b->getContentSize(), Size(100.f, 40.f));
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererNormal());
    b->setBright(false);
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererDisabled());
    b->setBright(true);
    b->setHighlighted(true);
    EXPECT_EQ(b->getCurrentRenderer(), b->getRendererClicked());
    // With a pressed image the button changes its look and does not zoom, until the pressed action
    // is switched on as well.
    EXPECT_EQ(b->getCurrentZoom(), 1.f);
    b->setPressedActionEnabled(true);
    EXPECT_FLOAT_EQ(b->getCurrentZoom(), 1.1f);

    Button* plain = Button::create("normal.png", "", "", TextureResType::PLIST);
    plain->setHighlighted(true);
    EXPECT_EQ(plain->getCurrentRenderer(), plain->getRendererNormal()) << "no pressed image: the normal one, zoomed";
    EXPECT_FLOAT_EQ(plain->getCurrentZoom(), 1.1f);
    // There is no disabled image either, so the normal renderer stays in use.
    plain->setBright(false);
    EXPECT_EQ(plain->getCurrentRenderer(), plain->getRendererNormal());

    Button* missing = Button::create("nowhere.png", "", "", TextureResType::PLIST);
    ASSERT_NE(missing, nullptr) << "a missing image gives an empty button, not none";
    EXPECT_EQ(missing->getContentSize(), Size(0.f, 0.f));
}

TEST_F(WidgetTest, CheckBoxTogglesOnClickAndReports) {
    // These frames are not among those the fixture registers, so they must be in the cache before
    // the check box is created by name.
    addFrame("box.png", 30.f, 30.f);
    addFrame("cross.png", 30.f, 30.f);
    CheckBox* box = CheckBox::create("box.png", "cross.png", TextureResType::PLIST);
    box->setPosition(Vec2(100.f, 100.f));
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType e) { events.push_back(e); });
    // The cross renderer is null while the box is not selected, so callers have to check it.
    EXPECT_EQ(box->getCurrentCross(), nullptr);
    app.tap(100.f, 100.f);
    EXPECT_TRUE(box->isSelected());
    EXPECT_NE(box->getCurrentCross(), nullptr);
    app.tap(100.f, 100.f);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
    box->setSelected(true);
    // The two events come from the two taps; setSelected changes the state without calling the
    // listener, so a listener may call it without setting off another event.
    EXPECT_EQ(events.size(), 2u) << "setting the state reports nothing";
}

TEST_F(WidgetTest, AClippingPanelHidesTheTouchesOfWhatItCutsOff) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100.f, 100.f));
    panel->setPosition(Vec2(150.f, 100.f));  // spans y 100..200
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Button* b = addButton("b", panel);
    b->setPosition(Vec2(50.f, 100.f));  // world box x 150..250, y 180..220: the upper half is cut off
    // y 190 is inside both the button and the panel, which shows that the visible half still
    // works.
    app.tap(200.f, 190.f);
    EXPECT_EQ(log, std::vector<std::string>{"b:click"});
    log.clear();
    // y 210 is inside the button's box but above the panel's top edge at 200, so the panel's
    // clipping alone makes the difference.
    app.tap(200.f, 210.f);
    EXPECT_TRUE(log.empty());
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "engine/ui/Text.h"

namespace {

// Text sizes: the text's own size, a fixed area, or a width to wrap at with the height of the lines.
TEST_F(WidgetTest, TextFollowsItsStringOrItsArea) {
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs real glyph sizes, so it is skipped on machines that lack this font.
    if (!std::filesystem::exists(system)) GTEST_SKIP() << "no TrueType font installed";
    std::filesystem::create_directories(app.resourcePath("fonts"));
    // The text loads its font by a resource path, hence the copy into the test's resource root.
    // The folder has to exist first, and copy_file without options throws if the target is already
    // there.
    std::filesystem::copy_file(system, app.resourcePath("fonts/test.ttf"));

    Text* text = Text::create("one", "fonts/test.ttf", 20.f);
    Size oneWord = text->getContentSize();
    EXPECT_GT(oneWord.width, 0.f);
    text->setString("one two three four five six");
    EXPECT_GT(text->getContentSize().width, oneWord.width) << "the size follows the string";

    // A height of 0 leaves the height open: lines wrap at 80 and the text grows downwards as
    // needed.
    text->setTextAreaSize(Size(80.f, 0.f));
    EXPECT_EQ(text->getContentSize().width, 80.f);
    // More than twice the height of a single line.
    EXPECT_GT(text->getContentSize().height, oneWord.height * 2.f) << "wrapped over several lines";
    float wrapped = text->getContentSize().height;
    text->setString("one");
    EXPECT_LT(text->getContentSize().height, wrapped) << "the height keeps following the lines";

    text->setTextAreaSize(Size(300.f, 100.f));
    text->setString("one two three four five six seven eight nine ten eleven twelve");
    // With both sides given the area is the size, however long the string is.
    EXPECT_EQ(text->getContentSize(), Size(300.f, 100.f));
}

}  // namespace
