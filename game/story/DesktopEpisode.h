#pragma once
// What the eight story episodes share: the victim's screen, the tool bar, the console that injects
// the tools, the fake tool's window, the chat with the client, and one per-frame flow through six
// states that no episode changes:
//
//   Starting   2 s after the start, startEpisode() once (by default: show the console, Console)
//   Console    the console types; when it has ended, it is hidden and the tool bar shown -> Tools
//   Tools      the tool bar's hack flag is read only here -> Rewriting (subState = firstRewriteStep)
//   Rewriting  hackDesktop() every frame; the episode's last step calls endRewrite() -> Rewritten
//   Rewritten  the tool bar's chat flag shows the chat -> Chatting
//   Chatting   the chat advances; when it has ended (or cannot be answered), finish() leaves, once
//
// An episode is a subclass that fills a Setup, calls initEpisode() from its init() and overrides
//
//   bindButtons(layout)   the victim screen's own buttons (browsing the screen works in every state)
//   initializeDesktop()   the screen's look before anything happens (hidden nodes, blinking, ...)
//   hackDesktop()         the rewrite, by subState; run each frame in Rewriting, so a step that starts
//                         something sets subState to kWaitingStep (waitThenStep() does) and a timer or
//                         an action's end moves on with changeSubState()
//   startEpisode()        only when its start is not just showing the console (call showConsole()
//                         when it is time for the console)
//   onConsoleEnded()      only when the end of the console starts something on the screen
//
//   class DesktopSpam : public DesktopEpisode {
//   public:
//       static engine::Scene* createScene() { return sceneWith<DesktopSpam>(); }
//       bool init() override { return initEpisode({6, "desktopScreenSpammer.csb", "desktops/pack3/chat.xml",
//                                                  "FILEMANAGER V5.02", "Deleting files..."}); }
//       void hackDesktop() override {
//           if (subState() == 0) { addPercent(100); endRewrite(); }
//       }
//   };

#include <string>

#include "engine/scene/Scene.h"

class Chat;
class ConsoleDesktop;
class DesktopProgressBar;
class DesktopTools;

namespace engine {
class FiniteTimeAction;
}

namespace desktop_episode {
inline constexpr float kStartDelaySeconds = 2.f;
/// The tool bar's corner: low enough to stay under every victim screen's content and just above the
/// spammer's taskbar (which ends at y 40); the bar's width keeps it left of the outbox and the phone.
inline constexpr float kToolsX = 75.f, kToolsY = 42.f;
inline constexpr float kConsoleDrop = 50.f;  // the console sits this far below its own y
inline constexpr int kChatZ = 1;
inline constexpr int kChatTag = 10;
inline constexpr int kProgressBarZ = 100;
inline constexpr int kDesktopReturning = 1;  // the desktop opens with its mission pack window
/// A rewrite step that only waits for a timer or an action to set the next one.
inline constexpr int kWaitingStep = -1;
}  // namespace desktop_episode

class DesktopEpisode : public engine::Layer {
public:
    enum class State : int { Starting = 0, Console = 1, Tools = 2, Rewriting = 3, Rewritten = 4, Chatting = 5 };

    /// What differs between the episodes' common parts.
    struct Setup {
        int number = 0;                     // 1..8, as in the trace ("episode N start")
        std::string layout;                 // the victim's screen
        std::string chatFile;               // before its language variant
        std::string toolTitle;              // empty title and description: no tool window
        std::string toolDescription;
        int firstRewriteStep = 0;           // subState when the hack starts
        /// Texts and button titles of the screen named N take the "hackdesktop" string PREFIX_N when
        /// there is one (empty: the layout's words stay).
        std::string stringsPrefix;
    };

    /// A new scene holding a new episode of class T (an empty scene when it cannot be built).
    template <class T>
    static engine::Scene* sceneWith() {
        engine::Scene* scene = engine::Scene::create();
        if (T* episode = engine::createObject<T>()) scene->addChild(episode);
        return scene;
    }

    /// Builds the screen, the tool bar, the console, the chat and the tool window, and starts the flow.
    bool initEpisode(const Setup& setup);
    void update(float dt) override;
    /// Writes "episode N start" to the trace the first time the screen comes in.
    void onEnter() override;
    /// The victim's screen follows a resized window, as every screen does.
    void onVisibleSizeChanged() override;

    virtual void bindButtons(engine::Node* /*layout*/) {}
    virtual void initializeDesktop() {}
    virtual void hackDesktop() = 0;
    /// Starting's one call, 2 s after the start.
    virtual void startEpisode() { showConsole(); }
    virtual void onConsoleEnded() {}

    /// The callback the rewrite's actions end with: the next step.
    void changeSubState(engine::Node* node, int step);
    /// Starts the next music track once, when music is on and the last track has stopped.
    void updateMusic();
    /// Leaves for the jobs list while the pack has a mission left, else for the desktop; once.
    void finish();

    State state() const { return state_; }
    int subState() const { return subState_; }
    int percent() const { return percent_; }
    bool finished() const { return finished_; }
    bool musicSwitched() const { return musicSwitched_; }
    int number() const { return setup_.number; }
    engine::Node* layout() const { return layout_; }
    DesktopTools* tools() const { return tools_; }
    ConsoleDesktop* console() const { return console_; }
    Chat* chat() const { return chat_; }
    DesktopProgressBar* progressBar() const { return progressBar_; }

protected:
    /// Shows the console and hands the flow to it (state Console).
    void showConsole();
    /// Shows the tool's window (where the episode has one).
    void showTool();
    /// The tool's progress moves on by `points` (the window never shows more than 100).
    void addPercent(int points);
    /// The rewrite's last step: the chat button, the tool's end, state Rewritten.
    void endRewrite();
    /// An action that sets subState to `step` when it runs.
    engine::FiniteTimeAction* stepAction(int step);
    /// subState waits, then becomes `step` after `seconds`.
    void waitThenStep(float seconds, int step);
    void setSubState(int step) { subState_ = step; }

private:
    void localizeTexts(engine::Node* node);
    void addTools();
    void addConsole();
    void addChat();
    void addProgressBar();
    void start();
    void runState(float dt);
    void leaveConsole();
    void showChat();
    bool chatCanGoOn() const;

    Setup setup_;
    engine::Node* layout_ = nullptr;
    DesktopTools* tools_ = nullptr;
    ConsoleDesktop* console_ = nullptr;
    Chat* chat_ = nullptr;
    DesktopProgressBar* progressBar_ = nullptr;
    State state_ = State::Starting;
    int subState_ = 0;
    int percent_ = 0;
    bool finished_ = false;
    bool musicSwitched_ = false;
    bool started_ = false;
    bool traced_ = false;
};
