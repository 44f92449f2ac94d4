#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;

SDL_BlendMode toSDL(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) { g_current = this; }

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() { return g_current; }

void Renderer::beginFrame(const Color4B& clear) {
    drawCalls_ = 0;
    quads_ = 0;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    Director* d = Director::getInstance();
    Size frame = d->getFrameSize();
    // The window's entry is kept from frame to frame (with its clip list's storage): no allocation.
    targets_.resize(1);
    Target& window = targets_[0];
    window.texture = nullptr;
    window.scale = d->getDesignToPixelScale();
    window.offset = d->getLetterboxOffset();
    window.pixelHeight = frame.height;
    window.clips.clear();
    window.discard = false;
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl_);
    // The visible design area; drawing outside it would paint the letterbox bars.
    Size visible = d->getVisibleSize();
    pushClipRect(Rect(0.f, 0.f, visible.width, visible.height));
}

void Renderer::endFrame() { flush(); }

void Renderer::mapVertex(const Vertex& in, SDL_Vertex& out) const {
    const Target& t = targets_.back();
    out.position.x = t.offset.x + in.position.x * t.scale;
    out.position.y = t.pixelHeight - (t.offset.y + in.position.y * t.scale);
    out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
    out.tex_coord.x = in.texCoord.x;
    out.tex_coord.y = in.texCoord.y;
}

void Renderer::addQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    static const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    addTriangles(texture, quad, 4, kQuadIndices, 6, blend);
    ++quads_;
}

void Renderer::addTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, BlendMode blend) {
    if (targets_.empty() || targets_.back().discard || vertexCount <= 0 || indexCount <= 0) return;
    // A texture that never reached the GPU (missing renderer) draws nothing rather than a white box.
    if (texture && !texture->getSDLTexture()) return;
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    int base = int(vertices_.size());
    for (int i = 0; i < vertexCount; ++i) {
        SDL_Vertex v;
        mapVertex(vertices[i], v);
        vertices_.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::flush() {
    if (vertices_.empty()) return;
    SDL_Texture* tex = batchTexture_ ? batchTexture_->getSDLTexture() : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, toSDL(batchBlend_));
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSDL(batchBlend_));
    }
    SDL_RenderGeometry(sdl_, tex, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void Renderer::applyState() {
    const Target& t = targets_.back();
    if (t.discard) return;
    if (t.clips.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& r = t.clips.back();
    // Design rectangle -> pixel rectangle (y down), rounded outwards to whole pixels.
    float x0 = t.offset.x + r.getMinX() * t.scale;
    float x1 = t.offset.x + r.getMaxX() * t.scale;
    float y0 = t.pixelHeight - (t.offset.y + r.getMaxY() * t.scale);
    float y1 = t.pixelHeight - (t.offset.y + r.getMinY() * t.scale);
    SDL_Rect clip{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    clip.w = std::max(0, int(std::ceil(x1)) - clip.x);
    clip.h = std::max(0, int(std::ceil(y1)) - clip.y);
    SDL_RenderSetClipRect(sdl_, &clip);
}

void Renderer::pushClipRect(const Rect& designRect) {
    flush();
    Target& t = top();
    Rect r = t.clips.empty() ? designRect : t.clips.back().intersection(designRect);
    t.clips.push_back(r);
    applyState();
}

void Renderer::popClipRect() {
    flush();
    Target& t = top();
    if (!t.clips.empty()) t.clips.pop_back();
    applyState();
}

void Renderer::pushRenderTarget(Texture2D* target) {
    flush();
    if (!target || !target->getSDLTexture()) {
        // Nothing to draw into: drawing is discarded until the matching pop.
        targets_.push_back({nullptr, 1.f, {}, 0.f, {}, true});
        return;
    }
    SDL_SetRenderTarget(sdl_, target->getSDLTexture());
    targets_.push_back({target, 1.f, {}, float(target->getPixelsHigh()), {}, false});
    applyState();
}

void Renderer::popRenderTarget() {
    flush();
    // The window is never popped; a texture pushed outside a frame (nothing under it) hands back the window.
    if (targets_.empty() || (!targets_.back().texture && !targets_.back().discard)) return;
    targets_.pop_back();
    if (targets_.empty()) {
        SDL_SetRenderTarget(sdl_, nullptr);
        return;
    }
    if (targets_.back().discard) return;
    Texture2D* under = targets_.back().texture;
    SDL_SetRenderTarget(sdl_, under ? under->getSDLTexture() : nullptr);
    applyState();
}

}  // namespace engine
