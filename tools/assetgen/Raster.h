#pragma once
// A small software rasteriser for the generated art: premultiplied float RGBA canvases,
// anti-aliased shapes by signed distance, and glow by blurring a layer.
// Coordinates are pixels with y pointing down, (0, 0) the top-left corner of the canvas.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// A straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int r, int g, int b, float a = 1.f);
Color withAlpha(Color c, float a);
Color mix(Color a, Color b, float t);
Color scaled(Color c, float brightness);  // brightens or darkens the colour, keeps alpha
/// Hue 0..1 (wrapping), saturation and value 0..1.
Color hsv(float h, float s, float v, float a = 1.f);

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
Vec2 lerp(Vec2 a, Vec2 b, float t);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    /// Premultiplied pixel access; reads outside the canvas give transparent black.
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    float alphaAt(int x, int y) const;

    void clear();
    /// Source-over of colour `c` with extra coverage 0..1 at one pixel.
    void blend(int x, int y, Color c, float coverage);
    /// Adds light: premultiplied sum, clamped (glow and additive effects).
    void add(int x, int y, Color c, float coverage);

    // Shapes. All are anti-aliased over about one pixel.
    void fillRect(float x0, float y0, float x1, float y1, Color c);
    void fillCircle(Vec2 centre, float radius, Color c);
    void fillEllipse(Vec2 centre, float rx, float ry, Color c);
    void strokeEllipse(Vec2 centre, float rx, float ry, float width, Color c);
    void ring(Vec2 centre, float radius, float width, Color c);
    /// A line with round caps (a capsule) of the given full width.
    void line(Vec2 a, Vec2 b, float width, Color c);
    void polyline(const std::vector<Vec2>& points, float width, Color c, bool closed = false);
    /// Convex or concave simple polygon (even-odd rule), edges anti-aliased.
    void fillPolygon(const std::vector<Vec2>& points, Color c);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, Color c);
    void strokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width, Color c);
    /// Vertical gradient over a rectangle (top colour to bottom colour).
    void fillGradientRect(float x0, float y0, float x1, float y1, Color top, Color bottom);

    /// Text in the built-in 5x7 pixel font; `scale` is the size of one font pixel.
    void text(const std::string& s, float x, float y, float scale, Color c);
    void textCentred(const std::string& s, float cx, float cy, float scale, Color c);
    static float textWidth(const std::string& s, float scale);

    /// Composites `src` over this canvas with its top-left corner at (dx, dy), times `opacity`.
    void over(const Canvas& src, int dx = 0, int dy = 0, float opacity = 1.f);
    /// Adds `src` (premultiplied) onto this canvas times `gain`.
    void addCanvas(const Canvas& src, int dx = 0, int dy = 0, float gain = 1.f);
    /// A copy blurred by three box passes (close to a Gaussian of about `radius`).
    Canvas blurred(int radius) const;
    /// The usual neon look: the layer's blur added as a halo, then the sharp layer over it.
    void glowOver(const Canvas& layer, int radius, float gain);
    /// Multiplies every pixel (premultiplied) by a tint colour, keeping alpha.
    void tint(Color c, float amount);
    void multiplyAlpha(float factor);
    /// Mirror image left to right.
    Canvas mirrored() const;

    /// 8-bit straight RGBA rows, as PNG wants them.
    std::vector<uint8_t> toRgba8() const;

private:
    template <typename Coverage>
    void shade(float x0, float y0, float x1, float y1, Color c, Coverage coverage);

    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

/// The neon look of a drawing made of a solid layer and a light layer: the solid layer, the light
/// layer's blur added as a halo, the sharp light layer on top.
Canvas composeNeon(const Canvas& base, const Canvas& glow, int radius, float gain);

/// A small deterministic random source (xorshift64*), so that every run draws the same art and sound.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t next();
    float uniform();                      // [0, 1)
    float range(float lo, float hi);      // [lo, hi)
    int below(int n);                     // 0..n-1
    static uint64_t seedFrom(const std::string& text);

private:
    uint64_t s_;
};

}  // namespace assetgen
