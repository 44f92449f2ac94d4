#pragma once
// What both frame benchmarks need: the application started headless on SDL's offscreen driver (the
// renderer forced with ZEMBRAK_RENDERER=NAME), and a wait until a frame is really drawn.

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace bench {

/// Starts SDL and a 1136 x 640 headless view once per process; false when no renderer is available.
inline bool startHeadless() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::RunOptions options;
        options.headless = true;
        if (const char* forced = std::getenv("ZEMBRAK_RENDERER")) options.rendererName = forced;
        engine::Application::getInstance()->setOptions(options);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        if (!engine::GLView::createWithRect("bench", engine::Rect(0.f, 0.f, 1136.f, 640.f))) return false;
        engine::Director::getInstance()->setDesignResolutionSize(1136.f, 640.f, engine::ResolutionPolicy::FixedWidth);
        return true;
    }();
    return started;
}

/// Reading one pixel waits until the frame is really drawn.
inline void waitForFrame() {
    static uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(engine::Director::getInstance()->getRenderer()->getSDLRenderer(), &one,
                         SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
}

/// "opengl, 4 draw calls": what the last frame was drawn with.
inline std::string frameLabel() {
    engine::GLView* view = engine::Application::getInstance()->getView();
    return view->rendererName() + ", " + std::to_string(view->getRenderer()->getDrawCalls()) + " draw calls";
}

}  // namespace bench
