#include "game/hud/HudConsole.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/render/DrawNode.h"
#include "engine/text/Label.h"
#include "game/core/LocalizationManager.h"
#include "game/widgets/LabelAnimated.h"

using namespace engine;

namespace {

/// The size the text takes at the console's large size.
Size measured(const std::string& text) {
    Label* probe = Label::createWithTTF(text, hud_console::kFont, hud_console::kMeasureFontSize);
    return probe ? probe->getContentSize() : Size(0.f, hud_console::kLineHeight);
}

/// The height `text` takes at the typed size when it wraps at `width`.
float wrappedHeight(const std::string& text, float width) {
    Label* probe = Label::createWithTTF(text, hud_console::kFont, hud_console::kFontSize, Size(width, 0.f));
    if (probe) probe->setLineSpacing(hud_console::kWrapLineSpacing);
    return probe ? probe->getContentSize().height : hud_console::kLineHeight;
}

}  // namespace

HudConsole* HudConsole::create() { return createObject<HudConsole>(); }

bool HudConsole::init() { return Node::init(); }

// The translation, not the key, ends up in lastMessage_.
void HudConsole::messageHud(const std::string& key) {
    message(LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud, key));
}

void HudConsole::message(const std::string& text) {
    ++messages_;
    lastMessage_ = text;
    const Size size = measured(text);
    const bool wraps = maxWidth_ > 0.f && size.width > maxWidth_;
    // A wrapped line is given no height: it takes as many rows as it needs.
    const Size box = wraps ? Size(maxWidth_, 0.f) : Size(size.width, hud_console::kLineHeight);
    Size line = box;
    if (wraps) line.height = std::max(hud_console::kLineHeight, wrappedHeight(text, maxWidth_));
    moveAll(std::max(size.height, line.height) + hud_console::kLineGap);
    addLine(text, box);
    addBand(line);
}

void HudConsole::moveAll(float dy) {
    for (Node* child : getChildren()) child->setPositionY(child->getPositionY() + dy);
}

void HudConsole::addLine(const std::string& text, Size lineSize) {
    LabelAnimated* label = LabelAnimated::createWithTTF(text, hud_console::kFont, hud_console::kFontSize, lineSize);
    if (!label) return;  // no font: the band alone still shows that something was said
    if (lineSize.height <= 0.f) label->setLineSpacing(hud_console::kWrapLineSpacing);
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setColor(hud_console::kTextColour);
    label->setPosition(hud_console::kOrigin);
    addChild(label, hud_console::kLineZ);
    label->animateInTypewriter(hud_console::kTypeInterval, nullptr);
    label->runAction(Sequence::create(DelayTime::create(hud_console::kLifetime),
                                      FadeOut::create(hud_console::kFadeSeconds), RemoveSelf::create()));
}

// The band sits at the console's origin in its own space, so that moveAll moves it with its line.
void HudConsole::addBand(Size lineSize) {
    DrawNode* band = DrawNode::create();
    band->drawSolidRect(Vec2(0.f, 0.f), Vec2(lineSize.width, lineSize.height + hud_console::kBandPadding),
                        hud_console::kBandColour);
    band->setPosition(hud_console::kOrigin);
    // Added at the default z, below the label's 10, so the text stays on top although the band
    // comes second.
    addChild(band);
    band->runAction(Sequence::create(DelayTime::create(hud_console::kLifetime), RemoveSelf::create()));
}
