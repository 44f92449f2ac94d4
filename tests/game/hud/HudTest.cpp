// The level HUD on the shipped layout: what each function slot shows for its charges, cooldown and
// the turn, the panel key and the panel, the new-function hint, the alert bar, the console, and which
// id each button reports (only for a release inside it).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/hud/Hud.h"
#include "game/hud/HudConsole.h"
#include "game/hud/TacticalView.h"
#include "game/world/HudDelegate.h"
#include "support/LevelFixture.h"

using engine::Vec2;

namespace {

constexpr int kFadeFrames = 13;  // 0.2 s and the frame it starts on

// Ids are kept in the order they arrive, so a test can compare the whole vector and catch a wrong
// order or a repeated report as well as a missing one. Tests that care about one phase call
// ids.clear() first.
struct RecordingDelegate : HudDelegate {
    void hudTouchButtonDelegate(int button) override { ids.push_back(button); }
    std::vector<int> ids;
};

// SetUp() builds no HUD: a test fills the loadout with equip() and then calls build(), so that the
// HUD starts from that loadout. Tests with several cases build one HUD per case and take the old
// one out of the scene with removeFromParent() before the next build() replaces the pointer.
class HudTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        useResourceRoot(ZEMBRAK_ASSETS, {"interfaces/SD", "levels/SD", "fonts", "strings"});
    }

    /// Puts `function` in `slot` with its charges and cooldown.
    /// What the level model would hold: the HUD shows and tests this loadout.
    void equip(int slot, int function, int uses, int cooldown = 0) {
        // The slot indexes just the first array; charges and cooldown are stored by function id.
        // equip(2, kFunctionVirus, 1, 3) therefore writes equipped[2], but uses[kFunctionVirus]
        // and cooldown[kFunctionVirus], and the same function put in two slots would share both
        // values.
        loadout.equipped[size_t(slot)] = function;
        loadout.uses[size_t(function)] = uses;
        loadout.cooldown[size_t(function)] = cooldown;
    }
    /// Builds the HUD in the scene and lets the fades of its start end.
    void build() {
        // ASSERT_NE can be used just in functions that return void, which is why this helper
        // stores the HUD in a member instead of returning it. The loadout and the delegate are
        // handed over before the HUD joins the scene, so both are in place when its first frames
        // run.
        hud = Hud::create();
        ASSERT_NE(hud, nullptr);
        hud->showFunctions(&loadout);
        hud->setDelegate(&delegate);
        scene->addChild(hud);
        advance(kFadeFrames);
    }

    // Slots count from 0 but the layout's names count from 1: slot 0 is nodeCooldownBarFunction1.
    // A missing bar gives null, as does a missing label, so callers check the result before
    // reading its text.
    engine::ui::Text* statusOf(int slot) const {
        engine::Node* bar = hud->child("nodeCooldownBarFunction" + std::to_string(slot + 1));
        return bar ? bar->getChildByName<engine::ui::Text>("labelStatus") : nullptr;
    }
    // A dot that does not exist counts as hidden. A wrong prefix therefore gives 0 and not an
    // error, which is why the cases that expect 5 matter as much as those that expect 0.
    static int visibleChildren(engine::Node* holder, const std::string& prefix) {
        int shown = 0;
        for (int i = 1; i <= hud::kCooldownDots; ++i)
            if (engine::Node* dot = holder->getChildByName(prefix + std::to_string(i)); dot && dot->isVisible()) ++shown;
        return shown;
    }

    static engine::EventDispatcher& input() { return engine::Director::getInstance()->getEventDispatcher(); }
    // Half the content size is the middle in the node's own space. Touches are sent in world
    // coordinates, so the point is converted through the node and its parents.
    static Vec2 centre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
    }
    // Press and release land on the same point with no frame in between, so a caller that waits
    // for a fade has to advance() itself. Nothing here checks that the button reacted: tests also
    // tap disabled keys and keys in the closed panel to show that no id comes out.
    void tap(const std::string& name) {
        engine::Node* node = hud->child(name);
        ASSERT_NE(node, nullptr) << name;
        input().touchBegan(centre(node));
        input().touchEnded(centre(node));
    }
    // The open itself reports an id, so tests that compare later ids clear the delegate after this
    // call. The wait lets the panel finish its fade before its keys are tapped.
    void openPanel() {
        tap("buttonShowFunctions");
        advance(kFadeFrames);
    }
    bool highlighted(int slot) const { return hud->functionButton(slot)->isHighlighted(); }
    // The test is which frame the sprite shows, compared with the one cached under the fill name.
    // Opacity plays no part, so a segment dimmed by the blink still counts as filled.
    bool segmentFilled(int i) const {
        return hud->alertSegment(i)->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(hud::kSegmentFillFrame);
    }

    // Null until build() runs. The member shares its name with the namespace hud, but a name in
    // front of :: is looked up among namespaces and types, so hud::kOpaque still reaches the
    // constant.
    Hud* hud = nullptr;
    // build() passes the address of this object, so a change made with equip() after the build
    // reaches the HUD at its next refresh().
    function_rules::FunctionLoadout loadout;
    RecordingDelegate delegate;
};

// ---- function slots ---------------------------------------------------------------------------------

TEST_F(HudTest, LockShowsEachSlotForItsChargesCooldownAndTheTurn) {
    struct Case {
        const char* what;
        bool loaded;
        int uses, cooldown;
        bool locked;
        const char* status;
        bool enabled;
        int opacity;
    };
    // The rows fix which state wins. Without a function or without charges the text is
    // kStatusEmpty, even with a cooldown of 2; with charges left, a running cooldown comes before
    // ready. A lock leaves the text as it is: in both locked rows the button is enabled yet
    // dimmed, so enabled and opacity have to be checked apart.
    const Case cases[] = {
        {"empty slot", false, 0, 0, false, hud::kStatusEmpty, false, hud::kDimmed},
        {"empty slot, locked", false, 0, 0, true, hud::kStatusEmpty, true, hud::kDimmed},
        {"no charges", true, 0, 0, false, hud::kStatusEmpty, false, hud::kDimmed},
        {"no charges, cooling down", true, 0, 2, false, hud::kStatusEmpty, false, hud::kDimmed},
        {"cooldown running", true, 2, 2, false, hud::kStatusCooldown, false, hud::kDimmed},
        {"ready", true, 2, 0, false, hud::kStatusReady, true, hud::kOpaque},
        {"ready, locked", true, 2, 0, true, hud::kStatusReady, true, hud::kDimmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // equip() writes one slot and one function and the unloaded rows skip it, so a fresh
        // loadout keeps each row independent of the order of the table.
        loadout = {};
        if (c.loaded) equip(0, constants::kFunctionCrash, c.uses, c.cooldown);
        build();
        // Called for the unlocked rows too, so every row checks the state that lock() sets and not
        // the one left by the build.
        hud->lock(c.locked);
        engine::ui::Button* button = hud->functionButton(0);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(statusOf(0), nullptr);
        EXPECT_EQ(statusOf(0)->getString(), c.status);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->getOpacity(), c.opacity);
        hud->removeFromParent();
    }
    // The loop compares the label with the constant, so a changed constant would pass there; this
    // line pins the text itself.
    EXPECT_EQ(std::string(hud::kStatusEmpty), "Empty");
}

TEST_F(HudTest, ALoadedButtonShowsItsFunctionsIconAndChargesAndAnEmptyOneAsingleSpace) {
    equip(1, constants::kFunctionPing, 3);
    build();
    engine::ui::Button* loaded = hud->functionButton(1);
    // Each button holds an icon for every function id, named from 1, so id 0 is spriteFunction1.
    // The loop checks that the other icons are hidden as well as that the right one shows.
    for (int id = 0; id < hud::kFunctions; ++id)
        EXPECT_EQ(loaded->getChildByName("spriteFunction" + std::to_string(id + 1))->isVisible(),
                  id == constants::kFunctionPing);
    EXPECT_EQ(loaded->getChildByName<engine::ui::Text>("labelStock")->getString(), "3");
    EXPECT_EQ(hud->functionButton(0)->getChildByName<engine::ui::Text>("labelStock")->getString(), " ");
    // The closed panel's key carries the logo of the loaded slot only.
    EXPECT_FALSE(hud->child("nodeFunction1Logo")->isVisible());
    ASSERT_TRUE(hud->child("nodeFunction2Logo")->isVisible());
    EXPECT_TRUE(hud->child("nodeFunction2Logo")->getChildByName("spriteFunctionButtonLogo5")->isVisible());

    // A pickup puts a function in the first slot and the level asks for a refresh.
    equip(0, constants::kFunctionBlock, 1);
    // No loadout is passed again: refresh() reads the one given in build(), where slot 0 has just
    // been filled.
    hud->refresh();
    EXPECT_TRUE(hud->child("nodeFunction1Logo")->isVisible());
    EXPECT_TRUE(hud->functionButton(0)->getChildByName("spriteFunction1")->isVisible());
    EXPECT_EQ(hud->functionButton(0)->getChildByName<engine::ui::Text>("labelStock")->getString(), "1");
}

TEST_F(HudTest, CooldownDotsShowTheTurnsLeftUpToFive) {
    struct Case {
        int cooldown, backs, fills;
    };
    // The backs are all shown or all hidden, while the fills follow the cooldown up to five: 3
    // gives 5 backs and 3 fills, 7 gives 5 and 5, and 0 gives none. equip() overwrites the same
    // slot and function each time, so the loadout needs no reset between cases.
    for (const Case c : {Case{0, 0, 0}, Case{1, 5, 1}, Case{3, 5, 3}, Case{5, 5, 5}, Case{7, 5, 5}}) {
        SCOPED_TRACE(c.cooldown);
        equip(2, constants::kFunctionVirus, 1, c.cooldown);
        build();
        engine::Node* bar = hud->child("nodeCooldownBarFunction3");
        engine::Node* compact = hud->child("nodeCooldownFunction3");
        EXPECT_EQ(visibleChildren(bar, "spriteCooldownDotBack"), c.backs);
        EXPECT_EQ(visibleChildren(bar, "spriteCooldownDotFill"), c.fills);
        EXPECT_EQ(visibleChildren(compact, "spriteCooldownButtonBack"), c.backs);
        EXPECT_EQ(visibleChildren(compact, "spriteCooldownButtonFill"), c.fills);
        hud->removeFromParent();
    }
}

// ---- the panel ------------------------------------------------------------------------------------

TEST_F(HudTest, ThePanelKeyWorksOnlyWithALoadedSlotAndWhileUnlocked) {
    build();
    engine::ui::Button* key = hud->button("buttonShowFunctions");
    EXPECT_FALSE(key->isEnabled());
    EXPECT_EQ(key->getOpacity(), hud::kDimmed);
    // Unlocking is not enough by itself: with no slot loaded the key stays disabled, and the tap
    // below must report nothing.
    hud->lock(false);
    EXPECT_FALSE(key->isEnabled());
    tap("buttonShowFunctions");
    EXPECT_TRUE(delegate.ids.empty());
    hud->removeFromParent();

    equip(2, constants::kFunctionDelete, 1);
    build();
    // The key is fetched again because build() made a new HUD. lock() has not been called on this
    // one, so a loaded slot alone enables the key on a HUD that has just started.
    key = hud->button("buttonShowFunctions");
    EXPECT_TRUE(key->isEnabled());
    EXPECT_EQ(key->getOpacity(), hud::kOpaque);
    hud->lock(true);
    EXPECT_FALSE(key->isEnabled());
    EXPECT_EQ(key->getOpacity(), hud::kDimmed);
}

TEST_F(HudTest, OpeningAndClosingThePanelReportFourThenFiveAfterTheFade) {
    equip(0, constants::kFunctionCrash, 2);
    build();
    openPanel();
    EXPECT_EQ(delegate.ids, std::vector<int>{hudButtonIndex(HudButton::TacticalOpen)});
    EXPECT_EQ(engine::AudioEngine::getInstance()->lastEffect(), constants::kSoundTap2);
    EXPECT_TRUE(hud->child("functionsNode")->isVisible());
    EXPECT_FALSE(hud->child("buttonShowFunctions")->isVisible());
    EXPECT_FALSE(hud->button("buttonPause")->isEnabled());
    EXPECT_FALSE(hud->button("buttonRestart")->isEnabled());
    EXPECT_EQ(hud->functionButton(0)->getOpacity(), hud::kOpaque);  // faded in: ready
    EXPECT_EQ(hud->functionButton(1)->getOpacity(), hud::kDimmed);  // empty

    tap("buttonClose");
    // 11 of the 13 frames. The close is reported when the fade ends and not at the press, so ids
    // still holds just the open; the 2 frames that follow complete the fade and bring the second
    // id.
    advance(kFadeFrames - 2);
    EXPECT_EQ(delegate.ids.size(), 1u);  // still fading out
    advance(2);
    EXPECT_EQ(delegate.ids.back(), hudButtonIndex(HudButton::TacticalClose));
    EXPECT_FALSE(hud->child("functionsNode")->isVisible());
    EXPECT_TRUE(hud->child("buttonShowFunctions")->isVisible());
    EXPECT_TRUE(hud->button("buttonPause")->isEnabled());

    // The level closing it twice in a row reports it closed once.
    openPanel();
    // openPanel() has just reported another open, which would otherwise stand in front of the
    // close.
    delegate.ids.clear();
    hud->closeButtons();
    hud->closeButtons();
    // The 5 frames beyond the fade leave time for a second report to arrive, so the comparison
    // with a one-element vector would catch it.
    advance(kFadeFrames + 5);
    EXPECT_EQ(delegate.ids, std::vector<int>{hudButtonIndex(HudButton::TacticalClose)});
}

TEST_F(HudTest, AFunctionKeyReportsItsSlotAndASecondPressClearsTheHighlight) {
    equip(0, constants::kFunctionBlock, 1);
    equip(1, constants::kFunctionCrash, 1);
    build();
    openPanel();
    delegate.ids.clear();

    tap("buttonFunction1");
    EXPECT_TRUE(highlighted(0));
    EXPECT_EQ(hud->pressedButton(), 0);
    tap("buttonFunction2");
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    // The press that clears the highlight still reports its slot, as the ids below show: four taps
    // give 0, 1, 1, 1. The id alone does not tell selecting from clearing; pressedButton() does,
    // with the slot index or kNoButton.
    tap("buttonFunction2");
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(hud->pressedButton(), hud::kNoButton);
    tap("buttonFunction2");  // selected again, as the level selects it again
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(delegate.ids, (std::vector<int>{0, 1, 1, 1}));

    // Slot 1 is selected at this point, so the check shows that the end of the view clears the
    // selection without another press.
    hud->onTacticalViewEnd();
    EXPECT_EQ(hud->pressedButton(), hud::kNoButton);
}

TEST_F(HudTest, ButtonsActOnlyOnAReleaseInside) {
    equip(0, constants::kFunctionBlock, 1);
    build();
    hud->increaseAlert(1);  // shows the reduce key
    advance(1);
    // This point has to lie off the buttons, or the gestures below would test nothing.
    const Vec2 outside(568, 320);

    const Vec2 pause = centre(hud->child("buttonPause"));
    // Two gestures, one for each half of the rule: the first presses the button and lets go
    // outside, the second presses outside and lets go on the button. Neither may report an id.
    input().touchBegan(pause);
    input().touchMoved(outside);
    input().touchEnded(outside);
    input().touchBegan(outside);
    input().touchMoved(pause);
    input().touchEnded(pause);
    EXPECT_TRUE(delegate.ids.empty());
    // Sounds are counted from here, so whatever played earlier in the test does not matter: three
    // taps must add exactly three.
    const int sounds = engine::AudioEngine::getInstance()->effectsPlayed();

    tap("buttonRestart");
    tap("buttonPause");
    tap("buttonReduceAlert");
    EXPECT_EQ(delegate.ids, (std::vector<int>{hudButtonIndex(HudButton::Restart), hudButtonIndex(HudButton::Pause),
                                              hudButtonIndex(HudButton::AlertWindow)}));
    EXPECT_EQ(engine::AudioEngine::getInstance()->effectsPlayed(), sounds + 3);

    // The function keys are inside the closed panel: nothing takes their touches.
    delegate.ids.clear();
    tap("buttonFunction1");
    EXPECT_TRUE(delegate.ids.empty());
}

// ---- the new-function hint --------------------------------------------------------------------------

TEST_F(HudTest, TheHintStartsOnceALevelAndTakesTheProfilesFlag) {
    equip(0, constants::kFunctionPing, 1);
    UserProfile* profile = UserProfile::getInstance();
    build();
    // Set after the build, so the HUD has to look at the flag when it is unlocked and not just
    // when it is created.
    profile->setUnlockedNewFunctionTutorial(true);  // a pickup, during the avatar's move
    hud->lock(true);
    EXPECT_FALSE(hud->functionTutorialActive());  // a locked HUD waits for the player's turn
    EXPECT_FALSE(hud->panelArrow()->isVisible());
    // The unlock is what starts the hint, and starting it clears the profile's flag, so one pickup
    // is not announced twice.
    hud->lock(false);
    EXPECT_TRUE(hud->functionTutorialActive());
    EXPECT_TRUE(hud->functionTutorialShown());
    EXPECT_FALSE(profile->unlockedNewFunctionTutorial());
    EXPECT_TRUE(hud->panelArrow()->isVisible());

    // The hint moves with the player: the arrow at the panel key gives way to the one at the slot
    // once the panel is open, and pressing the function key removes that one too.
    openPanel();
    EXPECT_FALSE(hud->panelArrow()->isVisible());
    EXPECT_TRUE(hud->slotArrow()->isVisible());
    tap("buttonFunction1");
    EXPECT_FALSE(hud->slotArrow()->isVisible());
    hud->closeButtonsHud();
    advance(kFadeFrames + 1);

    // A second pickup in the same level: the hint does not run again and the flag is left set.
    profile->setUnlockedNewFunctionTutorial(true);
    hud->lock(false);
    EXPECT_FALSE(hud->panelArrow()->isVisible());
    // The flag is taken by the start of the hint and not by the unlock as such; since the hint did
    // not start here, the flag stays set.
    EXPECT_TRUE(profile->unlockedNewFunctionTutorial());
}

// ---- the alert bar --------------------------------------------------------------------------------

TEST_F(HudTest, TheAlertBarFillsStopsAtTenBlinksFromFiveAndEmptiesOnAReduction) {
    build();
    engine::ui::Button* reduce = hud->button("buttonReduceAlert");
    EXPECT_FALSE(reduce->isVisible());

    // increaseAlert() adds to the level. Level 3 fills segments 0 to 2, which is the i < 3 in the
    // loop.
    hud->increaseAlert(3);
    EXPECT_TRUE(reduce->isVisible());
    EXPECT_TRUE(reduce->isEnabled());
    for (int i = 0; i < hud::kAlertSegments; ++i) EXPECT_EQ(segmentFilled(i), i < 3) << i;
    advance(15);
    EXPECT_EQ(hud->alertSegment(0)->getOpacity(), hud::kOpaque);  // below five: steady

    // 3 + 2 reaches the threshold of five. All segments blink from there, the unfilled ones
    // included, and 15 frames is a moment at which they are clearly dimmed; the same wait at level
    // 3 left them opaque.
    hud->increaseAlert(2);
    advance(15);
    for (int i = 0; i < hud::kAlertSegments; ++i) EXPECT_LT(hud->alertSegment(i)->getOpacity(), 200) << i;

    // 5 + 20 would be 25; the level stops at kAlertMax, and the tenth segment, index 9, is filled.
    hud->increaseAlert(20);
    EXPECT_EQ(hud->alertLevel(), hud::kAlertMax);
    EXPECT_TRUE(hud->fullSystemAlert());
    EXPECT_TRUE(segmentFilled(9));

    // One reduction empties the whole bar instead of taking one step off. The 15 frames are the
    // wait that showed the blink dimmed, so full opacity after them means that it has stopped.
    hud->reduceAlert();
    advance(15);
    EXPECT_EQ(hud->alertLevel(), 0);
    EXPECT_FALSE(reduce->isVisible());
    EXPECT_FALSE(reduce->isEnabled());
    for (int i = 0; i < hud::kAlertSegments; ++i) {
        EXPECT_FALSE(segmentFilled(i)) << i;
        EXPECT_EQ(hud->alertSegment(i)->getOpacity(), hud::kOpaque) << i;
    }
}

TEST_F(HudTest, TheLevelsAlertIsShownThroughTheSeam) {
    build();
    GameplayHud* seam = hud;
    // showAlert() sets the level where increaseAlert() adds to it: 2 and then 6 must give 6, not
    // 8. Hence segment 5 is filled and segment 6 is not.
    seam->showAlert(2);
    seam->showAlert(6);
    EXPECT_EQ(hud->alertLevel(), 6);
    EXPECT_TRUE(segmentFilled(5));
    EXPECT_FALSE(segmentFilled(6));
    seam->showAlert(0);
    EXPECT_EQ(hud->alertLevel(), 0);
    EXPECT_FALSE(segmentFilled(0));
}

TEST_F(HudTest, TheAlertBarHangsFromItsBackgroundAtEveryScreenHeight) {
    build();
    engine::Director* director = engine::Director::getInstance();
    for (int height : {852, 568}) {
        SCOPED_TRACE(height);
        director->setFrameSize(1136, height);
        // Read after the resize, because the visible height changes with the frame. No frame is
        // advanced before the checks, so the layout has to follow at once: the alert bar and the
        // pause button stay within 80 of the top, while the panel key stays within 100 of the
        // bottom.
        const float top = director->getVisibleSize().height;
        EXPECT_GT(hud->failureLabel()->getPositionY(), top - 80.f);
        EXPECT_GT(hud->alertSegment(0)->getPositionY(), top - 80.f);
        EXPECT_GT(hud->button("buttonPause")->getPositionY(), top - 80.f);
        EXPECT_LT(hud->button("buttonShowFunctions")->getPositionY(), 100.f);
    }
}

// ---- the console ----------------------------------------------------------------------------------

TEST_F(HudTest, ConsoleLinesStackUpwardAndGoAfterTenSeconds) {
    build();
    HudConsole* console = hud->console();
    hud->consoleMessageKey("system_alert_vision");
    ASSERT_EQ(console->getChildrenCount(), 2u);  // the line and its band
    // Each message adds its label first and its band second. This test and the wrapping test find
    // lines by that order, so swapping the two would break both.
    auto* first = dynamic_cast<engine::Label*>(console->getChildren().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud,
                                                                                       "system_alert_vision"));
    EXPECT_FALSE(first->getString().empty());
    const float firstY = first->getPositionY();
    EXPECT_EQ(firstY, hud_console::kOrigin.y);

    advance(5 * kFramesPerSecond);
    hud->consoleMessageHud("> Now playing");
    // The height is measured on a separate label with the same font at kMeasureFontSize, since the
    // older line rises by that height plus kLineGap.
    const float measured =
        engine::Label::createWithTTF("> Now playing", hud_console::kFont, hud_console::kMeasureFontSize)
            ->getContentSize()
            .height;
    // With a height of 0, as from a font that gave no glyphs, the next check would test the gap
    // alone.
    ASSERT_GT(measured, 0.f);
    EXPECT_FLOAT_EQ(first->getPositionY(), firstY + measured + hud_console::kLineGap);
    EXPECT_EQ(console->getChildrenCount(), 4u);

    // The first line came at 0 s and the second at 5 s. This brings the clock to 10 s and 14
    // frames, so the first line and its band are gone and 2 children remain; 5 s later the second
    // line has had the same time and the console is empty.
    advance(5 * kFramesPerSecond + kFadeFrames + 1);  // the first line's 10 s and its fade
    EXPECT_EQ(console->getChildrenCount(), 2u);
    advance(5 * kFramesPerSecond);
    EXPECT_EQ(console->getChildrenCount(), 0u);
}

// ---- what draws where ---------------------------------------------------------------------------

/// The box `node` covers on the screen (its four corners, so that rotated sprites count whole).
engine::Rect screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The starting values lie far outside any screen, so the first corner replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vec2 corner : {Vec2(0.f, 0.f), Vec2(size.width, 0.f), Vec2(0.f, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

/// Every sprite and text drawn under `node`, with the path of names that leads to it.
void drawnBoxes(const engine::Node* node, const std::string& path, std::vector<std::pair<std::string, engine::Rect>>& out) {
    // A hidden node ends the walk for its whole subtree, since its children are not drawn either.
    // A visible sprite or label without width is left out, but its children are still visited.
    // Results are appended to out, so a caller can add to a list it has already begun.
    if (!node->isVisible()) return;
    const bool drawn = dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::Label*>(node);
    if (drawn && node->getContentSize().width > 0.f) out.emplace_back(path, screenBox(node));
    for (const engine::Node* child : node->getChildren()) drawnBoxes(child, path + "/" + child->getName(), out);
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one that ends at
// x = 10 and one that starts there fail the test 10 < 10.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

// The open panel, the buttons and the alert bar are drawn over the console, and the console over
// the tactical frame: nothing of the level's own text is hidden under a frame or drawn over a panel.
TEST_F(HudTest, TheConsoleDrawsOverTheTacticalFrameAndUnderTheLayout) {
    build();
    TacticalView* view = TacticalView::create();
    hud->setTacticalView(view);
    // Both comparisons are strict, so equal orders fail too, and together they fix the chain of
    // view, console and layout.
    EXPECT_LT(view->getLocalZOrder(), hud->console()->getLocalZOrder());
    EXPECT_LT(hud->console()->getLocalZOrder(), hud->layout()->getLocalZOrder());
}

// A line too long for the room left of the function panel wraps there: its band ends before the
// panel (open or closed) and the older lines move up by all of its rows.
TEST_F(HudTest, ALongConsoleLineWrapsLeftOfTheFunctionPanel) {
    build();
    HudConsole* console = hud->console();
    // The panel is closed here, but screenBox() does not look at visibility, so this is the edge
    // the panel has when open.
    const float panelLeft = screenBox(hud->child("functionsNode")).getMinX();
    ASSERT_LT(panelLeft, screenBox(hud->button("buttonShowFunctions")).getMinX()) << "the open panel reaches further left";
    hud->consoleMessage("first");
    hud->consoleMessage("> Now playing : music/Social engineering.mp3 - by Orvendal");
    // With a label and a band per message, "first" holds children 0 and 1 and the long line holds
    // 2 and 3.
    engine::Node* newest = console->getChildren().at(2);
    engine::Node* band = console->getChildren().at(3);
    engine::Node* older = console->getChildren().at(0);
    ASSERT_NE(dynamic_cast<engine::Label*>(newest), nullptr);
    const engine::Rect line = screenBox(newest);
    EXPECT_LE(line.getMaxX(), panelLeft);
    // The band is measured at maxWidth() in its own space, the furthest right a line may reach,
    // and not at the width this line happens to have.
    EXPECT_LE(band->convertToWorldSpace(Vec2(console->maxWidth(), 0.f)).x, panelLeft);
    EXPECT_GT(line.size.height, 2.f * hud_console::kFontSize) << "the line took more than one row";
    EXPECT_GE(older->getPositionY(), line.getMaxY() + hud_console::kLineGap - 0.5f) << "the older line sits above all of its rows";
}

// The tactical frame's corner groups, slid in, keep clear of the alert bar, the top-right buttons,
// the function panel and key, and the console's longest line, at every screen height the open view
// is resized to.
TEST_F(HudTest, TheTacticalCornersKeepClearOfTheHud) {
    engine::Director* director = engine::Director::getInstance();
    build();
    TacticalView* view = TacticalView::create();
    hud->setTacticalView(view);
    hud->consoleMessage("> Now playing : music/Social engineering.mp3 - by Orvendal");
    view->show(true);
    // 0.3 s is 18 frames; the 2 extra make sure the groups stand still when they are measured.
    advance(20);  // the slide's 0.3 s
    for (int height : {640, 568, 852}) {
        SCOPED_TRACE(height);
        director->setFrameSize(1136, height);
        // One frame passes after the resize before any box is measured.
        advance(1);
        std::vector<std::pair<std::string, engine::Rect>> hudBoxes;
        // The function panel is closed but counts all the same, so the corners must leave room for
        // it when it opens. The walk over the console below adds its lines to this same list.
        for (const char* name : {"spriteHUDAlertBackground", "buttonRestart", "buttonPause", "buttonShowFunctions", "functionsNode"})
            hudBoxes.emplace_back(name, screenBox(hud->child(name)));
        hudBoxes.emplace_back("the alert bar's title", screenBox(hud->failureLabel()));
        for (int i = 0; i < hud::kAlertSegments; ++i) hudBoxes.emplace_back("an alert segment", screenBox(hud->alertSegment(i)));
        drawnBoxes(hud->console(), "console", hudBoxes);
        int checked = 0;
        for (int i = 0; i < tactical_view::kCornerCount; ++i) {
            std::vector<std::pair<std::string, engine::Rect>> drawn;
            drawnBoxes(view->corner(i), tactical_view::kCorners[i], drawn);
            for (const auto& [part, box] : drawn) {
                ++checked;
                for (const auto& [name, hudBox] : hudBoxes) EXPECT_FALSE(overlaps(box, hudBox)) << part << " covers " << name;
            }
        }
        // Without this count the test would pass on nothing: hidden or empty groups give no boxes,
        // and the loops above would have nothing to compare.
        EXPECT_GT(checked, 20) << "the groups' sprites and texts were found";
        const float top = director->getVisibleSize().height;
        // Keeping clear of the HUD could also come from a group left at its old height, so this
        // ties the top-left one to the new top, within 1.
        EXPECT_GT(screenBox(view->corner(3)).getMaxY(), top - 1.f) << "the top-left group hangs from the top";
    }
}

}  // namespace
