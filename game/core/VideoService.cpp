#include "game/core/VideoService.h"

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Trace.h"

using namespace engine;
using namespace video_service;

namespace {
constexpr float kTitleFontSize = 34.f;
constexpr float kCountdownFontSize = 72.f;
constexpr float kTitleRaise = 70.f;
constexpr float kSecond = 1.f;

std::string general(const char* key) {
    return LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral, key);
}

ui::Text* centredText(const std::string& value, float fontSize, const Color3B& colour, Vec2 at) {
    ui::Text* text = ui::Text::create(value, constants::kFontCode, fontSize);
    text->setColor(colour);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setPosition(at);
    return text;
}
}  // namespace

VideoPanel* VideoPanel::create(std::function<void()> onFinished) {
    return createObject<VideoPanel>(std::move(onFinished));
}

bool VideoPanel::init(std::function<void()> onFinished) {
    if (!Layer::init()) return false;
    onFinished_ = std::move(onFinished);
    setName(kPanelName);
    // Added before the texts, so that they are drawn over the black.
    if (LayerColor* black = LayerColor::create(Color4B(0, 0, 0, 255))) addChild(black);
    claimAllTouches();
    addTexts();
    // One plain sequence of second-long steps: its children hand over within a frame, so the last
    // second ends exactly kVideoSeconds after the panel opened.
    std::vector<FiniteTimeAction*> seconds;
    // With kVideoSeconds at 5 the ticks land at 1, 2, 3, 4 and 5 seconds and the label goes from 5
    // down to 0. RemoveSelf comes after the fifth tick, so the panel is still in the scene when
    // onFinished_ runs.
    for (int i = 0; i < kVideoSeconds; ++i) {
        seconds.push_back(DelayTime::create(kSecond));
        seconds.push_back(CallFunc::create([this] { tick(); }));
    }
    seconds.push_back(RemoveSelf::create());
    runAction(Sequence::create(seconds));
    return true;
}

// The video cannot be skipped: nothing behind the panel sees a touch while it plays.
void VideoPanel::claimAllTouches() {
    auto* guard = EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    guard->onTouchBegan = [](Touch*) { return true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(guard, this);
}

void VideoPanel::addTexts() {
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 middle(size.width * 0.5f, size.height * 0.5f);
    addChild(centredText(general("video_playing"), kTitleFontSize, constants::kColorNearWhite,
                         middle + Vec2(0.f, kTitleRaise)));
    countdown_ = centredText("", kCountdownFontSize, constants::kColorGreen, middle);
    countdown_->setName(kCountdownName);
    addChild(countdown_);
    showSecondsLeft();
}

void VideoPanel::showSecondsLeft() {
    if (countdown_) countdown_->setString(std::to_string(secondsLeft_));
}

void VideoPanel::tick() {
    --secondsLeft_;
    showSecondsLeft();
    // Zero is met on one tick only, so the callback runs once for a panel that plays to its end.
    if (secondsLeft_ == 0 && onFinished_) onFinished_();
}

void VideoService::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Asking canShow() again here keeps a second panel from being stacked on one that is still
    // playing.
    if (!canShow() || !scene) return;
    VideoPanel* panel = VideoPanel::create([this] { onPanelFinished(); });
    if (!panel) return;
    if (trace::enabled()) trace::event("video start");
    scene->addChild(panel, kPanelZ);
}

bool VideoService::playing() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName(kPanelName);
}

void VideoService::onPanelFinished() {
    // Stays set until unityAdReset(). A panel that leaves with its scene before the last tick
    // never gets here, so its video does not count.
    finished_ = true;
    if (trace::enabled()) trace::event("video finish");
}
