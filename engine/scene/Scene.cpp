/*
 * Sizes scenes and layers to the Director's visible area, draws solid colour rectangles, and runs
 * a fade that is itself a scene while one scene gives way to another. The fade retains both scenes
 * from init() to its destructor and passes enter, exit and resize calls on to them. update() adds
 * up the time, visit() derives the picture from it, and finish() gives the incoming scene to the
 * Director. finished_ settles who ends the scenes: finish() when the time is up, onExit() when the
 * fade is cut short.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Scene::onVisibleSizeChanged() { setContentSize(Director::getInstance()->getVisibleSize()); }

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::onVisibleSizeChanged() {
    if (fillsVisibleArea_) setContentSize(Director::getInstance()->getVisibleSize());
}

LayerColor* LayerColor::create(const Color4B& color) { return createObject<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createObject<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    // The sized init() clears fillsVisibleArea_, so the flag is set after this call; in the other
    // order the layer would stop following the visible size.
    init(color, s.width, s.height);
    fillsVisibleArea_ = true;
    return true;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    Layer::init();
    fillsVisibleArea_ = false;
    // Layer::init() has just applied the visible size, so the requested size must come after it.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    if (c.a == 0) return;
    const Size& s = getContentSize();
    Vertex quad[4] = {{t.apply({0.f, 0.f}), c, {0.f, 1.f}},
                      {t.apply({s.width, 0.f}), c, {1.f, 1.f}},
                      {t.apply({0.f, s.height}), c, {0.f, 0.f}},
                      {t.apply({s.width, s.height}), c, {1.f, 0.f}}};
    renderer.addQuad(nullptr, quad, BlendMode::Alpha);
}

// --- TransitionFade --------------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createObject<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    // A missing incoming scene fails here, because the later methods use inScene_ without a check.
    if (!scene || !Scene::init()) return false;
    duration_ = duration;
    color_ = color;
    assignRetained(inScene_, scene);
    // The outgoing scene is the one running when the fade is created, not when it is entered. It
    // may be null, so its uses are guarded.
    assignRetained(outScene_, Director::getInstance()->getRunningScene());
    return true;
}

TransitionFade::~TransitionFade() {
    assignRetained(inScene_, static_cast<Scene*>(nullptr));
    assignRetained(outScene_, static_cast<Scene*>(nullptr));
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    // The outgoing scene keeps running (it was entered already); the new one enters now and runs too.
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    // After finish() the outgoing scene has ended and the incoming one belongs to the Director, so
    // leaving the fade must touch neither.
    if (finished_) return;
    // Replaced (or shut down) before the fade ended: both scenes it runs end here, once (the outgoing
    // one was told it is leaving when the fade began).
    finished_ = true;
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    if (inScene_->isRunning()) {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionFade::onVisibleSizeChanged() {
    Scene::onVisibleSizeChanged();
    if (outScene_) outScene_->notifyVisibleSizeChanged();
    inScene_->notifyVisibleSizeChanged();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    // The tolerance lets thirty steps of 1/60 s end a 0.5 s fade on time even if their sum rounds
    // to just under 0.5.
    if (!finished_ && elapsed_ + kTimeEpsilon >= duration_) finish();
}

void TransitionFade::finish() {
    // Set before replaceScene() so that an onExit() resulting from it returns early and leaves the
    // new scene running.
    finished_ = true;
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    inScene_->onEnterTransitionDidFinish();
    // Hand the new scene to the Director; it is already running, so it must not be entered twice.
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    double half = duration_ * 0.5;
    bool firstHalf = elapsed_ < half;
    Scene* shown = firstHalf ? outScene_ : inScene_;
    if (shown) shown->visit(renderer, parentTransform);
    // f is the cover's opacity, rising to 1 at the midpoint and falling back to 0. With a duration
    // of 1 s, both 0.25 s and 0.75 s give 0.5, which becomes alpha 128. A zero duration shows the
    // incoming scene uncovered, and the clamp handles time past the end.
    double f = half > 0.0 ? (firstHalf ? elapsed_ / half : 1.0 - (elapsed_ - half) / half) : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    Color4B c(color_, static_cast<uint8_t>(f * 255.0 + 0.5));
    Size s = Director::getInstance()->getVisibleSize();
    Vertex quad[4] = {{{0.f, 0.f}, c, {0.f, 1.f}},
                      {{s.width, 0.f}, c, {1.f, 1.f}},
                      {{0.f, s.height}, c, {0.f, 0.f}},
                      {{s.width, s.height}, c, {1.f, 0.f}}};
    renderer.addQuad(nullptr, quad, BlendMode::Alpha);
}

}  // namespace engine
