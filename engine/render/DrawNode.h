#pragma once
// Immediate shapes kept until clear(): filled and outlined rectangles, lines, polygons, dots.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color4B toColor4B() const;
};

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Outline of the rectangle, lines `width` thick (inside the rectangle's edges).
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color, float width = 1.f);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width = 1.f);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void clear();
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    bool isEmpty() const { return indices_.empty(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    std::vector<Vertex> vertices_;  // node space
    std::vector<int> indices_;
    std::vector<Vertex> scratch_;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
