/*
 * Shared helpers for the victim screens' layouts: they translate marked texts, build numbered node
 * names, switch between pages and make nodes blink. They keep no state of their own.
 */
#include "game/story/VictimScreen.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/desktop/DesktopScreen.h"

using namespace engine;

namespace victim_screen {

namespace {

bool isKey(const std::string& text) { return !text.empty() && text[0] == kKeyMarker; }

}  // namespace

std::string localized(const std::string& key) {
    return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHackDesktop, key);
}

// Walks the whole tree, including the children of texts and buttons. The marker is cut off before
// the lookup, and unmarked words stay as the layout has them.
void localizeTexts(Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<ui::Text*>(root)) {
        if (isKey(label->getString())) label->setString(localized(label->getString().substr(1)));
    } else if (auto* pressable = dynamic_cast<ui::Button*>(root)) {
        if (isKey(pressable->getTitleText())) pressable->setTitleText(localized(pressable->getTitleText().substr(1)));
    }
    for (Node* child : root->getChildren()) localizeTexts(child);
}

// The pattern must hold exactly one int conversion; names longer than 95 characters are cut.
std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// A shown name that is not among the pages hides them all.
void showPage(Node* root, const std::vector<std::string>& pages, const std::string& shown) {
    for (const std::string& page : pages) desktop_screen::setShown(root, page, page == shown);
}

void bindPage(Node* root, const std::string& buttonName, const std::vector<std::string>& pages,
              const std::string& page) {
    // The page names are captured by value, since the tap comes long after the caller's vector may
    // be gone.
    desktop_screen::bindButton(desktop_screen::button(root, buttonName),
                               [root, pages, page] { showPage(root, pages, page); });
}

// One blink lasts out + in seconds: 0.2 and 0.2 with times 3 end after 1.2 s. Negative times also
// repeat forever.
void blink(Node* node, float out, float in, int times) {
    if (!node) return;
    ActionInterval* once = Sequence::create(FadeOut::create(out), FadeIn::create(in));
    if (times > 0)
        node->runAction(Repeat::create(once, static_cast<unsigned>(times)));
    else
        node->runAction(RepeatForever::create(once));
}

}  // namespace victim_screen
