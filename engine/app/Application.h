#pragma once
// The application shell: SDL start-up, the window (or a headless surface), the frame loop, input from
// SDL or from a script, recordings and screenshots. The game plugs in through ApplicationDelegate.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptPlayer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class OutputFile;
class Renderer;

/// The drawing surface the game asks for before the display exists.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

/// A PNG of one drawn frame.
struct Screenshot {
    std::string file;
    long frame = -1;  // the frame's number (from 0); -1: the last frame, at exit
};

struct RunOptions {
    bool headless = false;
    long frames = -1;               // run this many frames, then exit (-1: until quit)
    std::string rendererName;       // force an SDL render driver ("software", "opengl", ...)
    std::string inputScript;        // replay these events (file path)
    std::string recordFile;         // write the session's events here
    std::vector<Screenshot> screenshots;  // each written at its frame
    std::string frameTimesFile;     // headless: draw every frame and write its wall time here
    /// Headless runs without --frames stop this many frames after the script's last event (or after
    /// this many frames without a script), so they always end.
    static constexpr long kHeadlessDefaultFrames = 600;
    static constexpr long kHeadlessFramesAfterScript = 60;
    /// A headless run without --frames whose script has `turn` lines stops that many frames after the
    /// last event it gave out once the script is over, and after this many frames at most.
    static constexpr long kHeadlessTurnScriptFrames = 60 * 60 * 10;
};

/// The window (or headless surface) and its renderer.
class GLView {
public:
    /// Creates the window; null when there is no display (the reason is in lastError()).
    static GLView* createWithRect(const std::string& title, const Rect& rect);
    ~GLView();
    SDL_Window* getWindow() const { return window_; }
    Renderer* getRenderer() const { return renderer_.get(); }
    /// Pixel size of what is drawn.
    void getFrameSize(int& width, int& height) const;
    /// After the window changed size: hands the new pixel size to the Director.
    void updateFrameSize();
    /// The drawn frame's pixels (RGBA, top row first).
    std::vector<uint8_t> readPixels(int& width, int& height) const;
    /// False with the reason in `why` (when given) when the frame cannot be read or the file written.
    bool saveScreenshot(const std::string& path, std::string* why = nullptr) const;
    void present();
    const std::string& rendererName() const { return rendererName_; }
    static const std::string& lastError();

private:
    GLView() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string rendererName_;
};

/// Events made up while the game runs (a random input generator), asked for at the start of every
/// frame after the script's events of that frame. They take the script's way in: each is dispatched
/// and recorded with --record, so a recording replays them.
using InputSource = std::function<void(long frame, std::vector<InputEvent>& events)>;

/// Where a scripted `node X,Y` lands on the screen; false when there is no level to tap.
using ScriptNodeTarget = std::function<bool(int x, int y, Vec2& screenPoint)>;
/// Where a scripted swipe starts (the avatar's screen point); false when there is no level.
using ScriptSwipeTarget = std::function<bool(Vec2& avatarScreenPoint)>;

class Application {
public:
    static Application* getInstance();
    /// The game's answers for scripted nodes and swipes. Without them such a line stops the run.
    void setScriptTargets(ScriptNodeTarget node, ScriptSwipeTarget swipe) {
        nodeTarget_ = std::move(node);
        swipeTarget_ = std::move(swipe);
    }
    /// The game's answer for a script's `turn` lines. Without it such a line ends the script.
    void setScriptTurns(ScriptTurnPlayer player) { script_.setTurnPlayer(std::move(player)); }
    void setInputSource(InputSource source) { inputSource_ = std::move(source); }
    void setOptions(const RunOptions& options) { options_ = options; }
    const RunOptions& getOptions() const { return options_; }
    void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
    const GLContextAttrs& getGLContextAttrs() const { return attrs_; }
    /// Starts SDL, asks the delegate to launch, runs the loop. Returns the process exit code: 0, or
    /// kExitRefused when the options cannot work (an unknown renderer, an unreadable script, a
    /// screenshot after the last frame; one line on stderr says why), kExitNoDisplay, kExitCannotWrite
    /// (a screenshot, the recording or the frame times cannot be written; one line each).
    int run(ApplicationDelegate& delegate);
    static constexpr int kExitNoDisplay = 1;
    static constexpr int kExitRefused = 2;
    static constexpr int kExitCannotWrite = 3;
    /// Ends the loop after the current frame.
    void quit() { quit_ = true; }
    GLView* getView() const { return view_; }
    void setView(GLView* view) { view_ = view; }
    /// Releases everything that holds GPU resources, then the view and SDL.
    void shutdown();
    /// For tools that draw without a display: SDL on its offscreen video driver and a headless view
    /// of width x height pixels with its renderer, which becomes the Director's. False with the
    /// reason in `error` when there is none; call shutdown() when done, whatever the result.
    bool startHeadlessRenderer(int width, int height, std::string& error);

private:
    bool loadScript();
    /// Frames the run will last: --frames, or for a headless run the default; -1 when it runs until quit.
    long plannedFrames() const;
    bool screenshotsReachable() const;
    /// A --renderer name SDL has (or none given); otherwise one line on stderr names it and the known ones.
    bool rendererKnown() const;
    /// Writes --record's file; false after one line on stderr when it cannot be written.
    bool writeRecording() const;
    /// One line for a frame-times file that cannot be written; the run's exit code becomes kExitCannotWrite.
    int reportFrameTimes(const OutputFile& times);
    int runHeadless();
    int runWindowed();
    void dispatchScriptedEvents(long frame);
    void reportStoppedScript();
    /// A headless turn script is over and its last event has had its frames.
    bool turnScriptDone(long frame) const;
    void reportUnplayedTurn() const;
    void dispatch(const InputEvent& event);
    void record(const InputEvent& event);
    void pollSDLEvents();
    bool screenshotDue(long frame, bool atExit) const;
    void takeScreenshotsDue(long frame, bool atExit);

    RunOptions options_;
    GLContextAttrs attrs_;
    ApplicationDelegate* delegate_ = nullptr;
    GLView* view_ = nullptr;
    ScriptPlayer script_;
    bool scriptStopReported_ = false;
    ScriptNodeTarget nodeTarget_;
    ScriptSwipeTarget swipeTarget_;
    InputSource inputSource_;
    std::vector<InputEvent> sourced_;  // the input source's events of the current frame
    std::vector<std::string> recorded_;
    bool quit_ = false;
    std::vector<bool> screenshotTaken_;  // by index in options_.screenshots
    bool mouseDown_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
