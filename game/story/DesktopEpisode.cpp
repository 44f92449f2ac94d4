/*
 * Builds a story episode's screen once and then drives it with a small state machine.
 * initEpisode() creates the parts and queues the delayed start; from then on update() runs one
 * case of runState() per frame, chosen by state_. During the rewrite the subclass's hackDesktop()
 * reads subState_, which timers and actions change through changeSubState(). The console, chat and
 * tool window may be null, and the flow then passes over them. finish() stops the updates and
 * switches to the next scene.
 */
#include "game/story/DesktopEpisode.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/Trace.h"
#include "game/core/UserProfile.h"
#include "game/desktop/ConsoleDesktop.h"
#include "game/desktop/ConsoleLoadDesktop.h"
#include "game/desktop/Desktop.h"
#include "game/desktop/DesktopScreen.h"
#include "game/desktop/Jobs.h"
#include "game/model/Progress.h"
#include "game/story/Chat.h"
#include "game/story/DesktopProgressBar.h"
#include "game/story/DesktopTools.h"


using namespace engine;
using namespace desktop_episode;
namespace screen = desktop_screen;

namespace {
constexpr int kToolsInterfaceType = 0;
}  // namespace

// The order matters to subclasses: setup_ is stored before the helpers read it, and bindButtons()
// and initializeDesktop() run while chat() and progressBar() are still null. The tool bar already
// exists by then.
bool DesktopEpisode::initEpisode(const Setup& setup) {
    if (!Layer::init()) return false;
    setup_ = setup;
    layout_ = screen::addLayout(this, setup_.layout);
    if (!setup_.stringsPrefix.empty()) localizeTexts(layout_);
    addTools();
    addConsole();
    bindButtons(layout_);
    initializeDesktop();
    addChat();
    // Reset after the hooks, so a step or percentage set in bindButtons() or initializeDesktop()
    // does not survive.
    state_ = State::Starting;
    subState_ = 0;
    percent_ = 0;
    scheduleUpdate();
    runAction(Sequence::create(DelayTime::create(kStartDelaySeconds), CallFunc::create([this] { start(); })));
    addProgressBar();
    screen::addScreenOverlays(this);
    return true;
}

void DesktopEpisode::onVisibleSizeChanged() {
    Layer::onVisibleSizeChanged();
    screen::layOutInVisibleArea(layout_);
}

void DesktopEpisode::localizeTexts(Node* node) {
    for (Node* child : node->getChildren()) {
        auto* label = dynamic_cast<ui::Text*>(child);
        auto* button = dynamic_cast<ui::Button*>(child);
        if (label || button) {
            // With the prefix "desktopPolitics", a text named labelCriminalNew looks up
            // "desktopPolitics_labelCriminalNew". An empty result keeps the layout's own words.
            const std::string key = setup_.stringsPrefix + "_" + child->getName();
            const std::string text = screen::localized(LocalizationManager::kSectionHackDesktop, key.c_str());
            if (!text.empty() && label) label->setString(text);
            if (!text.empty() && button) button->setTitleText(text);
        }
        // Goes down through texts and buttons too, so nested ones are found at any depth. The node
        // passed in first is not translated itself, only what lies below it.
        localizeTexts(child);
    }
}

void DesktopEpisode::addTools() {
    tools_ = DesktopTools::createWithInterfaceType(kToolsInterfaceType);
    tools_->setPosition(Vec2(kToolsX, kToolsY));
    tools_->setVisible(false);
    addChild(tools_);
}

// The console's lines advance only while the episode drives them (state Console), not from its creation.
void DesktopEpisode::addConsole() {
    console_ = ConsoleDesktop::create();
    if (!console_) return;
    // runState() calls the console's update() itself; with its own schedule still on, it would
    // advance twice a frame in state Console.
    console_->unscheduleUpdate();
    console_->setVisible(false);
    console_->setPosition(Vec2(0.f, console_->getPositionY() - kConsoleDrop));
    addChild(console_);
}

void DesktopEpisode::addChat() {
    chat_ = Chat::createWithFilename(setup_.chatFile);
    if (!chat_) return;
    chat_->setVisible(false);
    // showChat() finds the chat again by this tag.
    addChild(chat_, kChatZ, kChatTag);
}

void DesktopEpisode::addProgressBar() {
    // One non-empty text is enough for a window. Otherwise progressBar_ stays null, which
    // showTool(), addPercent() and endRewrite() check for.
    if (setup_.toolTitle.empty() && setup_.toolDescription.empty()) return;
    progressBar_ = DesktopProgressBar::create();
    if (!progressBar_) return;
    progressBar_->setTitle(setup_.toolTitle);
    progressBar_->setDescription(setup_.toolDescription);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Places x a quarter of the window's width left of the middle: a visible width of 1280 and a
    // window 400 wide give 640 - 100 = 540.
    progressBar_->setPosition(Vec2(visible.width / 2.f - progressBar_->windowSize().width / 4.f, visible.height / 2.f));
    progressBar_->setVisible(false);
    addChild(progressBar_, kProgressBarZ);
}

void DesktopEpisode::onEnter() {
    Layer::onEnter();
    // A node can enter the stage more than once; Layer::onEnter() must run each time, the trace
    // line only once.
    if (traced_) return;
    traced_ = true;
    if (trace::enabled()) trace::event("episode " + std::to_string(setup_.number) + " start");
}

// ---- the per-frame flow -----------------------------------------------------------------------------

void DesktopEpisode::update(float dt) {
    // Runs before the state's work and whatever the state is, until finish() unschedules the
    // updates.
    updateMusic();
    runState(dt);
}

// On the action clock: an episode built during frame f starts on frame f + 120.
void DesktopEpisode::start() {
    // The state alone is not enough as a guard: DesktopPolitics stays in Starting while it types,
    // so started_ is what keeps startEpisode() from running twice.
    if (started_ || state_ != State::Starting) return;
    started_ = true;
    startEpisode();
}

// One case runs per call, so a new state takes effect on the next frame: after the hack flag is
// seen, hackDesktop() is first called one frame later, with subState_ already at firstRewriteStep.
void DesktopEpisode::runState(float dt) {
    switch (state_) {
        case State::Starting:  // waits for start()
            break;
        case State::Console:
            if (console_) console_->update(dt);
            // Without a console this state lasts a single frame and the tool bar appears at once.
            if (!console_ || console_->end()) leaveConsole();
            break;
        case State::Tools:
            if (tools_->hack()) {
                state_ = State::Rewriting;
                subState_ = setup_.firstRewriteStep;
            }
            break;
        case State::Rewriting:
            hackDesktop();
            break;
        case State::Rewritten:
            if (tools_->chat()) showChat();
            break;
        case State::Chatting:
            if (chat_) chat_->updateChat();
            // chatCanGoOn() comes first because it is false for a null chat, which keeps
            // chat_->end() from being reached.
            if (!chatCanGoOn() || chat_->end()) finish();
            break;
    }
}

// A chat that could not be built, or whose window has no first reply button (the one that answers and
// ends it) and no close button, could never end: the episode leaves instead of stranding the player.
bool DesktopEpisode::chatCanGoOn() const {
    if (!chat_) return false;
    return chat_->optionButton(0) || screen::button(chat_->root(), chat_window::kButtonClose);
}

void DesktopEpisode::showConsole() {
    if (console_) console_->setVisible(true);
    state_ = State::Console;
}

void DesktopEpisode::leaveConsole() {
    if (console_) console_->setVisible(false);
    tools_->setVisible(true);
    state_ = State::Tools;
    // Called last, so an override finds the tool bar visible and the state already Tools.
    onConsoleEnded();
}

void DesktopEpisode::showChat() {
    if (Node* chat = getChildByTag(kChatTag)) chat->setVisible(true);
    // Set even when there is no chat; the next frame then ends the episode through finish().
    state_ = State::Chatting;
}

// ---- what the rewrites use ------------------------------------------------------------------------

void DesktopEpisode::showTool() {
    if (progressBar_) progressBar_->setVisible(true);
}

void DesktopEpisode::addPercent(int points) {
    // The sum is not capped here, only in the window: DesktopRPG's nine items and two companions
    // give 9 * 10 + 2 * 20 = 130, so percent() returns 130 while the bar stands at 100.
    percent_ += points;
    if (progressBar_) progressBar_->setPercent(percent_);
}

void DesktopEpisode::endRewrite() {
    tools_->finish();
    if (progressBar_) {
        progressBar_->end();
        progressBar_->setVisible(false);
    }
    // From the next frame hackDesktop() is no longer called, so the last step needs no waiting
    // step of its own.
    state_ = State::Rewritten;
}

void DesktopEpisode::changeSubState(Node* /*node*/, int step) { subState_ = step; }

// The action keeps a plain pointer to the episode, so run it on the episode or on a node inside
// it, not on something that can outlive it.
FiniteTimeAction* DesktopEpisode::stepAction(int step) {
    return CallFunc::create([this, step] { changeSubState(this, step); });
}

void DesktopEpisode::waitThenStep(float seconds, int step) {
    // Must change at once: hackDesktop() runs again next frame and would repeat the step, queuing
    // another timer. At 60 frames a second, a wait of 1 s would pile up about 60 of them. A
    // subclass's switch must therefore do nothing for kWaitingStep.
    subState_ = kWaitingStep;
    runAction(Sequence::create(DelayTime::create(seconds), stepAction(step)));
}

// ---- music and leaving ----------------------------------------------------------------------------

void DesktopEpisode::updateMusic() {
    UserProfile* profile = UserProfile::getInstance();
    // Music that is off does not use up the one switch: if the player turns it on later in the
    // episode, the next silent frame still starts a track.
    if (musicSwitched_ || !profile->header().musicOn) return;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) return;
    musicSwitched_ = true;
    profile->nextMusic();
    audio->playBackgroundMusic(profile->musicName());
}

void DesktopEpisode::finish() {
    // finish() is public and runState() calls it too; the flag keeps a second call from switching
    // scenes again.
    if (finished_) return;
    finished_ = true;
    unscheduleUpdate();
    if (trace::enabled()) trace::event("episode " + std::to_string(setup_.number) + " end");
    // The level's end has already moved the campaign to the next mission: whether one is left is what
    // it decided, not what the current mission says now.
    const bool packFinished = ConsoleLoadDesktop::packFinished() != 0;
    if (progress::finishEpisode(*UserProfile::getInstance(), packFinished) == progress::NextScreen::Jobs)
        scene_flow::switchTo(scene_flow::Switch::EpisodeDoneToJobs, Jobs::createScene());
    else
        scene_flow::switchTo(scene_flow::Switch::EpisodeDoneToDesktop, Desktop::createScene(kDesktopReturning));
}
