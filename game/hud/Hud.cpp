/*
 * Turns the loadout behind functions_ and the level's alert and lock state into button looks, and
 * passes presses to the delegate as ids. init copies the profile's loadout first, since buttons,
 * logos and dots are filled from it, then builds layout, arrows, alert bar and console. After that
 * lock decides which slots take presses, while refreshButton fades them in or dims them when the
 * panel opens. Closing the panel is a delayed action whose tag panelOpen also reads. Layout nodes
 * are looked up by name at each use, and a missing one is tolerated.
 */
#include "game/hud/Hud.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/hud/HudConsole.h"
#include "game/hud/HudTacticalView.h"
#include "game/world/HudDelegate.h"

using namespace engine;

namespace {

// Action tags, so that one blink or one pending close can be found and stopped without touching
// the fades running beside it.
constexpr int kBlinkTag = 1;
constexpr int kPanelClosingTag = 2;

// Layout names count from 1 while slots and function ids count from 0, so callers holding an index
// pass index + 1: slot 0 is "buttonFunction1" and its logo holder "nodeFunction1Logo".
std::string numbered(const char* prefix, int number, const char* suffix = "") {
    return prefix + std::to_string(number) + suffix;
}

std::string functionButtonName(int slot) { return numbered("buttonFunction", slot + 1); }
std::string logoHolderName(int slot) { return numbered("nodeFunction", slot + 1, "Logo"); }
std::string compactCooldownName(int slot) { return numbered("nodeCooldownFunction", slot + 1); }
std::string cooldownBarName(int slot) { return numbered("nodeCooldownBarFunction", slot + 1); }

void playTap() { UserProfile::getInstance()->playSoundEffect(constants::kSoundTap2); }

// The cast gives null for a missing node as well as for one that is no text, so both are left
// alone.
void setText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Text*>(node)) label->setString(text);
}

/// Dimmed widgets still show; a disabled one takes no touches.
void setLook(Node* node, bool enabled, uint8_t opacity) {
    if (!node) return;
    // Plain nodes and sprites have no enabled state; they get just the opacity.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) widget->setEnabled(enabled);
    node->setOpacity(opacity);
}

void blink(Node* node, float halfSeconds) {
    if (!node) return;
    // One loop per node: increaseAlert calls this again at each rise, and two loops would fight
    // over the opacity. A full cycle takes twice halfSeconds.
    node->stopActionByTag(kBlinkTag);
    Action* action =
        RepeatForever::create(Sequence::create(FadeOut::create(halfSeconds), FadeIn::create(halfSeconds)));
    action->setTag(kBlinkTag);
    node->runAction(action);
}

// Leaves the opacity wherever the fade had got to, so a node that stays in use needs it set
// afterwards, as reduceAlert does for the segments.
void stopBlinking(Node* node) {
    if (node) node->stopActionByTag(kBlinkTag);
}

void fadeInFromClear(Node* node) {
    if (!node) return;
    node->setOpacity(0);
    node->runAction(FadeIn::create(hud::kPanelFadeSeconds));
}

void fadeOut(Node* node) {
    if (node) node->runAction(FadeOut::create(hud::kPanelFadeSeconds));
}

}  // namespace

Hud* Hud::create() { return createObject<Hud>(); }

bool Hud::init() {
    if (!Layer::init()) return false;
    takeFunctionsFromProfile();
    loadLayout();
    bindButtons();
    setUpFunctionButtons();
    alertLevel_ = 0;
    createArrows();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(hud::kSheet);
    createAlertBar();
    console_ = HudConsole::create();
    addChild(console_, hud::kConsoleZ);
    fitConsoleBesidePanel();
    pressedButton_ = hud::kNoButton;
    iconsMinize();
    // Must come before the refreshes below, since refreshButton fades a charged button in without
    // enabling it. It may also start the new-function hint, so the arrows must exist by now.
    lock(false);
    for (int slot = 0; slot < hud::kSlots; ++slot) refreshButton(slot);
    return true;
}

Hud::~Hud() {
    for (Arrow& arrow : arrows_)
        if (arrow.timeline) arrow.timeline->release();
}

// ---- building -------------------------------------------------------------------------------------

void Hud::loadLayout() {
    layout_ = CSLoader::createNode(hud::kLayout);
    if (!layout_) layout_ = Node::create();  // a missing layout leaves a HUD without buttons that still works
    addChild(layout_, hud::kLayoutZ);
    layOutInVisibleArea();
    fillCaptions();
}

void Hud::fillCaptions() {
    LocalizationManager* strings = LocalizationManager::getInstance();
    for (const auto& caption : hud::kCaptions)
        setText(child(caption[0]), strings->getStringForKey(LocalizationManager::kSectionHud, caption[1]));
}

void Hud::layOutInVisibleArea() {
    // doLayout places the children from the root's content size, so the size has to be set first.
    layout_->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(layout_);
}

void Hud::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // A size change that arrives before loadLayout has run has nothing to place yet.
    if (!layout_) return;
    layOutInVisibleArea();
    for (Arrow& arrow : arrows_) {
        if (!arrow.node) continue;
        arrow.node->setContentSize(Director::getInstance()->getVisibleSize());
        ui::Helper::doLayout(arrow.node);
    }
    // The alert bar and the console's width are taken from nodes inside the layout, so they follow
    // once it has been laid out again.
    placeAlertBar();
    fitConsoleBesidePanel();
}

void Hud::fitConsoleBesidePanel() {
    Node* panel = child(hud::kFunctionsPanel);
    if (!console_ || !panel || !panel->getParent()) return;
    // The panel's box is in its parent's space; the way through world space gives its left edge in
    // the HUD's own. With that edge at x = 600 and a console origin at x = 20, say, lines may be
    // 600 - 20 - 16 = 564 wide.
    const Vec2 panelLeft = convertToNodeSpace(panel->getParent()->convertToWorldSpace(panel->getBoundingBox().origin));
    console_->setMaxWidth(panelLeft.x - hud_console::kOrigin.x - hud::kConsolePanelGap);
}

void Hud::connect(const std::string& name, void (Hud::*handler)()) {
    if (ui::Button* b = button(name)) b->addClickEventListener([this, handler](Ref*) { (this->*handler)(); });
}

void Hud::bindButtons() {
    connect("buttonRestart", &Hud::onTouchRestart);
    connect("buttonPause", &Hud::onTouchPause);
    connect("buttonReduceAlert", &Hud::onTouchReduceAlertButton);
    connect("buttonClose", &Hud::onTouchCloseFXButton);
    connect("buttonShowFunctions", &Hud::onTouchFXButton);
    connect(functionButtonName(0), &Hud::onTouchFunction1);
    connect(functionButtonName(1), &Hud::onTouchFunction2);
    connect(functionButtonName(2), &Hud::onTouchFunction3);
}

void Hud::setUpFunctionButtons() {
    for (int slot = 0; slot < hud::kSlots; ++slot) {
        ui::Button* b = functionButton(slot);
        if (!b) continue;
        const int function = slotFunction(slot);
        showFunctionIcon(slot);
        // kEmptySlot is -1, which as a size_t index would lie far outside uses, so charges are
        // read for loaded slots only. The same test guards the other lookups by function in this
        // class.
        if (function == hud::kEmptySlot) {
            setLook(b, false, hud::kDimmed);
            setText(b->getChildByName("labelStock"), hud::kStockNone);
        } else {
            setText(b->getChildByName("labelStock"), std::to_string(functions().uses[size_t(function)]));
        }
    }
    if (!anySlotLoaded()) setLook(button("buttonShowFunctions"), false, hud::kDimmed);
}

void Hud::createArrows() {
    const char* layouts[2] = {hud::kPanelArrowLayout, hud::kSlotArrowLayout};
    for (int i = 0; i < 2; ++i) {
        Arrow& arrow = arrows_[i];
        arrow.node = CSLoader::createNode(layouts[i]);
        if (!arrow.node) arrow.node = Node::create();
        arrow.timeline = CSLoader::createTimeline(layouts[i]);
        // hideArrow stops the action and showArrow runs the same timeline again, so it has to
        // outlive each run. The destructor releases it.
        if (arrow.timeline) arrow.timeline->retain();
        arrow.node->setContentSize(Director::getInstance()->getVisibleSize());
        ui::Helper::doLayout(arrow.node);
        arrow.node->setVisible(false);
        addChild(arrow.node);
    }
}

void Hud::createAlertBar() {
    const std::string text =
        LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud, hud::kFailureKey);
    Label* label = Label::createWithTTF(text, hud::kFailureFont, hud::kFailureFontSize);
    label->setColor(hud::kFailureColour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(label);
    failureLabel_ = label;
    for (Sprite*& segment : segments_) {
        segment = Sprite::createWithSpriteFrameName(hud::kSegmentBackFrame);
        if (!segment) segment = Sprite::create();
        addChild(segment);
    }
    // Comes last because the positions depend on the sizes of the finished label and of the first
    // segment.
    placeAlertBar();
}

// Everything hangs from the alert background's position B: the label half a bar left of it and one
// label height lower, the bar after the label.
void Hud::placeAlertBar() {
    Node* background = child("spriteHUDAlertBackground");
    const Vec2 b = background ? convertToNodeSpace(background->getParent()->convertToWorldSpace(background->getPosition()))
                              : Vec2();
    // Example with segments 18 wide, a label of 160 x 30 and B = (500, 700): barWidth is (18 + 2)
    // x 10 = 200, the label goes to (400, 670), the first segment to x = 400 + 200 + 80 - 20 = 660
    // and y = 670 + 15 = 685, and the next ones follow at x = 678, 696 and so on.
    const float segmentWidth = segments_[0]->getContentSize().width;
    const float barWidth = std::trunc((segmentWidth + hud::kSegmentGap) * hud::kAlertSegments);
    const Size labelSize = failureLabel_->getContentSize();
    const Vec2 label(b.x - std::trunc(barWidth / 2.f), b.y - labelSize.height);
    failureLabel_->setPosition(label);
    for (int i = 0; i < hud::kAlertSegments; ++i)
        segments_[i]->setPosition(Vec2(label.x + barWidth + labelSize.width / 2.f + float(i) * segmentWidth -
                                           hud::kSegmentShift,
                                       label.y + labelSize.height / 2.f));
}

void Hud::setTacticalView(HudTacticalView* view) {
    tacticalView_ = view;
    if (view && view->tacticalViewNode()) addChild(view->tacticalViewNode(), hud::kTacticalViewZ);
}

// ---- lookups --------------------------------------------------------------------------------------

Node* Hud::child(const std::string& name) const { return layout_ ? layout_->findChildByNameRecursive(name) : nullptr; }

ui::Button* Hud::button(const std::string& name) const { return dynamic_cast<ui::Button*>(child(name)); }

ui::Button* Hud::functionButton(int slot) const { return button(functionButtonName(slot)); }

// Translates the rules' empty marker into the HUD's own, so that the code here compares with
// hud::kEmptySlot alone.
int Hud::slotFunction(int slot) const {
    const int function = functions().slotFunction(slot);
    return function == function_rules::kEmptySlot ? hud::kEmptySlot : function;
}

// Keeps a pointer, not a copy: changes in the caller's loadout show at the next refresh or lock,
// and the loadout must live as long as the HUD reads it. Null goes back to the copy made in init.
void Hud::showFunctions(const function_rules::FunctionLoadout* functions) {
    functions_ = functions ? functions : &ownFunctions_;
    // refresh changes icons and charge counts only; lock then works out enabling, status and
    // cooldown dots for the new loadout, under the lock state already in force.
    refresh();
    lock(locked_);
}

// Called once, from init. Later changes in the profile do not reach ownFunctions_.
void Hud::takeFunctionsFromProfile() {
    const PROFILE_HEADER& header = UserProfile::getInstance()->header();
    std::copy(std::begin(header.equippedFunctions), std::end(header.equippedFunctions), ownFunctions_.equipped.begin());
    std::copy(std::begin(header.functionUses), std::end(header.functionUses), ownFunctions_.uses.begin());
    std::copy(std::begin(header.functionCooldown), std::end(header.functionCooldown), ownFunctions_.cooldown.begin());
}

bool Hud::anySlotLoaded() const {
    for (int slot = 0; slot < hud::kSlots; ++slot)
        if (slotFunction(slot) != hud::kEmptySlot) return true;
    return false;
}

// ---- the function buttons -------------------------------------------------------------------------

void Hud::lock(bool locked) {
    // Remembered so that showFunctions can apply the same state to another loadout.
    locked_ = locked;
    for (int slot = 0; slot < hud::kSlots; ++slot) lockSlot(slot, locked);
    const bool panelUsable = !locked && anySlotLoaded();
    setLook(button("buttonShowFunctions"), panelUsable, panelUsable ? hud::kOpaque : hud::kDimmed);
    // The hint starts at the first unlock that finds the profile's flag set, which can be the one
    // in init. functionTutorialShown_ holds it to once per HUD.
    if (!locked && !functionTutorialShown_ && UserProfile::getInstance()->unlockedNewFunctionTutorial())
        startFunctionTutorial();
    // The reduce button is enabled in either lock state as long as there is alert to reduce.
    if (alertLevel_ >= 1)
        if (ui::Button* reduce = button("buttonReduceAlert")) reduce->setEnabled(true);
}

// While locked, a button with charges stays enabled but dimmed: the level ignores presses then.
void Hud::lockSlot(int slot, bool locked) {
    ui::Button* b = functionButton(slot);
    Node* bar = child(cooldownBarName(slot));
    Node* status = bar ? bar->getChildByName("labelStatus") : nullptr;
    const int function = slotFunction(slot);
    if (function == hud::kEmptySlot) {
        setText(status, hud::kStatusEmpty);
        setLook(b, locked, hud::kDimmed);
        return;
    }
    updateCooldownMinize(slot);
    updateCooldown(slot);
    // Having no charges outranks the lock, and the lock outranks the cooldown. With 0 charges and
    // cooldown 2, the status is set to Cooldown and then overwritten with Empty. With 1 charge it
    // stays Cooldown, and the button is dimmed: enabled if locked, disabled if not. A locked slot
    // with charges and no cooldown keeps the status text it had.
    const bool coolingDown = functions().cooldown[size_t(function)] > 0;
    if (coolingDown) setText(status, hud::kStatusCooldown);
    if (functions().uses[size_t(function)] == 0) {
        setText(status, hud::kStatusEmpty);
        setLook(b, locked, hud::kDimmed);
    } else if (locked) {
        setLook(b, true, hud::kDimmed);
    } else if (coolingDown) {
        setLook(b, false, hud::kDimmed);
    } else {
        setText(status, hud::kStatusReady);
        // Drops the highlight of the last selection. pressedButton_ is a separate record, cleared
        // by onTacticalViewEnd or a second press.
        if (b) b->setHighlighted(false);
        setLook(b, true, hud::kOpaque);
    }
}

// Also brings the buttons back after closeButtonsHud has faded them to 0: at the next opening a
// charged one fades up to full, and the others are set to the dimmed look at once.
void Hud::refreshButton(int slot) {
    ui::Button* b = functionButton(slot);
    const int function = slotFunction(slot);
    if (function == hud::kEmptySlot) {
        setLook(b, false, hud::kDimmed);
        return;
    }
    updateCooldownMinize(slot);
    updateCooldown(slot);
    if (functions().charged(function)) {
        fadeInFromClear(b);  // enabled as lock left it
    } else {
        setLook(b, false, hud::kDimmed);
    }
}

// Updates logos, icons and charge counts. Enabled state, opacity and cooldown dots are left to
// lock and refreshButton.
void Hud::refresh() {
    iconsMinize();
    for (int slot = 0; slot < hud::kSlots; ++slot) {
        showFunctionIcon(slot);
        const int function = slotFunction(slot);
        ui::Button* b = functionButton(slot);
        if (b && function != hud::kEmptySlot)
            setText(b->getChildByName("labelStock"), std::to_string(functions().uses[size_t(function)]));
    }
}

void Hud::showFunctionIcon(int slot) {
    ui::Button* b = functionButton(slot);
    if (!b) return;
    const int function = slotFunction(slot);
    // The button holds one icon per function and shows the one whose id matches. An empty slot's
    // -1 matches no id, so its icons are all hidden.
    for (int id = 0; id < hud::kFunctions; ++id)
        if (Node* icon = b->getChildByName(numbered("spriteFunction", id + 1))) icon->setVisible(id == function);
}

// The closed panel shows each loaded slot's logo on the panel button.
void Hud::iconsMinize() {
    for (int slot = 0; slot < hud::kSlots; ++slot) {
        Node* holder = child(logoHolderName(slot));
        if (!holder) continue;
        const int function = slotFunction(slot);
        for (int id = 0; id < hud::kFunctions; ++id)
            if (Node* logo = holder->getChildByName(numbered("spriteFunctionButtonLogo", id + 1)))
                logo->setVisible(id == function);
        holder->setVisible(function != hud::kEmptySlot);
    }
}

void Hud::updateCooldownMinize(int slot) {
    const int function = slotFunction(slot);
    if (function == hud::kEmptySlot) return;
    showDots(child(compactCooldownName(slot)), "spriteCooldownButtonBack", "spriteCooldownButtonFill",
             functions().cooldown[size_t(function)]);
}

void Hud::updateCooldown(int slot) {
    const int function = slotFunction(slot);
    if (function == hud::kEmptySlot) return;
    showDots(child(cooldownBarName(slot)), "spriteCooldownDotBack", "spriteCooldownDotFill",
             functions().cooldown[size_t(function)]);
    if (ui::Button* b = functionButton(slot))
        setText(b->getChildByName("labelStock"), std::to_string(functions().uses[size_t(function)]));
}

// No cooldown: no dots at all. Otherwise five backs and one fill per turn left (five at most).
void Hud::showDots(Node* holder, const char* backPattern, const char* fillPattern, int cooldown) {
    if (!holder) return;
    for (int i = 1; i <= hud::kCooldownDots; ++i) {
        // Cooldown 2 shows five backs with fills 1 and 2; cooldown 7 fills all five; cooldown 0
        // hides both kinds, as i starts at 1.
        if (Node* back = holder->getChildByName(numbered(backPattern, i))) back->setVisible(cooldown >= 1);
        if (Node* fill = holder->getChildByName(numbered(fillPattern, i))) fill->setVisible(i <= cooldown);
    }
}

void Hud::pressedButtonFunction(int slot) {
    const int previous = pressedButton_;
    // A second press on the same button clears the selection, as the level's does: the next press
    // selects again.
    pressedButton_ = slot == previous ? hud::kNoButton : slot;
    if (slot == 0 && functionTutorialActive_) hideArrow(arrows_[1]);
    // At most one button is lit. Pressing slot 1 and then slot 2 moves the highlight to 2;
    // pressing 2 again leaves all three dark and pressedButton_ at kNoButton.
    for (int i = 0; i < hud::kSlots; ++i)
        if (ui::Button* b = functionButton(i)) b->setHighlighted(i == slot && slot != previous);
}

// ---- the new-function hint --------------------------------------------------------------------------

void Hud::startFunctionTutorial() {
    functionTutorialActive_ = true;
    functionTutorialShown_ = true;
    // Cleared as soon as the hint starts, so that a HUD built later does not show it again unless
    // the flag is set anew.
    UserProfile::getInstance()->setUnlockedNewFunctionTutorial(false);
    showArrow(arrows_[0], hud::kPanelArrowOffset);
    blink(button("buttonShowFunctions"), hud::kPanelBlinkSeconds);
}

void Hud::showArrow(Arrow& arrow, Vec2 offset) {
    Node* panelButton = child("buttonShowFunctions");
    if (!arrow.node || !panelButton) return;
    // Both arrows are measured from the panel button, the slot arrow too, although that button is
    // hidden while the panel is open: hiding it does not change its position.
    const Vec2 at = convertToNodeSpace(panelButton->getParent()->convertToWorldSpace(panelButton->getPosition()));
    arrow.node->setPosition(at + offset);
    arrow.node->setVisible(true);
    // Showing an arrow that is already up restarts its loop instead of running the same timeline
    // twice.
    arrow.node->stopAllActions();
    if (arrow.timeline) {
        arrow.node->runAction(arrow.timeline);
        arrow.timeline->play(hud::kArrowAnimation, true);
    }
}

void Hud::hideArrow(Arrow& arrow) {
    if (!arrow.node) return;
    arrow.node->stopAllActions();
    arrow.node->setVisible(false);
}

// ---- the panel ------------------------------------------------------------------------------------

void Hud::onTouchFXButton() {
    playTap();
    press(hudButtonIndex(HudButton::TacticalOpen));
    if (Node* panel = child("functionsNode")) panel->setVisible(true);
    for (const char* name : {"spriteHUDFunctionsBackground", "HUDSpriteFunctionsBack", "buttonClose"})
        fadeInFromClear(child(name));
    for (int slot = 0; slot < hud::kSlots; ++slot) refreshButton(slot);
    if (Node* panelButton = child("buttonShowFunctions")) {
        // A blink left running would go on changing the opacity that onHideHudButtons sets when
        // the button returns.
        stopBlinking(panelButton);
        panelButton->setVisible(false);
    }
    hideArrow(arrows_[0]);
    if (functionTutorialActive_) showArrow(arrows_[1], hud::kSlotArrowOffset);
    setButtonUsable("buttonRestart", false);
    setButtonUsable("buttonPause", false);
    if (alertLevel_ >= 1) {
        // The blink has to stop before the button is dimmed, or its next fade would overwrite the
        // dimmed opacity. closeButtonsHud starts it again.
        stopBlinking(child("buttonReduceAlert"));
        setButtonUsable("buttonReduceAlert", false);
    }
}

void Hud::closeButtonsHud() {
    for (const char* name : {"spriteHUDFunctionsBackground", "HUDSpriteFunctionsBack", "buttonClose"})
        fadeOut(child(name));
    for (int slot = 0; slot < hud::kSlots; ++slot) fadeOut(functionButton(slot));
    // A second close before the first has finished reports the panel closed once.
    stopActionByTag(kPanelClosingTag);
    // The panel node must stay visible while its parts fade, so hiding it and reporting
    // TacticalClose wait out the fade. Meanwhile the tagged action makes panelOpen answer false.
    Action* closing = Sequence::create(DelayTime::create(hud::kPanelFadeSeconds),
                                       CallFunc::create([this] { onHideHudButtons(); }));
    closing->setTag(kPanelClosingTag);
    runAction(closing);
    setButtonUsable("buttonRestart", true);
    setButtonUsable("buttonPause", true);
    if (functionTutorialActive_) hideArrow(arrows_[1]);
    if (alertLevel_ >= 1) {
        setButtonUsable("buttonReduceAlert", true);
        blink(child("buttonReduceAlert"), hud::kReduceBlinkSeconds);
    }
}

bool Hud::panelOpen() const {
    const Node* panel = child("functionsNode");
    return panel && panel->isVisible() && !getActionByTag(kPanelClosingTag);
}

bool Hud::usable(const std::string& name) const {
    const ui::Button* b = button(name);
    return b && b->isVisible() && b->isEnabled();
}

// While an open panel is closing, neither branch applies: panelOpen is already false and the panel
// button is still hidden, so the call does nothing.
void Hud::togglePanel() {
    if (panelOpen())
        closeButtonsHud();
    else if (usable("buttonShowFunctions"))
        onTouchFXButton();
}

// Takes the same path as touches would, and gives up where a button would refuse one. With the
// panel closed, slot 1 sends the delegate TacticalOpen and then 1. Slots outside 0..2 are ignored.
void Hud::pressFunctionSlot(int slot) {
    if (slot < 0 || slot >= hud::kSlots) return;
    if (!panelOpen()) {
        if (!usable("buttonShowFunctions")) return;
        onTouchFXButton();
    }
    // Read after the panel has opened, because onTouchFXButton refreshes the buttons and may
    // disable this one.
    const ui::Button* b = functionButton(slot);
    if (b && b->isEnabled()) onTouchFunction(slot);
}

void Hud::onHideHudButtons() {
    if (Node* panel = child("functionsNode")) panel->setVisible(false);
    if (ui::Button* panelButton = button("buttonShowFunctions")) {
        panelButton->setVisible(true);
        // lock may have changed the enabled state while the button was hidden, and a stopped blink
        // may have left it half clear, so the opacity is worked out afresh.
        panelButton->setOpacity(panelButton->isEnabled() ? hud::kOpaque : hud::kDimmed);
    }
    press(hudButtonIndex(HudButton::TacticalClose));
}

void Hud::setButtonUsable(const char* name, bool usable) {
    setLook(child(name), usable, usable ? hud::kOpaque : hud::kDimmed);
}

void Hud::tacticalView(bool open) {
    if (tacticalView_) tacticalView_->show(open);
}

// ---- the other buttons ----------------------------------------------------------------------------

void Hud::press(int id) {
    // Without a delegate the press is not reported, but the HUD's own reaction to it still runs.
    if (delegate_) delegate_->hudTouchButtonDelegate(id);
}

void Hud::onTouchFunction(int slot) {
    playTap();
    // A slot's number is also its button id. The delegate runs first, so pressedButtonFunction
    // compares with whatever pressedButton_ holds after that call.
    press(slot);
    pressedButtonFunction(slot);
}

void Hud::onTouchRestart() {
    playTap();
    press(hudButtonIndex(HudButton::Restart));
}

void Hud::onTouchPause() {
    playTap();
    press(hudButtonIndex(HudButton::Pause));
}

void Hud::onTouchReduceAlertButton() {
    playTap();
    press(hudButtonIndex(HudButton::AlertWindow));
}

// ---- the alert bar --------------------------------------------------------------------------------

void Hud::increaseAlert(int amount) {
    // Capped at the top level: from 8, a rise of 5 gives 10.
    alertLevel_ = std::min(alertLevel_ + amount, hud::kAlertMax);
    if (alertLevel_ > 0) showReduceAlertBlinking();
    showAlertSegments();
}

void Hud::showReduceAlertBlinking() {
    ui::Button* reduce = button("buttonReduceAlert");
    if (!reduce) return;
    reduce->setVisible(true);
    reduce->setEnabled(true);
    blink(reduce, hud::kReduceBlinkSeconds);
}

void Hud::showAlertSegments() {
    for (int i = 0; i < hud::kAlertSegments; ++i) {
        // Segments are only ever filled here; emptying them is left to reduceAlert. Level 4 fills
        // the first four, steady; level 5 fills five and sets all ten blinking, the unfilled ones
        // too.
        if (i < alertLevel_) segments_[i]->setSpriteFrame(hud::kSegmentFillFrame);
        if (alertLevel_ >= hud::kAlertBlinkLevel) blink(segments_[i], hud::kSegmentBlinkSeconds);
    }
}

void Hud::reduceAlert() {
    if (ui::Button* reduce = button("buttonReduceAlert")) {
        stopBlinking(reduce);
        reduce->setVisible(false);
        reduce->setEnabled(false);
    }
    alertLevel_ = 0;
    for (Sprite* segment : segments_) {
        stopBlinking(segment);
        // A blink stopped midway leaves the segment partly clear, so full opacity is set by hand.
        segment->setOpacity(hud::kOpaque);
        segment->setSpriteFrame(hud::kSegmentBackFrame);
    }
}

void Hud::showAlert(int level) {
    // A fall goes through 0. From 7 to 3, reduceAlert empties the bar and resets alertLevel_, so
    // the next test sees 3 > 0 and fills three segments. An unchanged level does nothing, and its
    // blinks run on undisturbed.
    if (level < alertLevel_) reduceAlert();
    if (level > alertLevel_) increaseAlert(level - alertLevel_);
}

// ---- the console ----------------------------------------------------------------------------------

void Hud::consoleMessage(const std::string& text) { console_->message(text); }

void Hud::consoleMessageKey(const std::string& key) { console_->messageHud(key); }
