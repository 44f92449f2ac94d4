#pragma once
// Scenes, layers and scene transitions.

#include "engine/scene/Node.h"

namespace engine {

/// The root of a screen: sized to the visible area (and resized with it), anchored at its origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    void onVisibleSizeChanged() override;
};

/// A plain full-screen container (ignores its anchor), resized with the visible area; a LayerColor made
/// with its own size keeps it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    void onVisibleSizeChanged() override;

protected:
    bool fillsVisibleArea_ = true;
};

/// A layer filled with one colour (and its opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return init(Color4B(0, 0, 0, 0)); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

/// Replaces the running scene behind a fade: the old scene fades to `color` during the first half,
/// the new one fades in from it during the second half.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    using Scene::init;  // the plain init stays in reach beside this one
    bool init(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void update(float dt) override;
    /// The two scenes it shows are not its children: they hear of the new size through it.
    void onVisibleSizeChanged() override;
    Scene* getInScene() const { return inScene_; }
    float getDuration() const { return duration_; }

private:
    void finish();
    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    double elapsed_ = 0.0;
    Color3B color_;
    bool finished_ = false;
};

}  // namespace engine
