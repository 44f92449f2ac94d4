/*
 * Draws into a texture shown by a child sprite, and clips a subtree to a rectangle. drawNode
 * redirects the renderer's own target stack, while clear and readPixels switch the SDL target
 * directly, so those two flush the pending batch first and put the previous target back
 * afterwards.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) { return createObject<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    assignRetained(texture_, Texture2D::createRenderTarget(width, height));
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->setAnchorPoint(Vec2());
    addChild(sprite_);
    setContentSize(Size(float(width), float(height)));
    // A new target's pixels are undefined until something clears them.
    clear(Color4B(0, 0, 0, 0));
    return true;
}

RenderTexture::~RenderTexture() {
    // Gives back the reference taken by assignRetained in init.
    if (texture_) texture_->release();
}

void RenderTexture::clear(const Color4B& c) {
    Renderer* r = Renderer::current();
    if (!r || !texture_ || !texture_->getSDLTexture()) return;
    // Triangles still batched belong to the target that is current now; they must reach it before
    // the switch.
    r->flush();
    SDL_Renderer* sdl = r->getSDLRenderer();
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, texture_->getSDLTexture());
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl);
    SDL_SetRenderTarget(sdl, previous);
}

void RenderTexture::drawNode(Node* node) {
    Renderer* r = Renderer::current();
    if (!r || !node || !texture_) return;
    r->pushRenderTarget(texture_);
    // Starting from identity leaves out the transforms of the node's ancestors.
    node->visit(*r, AffineTransform::identity());
    r->popRenderTarget();
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    std::vector<uint8_t> pixels;
    Renderer* r = Renderer::current();
    if (!r || !texture_ || !texture_->getSDLTexture()) return pixels;
    r->flush();
    SDL_Renderer* sdl = r->getSDLRenderer();
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, texture_->getSDLTexture());
    // Four bytes a pixel: 64 x 32 needs 8192 bytes, in rows of 256. The cast makes the whole
    // product size_t.
    pixels.resize(size_t(texture_->getPixelsWide()) * texture_->getPixelsHigh() * 4);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), texture_->getPixelsWide() * 4);
    SDL_SetRenderTarget(sdl, previous);
    return pixels;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clip) {
    return createObject<ClippingRectangleNode>(clip);
}

bool ClippingRectangleNode::init(const Rect& clip) {
    clip_ = clip;
    return true;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!enabled_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // clip_ is in this node's own space, so the node's transform is included for the clip only;
    // Node::visit still gets the parent's.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    renderer.pushClipRect(world.applyToRect(clip_));
    Node::visit(renderer, parentTransform);
    // Must match the push above; it flushes the children's triangles before their clip is lifted.
    renderer.popClipRect();
}

}  // namespace engine
