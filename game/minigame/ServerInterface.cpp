/*
 * Shows the hacking minigame and passes the player's input to a Minigame object that holds its
 * rules. Touches, the bypass button and update() ask game_, and play() turns the events it returns
 * into tiles, sounds and labels. A round goes from reset() through load() to the timed appearance
 * of targets and grid, then a tutorial if one is due, then play. The opening's steps are actions
 * under kStepTag, which reset() cancels, so reset() must come before load(). The result is not
 * pushed to the owner, which reads hacked() and failed() instead.
 */
#include "game/minigame/ServerInterface.h"

#include <vector>

#include "engine/actions/Action.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/minigame/ServerCode.h"
#include "game/model/Progress.h"
#include "game/widgets/LabelAnimated.h"

using engine::Vec2;
using namespace server_interface;

namespace {

std::string localized(const char* key) {
    return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral, key);
}

// Puts the price in place of "%i", so a price of 5 reads as 5 in the text. The format must contain
// "%i": without it find() gives npos and replace() throws.
std::string bypassOffer() {
    std::string text = kBypassFormat;
    text.replace(text.find("%i"), 2, std::to_string(minigame_rules::kBypassPrice));
    return text;
}

int currentPack() { return UserProfile::getInstance()->header().currentPack; }

void playSound(const char* path) { UserProfile::getInstance()->playSoundEffect(path); }

// Gives the action back, so that it can be tagged inside the call that runs it.
engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

/// Fades out and back in to `low`, for ever.
engine::Action* blinking(uint8_t low) {
    // The parameter is the opacity that each blink returns to after fading to nothing. The action
    // never ends by itself; the tag is how it is stopped.
    return tagged(engine::RepeatForever::create(engine::Sequence::create(engine::FadeOut::create(kBlinkSeconds),
                                                                         engine::FadeTo::create(kBlinkSeconds, low))),
                  kBlinkTag);
}

// A visible node inside a hidden parent is not on screen, so the whole chain of parents is
// checked.
bool shownInTree(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

ServerInterface* ServerInterface::create() { return engine::createObject<ServerInterface>(); }

ServerInterface::~ServerInterface() = default;

bool ServerInterface::init() {
    if (!LayerColor::init(kBackdrop)) return false;
    // The rules come first because createTiles() asks them for codes and positions. The layout
    // comes before the tiles, which are hung on its nodes.
    game_ = std::make_unique<Minigame>(
        [](int low, int high) { return engine::Random::instance().uniformInt(low, high); });
    loadLayout();
    createTiles();
    createResultLabels();
    registerTouches();
    game_->reset(currentPack());
    showTimer();
    setBypassText(bypassOffer());
    setVisible(false);
    return true;
}

// ---- building -----------------------------------------------------------------------------------------

// The screen's fixed captions read in the player's language (strings section "general").
void ServerInterface::fillCaptions() {
    static constexpr const char* kCaptions[][2] = {
        {"labelWindowStatus", "minigame_status"},   {"labelClockCaption", "minigame_time_left"},
        {"labelTargetsCaption", "minigame_target"}, {"labelGatheredCaption", "minigame_input"},
        {"labelStreamCaption", "minigame_stream"},  {"labelDropHint1", "minigame_drop"},
        {"labelDropHint2", "minigame_drop"},        {"labelDropHint3", "minigame_drop"},
        {"labelDropHint4", "minigame_drop"},
    };
    LocalizationManager* strings = LocalizationManager::getInstance();
    for (const auto& caption : kCaptions) {
        auto* label = dynamic_cast<engine::ui::Text*>(child(caption[0]));
        const std::string text = strings->getStringForKey(LocalizationManager::kSectionGeneral, caption[1]);
        // A label missing from the layout is passed over, and an empty translation leaves the
        // caption that the layout came with.
        if (label && !text.empty()) label->setString(text);
    }
}

void ServerInterface::loadLayout() {
    root_ = engine::CSLoader::createNode(kLayout);
    if (!root_) root_ = engine::Node::create();  // a missing layout leaves an empty screen that still works
    addUntinted(root_);
    layOutInVisibleArea();
    gridNode_ = child(kGridName);
    // A layout without the grid node gets a plain one, so that the grid tiles still have a parent.
    if (!gridNode_) {
        gridNode_ = engine::Node::create();
        root_->addChild(gridNode_);
    }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(child(kButtonBypass)))
        button->addClickEventListener([this](engine::Ref*) { onTouchButtonHack(); });
    // The layout's own opacities and text colour are noted before anything changes them. They are
    // what stopBypassBlinking() and showBypassAffordable() later restore.
    if (engine::Node* second = child(kLabelBypass2)) secondBypassOpacity_ = second->getOpacity();
    if (engine::ui::Text* first = label(kLabelBypass1)) {
        const engine::Color4B colour = first->getTextColor();
        bypassTextColor_ = engine::Color3B{colour.r, colour.g, colour.b};
    }
    if (engine::Node* button = child(kButtonBypass)) bypassButtonOpacity_ = button->getOpacity();
    fillCaptions();
}

void ServerInterface::layOutInVisibleArea() {
    // The root takes the visible size first, because doLayout() places its children relative to
    // that size.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(root_);
}

void ServerInterface::onVisibleSizeChanged() {
    LayerColor::onVisibleSizeChanged();
    // The root and the labels are tested because a change of size may find them not yet made, or
    // never made for want of a font.
    if (root_) layOutInVisibleArea();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (LabelAnimated* label : {hackedLabel_, failedLabel_}) {
        if (!label) continue;
        // Each label covers the whole visible area and centres its text inside it, so both its box
        // and its position must follow a new size.
        label->setDimensions(visible.width, visible.height);
        label->setPosition(visible.width * 0.5f + kResultOffsetX, visible.height * 0.5f);
    }
}

// The layer's own colour is its backdrop: what it holds must not take the backdrop's tint and opacity.
void ServerInterface::addUntinted(engine::Node* node) {
    node->setCascadeOpacityEnabled(false);
    node->setCascadeColorEnabled(false);
    addChild(node);
}

// Gives null before the layout is loaded and for a name the layout lacks, so callers test the
// result.
engine::Node* ServerInterface::child(const std::string& name) const {
    return root_ ? root_->findChildByNameRecursive(name) : nullptr;
}

engine::ui::Text* ServerInterface::label(const std::string& name) const {
    return dynamic_cast<engine::ui::Text*>(child(name));
}

// Slots count from 0 in the code and from 1 in the layout: slot 0 looks for the prefix followed by
// "1". A missing slot gives root_, so its tile still has a parent; callers that need a position
// compare with root_ to notice this.
engine::Node* ServerInterface::slotNode(const char* prefix, int slot) const {
    engine::Node* node = child(prefix + std::to_string(slot + 1));
    return node ? node : root_;
}

void ServerInterface::createTiles() {
    for (int i = 0; i < minigame_rules::kGridTiles; ++i) {
        grid_[size_t(i)] = ServerCode::createWithPosition(game_->tilePosition(i), game_->tileCode(i));
        // Tiles start hidden; showGridTile() uncovers them one at a time.
        grid_[size_t(i)]->setVisible(false);
        gridNode_->addChild(grid_[size_t(i)]);
    }
    const Vec2 inSlot(kTileInSlotX, kTileInSlotY);
    for (int k = 0; k < minigame_rules::kSlots; ++k) {
        // The targets keep the codes drawn here for the whole level.
        targets_[size_t(k)] = ServerCode::createWithPosition(inSlot, game_->targetCode(k));
        // This code is only a filler, since showDroppedTile() sets the real one before the tile is
        // shown.
        gathered_[size_t(k)] = ServerCode::createWithPosition(inSlot, game_->targetCode(k));
        slotNode(kTargetSlotPrefix, k)->addChild(targets_[size_t(k)]);
        slotNode(kGatheredSlotPrefix, k)->addChild(gathered_[size_t(k)]);
    }
    dragged_ = ServerCode::createWithPosition(inSlot, game_->targetCode(0));
    // The dragged tile hangs on the layer and not on a slot, because its position is given in the
    // layer's space.
    addUntinted(dragged_);
    std::vector<ServerCode*> slotTiles(targets_.begin(), targets_.end());
    slotTiles.insert(slotTiles.end(), gathered_.begin(), gathered_.end());
    slotTiles.push_back(dragged_);
    // Tiles in slots and the dragged tile share one scale, so a tile keeps its size when it is
    // dropped. The grid's tiles are not scaled here.
    for (ServerCode* tile : slotTiles) {
        tile->setScale(kSlotTileScale);
        tile->setVisible(false);
    }
}

void ServerInterface::createResultLabels() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Pointers to the two members let one loop make both labels and store each in its place.
    LabelAnimated** labels[2] = {&hackedLabel_, &failedLabel_};
    const char* keys[2] = {kKeyHacked, kKeyFailed};
    const engine::Color3B colours[2] = {kResultColor, kFailedResultColor};
    for (int i = 0; i < 2; ++i) {
        LabelAnimated* label = LabelAnimated::createWithTTF(localized(keys[i]), constants::kFontCode, kResultFontSize,
                                                            visible, engine::TextHAlignment::CENTER,
                                                            engine::TextVAlignment::CENTER);
        *labels[i] = label;
        if (!label) continue;  // without the font the game still ends (typeResult)
        label->setTextColor(engine::Color4B(colours[i], 255));
        label->setPosition(visible.width * 0.5f + kResultOffsetX, visible.height * 0.5f);
        label->setVisible(false);
        addUntinted(label);
    }
}

void ServerInterface::registerTouches() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by onTouchBegan() goes no further, which keeps it from the level below.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    // A cancelled touch counts as ended; otherwise the rules would never hear of the release and
    // the dragged tile would stay on screen.
    touches->onTouchCancelled = [this](engine::Touch* t) { onTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}

// ---- a game's course ------------------------------------------------------------------------------------

void ServerInterface::reset() {
    // Stops the steps still waiting from the last round. Left running, they would uncover tiles or
    // report a result in the new one.
    stopAllActionsByTag(kStepTag);
    bypassed_ = false;
    game_->reset(currentPack());
    for (ServerCode* tile : grid_) {
        tile->resetOpacity();
        tile->setVisible(false);
    }
    for (LabelAnimated* label : {hackedLabel_, failedLabel_})
        if (label) label->setVisible(false);
    for (int k = 0; k < minigame_rules::kSlots; ++k) {
        targets_[size_t(k)]->setVisible(false);
        // A mismatched tile may still have its delayed hide to come, which could take away a tile
        // dropped in the next round.
        gathered_[size_t(k)]->stopAllActionsByTag(kHideTag);
        gathered_[size_t(k)]->setVisible(false);
        // A matched tile is locked and ignores setCodeId(), so it must be unlocked before it can
        // show a new code.
        gathered_[size_t(k)]->lock(false);
    }
    dragged_->setVisible(false);
    if (tutorialTile_) {
        // Stopping the demonstration also drops its last callback, so endTutorial() is not called
        // in the middle of a new round.
        tutorialTile_->stopAllActions();
        tutorialTile_->setVisible(false);
    }
    if (engine::Node* text = root_->getChildByTag(kTutorialTextTag)) text->setVisible(false);
    // The blinking must stop before the affordable look is set. This call puts the first label at
    // full opacity and the second at its layout opacity, and showBypassAffordable() then dims the
    // second if the balance is too low.
    stopBypassBlinking();
    setBypassText(bypassOffer());
    showBypassAffordable(minigame_rules::bypassAffordable(UserProfile::getInstance()->header().bitcoins));
    // The clock shows the new game's time at once, not the last game's end, while the targets appear.
    showTimer();
}

// Steps follow one another by each asking for the next, so at most one opening step waits at a
// time and cancelling it ends the whole chain.
void ServerInterface::after(float seconds, const std::function<void()>& step) {
    runAction(tagged(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step)),
                     kStepTag));
}

void ServerInterface::load() {
    // Only sets the first step going; the screen must have been reset and made visible by the
    // caller.
    after(kFirstTargetDelay, [this] { showTarget(0); });
}

// Each step stops when the server was hacked meanwhile (a paid bypass ends the game at once).
void ServerInterface::showTarget(int slot) {
    if (hacked()) return;
    // The slot after the last one means that all targets are out. If kSlots were 4, calls 0 to 3
    // would each show a target and call 4 would tell the rules and begin the grid.
    if (slot == minigame_rules::kSlots) {
        game_->targetsShown();
        showGridTile(0);
        return;
    }
    playSound(constants::kSoundMinigameSlot);
    targets_[size_t(slot)]->setVisible(true);
    after(kTargetStep, [this, slot] { showTarget(slot + 1); });
}

void ServerInterface::showGridTile(int index) {
    if (hacked()) return;
    // Works like the targets: the index after the last tile ends the row of steps and hands over
    // to play or the tutorial.
    if (index == minigame_rules::kGridTiles) {
        startPlayOrTutorial();
        return;
    }
    playSound(constants::kSoundMinigameSlot);
    grid_[size_t(index)]->setVisible(true);
    after(kGridTileStep, [this, index] { showGridTile(index + 1); });
}

void ServerInterface::startPlayOrTutorial() {
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    // The rules choose the next state from the profile's flag, and anything but Tutorial needs no
    // more work here. During the tutorial update() returns early, so the clock does not run while
    // the player reads.
    if (game_->gridShown(header.minigameTutorial != 0) != MinigameState::Tutorial) return;
    // Cleared when the tutorial starts, not when it ends, so a later round goes straight to play
    // even if this one is broken off.
    header.minigameTutorial = 0;  // saved with the rest of the profile, later
    startTutorial();
}

void ServerInterface::startTutorial() {
    for (ServerCode* tile : grid_) tile->opacity(kTutorialGridOpacity);
    // Made on first use and kept; a later tutorial only puts it back at its start.
    if (!tutorialTile_) {
        tutorialTile_ = ServerCode::createWithPosition(Vec2(), game_->targetCode(0));
        tutorialTile_->setScale(kSlotTileScale);
        root_->addChild(tutorialTile_, kTutorialTileZ);
    }
    tutorialTile_->setPosition(kTutorialTileX, kTutorialTileY);
    tutorialTile_->setCodeId(game_->targetCode(0));
    tutorialTile_->setVisible(true);
    if (!root_->getChildByTag(kTutorialTextTag)) root_->addChild(createTutorialText(), kTutorialTextZ);
    root_->getChildByTag(kTutorialTextTag)->setVisible(true);

    engine::Node* slot = slotNode(kGatheredSlotPrefix, 0);
    // The slot's position is in its parent's space, so it goes to world space and from there into
    // the root's, where the tutorial tile moves. For a missing slot the root's origin is used.
    const Vec2 slotInRoot =
        slot == root_ ? Vec2() : root_->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    const Vec2 drop = slotInRoot + Vec2(kTutorialDropX, kTutorialDropY);
    // The demonstration runs as one sequence on the tile itself: wait, glide to the slot, flash as
    // a match, wait again, then end. The flash runs as the tile arrives because the callback
    // follows the move.
    tutorialTile_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTutorialStartDelay), engine::MoveTo::create(kTutorialMoveSeconds, drop),
        engine::CallFunc::create([this] {
            playSound(constants::kSoundMinigameLock);
            tutorialTile_->successAction();
        }),
        engine::DelayTime::create(kTutorialEndDelay), engine::CallFunc::create([this] { endTutorial(); })));
}

// The text over the dimmed grid, on a dark plate of its own so that the tiles behind do not blur it.
engine::Node* ServerInterface::createTutorialText() const {
    engine::Node* box = engine::Node::create();
    // The tag is how the box is found again, to show it a second time or to hide it.
    box->setTag(kTutorialTextTag);
    engine::Label* text =
        engine::Label::createWithTTF(localized(kKeyTutorial), constants::kFontCommodore, kTutorialFontSize,
                                     engine::Size(kTutorialTextWidth, 0.f), engine::TextHAlignment::CENTER);
    text->setLineSpacing(kTutorialLineSpacing);
    text->setTextColor(engine::Color4B(kTutorialColor, 255));
    text->setPosition(kTutorialTextX, kTutorialTextY);
    const engine::Size size = text->getContentSize();
    // The plate is the text's size plus the margin on both sides: a text of 300 by 80 with a
    // margin of 10 needs 320 by 100. Centred on (400, 300), its lower left corner goes to (240,
    // 250).
    engine::LayerColor* plate = engine::LayerColor::create(kTutorialPlate, size.width + 2.f * kTutorialPlateMargin,
                                                           size.height + 2.f * kTutorialPlateMargin);
    plate->setPosition(kTutorialTextX - size.width * 0.5f - kTutorialPlateMargin,
                       kTutorialTextY - size.height * 0.5f - kTutorialPlateMargin);
    // The plate is added first, so it is drawn under the text.
    box->addChild(plate);
    box->addChild(text);
    return box;
}

void ServerInterface::endTutorial() {
    tutorialTile_->setVisible(false);
    // Tells the rules that the demonstration is over. Until then their state is not Playing, so
    // grabs and the clock do nothing.
    game_->tutorialEnded();
    for (ServerCode* tile : grid_) tile->resetOpacity();
    if (engine::Node* text = root_->getChildByTag(kTutorialTextTag)) text->setVisible(false);
}

void ServerInterface::update(float dt) {
    if (game_->state() != MinigameState::Playing) return;
    // A tile that wraps takes its new code here, before the loop below moves it, so code and place
    // change in the same frame.
    play(game_->update(dt));
    showTimer();
    for (int i = 0; i < minigame_rules::kGridTiles; ++i) grid_[size_t(i)]->setPosition(game_->tilePosition(i));
}

// ---- touches ----------------------------------------------------------------------------------------------

bool ServerInterface::onTouchBegan(engine::Touch* touch) {
    // A hidden screen refuses the touch, which leaves it to the level.
    if (!shownInTree(this)) return false;
    if (game_->state() == MinigameState::Playing) {
        // The grid and slots may have moved with the screen's size since the last touch, so the
        // rules get fresh positions before they look for a tile under the finger.
        refreshGeometry();
        play(game_->grab(toScreen(touch->getLocation())));
    }
    return true;  // an open screen takes every touch, so the level under it hears none
}

void ServerInterface::onTouchMoved(engine::Touch* touch) {
    game_->moveDrag(toScreen(touch->getLocation()));
    // The tile follows the rules' drag point and not the raw touch, and stays put when nothing is
    // being dragged.
    if (game_->dragging()) dragged_->setPosition(game_->dragPoint());
}

void ServerInterface::onTouchEnded(engine::Touch* /*touch*/) {
    // The slots' places are renewed just before the rules decide where the tile was dropped. The
    // touch's own position is not read here; the rules go by the drag they already know.
    refreshGeometry();
    play(game_->release());
}

// The rules only judge the balance they are given. The price is taken from the profile later, when
// play() meets BypassPaid.
void ServerInterface::onTouchButtonHack() { play(game_->bypass(UserProfile::getInstance()->header().bitcoins)); }

/// The rules compare positions in this layer's space, where the dragged tile moves.
void ServerInterface::refreshGeometry() {
    engine::Node* container = grid_[0]->getParent();
    // The right-hand matrix applies first: from the grid's space to the world, then from the world
    // into this layer.
    game_->setGridToScreen(getWorldToNodeTransform() * container->getNodeToWorldTransform());
    for (int k = 0; k < minigame_rules::kSlots; ++k) {
        engine::Node* slot = slotNode(kGatheredSlotPrefix, k);
        // When a slot is missing, slotNode() returns the root itself, and its own origin stands
        // for the slot's place.
        const Vec2 world = slot == root_ ? root_->convertToWorldSpace(Vec2())
                                         : slot->getParent()->convertToWorldSpace(slot->getPosition());
        game_->setSlotPosition(k, toScreen(world));
    }
}

Vec2 ServerInterface::toScreen(Vec2 world) const { return convertToNodeSpace(world); }

// ---- what the rules report ----------------------------------------------------------------------------------

void ServerInterface::play(const MinigameEvents& events) {
    for (const MinigameEvent& e : events) {
        switch (e.kind) {
            case MinigameEventKind::TileWrapped:
                grid_[size_t(e.index)]->setCodeId(e.value);
                break;
            case MinigameEventKind::WarningStarted:
                startWarningBlink();
                break;
            case MinigameEventKind::TimeUp:
                fail();
                break;
            case MinigameEventKind::TileGrabbed:
                dragged_->setCodeId(e.value);
                dragged_->setPosition(game_->dragPoint());
                dragged_->setVisible(true);
                break;
            case MinigameEventKind::TileReleased:
                dragged_->setVisible(false);
                break;
            case MinigameEventKind::SlotMatched:
                showDroppedTile(e.index, e.value);
                playSound(constants::kSoundMinigameLock);
                gathered_[size_t(e.index)]->successAction();
                targets_[size_t(e.index)]->successAction();
                // Locked only after showDroppedTile() has set the code, since a locked tile
                // ignores setCodeId(). The lock holds until reset().
                gathered_[size_t(e.index)]->lock(true);
                break;
            case MinigameEventKind::SlotMismatched:
                showDroppedTile(e.index, e.value);
                playSound(constants::kSoundError1);
                gathered_[size_t(e.index)]->failedAction();
                targets_[size_t(e.index)]->failedAction();
                // The wrong tile stays long enough for its red flash to be seen, then hides. The
                // tag lets a new drop in the same slot, or a reset, call this off.
                gathered_[size_t(e.index)]->runAction(tagged(
                    engine::Sequence::create(engine::DelayTime::create(kMismatchShownSeconds), engine::Hide::create()),
                    kHideTag));
                break;
            case MinigameEventKind::AllGathered:
                win();
                break;
            case MinigameEventKind::BypassPaid:
                // Kept so that the owner can tell a paid win from a played one; it stays set until
                // reset().
                bypassed_ = true;
                playSound(constants::kSoundMinigameWin);
                // The model has settled the bypass on the balance it was given: the record pays it.
                if (progress::buyMinigameBypass(*UserProfile::getInstance()).paid) UserProfile::getInstance()->save();
                break;
            case MinigameEventKind::BypassRefused:
                playSound(constants::kSoundError2);
                // The refusal stays on the button until reset() writes the offer again.
                setBypassText(kNoBitcoins);
                if (engine::Node* first = child(kLabelBypass1)) {
                    // A blink already running is stopped first, so that two of them do not pull at
                    // the same label's opacity.
                    first->stopAllActionsByTag(kBlinkTag);
                    first->runAction(blinking(255));
                }
                break;
        }
    }
}

// A tile thrown back a moment ago may still be waiting to go: the new one stays.
void ServerInterface::showDroppedTile(int slot, int code) {
    ServerCode* tile = gathered_[size_t(slot)];
    tile->stopAllActionsByTag(kHideTag);
    tile->setCodeId(code);
    tile->setVisible(true);
}

void ServerInterface::showTimer() {
    const std::string text = game_->timerText();
    const engine::Color4B colour(game_->timerWarning() ? kTimerWarningColor : kTimerColor, 255);
    // Both labels carry the same text and colour, so they must change together; either may be
    // missing from the layout.
    for (const char* name : {kLabelTimer1, kLabelTimer2}) {
        if (engine::ui::Text* timer = label(name)) {
            timer->setString(text);
            timer->setTextColor(colour);
        }
    }
}

void ServerInterface::startWarningBlink() {
    if (engine::Node* first = child(kLabelBypass1)) first->runAction(blinking(255));
    // The second label returns to a lower opacity than the first, so it stays the fainter of the
    // two while both blink.
    if (engine::Node* second = child(kLabelBypass2)) second->runAction(blinking(kPulseLowOpacity));
}

void ServerInterface::stopBypassBlinking() {
    for (const char* name : {kLabelBypass1, kLabelBypass2})
        if (engine::Node* node = child(name)) node->stopAllActionsByTag(kBlinkTag);
    // A blink can be stopped at any point of its fade, even fully transparent, so the opacities
    // are set back by hand.
    if (engine::Node* first = child(kLabelBypass1)) first->setOpacity(255);
    if (engine::Node* second = child(kLabelBypass2)) second->setOpacity(secondBypassOpacity_);
}

void ServerInterface::showBypassAffordable(bool affordable) {
    // The dimming is only a look: the button still takes clicks, and an attempt without enough
    // money is answered by BypassRefused.
    if (engine::Node* button = child(kButtonBypass))
        button->setOpacity(affordable ? bypassButtonOpacity_ : kBypassDimOpacity);
    if (engine::ui::Text* first = label(kLabelBypass1))
        first->setTextColor(engine::Color4B(affordable ? bypassTextColor_ : kBypassDimTextColor, 255));
    if (engine::Node* second = child(kLabelBypass2))
        second->setOpacity(affordable ? secondBypassOpacity_ : kBypassDimShadowOpacity);
}

void ServerInterface::setBypassText(const std::string& text) {
    for (const char* name : {kLabelBypass1, kLabelBypass2})
        if (engine::ui::Text* bypass = label(name)) bypass->setString(text);
}

void ServerInterface::win() {
    playSound(constants::kSoundMinigameWin);
    for (ServerCode* tile : grid_) tile->fadeOut();
    // The rules learn of the win only once the text has been read, so the owner does not close the
    // screen before that.
    typeResult(hackedLabel_, [this] { game_->markHacked(); });
}

void ServerInterface::fail() {
    for (ServerCode* tile : grid_) tile->fadeOut();
    playSound(constants::kSoundMinigameFail);
    // As with a win, the loss is reported after the text, which leaves the player time to see why
    // the screen closes.
    typeResult(failedLabel_, [this] { game_->failShown(); });
}

// The label types itself at 0.1 s a character; 2 s after the last one the level hears the result. A
// label that cannot type (no font, a text too short) still ends the game, 2 s after it shows.
void ServerInterface::typeResult(LabelAnimated* label, const std::function<void()>& afterReading) {
    // Exactly one of the paths below runs this sequence, so the result is reported once.
    engine::FiniteTimeAction* then = engine::Sequence::create(engine::DelayTime::create(kResultReadSeconds),
                                                              engine::CallFunc::create(afterReading));
    if (!label) {
        runAction(tagged(then, kStepTag));
        return;
    }
    label->setVisible(true);
    const int length = label->getStringLength();
    // The length is tested first because the other two tests use length - 1, which would be -1 for
    // an empty text. The last character must be a real, drawn letter. A text of eight characters
    // types for about 0.8 s and reports after about 2.8 s.
    const bool types = length >= 2 && label->getCharAt(length - 1) != U'\n' && label->getLetter(length - 1);
    if (types) {
        label->animateInTypewriter(kTypeInterval, then);
    } else {
        runAction(tagged(then, kStepTag));
    }
}
