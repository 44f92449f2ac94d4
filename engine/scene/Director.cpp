#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    Scene* scenes[2] = {d->runningScene_, d->nextScene_};
    d->runningScene_ = d->nextScene_ = nullptr;
    for (Scene* s : scenes) {
        if (!s) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        s->release();
    }
    AutoreleasePool::instance().drain();
    g_director = nullptr;
    delete d;
}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_) return;
    replaceScene(scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == nextScene_) return;
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    bool runningIsTransition = dynamic_cast<TransitionFade*>(runningScene_) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionFade*>(next) != nullptr;
    if (runningScene_) {
        // A transition keeps the outgoing scene alive and running until it has faded out.
        if (!nextIsTransition || runningIsTransition) {
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
            runningScene_->cleanup();
        }
        runningScene_->release();
    }
    runningScene_ = next;
    // A scene arriving from a transition has been entered by it already.
    if (!runningIsTransition || !next->isRunning()) {
        next->onEnter();
        if (!nextIsTransition) next->onEnterTransitionDidFinish();
    }
}

void Director::runFrame(bool draw) {
    if (!animating_) return;
    float dt = static_cast<float>(interval_);
    actionManager_.update(dt, frame_);
    scheduler_.update(dt, frame_);
    if (nextScene_) setNextScene();
    if (draw && renderer_) drawScene();
    if (AudioEngine* audio = AudioEngine::getInstance()) audio->update(dt);
    if (afterFrame_) afterFrame_(frame_);
    AutoreleasePool::instance().drain();
    ++frame_;
    scheduler_.setCurrentFrame(frame_);
}

void Director::drawScene() {
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    const Size visibleBefore = visibleSize_;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateVisibleArea();
    if (visibleSize_ != visibleBefore) notifyVisibleSizeChanged();
}

void Director::setFrameSize(int width, int height) {
    const Size frameBefore = frameSize_, visibleBefore = visibleSize_;
    frameSize_ = Size(float(std::max(width, 1)), float(std::max(height, 1)));
    updateVisibleArea();
    if (frameSize_ != frameBefore || visibleSize_ != visibleBefore) notifyVisibleSizeChanged();
}

void Director::notifyVisibleSizeChanged() {
    if (runningScene_) runningScene_->notifyVisibleSizeChanged();
    // A scene waiting to replace it was built at the old size; one that already runs (the new scene of
    // a finished fade) has just been told through the fade.
    if (nextScene_ && !nextScene_->isRunning()) nextScene_->notifyVisibleSizeChanged();
}

void Director::updateVisibleArea() {
    float w = frameSize_.width, h = frameSize_.height;
    if (policy_ == ResolutionPolicy::FixedWidth) {
        // The whole design width shows; the visible height follows the window's aspect ratio, kept within
        // what layouts are made for (2:1 to 4:3). Beyond that the window is letterboxed.
        float visibleH = designSize_.width * h / w;
        visibleH = std::clamp(visibleH, designSize_.width * kMinVisibleHeightRatio,
                              designSize_.width * kMaxVisibleHeightRatio);
        visibleSize_ = Size(designSize_.width, visibleH);
    } else {
        visibleSize_ = designSize_;
    }
    pixelScale_ = std::min(w / visibleSize_.width, h / visibleSize_.height);
    letterbox_ = Vec2((w - visibleSize_.width * pixelScale_) * 0.5f, (h - visibleSize_.height * pixelScale_) * 0.5f);
}

Vec2 Director::convertPixelToDesign(float px, float py) const {
    float x = (px - letterbox_.x) / pixelScale_;
    float y = visibleSize_.height - (py - letterbox_.y) / pixelScale_;
    return {x, y};
}

}  // namespace engine
