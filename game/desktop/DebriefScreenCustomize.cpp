/*
 * Shows one function's three upgrade axes and sells their tiers one at a time. Setup reads the
 * upgrade table, builds the layout, adds tier boxes and console labels, and then shows the
 * function. Selecting an axis is the central refresh: it recomputes price, boxes and console lines
 * from the table and the profile's bought tiers, and it runs again after a purchase or a size
 * change. Nodes are found by name or tag on each use, and most lookups tolerate a missing node by
 * skipping that part. Bought tiers live only in the profile, so the screen holds no copy to keep
 * in step.
 */
#include "game/desktop/DebriefScreenCustomize.h"

#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DebriefScreenFunctions.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/LoadoutScreen.h"
#include "game/model/Progress.h"
#include "game/widgets/LabelAnimated.h"

using namespace engine;
using namespace upgrade_screen;
namespace screen = desktop_screen;
namespace loadout = loadout_screen;
namespace rules = loadout_rules;

namespace {
constexpr screen::Margins kAcceptMargins{10.f, 30.f, 10.f, 30.f};

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }
std::string functions(const char* key) { return screen::localized(LocalizationManager::kSectionFunctions, key); }

std::string axisButtonName(int axis) { return std::string("button") + constants::kUpgradeAxisNames[axis]; }
std::string axisNodeName(int axis) { return std::string("node") + constants::kUpgradeAxisNames[axis]; }
// Icon names count from one: function 0 uses "skillIcon1".
std::string skillIconName(int function) { return "skillIcon" + std::to_string(function + 1); }
// The axis picks the hundred, so boxes of different axes never share a tag while an axis has fewer
// than 100 of them: axis 1, box 2 gives 100 * 2 + 2 = 202.
int boxTag(int axis, int box) { return kBoxTagBase * (axis + 1) + box; }

// May return null when the label cannot be created, so callers test the result before placing it.
Label* consoleLabel(const std::string& text) {
    Label* label = Label::createWithTTF(text, loadout::kConsoleFont, loadout::kConsoleFontSize);
    if (label) label->setTextColor(Color4B(constants::kColorGreen, 255));
    return label;
}
}  // namespace

Scene* DebriefScreenCustomize::createScene(int function) {
    Scene* scene = Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (DebriefScreenCustomize* upgrades = create(function)) scene->addChild(upgrades);
    return scene;
}

DebriefScreenCustomize* DebriefScreenCustomize::create(int function) {
    return createObject<DebriefScreenCustomize>(function);
}

bool DebriefScreenCustomize::init(int function) {
    if (!Layer::init()) return false;
    // An out-of-range function falls back to 0, so the setFunction() call below always passes its
    // own range check.
    function_ = function >= 0 && function < constants::kFunctionCount ? function : 0;
    // Comes before anything that calls data(), which looks the function's record up in this table.
    readUpgradesFile();
    // The box sprites are created by frame name, so their sheet has to be in the cache before
    // addUpgradeCheckBox() runs.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    root_ = loadout::buildFullScreen(this, kLayout);
    bindButtons();
    localizationTexts();
    for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis) addUpgradeCheckBox(axis);
    addConsoleTexts();
    selectUpgrade(constants::kAxisDistance);
    // Runs last because it fills in what the steps above created: the boxes found by tag and the
    // console labels.
    setFunction(function_);
    return true;
}

void DebriefScreenCustomize::readUpgradesFile() {
    upgrades_ = rules::readUpgrades(FileUtils::getInstance()->getStringFromFile(rules::kUpgradesFile));
}

FUNCTION_UPGRADE_DATA DebriefScreenCustomize::data() const { return rules::upgradeData(upgrades_, function_); }

// Asks the profile on every call, so a refresh after a purchase sees the new tier without any
// update here.
int DebriefScreenCustomize::bought(int axis) const {
    return UserProfile::getInstance()->functionCurrentTier(function_, axis);
}

void DebriefScreenCustomize::bindButtons() {
    // The axis is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis)
        screen::bindButton(screen::button(root_, axisButtonName(axis)), [this, axis] { selectUpgrade(axis); });
    // Upgrade plays its own sounds: the button sound, then the error sound when the purchase is refused.
    if (ui::Button* upgrade = screen::button(root_, "buttonUpgrade"))
        upgrade->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType event) {
            // Only a completed touch buys; the other touch events are ignored, so one press cannot
            // buy twice.
            if (event == ui::Widget::TouchEventType::ENDED) onTouchButtonUpgrade();
        });
    ui::Button* accept = screen::button(root_, "buttonAccept");
    screen::setTouchMargins(accept, kAcceptMargins);
    screen::bindButton(accept, [this] { onTouchButtonAccept(); });
}

// Sets the texts that do not depend on the function or the axis; the price is written by
// selectUpgrade().
void DebriefScreenCustomize::localizationTexts() {
    loadout::showCredits(root_, "labelBitcoins");
    screen::setString(root_, "labelDistance", functions(kAxisKeys[constants::kAxisDistance]));
    screen::setString(root_, "labelDuration", functions(kAxisKeys[constants::kAxisDuration]));
    screen::setString(root_, "labelCooldown", functions(kAxisKeys[constants::kAxisCooldown]));
    screen::setString(root_, "buttonAccept", general("button_accept"));
    screen::setString(root_, "buttonUpgrade", general("button_upgrade"));
}

// ---- tier boxes ----------------------------------------------------------------------------------

void DebriefScreenCustomize::addUpgradeCheckBox(int axis) {
    Node* holder = screen::child(root_, axisNodeName(axis));
    if (!holder) return;
    for (int box = 0; box < kBoxesPerAxis; ++box) {
        // The off picture is only a starting frame; checkBoxRefresh() decides what each box shows
        // and whether it is visible.
        Sprite* sprite = Sprite::createWithSpriteFrameName(kBoxOff);
        sprite->setTag(boxTag(axis, box));
        holder->addChild(sprite);
    }
    placeUpgradeCheckBoxes(axis);
}

// Right to left from the axis button's right edge, in the button's own parent's space.
void DebriefScreenCustomize::placeUpgradeCheckBoxes(int axis) {
    Node* holder = screen::child(root_, axisNodeName(axis));
    Node* button = screen::child(root_, axisButtonName(axis));
    if (!holder || !button) return;
    for (int box = 0; box < kBoxesPerAxis; ++box) {
        Node* sprite = holder->getChildByTag(boxTag(axis, box));
        if (!sprite) continue;
        const Size size = sprite->getContentSize();
        // Box 0 is the rightmost. With a button at x 100, 200 wide, and boxes 30 wide, box 0 lands
        // at 100 + 200 - 20 = 280 and box 1 one width plus gap further left, at 248. The height is
        // one box above the button's own position.
        sprite->setPosition(Vec2(button->getPositionX() + button->getContentSize().width -
                                     float(box) * (size.width + kBoxGap) - kBoxInset,
                                 button->getPositionY() + size.height));
    }
}

// Reuses the same sprites for every function and tier: boxes that do not apply are hidden rather
// than removed, so they can come back when another function is shown.
void DebriefScreenCustomize::checkBoxRefresh() {
    const FUNCTION_UPGRADE_DATA record = data();
    for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis) {
        Node* holder = screen::child(root_, axisNodeName(axis));
        if (!holder) continue;
        for (int box = 0; box < kBoxesPerAxis; ++box) {
            auto* sprite = dynamic_cast<Sprite*>(holder->getChildByTag(boxTag(axis, box)));
            if (!sprite) continue;
            const rules::TierBox state = rules::tierBox(record, axis, bought(axis), box);
            sprite->setVisible(state != rules::TierBox::Hidden);
            if (state != rules::TierBox::Hidden)
                sprite->setSpriteFrame(state == rules::TierBox::On ? kBoxOn : kBoxOff);
        }
    }
}

// ---- console -------------------------------------------------------------------------------------

void DebriefScreenCustomize::addConsoleTexts() {
    // The labels are created once and refilled later. Header and axis line start empty and are
    // found again by tag in the list's inner container, so they rely on the list's addChild()
    // putting them there.
    ui::ListView* list = screen::list(root_, "listViewCode");
    if (!list) return;
    const Size size = list->getBoundingBox().size;
    if (LabelAnimated* header = LabelAnimated::createWithTTF("", loadout::kConsoleFont, loadout::kConsoleFontSize,
                                                             Size(size.width, 0.f))) {
        header->setTextColor(Color4B(constants::kColorGreen, 255));
        header->setAnchorPoint(Vec2(0.5f, 1.f));  // the typed lines hang below their position
        header->setPosition(Vec2(kHeaderX, kHeaderY));
        header->setTag(kHeaderTag);
        list->addChild(header);
    }
    if (Label* axisLine = consoleLabel("")) {
        axisLine->setDimensions(size.width, 0.f);  // wraps, growing upwards from its position
        axisLine->setAnchorPoint(Vec2(0.5f, 0.f));
        axisLine->setPosition(Vec2(kAxisLineX, kAxisLineY));
        axisLine->setTag(kAxisLineTag);
        list->addChild(axisLine);
    }
    if (Label* title = consoleLabel(functions("function_console_titleupgrade"))) {
        title->setPosition(Vec2(kTitleX, kTitleY));
        list->addChild(title);
    }
}

void DebriefScreenCustomize::consoleHeader() {
    ui::ListView* list = screen::list(root_, "listViewCode");
    auto* header = list ? dynamic_cast<LabelAnimated*>(list->getInnerContainer()->getChildByTag(kHeaderTag)) : nullptr;
    if (!header) return;
    header->setString(functions("function_console_header"));
    // The callback reads axis_ when it runs, not when it is queued, so if the player picks another
    // axis meanwhile, the line still matches the current selection.
    header->animateInTypewriter(kTypewriterInterval, CallFunc::create([this] { showAxisConsoleLine(); }));
}

void DebriefScreenCustomize::showAxisConsoleLine() {
    ui::ListView* list = screen::list(root_, "listViewCode");
    auto* line = list ? dynamic_cast<Label*>(list->getInnerContainer()->getChildByTag(kAxisLineTag)) : nullptr;
    if (line) line->setString(functions(constants::kUpgradeAxisConsoleKeys[axis_]));
}

// Rebuilds one axis's console line with the current value and the next. The axis indexes the key,
// name and position arrays unchecked, so callers must pass a valid one.
void DebriefScreenCustomize::showUpgradeDetail(int axis) {
    ui::ListView* list = screen::list(root_, "listViewCode");
    if (!list) return;
    const rules::AxisDetail detail = rules::axisDetail(data(), axis, bought(axis));
    const std::string name = functions(kAxisKeys[axis]);
    char text[256];
    std::snprintf(text, sizeof(text), kDetailFormat, name.c_str(), detail.current, detail.next);
    // The old line goes before the new one is added under the same name; otherwise each refresh
    // would stack another label on the same spot.
    if (Node* old = list->getInnerContainer()->getChildByName(kDetailNames[axis])) old->removeFromParent();
    if (Label* label = consoleLabel(text)) {
        label->setName(kDetailNames[axis]);
        label->setPosition(Vec2(kDetailX, kDetailY[axis]));
        list->addChild(label);
    }
}

// ---- function and axis ---------------------------------------------------------------------------

void DebriefScreenCustomize::setFunction(int function) {
    // Unlike init(), a bad index here leaves the screen as it is.
    if (function < 0 || function >= constants::kFunctionCount) return;
    function_ = function;
    Node* description = screen::child(root_, "nodeDescription");
    screen::setString(description, "labelTitle1", loadout::functionName(function));
    screen::setString(description, "labelTitle2", general("text_function"));
    screen::setString(description, "labelDescription", functions(constants::kFunctionDescriptionKeys[function]));
    screen::setString(screen::child(root_, "nodeUpgrades"), "labelTitle", functions("select_upgrade"));
    // Hiding comes before showing, so that showing the same function again still ends with its
    // icon visible. The initial -1 means there is nothing to hide yet.
    if (shownIcon_ >= 0) screen::setShown(root_, skillIconName(shownIcon_), false);
    screen::setShown(root_, skillIconName(function), true);
    shownIcon_ = function;
    // Reset before the header starts typing, because its callback reads axis_.
    axis_ = constants::kAxisDistance;
    checkBoxRefresh();
    consoleHeader();
    selectUpgrade(constants::kAxisDistance);
}

void DebriefScreenCustomize::selectUpgrade(int axis) {
    if (axis < 0 || axis >= constants::kUpgradeAxisCount) return;
    axis_ = axis;
    Node* axisButton = screen::child(root_, axisButtonName(axis));
    Node* selector = screen::child(root_, "upgradeSelector");
    ui::Button* upgrade = screen::button(root_, "buttonUpgrade");
    Node* price = screen::child(root_, "labelPrice");
    if (axisButton && selector) selector->setPosition(axisButton->getPosition());
    // The upgrade button moves to the selected axis's row first, since the price is then placed
    // from the button's new position. With the button at (500, 200) and 60 high, and a price 20
    // high, the price goes to (540, 200 + 60 + 10 = 270).
    if (axisButton && upgrade) upgrade->setPositionY(axisButton->getPositionY());
    if (upgrade && price)
        price->setPosition(Vec2(upgrade->getPositionX() + kPriceOffsetX, upgrade->getPositionY() +
                                                                             upgrade->getContentSize().height +
                                                                             price->getContentSize().height * 0.5f));
    const FUNCTION_UPGRADE_DATA record = data();
    // The balance is not part of this test: a tier the player cannot afford still shows its button
    // and price, and is refused on touch.
    const bool forSale = rules::canBuyTier(record, axis, bought(axis));
    if (upgrade) {
        upgrade->setVisible(forSale);
        upgrade->setEnabled(forSale);
    }
    if (price) price->setVisible(forSale);
    // When nothing is for sale the old price text stays in the label, but the label is hidden.
    if (forSale)
        screen::setString(root_, "labelPrice",
                          loadout::formatInt(kPriceFormat, rules::nextTierPrice(record, axis, bought(axis))));
    checkBoxRefresh();
    showAxisConsoleLine();
    // All axes are redone, not just the selected one, because setFunction() also comes through
    // here and changes every value.
    for (int each = 0; each < constants::kUpgradeAxisCount; ++each) showUpgradeDetail(each);
}

void DebriefScreenCustomize::onTouchButtonUpgrade() {
    screen::playButtonSound();
    UserProfile* profile = UserProfile::getInstance();
    const FUNCTION_UPGRADE_DATA record = data();
    // A tier that is not for sale has no price (0), so it is refused like a purchase beyond the balance.
    const int price = rules::nextTierPrice(record, axis_, bought(axis_));
    // The result decides everything after it: an unpaid purchase only plays the error sound, with
    // no save and no refresh.
    const progress::Purchase tier = progress::buyFunctionTier(*profile, function_, axis_, price);
    if (!tier.paid) {
        profile->playSoundEffect(constants::kSoundError1);
        return;
    }
    loadout::tracePurchase("tier", function_, tier.price, tier.bitcoins);
    // Saved at once, so leaving by the accept button has nothing left to store.
    profile->save();
    loadout::showCredits(root_, "labelBitcoins");
    // Selecting the same axis again reads the new tier and so updates its box, detail line and
    // next price, or hides the button when no further tier is for sale.
    selectUpgrade(axis_);
}

void DebriefScreenCustomize::onTouchButtonAccept() {
    scene_flow::switchTo(scene_flow::Switch::CustomizeAcceptToFunctions, DebriefScreenFunctions::createScene());
}

void DebriefScreenCustomize::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // The layout has to settle first: the boxes are placed from the axis buttons' positions, and
    // selectUpgrade() then moves the selector, upgrade button and price after them.
    screen::layOutInVisibleArea(root_);
    for (int axis = 0; axis < constants::kUpgradeAxisCount; ++axis) placeUpgradeCheckBoxes(axis);
    selectUpgrade(axis_);
}
