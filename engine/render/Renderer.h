#pragma once
// The one drawing path: nodes hand textured triangles in design coordinates to the Renderer, which maps
// them to pixels and batches consecutive triangles of one texture, blend mode, clip and target into one
// SDL_RenderGeometry call.

#include <utility>
#include <vector>

#include "engine/base/Types.h"

// SDL stays inside the renderer's own source: callers see only opaque names.
struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;  // design coordinates
    Color4B color;
    Vec2 texCoord;  // normalised (0..1), v = 0 at the texture's top row
};

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    /// The renderer textures are uploaded to (null in pure unit tests: textures then keep only their size).
    static Renderer* current();
    SDL_Renderer* getSDLRenderer() const { return sdl_; }

    /// Starts a frame on the window: clears it (letterbox bars and background) to `clear`.
    void beginFrame(const Color4B& clear);
    /// Flushes what is pending (the caller presents or reads the pixels).
    void endFrame();

    /// Quad corners: bottom-left, bottom-right, top-left, top-right. A quad far larger than any target
    /// (isHugeQuad) is cut to the part that shows before it reaches SDL.
    void addQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend);
    /// An axis-aligned quad wider or taller on the target than SDL can be given whole: SDL's software
    /// renderer would draw it through a scratch image of its full size. Whoever draws quads through
    /// addTriangles hands such a quad to addQuad instead.
    bool isHugeQuad(const Vertex quad[4]) const;
    /// Indexed triangles. A null texture draws plain colour.
    void addTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode blend);

    /// Restricts drawing to a rectangle in design coordinates (intersected with the current one).
    void pushClipRect(const Rect& designRect);
    void popClipRect();

    /// Redirects drawing into a target texture whose pixel (0,0) is the design point (0, height).
    void pushRenderTarget(Texture2D* target);
    void popRenderTarget();

    void flush();
    /// Draw calls issued since beginFrame.
    int getDrawCalls() const { return drawCalls_; }
    int getQuadsDrawn() const { return quads_; }

private:
    struct Target {
        Texture2D* texture;  // null: the window
        float scale;
        Vec2 offset;         // pixel offset of the design origin's bottom edge
        float pixelHeight;
        std::vector<Rect> clips;  // design-space rectangles
        bool discard;             // a target without pixels: drawing is dropped
    };
    void applyState();
    // Quads far larger than any target are cut to what shows before they reach SDL (see Renderer.cpp).
    struct TexelAxis {
        bool alongV = false;  // the edge runs along the texture's v (a rotated frame) rather than u
        float texels = 0.f;   // texture pixels along that texture axis
        float start = 0.f;    // texel coordinate at parameter 0
        float span = 0.f;     // texel coordinate change from parameter 0 to 1
        float parameterAt(float texel) const;
        /// Widens [p0, p1] outwards to whole texels (within 0..1).
        void widen(float& p0, float& p1) const;
        std::pair<long, long> texelsBetween(float p0, float p1) const;
        void clipToTexel(long texel, float& p0, float& p1) const;
        Vec2 texelCentre(long texel) const;
    };
    static TexelAxis texelAxis(const Vertex& from, const Vertex& to, const Texture2D& texture);
    void addHugeQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend);
    void addTexelCells(Texture2D* texture, const Vertex quad[4], const TexelAxis& alongS, const TexelAxis& alongT,
                       float s0, float s1, float t0, float t1, BlendMode blend);
    /// The parameter ranges of a quad's visible part (s along bottom-left -> bottom-right, t along
    /// bottom-left -> top-left); false when none of it shows.
    bool visibleParameters(const Vertex quad[4], float& s0, float& s1, float& t0, float& t1) const;
    void mapVertex(const Vertex& in, SDL_Vertex& out) const;
    Target& top() { return targets_.back(); }

    SDL_Renderer* sdl_;
    std::vector<Target> targets_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Texture2D* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
