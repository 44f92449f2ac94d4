/*
 * Runs the game on SDL: it checks the options, opens a window or an offscreen surface, steps the
 * Director frame by frame and tears everything down again. The run refuses bad options before SDL
 * starts, then lets the delegate create the view, which registers itself with the application and
 * hands its renderer to the Director. Scripted, generated and real input all pass through one
 * dispatch function, so a recording sees the same events as the game. The headless loop runs
 * frames back to back, while the windowed loop follows the wall clock in fixed steps. Both share
 * the quit flag, the exit code and the list of screenshots already taken. Shutdown releases the
 * users of textures before the view, and the view before SDL.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/PlatformPaths.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace engine {

namespace {
// Kept outside GLView because a failed createWithRect() returns null and leaves no object to hold
// the reason. A later success does not clear it.
std::string g_viewError;

/// Index of the SDL render driver called `name`, or -1.
int renderDriverIndex(const std::string& name) {
    int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

/// The render drivers this SDL build has, as "--renderer" takes them: "opengl, opengles2, software".
std::string renderDriverNames() {
    std::string names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
        // The separator goes in front of every name but the first, so "opengl" and "software" give
        // "opengl, software" with nothing to trim at the end.
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    }
    return names;
}

// How long the windowed loop sleeps between event polls while the Director is stopped: 20 ms gives
// at most about 50 polls a second.
constexpr Uint32 kStoppedPollMilliseconds = 20;

/// The one line a windowed run prints when it cannot have a window.
void reportNoDisplay(const std::string& reason) {
    std::string detail = reason.empty() ? "" : " (" + reason + ")";
    std::fprintf(stderr, "zembrak: no display available%s; run with --headless to play without a window\n",
                 detail.c_str());
}

// A variable that is set but empty counts as not set. The null test comes first because getenv
// returns null for a missing variable.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

/// Whether a windowed run can expect a display. SDL falls back to its offscreen driver when there is
/// none, which would run an invisible game; a driver named in SDL_VIDEODRIVER is taken as asked.
bool displayExpected() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Any one of the three is enough. This only looks at the environment; whether the display can
    // really be opened shows in SDL_Init.
    return isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
#else
    // Other platforms have no such variables to check, so the decision is left to SDL_Init.
    return true;
#endif
}

// The second display check, made after SDL_Init because SDL has no current video driver before
// that. It catches the case where SDL started but chose a driver nobody can see; a driver asked
// for through SDL_VIDEODRIVER is accepted.
bool isInvisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || isSet("SDL_VIDEODRIVER")) return false;
    return std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

}  // namespace

// --- GLView ----------------------------------------------------------------------------------------

const std::string& GLView::lastError() { return g_viewError; }

// The GL attributes must be set before SDL_CreateWindow, which reads them when it makes the
// window. Each failure path stores its reason in g_viewError and destroys the window if there is
// one, so the caller gets either a complete, registered view or null with nothing left over.
GLView* GLView::createWithRect(const std::string& title, const Rect& rect) {
    const GLContextAttrs& a = Application::getInstance()->getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);

    const RunOptions& options = Application::getInstance()->getOptions();
    // A headless surface gets neither flag, so it is not resizable and does not ask for a high-DPI
    // drawable.
    Uint32 flags = options.headless ? 0 : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          int(rect.size.width), int(rect.size.height), flags);
    if (!window) {
        g_viewError = SDL_GetError();
        return nullptr;
    }
    // Prefer the accelerated renderer (OpenGL / GLES, Mesa's software GL without a GPU); fall back to
    // SDL's software renderer. A forced name takes that driver only.
    SDL_Renderer* sdl = nullptr;
    if (!options.rendererName.empty()) {
        int index = renderDriverIndex(options.rendererName);
        if (index < 0) {
            g_viewError = "unknown renderer '" + options.rendererName + "'";
            SDL_DestroyWindow(window);
            return nullptr;
        }
        // No flags are passed with a forced driver, so "software" is accepted as well as an
        // accelerated one.
        sdl = SDL_CreateRenderer(window, index, 0);
    } else {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // If this SDL build has no driver called "software", the index is -1, which tells SDL to
        // choose a driver itself.
        if (!sdl) sdl = SDL_CreateRenderer(window, renderDriverIndex("software"), 0);
    }
    if (!sdl) {
        // The message is copied before the window is destroyed, since later SDL calls may replace
        // it.
        g_viewError = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto* view = new GLView();
    view->window_ = window;
    view->sdlRenderer_ = sdl;
    view->renderer_ = std::make_unique<Renderer>(sdl);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) view->rendererName_ = info.name;
    // From here the application holds the view, and shutdown() deletes it. The SDL renderer is
    // already assigned, which updateFrameSize() needs to ask for the pixel size.
    Application::getInstance()->setView(view);
    view->updateFrameSize();
    Director::getInstance()->setRenderer(view->getRenderer());
    logVerbose("renderer: " + view->rendererName_);
    return view;
}

// shutdown() destroys the Director before the view, so the Director may be gone here and is
// checked first. Its renderer is cleared only if it is this view's own. The Renderer was built on
// the SDL renderer and goes before it; the window goes last.
GLView::~GLView() {
    Director* director = Director::peekInstance();
    if (director && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void GLView::getFrameSize(int& width, int& height) const {
    // Zeroed first, so a failed query reports 0 x 0 instead of leaving the caller's old values.
    width = height = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
}

void GLView::updateFrameSize() {
    int w = 0, h = 0;
    getFrameSize(w, h);
    Director::getInstance()->setFrameSize(w, h);
}

std::vector<uint8_t> GLView::readPixels(int& width, int& height) const {
    getFrameSize(width, height);
    // Four bytes per pixel with no padding between rows: a 640 x 360 frame takes 640 * 360 * 4 =
    // 921600 bytes. An empty result is how callers learn that the read failed.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    // Reads come from the current render target, so it is set back to the view's own surface in
    // case a texture was still bound.
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4) != 0)
        pixels.clear();
    return pixels;
}

bool GLView::saveScreenshot(const std::string& path, std::string* why) const {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = readPixels(w, h);
    if (!pixels.empty()) return writePng(path, pixels.data(), w, h, why);
    if (why) *why = "the frame cannot be read back";
    return false;
}

// runWindowed() calls this once per pass in which a frame ran, however many catch-up frames that
// was. runHeadless() does not present; screenshots read the pixels directly.
void GLView::present() { SDL_RenderPresent(sdlRenderer_); }

// --- Application -----------------------------------------------------------------------------------

Application* Application::getInstance() {
    // Built on first use and kept until the process exits. view_ is a raw pointer, so the view is
    // freed by shutdown(), not by the end of this object.
    static Application app;
    return &app;
}

bool Application::loadScript() {
    if (options_.inputScript.empty()) return true;
    InputScriptResult parsed = readInputScriptFile(options_.inputScript);
    if (parsed.unreadable) {
        std::fprintf(stderr, "zembrak: cannot read input script %s (%s)\n", options_.inputScript.c_str(),
                     parsed.error.c_str());
        return false;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "zembrak: %s: %s\n", options_.inputScript.c_str(), parsed.error.c_str());
        return false;
    }
    script_.load(std::move(parsed.events));
    // The targets are looked up when a line is played, not now, because the script is loaded
    // before the delegate launches and the game may set them then. A target that is not set counts
    // as "cannot be placed".
    script_.setPlacer([this](const InputEvent& line, Vec2& point) {
        return line.kind == InputEvent::Kind::Node ? nodeTarget_ && nodeTarget_(line.tileX, line.tileY, point)
                                                   : swipeTarget_ && swipeTarget_(point);
    });
    return true;
}

// An explicit frame count wins, and a windowed run without one returns the negative "until quit".
// Headless defaults: a script whose last written frame is 120 gives 120 + 60 = 180 frames, no
// script gives 600, and a script with turn lines gets the upper limit of 36000, which
// turnScriptDone() usually cuts short.
long Application::plannedFrames() const {
    if (options_.frames >= 0 || !options_.headless) return options_.frames;
    if (script_.hasTurnLines()) return RunOptions::kHeadlessTurnScriptFrames;
    if (!script_.empty()) return script_.lastWrittenFrame() + RunOptions::kHeadlessFramesAfterScript;
    return RunOptions::kHeadlessDefaultFrames;
}

// SDL lists its render drivers before it starts, so a misspelt name is refused as an option, not taken
// for a missing display.
bool Application::rendererKnown() const {
    if (options_.rendererName.empty() || renderDriverIndex(options_.rendererName) >= 0) return true;
    std::fprintf(stderr, "zembrak: --renderer %s: no such render driver (known: %s)\n", options_.rendererName.c_str(),
                 renderDriverNames().c_str());
    return false;
}

bool Application::screenshotsReachable() const {
    const long frames = plannedFrames();
    if (frames < 0) return true;
    for (const Screenshot& shot : options_.screenshots) {
        // Frames count from 0, so in a run of 600 frames a shot at 599 passes and one at 600 is
        // refused. At-exit shots have frame -1 and pass.
        if (shot.frame < frames) continue;
        std::fprintf(stderr, "zembrak: --screenshot %s@%ld can never be taken: the run ends after %ld frames "
                     "(0 to %ld)\n", shot.file.c_str(), shot.frame, frames, frames - 1);
        return false;
    }
    return true;
}

int Application::run(ApplicationDelegate& delegate) {
    delegate_ = &delegate;
    installPlatformPaths();
    // All three checks run before SDL starts, so a refusal can return without any cleanup. Each
    // prints its own line.
    if (!rendererKnown() || !loadScript() || !screenshotsReachable()) return kExitRefused;
    screenshotTaken_.assign(options_.screenshots.size(), false);
    if (options_.headless) {
        // No display at all: SDL's offscreen video driver, silent audio.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else if (!displayExpected()) {
        reportNoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
        return kExitNoDisplay;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        reportNoDisplay(SDL_GetError());
        return kExitNoDisplay;
    }
    if (!options_.headless && isInvisibleVideoDriver()) {
        reportNoDisplay("");
        // Only SDL has been started at this point, so SDL_Quit is enough and shutdown() is not
        // needed.
        SDL_Quit();
        return kExitNoDisplay;
    }
    AudioEngine::getInstance()->init(options_.headless);
    // This must come before the launch call: the delegate can set the GL attributes here, and
    // createWithRect() reads them when the view is made during the launch. A launch that leaves
    // view_ null counts as having no display.
    delegate.initGLContextAttrs();
    if (!delegate.applicationDidFinishLaunching() || !view_) {
        if (!view_) reportNoDisplay(GLView::lastError());
        shutdown();
        return kExitNoDisplay;
    }
    int code = options_.headless ? runHeadless() : runWindowed();
    // The recording is written however the loop ended. A failure here sets the exit code only if
    // it was still 0, so a script refusal keeps its code 2.
    if (!writeRecording()) code = code ? code : kExitCannotWrite;
    shutdown();
    return code;
}

bool Application::writeRecording() const {
    if (options_.recordFile.empty()) return true;
    // The whole session was collected in memory by record() and is written in one go, so a run
    // without events still leaves a file with this header.
    std::string text = "# frame  event   args\n";
    for (const std::string& line : recorded_) text += line + '\n';
    std::string why;
    if (writeWholeFile(options_.recordFile, text.data(), text.size(), why)) return true;
    std::fprintf(stderr, "zembrak: cannot write recording %s (%s)\n", options_.recordFile.c_str(), why.c_str());
    return false;
}

void Application::shutdown() {
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    Label::releaseFontAtlases();
    // Textures released above wait in the pool; they must go while their renderer still exists.
    AutoreleasePool::instance().drain();
    AudioEngine::destroyInstance();
    // The destructor destroys the SDL renderer and window, which has to happen while SDL is still
    // running.
    delete view_;
    view_ = nullptr;
    SDL_Quit();
}

// The short way up for tools: only SDL's video part is started, with no delegate, audio or frame
// loop.
bool Application::startHeadlessRenderer(int width, int height, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the view is created, because createWithRect() reads it to choose the window
    // flags.
    options_.headless = true;
    if (!GLView::createWithRect("zembrak", Rect(0.f, 0.f, float(width), float(height)))) {
        error = GLView::lastError();
        return false;
    }
    return true;
}

// Asked before a frame runs, so the loop knows whether it has to be drawn. With shots at frame 5
// and at -1, (5, false) matches the first and (5, true) matches the second.
bool Application::screenshotDue(long frame, bool atExit) const {
    for (size_t i = 0; i < options_.screenshots.size(); ++i) {
        const long wanted = options_.screenshots[i].frame;
        if (!screenshotTaken_[i] && (atExit ? wanted < 0 : wanted == frame)) return true;
    }
    return false;
}

void Application::takeScreenshotsDue(long frame, bool atExit) {
    for (size_t i = 0; i < options_.screenshots.size(); ++i) {
        const Screenshot& shot = options_.screenshots[i];
        if (screenshotTaken_[i] || (atExit ? shot.frame >= 0 : shot.frame != frame)) continue;
        // Marked before the attempt, so a failed write is reported once and not tried again. The
        // run goes on, and only its exit code changes.
        screenshotTaken_[i] = true;
        if (std::string why; !view_->saveScreenshot(shot.file, &why)) {
            std::fprintf(stderr, "zembrak: cannot write screenshot %s (%s)\n", shot.file.c_str(), why.c_str());
            exitCode_ = kExitCannotWrite;
        }
    }
}

// With a frame-times file every frame is drawn, as a window would, and timed (milliseconds of wall
// time from the frame's start to the end of its drawing): "FRAME MS" per line.
int Application::runHeadless() {
    Director* director = Director::getInstance();
    const long total = plannedFrames();
    OutputFile times;
    // A file that cannot be opened ends the run before its first frame.
    if (!options_.frameTimesFile.empty() && !times.open(options_.frameTimesFile)) return reportFrameTimes(times);
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (long i = 0; i < total && !quit_; ++i) {
        // Read before runFrame(), so it is the number of the frame about to run. Scripts,
        // screenshots and frame times all use this number, while i only counts passes of this
        // loop.
        long frame = director->getTotalFrames();
        const Uint64 start = SDL_GetPerformanceCounter();
        dispatchScriptedEvents(frame);
        // A turn script that is over ends the run early: its last frame takes the at-exit screenshots.
        const bool last = i + 1 == total || turnScriptDone(frame + 1);
        // Known before the frame runs because a screenshot needs it drawn. Without a frame-times
        // file, other frames are only stepped, not drawn.
        const bool shotNow = screenshotDue(frame, false) || (last && screenshotDue(frame, true));
        director->runFrame(shotNow || times.isOpen());
        if (times.isOpen()) {
            char line[64];
            // Counter ticks to milliseconds: 500000 ticks at 1000000000 per second are 500000 *
            // 1000 / 1000000000 = 0.5, so frame 12 gives "12 0.500".
            const int length = std::snprintf(line, sizeof line, "%ld %.3f\n", frame,
                                             double(SDL_GetPerformanceCounter() - start) * 1000.0 / frequency);
            // snprintf returns the length it wanted to write, which can exceed the buffer, or a
            // negative number on error. The clamp keeps the count between 0 and 63.
            times.write(line, size_t(std::max(0, std::min(length, int(sizeof line) - 1))));
        }
        if (shotNow) {
            takeScreenshotsDue(frame, false);
            if (last) takeScreenshotsDue(frame, true);
        }
        if (last) break;
    }
    // Closing can fail even when the earlier writes seemed fine, for example when buffered data
    // does not fit on the disk, so it is checked too.
    if (times.isOpen() && !times.close()) reportFrameTimes(times);
    reportUnplayedTurn();
    return exitCode_;
}

int Application::reportFrameTimes(const OutputFile& times) {
    std::fprintf(stderr, "zembrak: cannot write the frame times %s (%s)\n", options_.frameTimesFile.c_str(),
                 times.error().c_str());
    // An earlier failure keeps its code. The return value is for the caller that gives up at once
    // when the file cannot be opened.
    if (exitCode_ == 0) exitCode_ = kExitCannotWrite;
    return kExitCannotWrite;
}

// The caller passes the number of frames run so far, which is frame + 1. If the script's last
// event played in frame 100, this turns true at 160, so frame 159 is the last one and the event
// has had its time to show.
bool Application::turnScriptDone(long frame) const {
    return options_.headless && options_.frames < 0 && script_.hasTurnLines() && script_.finished() &&
           frame >= script_.lastPlayedFrame() + RunOptions::kHeadlessFramesAfterScript;
}

// The frames ran out while a turn line waited: the script ends there, quietly unless --verbose.
void Application::reportUnplayedTurn() const {
    if (const InputEvent* line = script_.waiting()) {
        logVerbose(options_.inputScript + ": line " + std::to_string(line->line) + ": \"" + formatInputEvent(*line) +
                   "\" never played: the run's frames ran out");
    }
}

int Application::runWindowed() {
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    double accumulated = 0.0;
    long framesRun = 0;
    while (!quit_) {
        pollSDLEvents();
        if (!director->isAnimating()) {
            // In the background: no frames, no busy loop, and no catching up when the loop starts again.
            SDL_Delay(kStoppedPollMilliseconds);
            // Without resetting both values, the time spent stopped would be counted as game time
            // on the first pass after resuming.
            last = SDL_GetPerformanceCounter();
            accumulated = 0.0;
            continue;
        }
        dispatchScriptedEvents(director->getTotalFrames());
        Uint64 now = SDL_GetPerformanceCounter();
        accumulated += double(now - last) / freq;
        // With an interval of 1/60 second, the limit of 0.25 allows about 15 steps in one pass.
        // Time beyond that is dropped, so the game slows down instead of falling further behind.
        last = now;
        // Whole fixed steps only; after a long stall, catch up at most a quarter second.
        if (accumulated > 0.25) accumulated = 0.25;
        bool ran = false;
        while (accumulated >= interval && !quit_) {
            accumulated -= interval;
            long frame = director->getTotalFrames();
            // Catch-up frames are not drawn, unless a screenshot wants that frame.
            const bool shotNow = screenshotDue(frame, false);
            // Only the step that uses up the time is drawn. With 0.05 s saved and an interval of
            // 0.016, the rest is 0.034, then 0.018, then 0.002: two frames are skipped and the
            // third is drawn.
            bool draw = accumulated < interval || shotNow;
            director->runFrame(draw);
            ran = true;
            ++framesRun;
            if (shotNow) takeScreenshotsDue(frame, false);
            if (options_.frames >= 0 && framesRun >= options_.frames) quit_ = true;
            // The frame itself may have stopped the Director; the remaining steps are then left
            // out and the outer loop goes to its idle branch.
            if (!director->isAnimating()) break;
        }
        if (ran) view_->present();
        // No step was due yet, so the thread sleeps briefly instead of spinning until the next
        // one.
        if (!ran) SDL_Delay(1);
    }
    // Which frame is the last is only known once the loop has ended, so one more frame is run and
    // drawn for the at-exit shots. The Director has counted it by then, hence the - 1.
    if (screenshotDue(director->getTotalFrames(), true)) {
        director->runFrame(true);
        takeScreenshotsDue(director->getTotalFrames() - 1, true);
    }
    reportUnplayedTurn();
    return exitCode_;
}

void Application::dispatchScriptedEvents(long frame) {
    for (const InputEvent& e : script_.due(frame)) dispatch(e);
    reportStoppedScript();
    // The script's events go first, and a script that just stopped the run has set quit_, so the
    // generator is not asked for more.
    if (!inputSource_ || quit_) return;
    sourced_.clear();
    inputSource_(frame, sourced_);
    for (InputEvent& e : sourced_) {
        // Whatever frame number the source filled in is replaced, so the recording replays the
        // event at the frame in which it was really given out.
        e.frame = frame;
        dispatch(e);
    }
}

/// A node or swipe line the game cannot place stops the run; a turn line that can never play ends
/// the script quietly (--verbose names it).
void Application::reportStoppedScript() {
    // This runs with every dispatch, and the script stays stopped, so the flag keeps the message
    // from repeating.
    if (scriptStopReported_) return;
    if (const InputEvent* line = script_.unplaced()) {
        scriptStopReported_ = true;
        const char* reason = line->kind == InputEvent::Kind::Node ? "no level is running, or the tile is off its map"
                                                                  : "no level is running";
        std::fprintf(stderr, "zembrak: %s: line %d: cannot play \"%s\": %s\n", options_.inputScript.c_str(),
                     line->line, formatInputEvent(*line).c_str(), reason);
        exitCode_ = kExitRefused;
        quit_ = true;
    } else if (const InputEvent* ended = script_.ended()) {
        scriptStopReported_ = true;
        logVerbose(options_.inputScript + ": line " + std::to_string(ended->line) + ": \"" + formatInputEvent(*ended) +
                   "\" can never be played: the script ends there");
    }
}

void Application::record(const InputEvent& event) {
    if (!options_.recordFile.empty()) recorded_.push_back(formatInputEvent(event));
}

// Scripted, generated and SDL input all come through here, and each event is recorded before the
// game reacts to it.
void Application::dispatch(const InputEvent& event) {
    record(event);
    EventDispatcher& d = Director::getInstance()->getEventDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::Down: d.touchBegan(event.point); break;
        case InputEvent::Kind::Move: d.touchMoved(event.point); break;
        case InputEvent::Kind::Up: d.touchEnded(event.point); break;
        // A key event is a complete tap: press and release follow each other in the same call, so
        // a held key is not represented.
        case InputEvent::Kind::Key:
            d.keyPressed(event.key);
            d.keyReleased(event.key);
            break;
        default: break;  // node, swipe and turn lines are turned into touches and keys before they get here
    }
}

void Application::pollSDLEvents() {
    Director* director = Director::getInstance();
    auto toDesign = [&](float windowX, float windowY) {
        // Window points -> renderer pixels (they differ on high-DPI screens) -> design coordinates.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(view_->getWindow(), &ww, &wh);
        view_->getFrameSize(pw, ph);
        // A click at x = 100 in a window 800 points wide with 1600 renderer pixels becomes 100 *
        // 1600 / 800 = 200. The max() avoids dividing by zero when the window reports no size.
        return director->convertPixelToDesign(windowX * pw / std::max(ww, 1), windowY * ph / std::max(wh, 1));
    };
    auto touch = [&](InputEvent::Kind kind, Vec2 p) {
        InputEvent e;
        // Input is stamped with the number of the next frame to run, the same numbering scripts
        // use, so a recording can be played back.
        e.frame = director->getTotalFrames();
        e.kind = kind;
        e.point = p;
        dispatch(e);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    view_->updateFrameSize();
                } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising is passed on like going to the background on a phone. The loop
                    // idles only if the Director is stopped as a result.
                    delegate_->applicationDidEnterBackground();
                } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                    delegate_->applicationWillEnterForeground();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: delegate_->applicationDidEnterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: delegate_->applicationWillEnterForeground(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touch(InputEvent::Kind::Down, toDesign(float(ev.button.x), float(ev.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                // A touch has no hover, so motion counts only while the left button is held.
                if (mouseDown_) touch(InputEvent::Kind::Move, toDesign(float(ev.motion.x), float(ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is ignored unless its press was seen, so the game never gets an end
                // without a beginning from the mouse.
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touch(InputEvent::Kind::Up, toDesign(float(ev.button.x), float(ev.button.y)));
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped: holding a key down gives one event, not a stream.
                if (!ev.key.repeat) {
                    InputEvent e;
                    e.frame = director->getTotalFrames();
                    e.kind = InputEvent::Kind::Key;
                    // One token per key, so recordings stay in the script format ("Left_Shift").
                    e.key = SDL_GetKeyName(ev.key.keysym.sym);
                    std::replace(e.key.begin(), e.key.end(), ' ', '_');
                    // SDL returns an empty name for a key it does not know, and such a key is
                    // ignored.
                    if (!e.key.empty()) dispatch(e);
                }
                break;
            default: break;
        }
    }
}

}  // namespace engine
