#include "game/core/PlayerNotice.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/core/Constants.h"
#include "game/core/Trace.h"

namespace player_notice {

namespace {

constexpr uint8_t kBandOpacity = 180;  // as the desktop's windows

std::vector<std::string> g_posted;
std::vector<std::string> g_showing;  // the lines of the notice now on screen
long g_endFrame = -1;                // the frame its time ends; -1 while no screen has shown it

long currentFrame() { return engine::Director::getInstance()->getTotalFrames(); }

float framesToSeconds(long frames) {
    return float(frames) * float(engine::Director::getInstance()->getAnimationInterval());
}

std::string joinedLines() {
    std::string text;
    for (const std::string& line : g_showing) text += (text.empty() ? "" : "\n") + line;
    return text;
}

engine::Node* createBand(const std::string& text, float seconds) {
    using namespace engine;
    Label* label = Label::createWithTTF(text, constants::kFontCode, kFontSize, Size(), TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setMaxLineWidth(kMaxWidth);
    label->setTextColor(Color4B(constants::kColorGreen, 255));
    const Size textSize = label->getContentSize();
    const Size size(textSize.width + 2 * kPadding, textSize.height + 2 * kPadding);
    // The band and the text are siblings: a colour layer passes its black on to its children.
    LayerColor* band = LayerColor::create(Color4B(0, 0, 0, kBandOpacity), size.width, size.height);
    Node* notice = Node::create();
    if (!band || !notice) return nullptr;
    notice->setName(kNodeName);
    notice->setContentSize(size);
    notice->setCascadeOpacityEnabled(true);
    notice->addChild(band);
    label->setAnchorPoint(Vec2(0.f, 0.f));
    label->setPosition(Vec2(kPadding, kPadding));
    notice->addChild(label);
    const Size visible = Director::getInstance()->getVisibleSize();
    notice->setPosition(Vec2((visible.width - size.width) / 2.f, visible.height - kTopMargin - size.height));
    notice->runAction(
        Sequence::create(DelayTime::create(seconds), FadeOut::create(kFadeSeconds), RemoveSelf::create()));
    return notice;
}

}  // namespace

void post(const std::string& text) {
    g_posted.push_back(text);
    if (g_endFrame >= 0 && currentFrame() >= g_endFrame) g_showing.clear();  // the last notice is over
    g_showing.push_back(text);
    g_endFrame = -1;  // the time starts again from the screen that shows it
    if (trace::enabled()) trace::event("notice " + text);
    engine::Director* director = engine::Director::peekInstance();  // a profile loaded by a tool has none
    if (!director) return;
    // With a switch pending the new screen shows it when it comes in (scene_flow calls showOn).
    engine::Scene* running = director->getRunningScene();
    engine::Scene* next = director->getNextScene();
    if (running && (!next || next == running)) showOn(running);
}

void showOn(engine::Scene* scene) {
    if (!scene || g_showing.empty()) return;
    if (g_endFrame < 0) g_endFrame = currentFrame() + long(kShowSeconds / framesToSeconds(1) + 0.5f);
    const long framesLeft = g_endFrame - currentFrame();
    if (framesLeft <= 0) {
        g_showing.clear();
        return;
    }
    if (engine::Node* old = scene->getChildByName(kNodeName)) old->removeFromParent();
    if (engine::Node* band = createBand(joinedLines(), framesToSeconds(framesLeft))) scene->addChild(band, kZOrder);
}

const std::vector<std::string>& posted() { return g_posted; }

void reset() {
    g_posted.clear();
    g_showing.clear();
    g_endFrame = -1;
}

}  // namespace player_notice
