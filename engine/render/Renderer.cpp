#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;

// SDL's software renderer draws an axis-aligned textured quad through a scratch image of the quad's
// full pixel size: a tile zoomed to 80000 pixels would ask for gigabytes. Quads wider or taller than this
// are cut to the whole texels that show before they reach SDL (normal sprites never come near it).
constexpr float kLargestUnclippedQuadPixels = 4096.f;
// Texels drawn one by one for a single quad at most (a texture of small texels stretched along one
// axis only); beyond that the quad is not drawn.
constexpr long kMostTexelCells = 1L << 16;

bool isAxisAligned(const Vertex q[4]) {
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[2].position.x && q[1].position.x == q[3].position.x;
}

uint8_t mixChannel(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(a + (float(b) - float(a)) * t)); }

Vertex mixVertex(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.texCoord = a.texCoord + (b.texCoord - a.texCoord) * t;
    v.color = Color4B(mixChannel(a.color.r, b.color.r, t), mixChannel(a.color.g, b.color.g, t),
                      mixChannel(a.color.b, b.color.b, t), mixChannel(a.color.a, b.color.a, t));
    return v;
}

/// The quad's corner at (s, t), where (0,0) is its bottom-left corner and (1,1) its top-right.
Vertex quadPoint(const Vertex q[4], float s, float t) {
    return mixVertex(mixVertex(q[0], q[1], s), mixVertex(q[2], q[3], s), t);
}

/// The range of the quad's parameter (0..1 along `from` -> `to`) that lies between lo and hi.
bool visibleRange(float from, float to, float lo, float hi, float& p0, float& p1) {
    const float span = to - from;
    if (span == 0.f) {
        p0 = 0.f;
        p1 = 1.f;
        return from >= lo && from <= hi;
    }
    const float a = (lo - from) / span, b = (hi - from) / span;
    p0 = std::clamp(std::min(a, b), 0.f, 1.f);
    p1 = std::clamp(std::max(a, b), 0.f, 1.f);
    return p0 < p1;
}

}  // namespace

// How the texture runs along one edge of a quad (parameter 0..1 from `from` to `to`): the texel
// coordinate at a parameter, on the texture axis that changes along the edge.
Renderer::TexelAxis Renderer::texelAxis(const Vertex& from, const Vertex& to, const Texture2D& texture) {
    TexelAxis axis;
    axis.alongV = from.texCoord.x == to.texCoord.x && from.texCoord.y != to.texCoord.y;
    axis.texels = float(axis.alongV ? texture.getPixelsHigh() : texture.getPixelsWide());
    axis.start = (axis.alongV ? from.texCoord.y : from.texCoord.x) * axis.texels;
    axis.span = (axis.alongV ? to.texCoord.y : to.texCoord.x) * axis.texels - axis.start;
    return axis;
}

float Renderer::TexelAxis::parameterAt(float texel) const { return span == 0.f ? 0.f : (texel - start) / span; }

void Renderer::TexelAxis::widen(float& p0, float& p1) const {
    if (span == 0.f) return;
    const float a = start + span * p0, b = start + span * p1;
    const float lo = std::floor(std::min(a, b)), hi = std::ceil(std::max(a, b));
    const float q0 = parameterAt(lo), q1 = parameterAt(hi);
    p0 = std::clamp(std::min(q0, q1), 0.f, p0);
    p1 = std::clamp(std::max(q0, q1), p1, 1.f);
}

std::pair<long, long> Renderer::TexelAxis::texelsBetween(float p0, float p1) const {
    // Texture coordinates from a damaged sheet may be anything: texel indices stay representable.
    auto bounded = [](float texel) {
        constexpr float kFarthestTexel = 1e9f;
        return std::isfinite(texel) ? std::clamp(texel, -kFarthestTexel, kFarthestTexel) : 0.f;
    };
    const float a = bounded(start + span * p0), b = bounded(start + span * p1);
    const long first = long(std::floor(std::min(a, b)));
    const long last = std::max(first, long(std::ceil(std::max(a, b))) - 1);
    return {first, last};
}

void Renderer::TexelAxis::clipToTexel(long texel, float& p0, float& p1) const {
    if (span == 0.f) return;
    const float q0 = parameterAt(float(texel)), q1 = parameterAt(float(texel + 1));
    p0 = std::max(p0, std::min(q0, q1));
    p1 = std::min(p1, std::max(q0, q1));
}

Vec2 Renderer::TexelAxis::texelCentre(long texel) const {
    // Only this axis's share of the texture coordinate; the other axis adds its own.
    const float c = texels > 0.f ? (float(texel) + 0.5f) / texels : 0.f;
    return alongV ? Vec2(0.f, c) : Vec2(c, 0.f);
}

namespace {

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
    ++quads_;
    if (isHugeQuad(quad)) {
        addHugeQuad(texture, quad, blend);
        return;
    }
    addTriangles(texture, quad, 4, kQuadIndices, 6, blend);
}

void Renderer::addHugeQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    static const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    float s0, s1, t0, t1;
    if (!visibleParameters(quad, s0, s1, t0, t1)) return;
    if (!texture) {
        const Vertex part[4] = {quadPoint(quad, s0, t0), quadPoint(quad, s1, t0), quadPoint(quad, s0, t1),
                                quadPoint(quad, s1, t1)};
        addTriangles(nullptr, part, 4, kQuadIndices, 6, blend);
        return;
    }
    // SDL copies whole texels only: the visible part is widened to whole texels, which is all it takes
    // unless texels are so large on screen that the widened part is huge again.
    const TexelAxis alongS = texelAxis(quad[0], quad[1], *texture), alongT = texelAxis(quad[0], quad[2], *texture);
    float ws0 = s0, ws1 = s1, wt0 = t0, wt1 = t1;
    alongS.widen(ws0, ws1);
    alongT.widen(wt0, wt1);
    const float scale = targets_.back().scale;
    const float width = std::fabs(quad[1].position.x - quad[0].position.x) * scale * (ws1 - ws0);
    const float height = std::fabs(quad[2].position.y - quad[0].position.y) * scale * (wt1 - wt0);
    if (width <= kLargestUnclippedQuadPixels && height <= kLargestUnclippedQuadPixels) {
        const Vertex part[4] = {quadPoint(quad, ws0, wt0), quadPoint(quad, ws1, wt0), quadPoint(quad, ws0, wt1),
                                quadPoint(quad, ws1, wt1)};
        addTriangles(texture, part, 4, kQuadIndices, 6, blend);
        return;
    }
    addTexelCells(texture, quad, alongS, alongT, s0, s1, t0, t1, blend);
}

void Renderer::addTexelCells(Texture2D* texture, const Vertex quad[4], const TexelAxis& alongS,
                             const TexelAxis& alongT, float s0, float s1, float t0, float t1, BlendMode blend) {
    // Each texel that shows is drawn on its own, in its one colour (a fan around the centre, so that
    // SDL does not take it for a copy of a fraction of a texel).
    static const int kFanIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    const auto [firstS, lastS] = alongS.texelsBetween(s0, s1);
    const auto [firstT, lastT] = alongT.texelsBetween(t0, t1);
    if (double(lastS - firstS + 1) * double(lastT - firstT + 1) > double(kMostTexelCells)) return;
    for (long i = firstS; i <= lastS; ++i) {
        float a0 = s0, a1 = s1;
        alongS.clipToTexel(i, a0, a1);
        for (long j = firstT; j <= lastT; ++j) {
            float b0 = t0, b1 = t1;
            alongT.clipToTexel(j, b0, b1);
            if (a0 >= a1 || b0 >= b1) continue;
            Vertex fan[5] = {quadPoint(quad, a0, b0), quadPoint(quad, a1, b0), quadPoint(quad, a0, b1),
                             quadPoint(quad, a1, b1), quadPoint(quad, (a0 + a1) * 0.5f, (b0 + b1) * 0.5f)};
            const Vec2 centre = alongS.texelCentre(i) + alongT.texelCentre(j);
            for (Vertex& v : fan) v.texCoord = centre;
            addTriangles(texture, fan, 5, kFanIndices, 12, blend);
        }
    }
}

bool Renderer::isHugeQuad(const Vertex quad[4]) const {
    if (targets_.empty() || !isAxisAligned(quad)) return false;
    const float scale = targets_.back().scale;
    const float width = std::fabs(quad[1].position.x - quad[0].position.x) * scale;
    const float height = std::fabs(quad[2].position.y - quad[0].position.y) * scale;
    return width > kLargestUnclippedQuadPixels || height > kLargestUnclippedQuadPixels;
}

bool Renderer::visibleParameters(const Vertex quad[4], float& s0, float& s1, float& t0, float& t1) const {
    const Target& t = targets_.back();
    Rect area;
    if (!t.clips.empty()) {
        area = t.clips.back();
    } else if (t.texture) {
        area = Rect(0.f, 0.f, float(t.texture->getPixelsWide()), float(t.texture->getPixelsHigh()));
    } else {
        s0 = t0 = 0.f;  // no known bounds: all of it
        s1 = t1 = 1.f;
        return true;
    }
    return visibleRange(quad[0].position.x, quad[1].position.x, area.getMinX(), area.getMaxX(), s0, s1) &&
           visibleRange(quad[0].position.y, quad[2].position.y, area.getMinY(), area.getMaxY(), t0, t1);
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
