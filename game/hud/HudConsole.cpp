#include "game/hud/HudConsole.h"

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

}  // namespace

HudConsole* HudConsole::create() { return createObject<HudConsole>(); }

bool HudConsole::init() { return Node::init(); }

void HudConsole::messageHud(const std::string& key) {
    message(LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionHud, key));
}

void HudConsole::message(const std::string& text) {
    ++messages_;
    lastMessage_ = text;
    const Size size = measured(text);
    moveAll(size.height + hud_console::kLineGap);
    const Size line(size.width, hud_console::kLineHeight);
    addLine(text, line);
    addBand(line);
}

void HudConsole::moveAll(float dy) {
    for (Node* child : getChildren()) child->setPositionY(child->getPositionY() + dy);
}

void HudConsole::addLine(const std::string& text, Size lineSize) {
    LabelAnimated* label = LabelAnimated::createWithTTF(text, hud_console::kFont, hud_console::kFontSize, lineSize);
    if (!label) return;  // no font: the band alone still shows that something was said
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
    addChild(band);
    band->runAction(Sequence::create(DelayTime::create(hud_console::kLifetime), RemoveSelf::create()));
}
