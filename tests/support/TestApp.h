#pragma once
// A headless application for scene tests: a resource root, a temporary writable directory, a seeded
// random source and a fresh Director at 1136 x 640 (fixed width). advance(n) runs n frames on the fixed
// clock; tap, swipe and key feed the input dispatcher the way an input script does (events are handed in
// before the frame they belong to runs). startRenderer() adds SDL's offscreen video driver and a renderer,
// so that frames can be drawn and their pixels read back: advance() updates every frame without drawing
// it, and readPixels() (or pixel()) draws the frame that stands before reading it, so a test pays for
// drawing only the frames it looks at.
//
//   TestApp app;                       // or TestApp app("/some/resource/root");
//   engine::Scene* scene = app.runScene();
//   scene->addChild(button);
//   app.tap(568, 320);
//   app.advance(30);
//   EXPECT_NE(app.find("labelTitle"), nullptr);

#include <SDL.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/TempDir.h"

namespace engine_test {

class TestApp {
public:
    static constexpr float kDesignWidth = 1136.f;
    static constexpr float kDesignHeight = 640.f;

    /// `resourceRoot` empty: a fresh folder inside the temporary directory (see resourcePath()).
    explicit TestApp(const std::string& resourceRoot = std::string(), uint64_t seed = 1) {
        std::filesystem::create_directories(dir_ + "res");
        std::filesystem::create_directories(dir_ + "save");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resourceRoot.empty() ? dir_ + "res" : resourceRoot);
        files->setSearchPaths({});
        files->setWritablePath(dir_ + "save");
        engine::Random::instance().seed(seed);
        dropSharedState();  // whatever an earlier test left behind
        restart();
    }

    ~TestApp() {
        if (rendering_) {
            engine::Application::getInstance()->shutdown();  // scenes, caches and fonts, then the view and SDL
        } else {
            dropSharedState();
        }
        engine::FileUtils::destroyInstance();
    }
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    engine::Director* director() const { return engine::Director::getInstance(); }

    /// Drops every scene, node, action and schedule and starts again on frame 0 (no scene running).
    void restart() {
        engine::Director::destroyInstance();
        drawnFrame_ = -1;
        engine::Director* d = engine::Director::getInstance();
        d->setAnimationInterval(1.0 / 60.0);
        int w = int(kDesignWidth), h = int(kDesignHeight);
        if (view()) {
            view()->getFrameSize(w, h);
            d->setRenderer(view()->getRenderer());
        }
        d->setFrameSize(w, h);
        d->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    }

    /// Opens an offscreen window of width x height pixels with the given SDL render driver. False (with
    /// the reason in error()) when SDL cannot make one. Frames advanced afterwards are drawn.
    bool startRenderer(int width = int(kDesignWidth), int height = int(kDesignHeight),
                       const std::string& driver = "software") {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        rendering_ = true;
        engine::RunOptions options;
        options.headless = true;
        options.rendererName = driver;
        engine::Application::getInstance()->setOptions(options);
        engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0.f, 0.f, float(width), float(height)));
        if (!view) {
            error_ = engine::GLView::lastError();
            return false;
        }
        director()->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
        return true;
    }
    const std::string& error() const { return error_; }
    engine::GLView* view() const { return engine::Application::getInstance()->getView(); }

    /// A new empty scene, made the running one at once.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        if (director()->getRunningScene()) {
            director()->replaceScene(scene);
            advance(1);
        } else {
            director()->runWithScene(scene);
        }
        return scene;
    }
    engine::Scene* scene() const { return director()->getRunningScene(); }

    /// Runs `frames` frames, updated but not drawn (readPixels draws the one it reads).
    void advance(int frames = 1) {
        for (int i = 0; i < frames; ++i) director()->runFrame(false);
    }
    long frame() const { return director()->getTotalFrames(); }

    /// Down now, one frame, up before the next frame (as a script's "tap" line).
    void tap(float x, float y) {
        dispatcher().touchBegan(engine::Vec2(x, y));
        advance(1);
        dispatcher().touchEnded(engine::Vec2(x, y));
    }
    void tap(engine::Vec2 p) { tap(p.x, p.y); }

    /// Down at `from`, one move per frame along the straight line, up at `to`.
    void swipe(engine::Vec2 from, engine::Vec2 to, int frames = 6) {
        dispatcher().touchBegan(from);
        for (int i = 1; i <= frames; ++i) {
            advance(1);
            float f = float(i) / float(frames);
            dispatcher().touchMoved(from + (to - from) * f);
        }
        advance(1);
        dispatcher().touchEnded(to);
    }

    /// A key press and release, as a script's "key" line.
    void key(const std::string& name) {
        dispatcher().keyPressed(name);
        dispatcher().keyReleased(name);
    }

    /// The first node called `name` in the running scene (depth first), or null.
    engine::Node* find(const std::string& name) const {
        engine::Scene* s = scene();
        if (!s) return nullptr;
        return s->getName() == name ? s : s->findChildByNameRecursive(name);
    }
    template <typename T>
    T* find(const std::string& name) const {
        return dynamic_cast<T*>(find(name));
    }

    /// The temporary directory (with a trailing '/'); the default resource root is its "res" folder and
    /// the writable directory its "save" folder.
    const std::string& tempPath() const { return dir_; }
    std::string resourcePath(const std::string& relative) const { return dir_ + "res/" + relative; }
    std::string writablePath() const { return dir_ + "save/"; }
    /// Writes a file under the default resource root, making folders on the way.
    void writeResource(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = resourcePath(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    /// Draws the frame that stands now, unless it was drawn already (nothing without a renderer).
    void draw() const {
        if (!view() || drawnFrame_ == frame()) return;
        director()->drawCurrentFrame();
        drawnFrame_ = frame();
    }
    /// Runs `frames` frames and draws the last, for tests of what drawing does (draw calls, tiles drawn).
    void advanceDrawn(int frames = 1) {
        advance(frames);
        draw();
    }

    /// The window's RGBA pixels (origin top-left, `width` x `height`) of the frame that stands now, drawn
    /// first unless it was drawn already; empty without a renderer.
    std::vector<uint8_t> readPixels(int& width, int& height) const {
        width = height = 0;
        if (!view()) return {};
        draw();
        return view()->readPixels(width, height);
    }

    /// RGBA of the window pixel (x, y), origin top-left, of the frame that stands now; all 0 without a
    /// renderer.
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    Pixel pixel(int x, int y) const {
        Pixel p;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = readPixels(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h || rgba.empty()) return p;
        const uint8_t* q = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p.r = q[0];
        p.g = q[1];
        p.b = q[2];
        p.a = q[3];
        return p;
    }

private:
    /// Scenes, cached textures, frames and glyphs: each test starts without them.
    static void dropSharedState() {
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Label::releaseFontAtlases();
        engine::AutoreleasePool::instance().drain();
    }

    static engine::EventDispatcher& dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    TempDir temp_;  // removed with everything in it when the app goes
    std::string dir_ = temp_.path();
    std::string error_;
    bool rendering_ = false;
    mutable long drawnFrame_ = -1;  // the frame the window's pixels show (drawn on the first read)
};

}  // namespace engine_test
