/*
 * Shows a scripted chat in a window and hands the player's presses back to it. ChatFlow holds the
 * state of the conversation; the window only draws the step that updateChat() gets from it: a new
 * line in the list, a set of replies or the end button. Presses go the other way, through
 * replyChat() or the close button into flow_, and later updateChat() calls carry on from the line
 * the reply chose. The layout must be loaded before the buttons are bound or hidden, since they
 * are looked up by name under root_.
 */
#include "game/story/Chat.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
using namespace chat_window;
namespace screen = desktop_screen;

namespace {
// Options count from 0 in the code but from 1 in the layout: option 0 with "buttonChatOption"
// gives "buttonChatOption1".
std::string optionName(const char* prefix, int option) { return prefix + std::to_string(option + 1); }
std::string desktopText(const char* key) { return screen::localized(LocalizationManager::kSectionDesktop, key); }
}  // namespace

// The window comes back autoreleased, so the caller must add it to a parent or retain it to keep
// it; null when initialization fails.
Chat* Chat::createWithFilename(const std::string& file) {
    auto* chat = new Chat();
    if (chat->initWithFilename(file)) {
        chat->autorelease();
        return chat;
    }
    delete chat;
    return nullptr;
}

bool Chat::initWithFilename(const std::string& file) {
    if (!Layer::init()) return false;
    if (LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, screen::kWindowBackdropOpacity)))
        addChild(backdrop);
    root_ = screen::addLayout(this, kLayout);
    claimTouchesWhileShown();
    bindButtons();
    hideOptions();
    // A script that cannot be read or parsed does not fail the window: it becomes an empty chat,
    // whose first tick, on the 51st updateChat() call, offers the end button.
    flow_ = ChatFlow(loadChatScript(file));
    return true;
}

// The window's buttons lie above this listener's node in draw order, so they take their touches first.
void Chat::claimTouchesWhileShown() {
    auto* guard = EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    // A hidden window claims nothing, so touches go on to the screen beneath.
    guard->onTouchBegan = [this](Touch*) { return isVisible(); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(guard, this);
}

void Chat::bindButtons() {
    for (int k = 0; k < CHAT_OPTIONS::kMaxOptions; ++k) {
        ui::Button* button = optionButton(k);
        if (!button) continue;
        button->addTouchEventListener([this, k](Ref*, ui::Widget::TouchEventType event) {
            // Only a release on the button counts, and k is captured by value so that each
            // listener keeps its own option number.
            if (event == ui::Widget::TouchEventType::ENDED) replyChat(k);
        });
    }
    ui::Button* close = screen::button(root_, kButtonClose);
    screen::setTouchMargins(close, screen::kScreenButtonMargins);
    screen::bindButton(close, [this] { flow_.close(); });
}

ui::Button* Chat::optionButton(int option) const {
    return screen::button(root_, optionName(kOptionButtonPrefix, option));
}

void Chat::updateChat() {
    const ChatFlow::Step step = flow_.update();
    switch (step.kind) {
        case ChatFlow::Step::ShowLine: showLine(step.index); break;
        case ChatFlow::Step::OfferBlock: setChatReply(); break;
        case ChatFlow::Step::OfferEnd: offerEnd(); break;
        case ChatFlow::Step::None: break;
    }
}

void Chat::showLine(int line) {
    const ChatScript& script = flow_.script();
    addChatMessage(script.name + ": " + script.lines[size_t(line)].text);
    if (trace::enabled()) trace::event("chat-line " + std::to_string(line));
}

// Sets all three buttons each time, so none keeps an earlier state. With targets 4, 0 and 7,
// buttons 1 and 3 appear and button 2 is hidden; with no block on offer all three are hidden.
void Chat::setChatReply() {
    const CHAT_OPTIONS* block = flow_.offeredBlock();
    for (int k = 0; k < CHAT_OPTIONS::kMaxOptions; ++k) {
        const CHAT_OPTION* option = block ? &block->options[size_t(k)] : nullptr;
        if (option && ChatFlow::offered(*option)) {
            showOption(k, option->text);
        } else if (ui::Button* button = optionButton(k)) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }
}

void Chat::showOption(int option, const std::string& caption) {
    screen::setString(root_, optionName(kOptionLabelPrefix, option), caption);
    if (ui::Button* button = optionButton(option)) {
        button->setEnabled(true);
        button->setVisible(true);
    }
}

void Chat::hideOptions() {
    for (int k = 0; k < CHAT_OPTIONS::kMaxOptions; ++k) {
        if (ui::Button* button = optionButton(k)) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }
}

// Borrows the first reply button: the flow is in ScriptEnded by now, so pressing it makes reply(0)
// finish the chat instead of answering.
void Chat::offerEnd() { showOption(0, desktopText(kKeyEnd)); }

void Chat::replyChat(int option) {
    const ChatFlow::Reply reply = flow_.reply(option);
    // Ended stops here just as Ignored does: the last press adds no line, and the owner learns of
    // it through end().
    if (reply.kind != ChatFlow::Reply::Answered) return;
    screen::playButtonSound();
    addChatMessage(desktopText(kKeyReply) + reply.text);
    hideOptions();
    if (trace::enabled()) trace::event("chat-choice " + std::to_string(reply.block) + " " + std::to_string(option));
}

// The list lays its items out from their sizes, so its inner height grows by each label's height.
void Chat::addChatMessage(const std::string& text) {
    UserProfile::getInstance()->playSoundEffect(constants::kSoundMinigameSlot);
    ui::ListView* list = screen::list(root_, kList);
    if (!list) return;
    const float width = std::max(1.f, list->getInnerContainerSize().width);
    ui::Text* label = ui::Text::create(text, constants::kFontCode, kFontSize);
    label->setTextAreaSize(Size(width, 0.f));
    label->setTextHorizontalAlignment(TextHAlignment::LEFT);
    label->setAnchorPoint(Vec2(0.f, 1.f));
    label->setColor(kTextColor);
    label->runAction(TintTo::create(kTintSeconds, kHighlightColor));
    // Read after the wrap width is set, so that the height covers the wrapped lines.
    const Size size = label->getContentSize();
    // The anchor is the label's top left corner, so placing it at the item's full height makes the
    // label fill the item: a label 44 high spans 0 to 44.
    label->setPosition(Vec2(0.f, size.height));
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(size);
    item->addChild(label);
    list->pushBackCustomItem(item);
    // Comes after the push so that the new item counts towards the bottom.
    list->scrollToBottom(kScrollSeconds, true);
}

void Chat::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(root_);
}
