/*
 * Turns simple shapes into plain-coloured triangles that stay in node space until clear(). Each
 * shape method ends in addTriangle, which fills the vertex and index lists together. Every draw()
 * moves and tints a copy of the vertices and hands it to the renderer with the stored indices, so
 * the stored shapes can be drawn again under another transform, tint or opacity.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color4B Color4F::toColor4B() const {
    // Clamping first keeps values outside 0..1 from wrapping in the byte; 0.5 becomes 127.5 and
    // rounds to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

DrawNode* DrawNode::create() { return createObject<DrawNode>(); }

bool DrawNode::init() { return true; }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    // Taken before the pushes, so the indices point at this triangle's own three vertices.
    int base = int(vertices_.size());
    vertices_.push_back({a, color, {}});
    vertices_.push_back({b, color, {}});
    vertices_.push_back({c, color, {}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    Color4B c = color.toColor4B();
    addTriangle({o.x, o.y}, {d.x, o.y}, {o.x, d.y}, c);
    addTriangle({d.x, o.y}, {d.x, d.y}, {o.x, d.y}, c);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color, float width) {
    float x0 = std::min(o.x, d.x), x1 = std::max(o.x, d.x);
    float y0 = std::min(o.y, d.y), y1 = std::max(o.y, d.y);
    // At most half the shorter side, so opposite strips never overlap: a 10 x 4 rectangle with
    // width 3 gets strips of 2.
    float w = std::min(width, std::min(x1 - x0, y1 - y0) * 0.5f);
    drawSolidRect({x0, y0}, {x1, y0 + w}, color);
    drawSolidRect({x0, y1 - w}, {x1, y1}, color);
    drawSolidRect({x0, y0 + w}, {x0 + w, y1 - w}, color);
    drawSolidRect({x1 - w, y0 + w}, {x1, y1 - w}, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width) {
    Vec2 d = to - from;
    float len = d.length();
    if (len <= 0.f) return;
    // The line's normal, half the width long: from (0,0) to (10,0) with width 2 it is (0,1).
    Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f / len);
    Color4B c = color.toColor4B();
    addTriangle(from + n, from - n, to + n, c);
    addTriangle(from - n, to - n, to + n, c);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    // Fan triangulation: convex polygons (what the game draws).
    Color4B c = color.toColor4B();
    // Five points give three triangles; fewer than three points give none.
    for (size_t i = 1; i + 1 < points.size(); ++i) addTriangle(points[0], points[i], points[i + 1], c);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    constexpr int kSegments = 24;
    constexpr float kStep = 2.f * 3.14159265358979f / kSegments;
    Color4B c = color.toColor4B();
    for (int i = 0; i < kSegments; ++i) {
        Vec2 a = centre + Vec2(std::cos(kStep * i), std::sin(kStep * i)) * radius;
        Vec2 b = centre + Vec2(std::cos(kStep * (i + 1)), std::sin(kStep * (i + 1))) * radius;
        addTriangle(centre, a, b, c);
    }
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (indices_.empty()) return;
    scratch_.resize(vertices_.size());
    uint8_t opacity = getDisplayedOpacity();
    Color3B tint = getDisplayedColor();
    for (size_t i = 0; i < vertices_.size(); ++i) {
        Vertex v = vertices_[i];
        v.position = transform.apply(v.position);
        // Integer scaling where 255 leaves a channel unchanged: 200 under a tint of 128 gives 100.
        v.color = Color4B(uint8_t(v.color.r * tint.r / 255), uint8_t(v.color.g * tint.g / 255),
                          uint8_t(v.color.b * tint.b / 255), uint8_t(v.color.a * opacity / 255));
        scratch_[i] = v;
    }
    renderer.addTriangles(nullptr, scratch_.data(), int(scratch_.size()), indices_.data(), int(indices_.size()),
                          blend_);
}

}  // namespace engine
