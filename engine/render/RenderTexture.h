#pragma once
// Render-to-texture: a node whose children (and any node handed to drawNode) are drawn into a texture,
// which the node then shows as a sprite. Call render() to redraw the texture's content.

#include <functional>

#include "engine/render/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    /// Clears the texture to `color`.
    void clear(const Color4B& color);
    /// Draws `node` (with its own transform, in the texture's space) into the texture.
    void drawNode(Node* node);
    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    /// Reads the texture's pixels (RGBA, top row first); empty without a renderer.
    std::vector<uint8_t> readPixels() const;

private:
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
};

/// Clips its children to its content rectangle.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create(const Rect& clip);
    bool init(const Rect& clip);
    void setClippingRegion(const Rect& clip) { clip_ = clip; }
    const Rect& getClippingRegion() const { return clip_; }
    void setClippingEnabled(bool on) { enabled_ = on; }
    bool isClippingEnabled() const { return enabled_; }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    Rect clip_;
    bool enabled_ = true;
};

}  // namespace engine
