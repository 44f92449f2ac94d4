/*
 * Plays a script of text lines into a list view, at most one step per update, until its sequence
 * ends. initConsole loads layout and lines, builds the sequence from them and schedules update,
 * which asks the sequence for a step and prints a line, calls the scan hook, or stops and calls
 * the end hook. Derived consoles shape this through playLineSound, printScanEntry and
 * onScriptEnded. The count of printed lines is kept apart from the sequence's index, because one
 * scan entry may print several lines.
 */
#include "game/desktop/Console.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/UserProfile.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;
using namespace console_screen;
namespace screen = desktop_screen;

bool Console::initConsole(const std::string& layout, const std::string& listName, float lineX,
                          const std::string& script, bool overlays, int scanDevices) {
    root_ = screen::addLayout(this, layout);
    if (overlays) screen::addScreenOverlays(this);
    listName_ = listName;
    lineX_ = lineX;
    lines_ = readConsoleScript(FileUtils::getInstance()->getStringFromFile(script));
    // Built from the loaded lines, because printed() later serves as an index into them.
    sequence_ = ConsoleSequence::forScript(lines_, scanDevices);
    secondKeystroke_ = false;
    listenForHurry();
    scheduleUpdate();
    return true;
}

void Console::listenForHurry() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const std::string& key) {
        for (const char* hurryKey : kHurryKeys)
            if (key == hurryKey) hurry();
    };
    // Registered with this layer as its node, since the handler captures `this`.
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void Console::update(float /*dt*/) {
    switch (sequence_.update()) {
        case ConsoleSequence::Step::PrintLine:
            addConsoleMessage(lines_[size_t(sequence_.printed())].text);
            break;
        case ConsoleSequence::Step::PrintScanEntry:
            // For a scan step printed() is the device's index, not a line of the script.
            printScanEntry(sequence_.printed());
            break;
        case ConsoleSequence::Step::End:
            // Stopped before the end hook, which may replace the scene, so that the hook is not
            // reached again by a later update.
            unscheduleUpdate();
            onScriptEnded();
            break;
        case ConsoleSequence::Step::None:
            break;
    }
}

void Console::playLineSound(int /*index*/) {
    UserProfile::getInstance()->playSoundEffect(secondKeystroke_ ? constants::kSoundKeystrokes2
                                                                 : constants::kSoundKeystrokes1);
    secondKeystroke_ = !secondKeystroke_;
}

// The line is wrapped short of the list's right edge by its indent, so that no text runs outside.
void Console::addConsoleMessage(const std::string& text) {
    // Passes the old count, so the first line has index 0. The line is counted and heard even when
    // the list is missing.
    playLineSound(printedLines_++);
    ui::ListView* list = screen::list(root_, listName_);
    if (!list) return;
    // A list 1000 wide with an indent of 80 wraps at 920. The floor of 1 keeps the width positive
    // when the indent exceeds the list.
    const float width = std::max(1.f, list->getContentSize().width - lineX_);
    ui::Text* label = ui::Text::create(text, constants::kFontConsole, kFontSize);
    // Height 0 leaves the height to the wrapped text; the content size read below then sets the
    // height of the list item.
    label->setTextAreaSize(Size(width, 0.f));
    label->setTextHorizontalAlignment(TextHAlignment::LEFT);
    label->setAnchorPoint(Vec2(0.f, 1.f));
    label->setColor(constants::kColorNearWhite);
    label->runAction(TintTo::create(kTintSeconds, constants::kColorGreen));
    const Size size = label->getContentSize();
    // The anchor is the top left corner, so a y equal to the text's height fits the label exactly
    // into its item.
    label->setPosition(Vec2(lineX_, size.height));
    ui::Layout* item = ui::Layout::create();
    item->setContentSize(size);
    item->addChild(label);
    list->pushBackCustomItem(item);
    list->scrollToBottom(kScrollSeconds, true);
}

void Console::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(root_);
}
