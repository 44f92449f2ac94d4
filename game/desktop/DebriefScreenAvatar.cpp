/*
 * Lets the player preview, buy and choose an avatar before the network scan. init reads the avatar
 * list, builds one row for each and marks the profile's current choice. A touched row becomes
 * selected_, which drives the console messages, the price controls and the preview, but it reaches
 * the profile only if that avatar is unlocked. The same index, from 0, addresses avatars_, rows_,
 * the list's items and the profile's unlock flags, so these must keep the same order.
 */
#include "game/desktop/DebriefScreenAvatar.h"

#include "game/desktop/DebriefScreenSelectFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <pugixml.hpp>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleNmap.h"
#include "game/desktop/DesktopScreen.h"
#include "game/world/LibHelper.h"
#include "game/model/Progress.h"
#include "game/widgets/LabelAnimated.h"
#include "game/widgets/ScrollBar.h"
#include "game/windows/WindowText.h"

using namespace engine;
using namespace avatar_screen;
namespace screen = desktop_screen;

namespace {

constexpr const char* kSoundMinigameWin = "sounds/soundMinigameWin.wav";

std::string general(const char* key) { return screen::localized(LocalizationManager::kSectionGeneral, key); }
std::string functions(const char* key) { return screen::localized(LocalizationManager::kSectionFunctions, key); }
std::string withName(const char* key, const std::string& name) { return window_text::fillText(functions(key), name); }

// Rows count from 0 and their labels from 1: index 0 gives 001 and index 11 gives 012.
std::string rowNumber(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", index + 1);
    return text;
}

// Anchored at the left middle, so texts of different lengths start at the same x and share the
// row's centre line.
ui::Text* rowText(const std::string& value, const char* name, float x, float midY, const Color3B& colour) {
    ui::Text* text = ui::Text::create(value, constants::kFontCode, kRowFontSize);
    text->setName(name);
    text->setAnchorPoint(Vec2(0.f, 0.5f));
    text->setPosition(Vec2(x, midY));
    text->setColor(colour);
    return text;
}

void playSound(const char* sound) { UserProfile::getInstance()->playSoundEffect(sound); }

void switchToSelectFunctions() {
    scene_flow::switchTo(scene_flow::Switch::AvatarBackToSelectFunctions, DebriefScreenSelectFunctions::createScene());
}

}  // namespace

// Text that does not parse gives an empty list, and the screen then has no rows.
std::vector<AVATAR_INFO> readAvatars(const std::string& xmlText, int limit) {
    std::vector<AVATAR_INFO> avatars;
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return avatars;
    AVATAR_INFO record;  // reused: an element without an attribute keeps the previous value
    for (pugi::xml_node element : doc.child("Avatars").children()) {
        // Nodes other than elements, such as text between them, are passed over without using up
        // the limit.
        if (element.type() != pugi::node_element) continue;
        // Tested before the element is read, so the result holds at most `limit` entries; with a
        // limit of 4 the fifth element ends the loop.
        if (int(avatars.size()) >= limit) break;
        if (pugi::xml_attribute name = element.attribute("name")) record.name = name.value();
        // A price that is present but not a number becomes 0, while a missing one keeps the price
        // of the element before.
        if (pugi::xml_attribute price = element.attribute("price")) record.price = price.as_int(0);
        avatars.push_back(record);
    }
    return avatars;
}

Scene* DebriefScreenAvatar::createScene() {
    Scene* scene = Scene::create();
    if (DebriefScreenAvatar* avatar = create()) scene->addChild(avatar);
    return scene;
}

DebriefScreenAvatar* DebriefScreenAvatar::create() { return createObject<DebriefScreenAvatar>(); }

// The steps depend on each other: rows need the avatars, initAvatarInfo needs the rows, and
// showAvatarSkin needs the selected_ that initAvatarInfo sets.
bool DebriefScreenAvatar::init() {
    if (!Layer::init()) return false;
    screen::swallowTouches(this);
    // The rows name their button images as sprite frames, which are looked up in this cache, so
    // the sheet is loaded before any row is built.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    root_ = screen::addLayout(this, kLayout);
    screen::addScreenOverlays(this);
    bindButtons();
    localizationTexts();
    // Capped at the number of avatars the profile has room for, so a longer list file cannot
    // produce a row beyond its unlock flags.
    avatars_ = readAvatars(FileUtils::getInstance()->getStringFromFile(kListFile), profile_limits::kAvatars);
    setAvatarsList();
    bindList();
    addConsoleMessage(functions("avatars_console_init"));
    createScrollBar();
    initAvatarInfo();
    showAvatarSkin();
    // No price shows at first; initAvatarInfo has already hidden the unlock button that goes with
    // it.
    screen::setShown(root_, "labelPrice", false);
    return true;
}

void DebriefScreenAvatar::bindButtons() {
    const std::pair<const char*, void (DebriefScreenAvatar::*)()> handlers[] = {
        {"buttonContinue", &DebriefScreenAvatar::onTouchButtonNext},
        {"buttonBack", &DebriefScreenAvatar::onTouchButtonBack},
        {"buttonUnlock", &DebriefScreenAvatar::onTouchButtonUnlock},
    };
    // The lambda below copies the handler, because the loop's binding is gone by the time a button
    // is touched.
    for (const auto& [name, handler] : handlers) {
        ui::Button* button = screen::button(root_, name);
        if (handler != &DebriefScreenAvatar::onTouchButtonUnlock)
            screen::setTouchMargins(button, screen::kScreenButtonMargins);
        // Each handler plays its own button sound first.
        if (button)
            button->addTouchEventListener([this, handler = handler](Ref*, ui::Widget::TouchEventType event) {
                // Acts on the release, so a press that ends as cancelled does nothing.
                if (event == ui::Widget::TouchEventType::ENDED) (this->*handler)();
            });
    }
}

void DebriefScreenAvatar::localizationTexts() {
    screen::setString(root_, "labelTitle", functions("avatar_selection"));
    screen::setString(root_, "buttonBack", general("button_back"));
    screen::setString(root_, "buttonContinue", general("button_continue"));
    screen::setString(root_, "buttonUnlock", general("unlock"));
    refreshBitcoins();
}

// Called at the start and after a purchase, since the label does not follow the balance by itself.
void DebriefScreenAvatar::refreshBitcoins() {
    screen::setString(root_, "labelBitcoins",
                      "CREDITS $" + std::to_string(UserProfile::getInstance()->header().bitcoins));
}

// ---- the list ------------------------------------------------------------------------------------------

void DebriefScreenAvatar::setAvatarsList() {
    for (int i = 0; i < int(avatars_.size()); ++i) addRow(i);
}

void DebriefScreenAvatar::addRow(int index) {
    ui::ListView* list = screen::list(root_, "listViewAvatars");
    ui::Button* button = ui::Button::create("buttonAvatarSelectorOff.png", "buttonAvatarSelectorOff.png",
                                            "buttonAvatarSelectorOn.png", ui::TextureResType::PLIST);
    // Leaves rows_ without an entry, which row() later reports as null, so methods that go through
    // it do nothing.
    if (!list || !button) return;
    const Size size = button->getContentSize();
    ui::Layout* row = ui::Layout::create();
    row->setContentSize(size);
    button->setName("button");
    button->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    // The row takes the list's selection; the button only shows the state.
    button->setTouchEnabled(false);
    row->setTouchEnabled(true);
    row->addChild(button);
    const float midY = size.height * 0.5f;
    row->addChild(rowText(rowNumber(index), "textNumber", kNumberX, midY, constants::kColorGreen));
    row->addChild(rowText(avatars_[size_t(index)].name, "textName", kNameX, midY, constants::kColorGreen));
    // Left empty here; showPermission fills it for each row once the whole list exists.
    row->addChild(rowText("", "textPermission", kPermissionX, midY, constants::kColorGreen));
    list->pushBackCustomItem(row);
    // Pushed in the same order as the list's item, which keeps row(i) and the list's item i the
    // same widget.
    rows_.push_back(row);
}

void DebriefScreenAvatar::bindList() {
    ui::ListView* list = screen::list(root_, "listViewAvatars");
    if (!list) return;
    // Reacts when the touch on an item ends, so starting a drag on a row does not select it yet.
    list->addEventListener([this, list](Ref*, ui::ListView::EventType event) {
        if (event == ui::ListView::EventType::ON_SELECTED_ITEM_END) selectedItemEvent(int(list->getCurSelectedIndex()));
    });
    // scrollBar_ is tested when the event arrives, because init binds the list before it creates
    // the bar, and createScrollBar may leave it null.
    list->addEventListener([this, list](Ref*, ui::ScrollView::EventType event) {
        if (event == ui::ScrollView::EventType::SCROLLING && scrollBar_) scrollBar_->refreshPosition(list);
    });
}

void DebriefScreenAvatar::createScrollBar() {
    ui::ListView* list = screen::list(root_, "listViewAvatars");
    Node* track = screen::child(root_, "spriteScrollBarContainer");
    Node* holder = screen::child(root_, "nodeAvatarList");
    // Without the list, its track or the holder there is no bar, and the list still scrolls.
    if (!list || !track || !holder) return;
    scrollBar_ = ScrollBar::create(list, 0, int(track->getPositionY()), int(track->getBoundingBox().size.height));
    if (scrollBar_) holder->addChild(scrollBar_);
}

// The range check for the whole class: with 4 rows, 3 gives a row while -1 and 4 give null. A row
// that exists also proves that avatars_ has that index.
ui::Layout* DebriefScreenAvatar::row(int index) const {
    return index >= 0 && size_t(index) < rows_.size() ? rows_[size_t(index)] : nullptr;
}

// A damaged or edited save may name an avatar the list does not have, or one never bought: the
// screen (and so the level after it) falls back to the first avatar, which is always free.
void DebriefScreenAvatar::keepSelectionInList() {
    // Taken by reference, so the correction below changes the profile itself.
    PROFILE_HEADER& header = UserProfile::getInstance()->header();
    const bool listed = header.selectedAvatar >= 0 && header.selectedAvatar < int(avatars_.size());
    // The list check comes first, so avatarUnlocked is not asked about an index the list does not
    // have.
    if (!listed || !UserProfile::getInstance()->avatarUnlocked(header.selectedAvatar)) header.selectedAvatar = 0;
}

void DebriefScreenAvatar::initAvatarInfo() {
    keepSelectionInList();
    // Read after the correction, so the selection starts on an avatar that is in the list and
    // unlocked, or on 0.
    selected_ = previous_ = UserProfile::getInstance()->header().selectedAvatar;
    screen::setShown(root_, "buttonUnlock", false);
    if (ui::Button* unlock = screen::button(root_, "buttonUnlock")) unlock->setEnabled(false);
    for (int i = 0; i < int(rows_.size()); ++i) showPermission(i);
    // Must follow the permission loop: showPermission colours the same text, and the chosen row's
    // colour has to win.
    colourRow(selected_, true);
    // Stores a corrected selection at once, together with any other change still pending in the
    // profile.
    UserProfile::getInstance()->save();
}

void DebriefScreenAvatar::showPermission(int index) {
    ui::Layout* item = row(index);
    if (!item) return;
    const bool unlocked = UserProfile::getInstance()->avatarUnlocked(index);
    if (auto* text = dynamic_cast<ui::Text*>(item->getChildByName("textPermission"))) {
        text->setString(functions(unlocked ? "avatars_permission_ok" : "avatars_permission_locked"));
        text->setColor(unlocked ? constants::kColorNearWhite : constants::kColorGreen);
    }
}

// Paints one row as chosen or not; it neither changes selected_ nor clears another row, so callers
// reset the old row themselves.
void DebriefScreenAvatar::colourRow(int index, bool chosen) {
    ui::Layout* item = row(index);
    if (!item) return;
    if (auto* button = dynamic_cast<ui::Button*>(item->getChildByName("button"))) {
        button->setEnabled(!chosen);
        // The chosen look is the button's third image, the one for the disabled state, which
        // appears when the button is not bright.
        button->setBright(!chosen);
        // Kept off in both states, because a button that took touches would stop them from
        // reaching the row.
        button->setTouchEnabled(false);
    }
    const Color3B colour = chosen ? constants::kColorNearWhite : constants::kColorGreen;
    for (const char* name : {"textNumber", "textName", "textPermission"})
        if (Node* text = item->getChildByName(name)) text->setColor(colour);
}

void DebriefScreenAvatar::selectedItemEvent(int index) {
    if (!row(index)) return;
    screen::playButtonSound();
    // Clears the old row before marking the new one. If the selected row is touched again, it is
    // cleared and then marked, and so ends up chosen; the other order would leave it unmarked.
    colourRow(selected_, false);
    colourRow(index, true);
    previous_ = selected_;
    selected_ = index;
    UserProfile* profile = UserProfile::getInstance();
    // A locked avatar is previewed only. With 0 chosen, touching a locked 2 sets selected_ to 2
    // while the profile stays at 0, and leaving the screen then keeps avatar 0.
    if (profile->avatarUnlocked(index)) {
        profile->header().selectedAvatar = index;  // saved with the next save of any screen
        if (trace::enabled()) trace::event("avatar " + std::to_string(index));
    }
    // Both calls read selected_, so they must come after it has been set.
    setAvatarInfo();
    showAvatarSkin();
}

// Expects a valid selected_; selectedItemEvent ensures it by testing the row first.
void DebriefScreenAvatar::setAvatarInfo() {
    const AVATAR_INFO& avatar = avatars_[size_t(selected_)];
    const bool unlocked = UserProfile::getInstance()->avatarUnlocked(selected_);
    // Composed now and copied into the callback, so a later selection does not change the outcome
    // reported for this one.
    const std::string outcome = withName(unlocked ? "avatars_load_ok" : "avatars_load_fail", avatar.name);
    // Prints the loading message, and the outcome once that message has finished its tint.
    // Touching several rows quickly can therefore interleave their messages.
    addConsoleMessage(withName("avatars_console_load", avatar.name), [this, outcome] { addConsoleMessage(outcome); });
    showPriceInterface(!unlocked);
}

void DebriefScreenAvatar::showPriceInterface(bool show) {
    screen::setShown(root_, "labelPrice", show);
    screen::setShown(root_, "buttonUnlock", show);
    // Enabled and shown together, since initAvatarInfo switches off both.
    if (ui::Button* unlock = screen::button(root_, "buttonUnlock")) unlock->setEnabled(show);
    // When hiding, the old price text stays in the label and is replaced the next time it is
    // shown.
    if (show && selected_ >= 0 && size_t(selected_) < avatars_.size())
        screen::setString(root_, "labelPrice", "Price $" + std::to_string(avatars_[size_t(selected_)].price));
}

// ---- buying ------------------------------------------------------------------------------------------

void DebriefScreenAvatar::onTouchButtonUnlock() {
    screen::playButtonSound();
    // An empty list has no selected row, so the avatar lookup below is not reached.
    if (!row(selected_)) return;
    UserProfile* profile = UserProfile::getInstance();
    const AVATAR_INFO& avatar = avatars_[size_t(selected_)];
    // The progress rules decide whether the purchase goes through and report the outcome; the
    // screen does not compare the price with the balance itself.
    const progress::Purchase bought = progress::buyAvatar(*profile, selected_, avatar.price);
    // A refused purchase plays the error sound and leaves the price and the unlock button in
    // place, so the player can choose another avatar or try again.
    if (!bought.paid) {
        playSound(constants::kSoundError1);
        return;
    }
    playSound(kSoundMinigameWin);
    // Saved right away, unlike a mere selection, so the payment and the unlocked avatar are stored
    // together.
    profile->save();
    if (trace::enabled())
        trace::event("purchase avatar " + std::to_string(selected_) + " " + std::to_string(bought.price) + " " +
                     std::to_string(bought.bitcoins));
    // From here on the screen catches up with the profile: the new balance, no price, and the
    // row's permission typed out.
    refreshBitcoins();
    showPriceInterface(false);
    typeUnlockedPermission(selected_);
    addConsoleMessage(withName("avatars_load_ok", avatar.name));
}

// Replaces the row's permission text with an animated label of the same box, placed over the
// hidden original.
void DebriefScreenAvatar::typeUnlockedPermission(int index) {
    ui::Layout* item = row(index);
    Node* old = item ? item->getChildByName("textPermission") : nullptr;
    if (!old) return;
    old->setVisible(false);
    // Hiding a node does not change its bounds, so the box and the position used below still
    // describe the old text.
    const Size box = old->getBoundingBox().size;
    LabelAnimated* typed = LabelAnimated::createWithTTF(functions("avatars_permission_ok"), constants::kFontCode,
                                                        kRowFontSize, box, TextHAlignment::LEFT, TextVAlignment::CENTER);
    if (!typed) return;
    // A name of its own keeps the label apart from the hidden text: colourRow looks up
    // textPermission and so leaves this label's colour alone.
    typed->setName("textPermissionTyped");
    typed->setTextColor(Color4B(constants::kColorGreen, 255));
    typed->setPosition(old->getPosition() + Vec2(kTypedPermissionShiftX, 0.f));
    item->addChild(typed);
    typed->animateInTypewriter(kTypingSeconds, nullptr);
}

// ---- console and preview ---------------------------------------------------------------------------------

void DebriefScreenAvatar::addConsoleMessage(const std::string& text, std::function<void()> action) {
    ui::ListView* list = screen::list(root_, "listViewCode");
    if (!list) return;
    ui::Text* label = ui::Text::create(text, constants::kFontCode, kRowFontSize);
    // The floor of 1 keeps the wrap width positive for a list without width; height 0 lets the
    // text decide how tall it gets.
    label->setTextAreaSize(Size(std::max(1.f, list->getContentSize().width), 0.f));
    label->setTextHorizontalAlignment(TextHAlignment::LEFT);
    label->setAnchorPoint(Vec2(0.f, 1.f));
    label->setColor(constants::kColorNearWhite);
    FiniteTimeAction* tint = TintTo::create(kConsoleTintSeconds, constants::kColorGreen);
    // An empty function is not put into a sequence; the line then just tints.
    if (action)
        label->runAction(Sequence::create(tint, CallFunc::create(action)));
    else
        label->runAction(tint);
    // Read after the wrap width is set, so a message that takes two lines gets an item tall enough
    // for both.
    const Size size = label->getContentSize();
    label->setPosition(Vec2(0.f, size.height));
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(size);
    item->addChild(label);
    list->pushBackCustomItem(item);
    list->scrollToBottom(kConsoleScrollSeconds, true);
}

void DebriefScreenAvatar::showAvatarSkin() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The frame name used below does not depend on the avatar, so the skin sheets share names.
    // Frames of an earlier skin left in the cache could stand in for those of the new one.
    for (int i = 1; i <= profile_limits::kAvatars; ++i)
        cache->removeSpriteFramesFromFile(LibHelper::fillFrameNumber(kSkinSheetFormat, i));
    // Sheets are numbered from 1 and avatars from 0, so avatar 0 loads sheet 1.
    cache->addSpriteFramesWithFile(LibHelper::fillFrameNumber(kSkinSheetFormat, selected_ + 1));
    Node* holder = screen::child(root_, "nodeAvatar");
    if (!holder) return;
    // The previous preview is found by its name and removed, so repeated selections do not stack
    // sprites.
    if (Node* old = holder->getChildByName("avatarSkin")) old->removeFromParent();
    Sprite* skin = Sprite::createWithSpriteFrameName(LibHelper::fillFrameNumber(kIdleFrameFormat, 1));
    // Without the first frame the holder stays empty, and the rest of the screen works on.
    if (!skin) return;
    skin->setName("avatarSkin");
    skin->setPosition(Vec2(kPreviewX, 0.f));
    skin->setScale(kPreviewScale);
    holder->addChild(skin);
    const SpriteFrameList frames = LibHelper::getInstance()->getAnimation(kIdleFrameFormat, kIdleFrames, 1);
    // With no animation frames the sprite remains as a still picture.
    if (frames.empty()) return;
    Animation* idle = Animation::createWithSpriteFrames(LibHelper::framePointers(frames), kIdleFrameSeconds);
    skin->runAction(RepeatForever::create(Animate::create(idle)));
}

// ---- switches ------------------------------------------------------------------------------------------

void DebriefScreenAvatar::onTouchButtonNext() {
    // Moves on with the avatar held by the profile, which differs from the previewed one when that
    // is locked.
    screen::playButtonSound();
    scene_flow::switchTo(scene_flow::Switch::AvatarNextToConsoleNmap, ConsoleNmap::createScene());
}

void DebriefScreenAvatar::onTouchButtonBack() {
    screen::playButtonSound();
    switchToSelectFunctions();
}

void DebriefScreenAvatar::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    // The base layer is resized first, then the layout is fitted again to the new visible area.
    screen::layOutInVisibleArea(root_);
}
