/*
 * Turns drawings with a known feet position into equally sized animation frames. The two small
 * helpers prepare the feet and anchor values; composeFrames() then measures all drawings before it
 * places the first, because they share one size.
 */
#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kVisibleAlpha = 1.f / 512.f;  // below half of one 8-bit step a pixel is empty

struct Bounds {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; x1 < x0 when empty
    bool empty() const { return x1 < x0; }
};

Bounds visibleBounds(const Canvas& c) {
    Bounds b{c.width(), c.height(), -1, -1};
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.at(x, y)[3] <= kVisibleAlpha) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

}  // namespace

// The offset leads from feet to centre, so the way back negates both axes, and turning y downwards
// negates y again: (5, 20) gives (-5, 20).
Vec2 feetForSpriteOffset(Vec2 offsetYUp) { return {-offsetYUp.x, offsetYUp.y}; }

Vec2 anchorWithFraction(Vec2 wholeAnchor, Vec2 feet) {
    // floor() also suits negative feet: -5.25 has fraction 0.75, so anchor 20 becomes 20.75 and
    // feet minus anchor is a whole -26.
    return {wholeAnchor.x + (feet.x - std::floor(feet.x)), wholeAnchor.y + (feet.y - std::floor(feet.y))};
}

std::vector<Canvas> composeFrames(const std::vector<PlacedDrawing>& drawings, int border) {
    // Half extents around the centre that hold every visible pixel of every drawing.
    float halfW = 1.f, halfH = 1.f;
    for (const PlacedDrawing& d : drawings) {
        const Bounds b = visibleBounds(d.image);
        if (b.empty()) continue;
        // The + 1 turns the inclusive last pixel into its outer edge.
        const float left = d.feet.x - d.anchor.x + b.x0, right = d.feet.x - d.anchor.x + b.x1 + 1;
        const float top = d.feet.y - d.anchor.y + b.y0, bottom = d.feet.y - d.anchor.y + b.y1 + 1;
        halfW = std::max({halfW, -left, right});
        halfH = std::max({halfH, -top, bottom});
    }
    // Doubling a whole half extent keeps the size even and the centre on a pixel edge. Half extent
    // 16 with border 2 gives 36.
    const int w = 2 * (static_cast<int>(std::ceil(halfW)) + border);
    const int h = 2 * (static_cast<int>(std::ceil(halfH)) + border);

    std::vector<Canvas> frames;
    frames.reserve(drawings.size());
    for (const PlacedDrawing& d : drawings) {
        Canvas frame(w, h);
        const int dx = static_cast<int>(std::lround(w / 2 + d.feet.x - d.anchor.x));
        const int dy = static_cast<int>(std::lround(h / 2 + d.feet.y - d.anchor.y));
        frame.over(d.image, dx, dy);
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace assetgen
