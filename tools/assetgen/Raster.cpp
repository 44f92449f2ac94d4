/*
 * Draws shapes, text and other canvases into a float RGBA buffer, then converts the result to
 * bytes for encoding. Colours arrive straight, but the buffer holds them multiplied by alpha, so
 * each writer here must keep that form until toRgba8 divides it out. A shape gives shade a
 * bounding box and a coverage function; shade tests pixel centres and passes the covered ones to
 * blend, so the order of drawing calls is the stacking order. Canvases are combined by over and
 * addCanvas, on which the neon glow is built. The random source at the end depends only on its
 * seed.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

// The comparisons let a NaN through unchanged, since both are false for it; other values end up in
// 0..1.
float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

/// Coverage of a pixel whose centre lies `d` pixels inside a shape edge (negative: outside).
float edgeCoverage(float d) { return clamp01(d + 0.5f); }

// Projects p onto the line through a and b, then limits the foot to the segment, which is what
// gives strokes their round caps. With a = (0,0), b = (10,0) and p = (13,4), t is 1.3, limited to
// 1, so the distance is measured from b: sqrt(9 + 16) = 5.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length would divide by zero; t = 0 makes it a point at a, so repeated
    // points in a path do no harm.
    float t = len2 > 0.f ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0.f;
    t = clamp01(t);
    const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
    return std::sqrt(dx * dx + dy * dy);
}

// The built-in pixel font: 5 columns x 7 rows per glyph, '#' marks a lit pixel.
struct Glyph {
    char ch;
    // Each string needs at least five characters, because text() indexes columns 0 to 4 without
    // checking the length.
    const char* rows[7];
};

// Letters are stored in upper case only, since findGlyph folds lower case before it searches. The
// search is linear and takes the first match, so the order of entries is free but a second entry
// for the same character would never be used.
const Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'$', {"  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "}},
    {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'*', {"     ", "# # #", " ### ", "#####", " ### ", "# # #", "     "}},
    {'@', {" ### ", "#   #", "# ###", "# # #", "# ###", "#    ", " ####"}},
    {'[', {" ### ", " #   ", " #   ", " #   ", " #   ", " #   ", " ### "}},
    {']', {" ### ", "   # ", "   # ", "   # ", "   # ", "   # ", " ### "}},
    {'{', {"  ## ", " #   ", " #   ", "##   ", " #   ", " #   ", "  ## "}},
    {'}', {" ##  ", "   # ", "   # ", "   ##", "   # ", "   # ", " ##  "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'"', {" # # ", " # # ", "     ", "     ", "     ", "     ", "     "}},
    {'|', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'^', {"  #  ", " # # ", "#   #", "     ", "     ", "     ", "     "}},
    {'~', {"     ", "     ", " #   ", "# # #", "   # ", "     ", "     "}},
    {';', {"     ", " ##  ", " ##  ", "     ", " ##  ", "  #  ", " #   "}},
};

// The result points into the static table, so it stays valid and must not be freed. Callers have
// to test for null, which is how a blank cell is reported.
const Glyph* findGlyph(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : kFont) {
        if (g.ch == ch) return &g;
    }
    return nullptr;  // spaces and unknown characters draw nothing
}

// The column and row counts must agree with the strings in kFont, as text() uses them as its loop
// limits.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kGlyphAdvance = 6;  // one column of spacing

}  // namespace

// Takes 0..255 channels but a 0..1 alpha, and clamps neither.
Color rgb(int r, int g, int b, float a) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color scaled(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }
// Splits the colour wheel into six sectors, in each of which one channel is at v, one at p and one
// moves between them. For h = 0.25 with s = v = 1, k is 1.5, so sector is 1, f is 0.5 and q is
// 0.5, giving (0.5, 1, 0).
Color hsv(float h, float s, float v, float a) {
    // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float k = h * 6.f;
    // A tiny negative hue can round to exactly 1 after wrapping, which makes k 6; the remainder
    // brings that back to sector 0.
    const int sector = static_cast<int>(k) % 6;
    const float f = k - std::floor(k);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (sector) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Negative sizes become 0 and give an empty canvas. The pixel count uses w_ and h_, so those
// members must stay declared before px_; the cast to size_t comes first so that the product is not
// computed in int.
Canvas::Canvas(int width, int height)
    : w_(std::max(0, width)), h_(std::max(0, height)), px_(static_cast<size_t>(w_) * h_ * 4, 0.f) {}

float Canvas::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0.f;
    return at(x, y)[3];
}

void Canvas::clear() { std::fill(px_.begin(), px_.end(), 0.f); }

void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0.f) return;
    float* p = at(x, y);
    const float keep = 1.f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::add(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0.f) return;
    float* p = at(x, y);
    // Alpha is raised before the colours because it is their upper limit: a premultiplied channel
    // above its alpha would come out brighter than 1 when toRgba8 divides.
    p[3] = std::min(1.f, p[3] + a);
    p[0] = std::min(p[3], p[0] + c.r * a);
    p[1] = std::min(p[3], p[1] + c.g * a);
    p[2] = std::min(p[3], p[2] + c.b * a);
}

template <typename Coverage>
void Canvas::shade(float x0, float y0, float x1, float y1, Color c, Coverage coverage) {
    // The box is widened by a pixel because soft edges reach half a pixel beyond the outline, then
    // cut to the canvas. The end indices are inclusive, so an empty canvas gives an end of -1 and
    // the loops do not run.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Coverage is sampled at the pixel centre, hence the half. Each pixel is blended at
            // most once per call, so a shape made in one call has even opacity throughout.
            const float cov = coverage(Vec2{x + 0.5f, y + 0.5f});
            if (cov > 0.f) blend(x, y, c, cov);
        }
    }
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, Color c) {
    // Each axis gets its own coverage and the product handles the corners. With x0 = 2.25, the
    // centre of pixel 2 lies 0.25 inside, so cx is 0.75, the part of that pixel the rectangle
    // covers. With x0 = 2, pixel 1 gets exactly 0 and pixel 2 gets 1, so edges on whole pixels
    // stay sharp.
    shade(x0, y0, x1, y1, c, [&](Vec2 p) {
        const float cx = clamp01(std::min(p.x - x0, x1 - p.x) + 0.5f);
        const float cy = clamp01(std::min(p.y - y0, y1 - p.y) + 0.5f);
        return cx * cy;
    });
}

void Canvas::fillCircle(Vec2 centre, float radius, Color c) { fillEllipse(centre, radius, radius, c); }

namespace {
/// Signed distance to an ellipse outline, by the first-order estimate f / |grad f|; > 0 outside.
float ellipseDistance(Vec2 p, Vec2 c, float rx, float ry) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    // A tiny minimum radius keeps the divisions below finite when an ellipse is flat.
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    // f is 0 on the outline, and dividing by the gradient length turns it into roughly pixels. For
    // a circle of radius 10 and a point 10.5 from its centre, f is 0.1025 and g is 0.21, so the
    // estimate is 0.488 against a true 0.5. It is close near the outline, where coverage changes,
    // and less exact further away.
    const float f = dx * dx / (rx * rx) + dy * dy / (ry * ry) - 1.f;
    const float gx = 2.f * dx / (rx * rx), gy = 2.f * dy / (ry * ry);
    const float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes, so the quotient has no use; the smaller radius,
    // negated, marks the point as inside.
    if (g < 1e-6f) return -std::min(rx, ry);
    return f / g;
}
}  // namespace

void Canvas::fillEllipse(Vec2 centre, float rx, float ry, Color c) {
    shade(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry, c,
          [&](Vec2 p) { return edgeCoverage(-ellipseDistance(p, centre, rx, ry)); });
}

void Canvas::strokeEllipse(Vec2 centre, float rx, float ry, float width, Color c) {
    // Strokes are never drawn narrower than one pixel; a thinner width lowers the opacity instead.
    // Width 0.4 gives half = 0.5 and thin = 0.4, a faint line without gaps. Width 0 makes the
    // coverage 0 and draws nothing.
    const float half = std::max(width, 1.f) * 0.5f, thin = std::min(width, 1.f);
    shade(centre.x - rx - half, centre.y - ry - half, centre.x + rx + half, centre.y + ry + half, c, [&](Vec2 p) {
        // The absolute distance puts the stroke on both sides of the outline, which is why the box
        // above grows by half.
        return thin * edgeCoverage(half - std::fabs(ellipseDistance(p, centre, rx, ry)));
    });
}

void Canvas::ring(Vec2 centre, float radius, float width, Color c) { strokeEllipse(centre, radius, radius, width, c); }

void Canvas::line(Vec2 a, Vec2 b, float width, Color c) {
    const float half = std::max(width, 1.f) * 0.5f, thin = std::min(width, 1.f);
    // The box around both ends grows by half on each side to make room for the caps. Identical end
    // points give a round dot.
    shade(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half, c,
          [&](Vec2 p) { return thin * edgeCoverage(half - segmentDistance(p, a, b)); });
}

void Canvas::polyline(const std::vector<Vec2>& pts, float width, Color c, bool closed) {
    if (pts.size() < 2) return;
    // One pass over the union of the segments, so joints are not blended twice.
    const float half = std::max(width, 1.f) * 0.5f, thin = std::min(width, 1.f);
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // A closed path has one more segment, from the last point to the first; the remainder in the
    // loop below wraps the index for it. Three points give two segments when open and three when
    // closed.
    const size_t segments = closed ? pts.size() : pts.size() - 1;
    shade(x0 - half, y0 - half, x1 + half, y1 + half, c, [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i < segments; ++i) d = std::min(d, segmentDistance(p, pts[i], pts[(i + 1) % pts.size()]));
        return thin * edgeCoverage(half - d);
    });
}

// Combines a crossing count, which decides the side, with the distance to the nearest edge, which
// softens the outline. The last point is joined to the first, so it need not be repeated, and
// either winding order works.
void Canvas::fillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    shade(x0, y0, x1, y1, c, [&](Vec2 p) {
        bool inside = false;
        float d = 1e9f;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // The test counts edges crossed by a ray going right from p. Requiring the ends to lie
            // on different sides of p.y skips level edges, so b.y - a.y is never 0 here, and
            // counts a vertex shared by two edges consistently.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            d = std::min(d, segmentDistance(p, a, b));
        }
        // The distance is signed by the side: a centre on the edge gets 0.5 either way, so
        // coverage runs smoothly across the outline.
        return edgeCoverage(inside ? d : -d);
    });
}

namespace {
// Measures from an inner rectangle shrunk by r, then subtracts r to round it off; the result is
// negative inside. For a 10 by 10 square at the origin with r = 2, hx is 3: the point (10,5) gives
// 2 - 2 = 0, on the edge, while the corner (10,10) gives 2.83 - 2 = 0.83, outside.
float roundRectDistance(Vec2 p, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    const float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // The root covers points beyond the inner rectangle, the min term those within it; one of the
    // two is always 0.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
}  // namespace

void Canvas::fillRoundRect(float x0, float y0, float x1, float y1, float r, Color c) {
    // A radius beyond half the shorter side would make the inner rectangle negative, so it is
    // limited there and the shape becomes a capsule or a circle.
    r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    shade(x0, y0, x1, y1, c, [&](Vec2 p) { return edgeCoverage(-roundRectDistance(p, x0, y0, x1, y1, r)); });
}

void Canvas::strokeRoundRect(float x0, float y0, float x1, float y1, float r, float width, Color c) {
    r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    // As in strokeEllipse, the stroke is centred on the outline and fades rather than going below
    // one pixel.
    const float half = std::max(width, 1.f) * 0.5f, thin = std::min(width, 1.f);
    shade(x0 - half, y0 - half, x1 + half, y1 + half, c, [&](Vec2 p) {
        return thin * edgeCoverage(half - std::fabs(roundRectDistance(p, x0, y0, x1, y1, r)));
    });
}

// Draws one strip per pixel row, each in the colour mixed for the middle of that row. Strips meet
// on whole pixels, where fillRect gives a neighbouring row no coverage, so no row is blended
// twice.
void Canvas::fillGradientRect(float x0, float y0, float x1, float y1, Color top, Color bottom) {
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        const float t = (y1 - y0) > 0.f ? (y + 0.5f - y0) / (y1 - y0) : 0.f;
        const Color c = mix(top, bottom, clamp01(t));
        // The first and last strips are cut to the real edges. With y0 = 2.3, row 2 is filled from
        // 2.3 to 3 and gets coverage 0.7.
        fillRect(x0, std::max<float>(y, y0), x1, std::min<float>(y + 1, y1), c);
    }
}

// The trailing spacing column is not counted: two characters at scale 2 take (2 * 6 - 1) * 2 = 22
// pixels. Characters without a glyph still count as a cell, in step with text().
float Canvas::textWidth(const std::string& s, float scale) {
    if (s.empty()) return 0.f;
    return (static_cast<float>(s.size()) * kGlyphAdvance - 1.f) * scale;
}

void Canvas::text(const std::string& s, float x, float y, float scale, Color c) {
    const float inset = scale * 0.08f;  // a hair of separation keeps large pixels crisp
    for (size_t i = 0; i < s.size(); ++i) {
        const Glyph* g = findGlyph(s[i]);
        if (!g) continue;
        // The position comes from the index, not from the glyphs drawn, so a skipped character
        // leaves a gap of its full width. There is no line breaking.
        const float gx = x + static_cast<float>(i) * kGlyphAdvance * scale;
        for (int row = 0; row < kGlyphRows; ++row) {
            for (int col = 0; col < kGlyphColumns; ++col) {
                if (g->rows[row][col] != '#') continue;
                fillRect(gx + col * scale + inset, y + row * scale + inset, gx + (col + 1) * scale - inset,
                         y + (row + 1) * scale - inset, c);
            }
        }
    }
}

void Canvas::textCentred(const std::string& s, float cx, float cy, float scale, Color c) {
    text(s, cx - textWidth(s, scale) * 0.5f, cy - kGlyphRows * scale * 0.5f, scale, c);
}

void Canvas::over(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.at(x, y);
            // The source is already premultiplied, so opacity scales its alpha and its colours
            // alike; multiplying the colours by alpha again would darken soft edges. Parts falling
            // outside this canvas are skipped.
            const float a = s[3] * opacity;
            if (a <= 0.f) continue;
            float* d = at(tx, ty);
            const float keep = 1.f - a;
            d[0] = s[0] * opacity + d[0] * keep;
            d[1] = s[1] * opacity + d[1] * keep;
            d[2] = s[2] * opacity + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

void Canvas::addCanvas(const Canvas& src, int dx, int dy, float gain) {
    for (int y = 0; y < src.h_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.at(x, y);
            if (s[3] <= 0.f) continue;
            float* d = at(tx, ty);
            // As in add(), alpha goes first because it limits the colours. With gain above 1 a
            // halo saturates at full alpha instead of overflowing.
            d[3] = std::min(1.f, d[3] + s[3] * gain);
            d[0] = std::min(d[3], d[0] + s[0] * gain);
            d[1] = std::min(d[3], d[1] + s[1] * gain);
            d[2] = std::min(d[3], d[2] + s[2] * gain);
        }
    }
}

namespace {
/// One box pass of radius r along rows (stride 4 floats per pixel), treating the outside as empty.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool horizontal) {
    // One routine serves both directions by swapping the line length, the number of lines and the
    // step between neighbours.
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    const size_t step = horizontal ? 4 : static_cast<size_t>(w) * 4;
    // The divisor stays the full window width at the borders too, which is what makes the outside
    // count as empty and dims the edges.
    const float norm = 1.f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t base = horizontal ? static_cast<size_t>(l) * w * 4 : static_cast<size_t>(l) * 4;
        for (int ch = 0; ch < 4; ++ch) {
            float sum = 0.f;
            // Primes the window for the first pixel, whose left half lies outside. The limit of n
            // - 1 covers lines shorter than the radius.
            for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[base + i * step + ch];
            for (int i = 0; i < n; ++i) {
                out[base + i * step + ch] = sum * norm;
                // The window slides by adding one value and dropping another, so the cost does not
                // grow with r. With r = 1, the row 0, 3, 0 becomes 1, 1, 1. Dropped values are
                // read from in after their place in out was written, so the two buffers must
                // differ.
                const int add = i + r + 1, drop = i - r;
                if (add < n) sum += in[base + add * step + ch];
                if (drop >= 0) sum -= in[base + drop * step + ch];
            }
        }
    }
}
}  // namespace

Canvas Canvas::blurred(int radius) const {
    Canvas out(w_, h_);
    if (radius <= 0 || empty()) {
        out.px_ = px_;
        return out;
    }
    // Three box passes of half the radius approximate a Gaussian of sigma about radius / 2.
    const int r = std::max(1, radius / 2);
    std::vector<float> a = px_, b(px_.size());
    for (int pass = 0; pass < 3; ++pass) {
        // The rows go from a to b and the columns back, so the result is in a after every pass.
        boxPass(a, b, w_, h_, r, true);
        boxPass(b, a, w_, h_, r, false);
    }
    out.px_ = std::move(a);
    return out;
}

void Canvas::glowOver(const Canvas& layer, int radius, float gain) {
    // The halo must go down before the sharp layer, or it would wash out the drawing's edges. The
    // blur keeps the layer's size, so light that would spread past its border is lost.
    addCanvas(layer.blurred(radius), 0, 0, gain);
    over(layer);
}

void Canvas::tint(Color c, float amount) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        if (a <= 0.f) continue;
        // Moves each channel towards the tint multiplied by the pixel's alpha, so the
        // premultiplied form holds for amounts from 0, no change, to 1, a flat tint in the old
        // silhouette.
        px_[i + 0] += (c.r * a - px_[i + 0]) * amount;
        px_[i + 1] += (c.g * a - px_[i + 1]) * amount;
        px_[i + 2] += (c.b * a - px_[i + 2]) * amount;
    }
}

void Canvas::multiplyAlpha(float factor) {
    factor = clamp01(factor);
    // Colours are scaled along with alpha, because they are premultiplied.
    for (float& v : px_) v *= factor;
}

Canvas Canvas::mirrored() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) std::memcpy(out.at(w_ - 1 - x, y), at(x, y), 4 * sizeof(float));
    }
    return out;
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.f + 0.5f); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float a = clamp01(px_[i + 3]);
        const uint8_t a8 = byte(a);
        // Skipping here also keeps the divisions below away from an alpha of 0.
        if (a8 == 0) continue;  // fully transparent pixels stay 0,0,0,0 for better compression
        // Dividing by alpha restores the straight colour: a channel of 0.25 at alpha 0.5 becomes
        // 0.5, stored as 128.
        out[i + 0] = byte(px_[i + 0] / a);
        out[i + 1] = byte(px_[i + 1] / a);
        out[i + 2] = byte(px_[i + 2] / a);
        out[i + 3] = a8;
    }
    return out;
}

Canvas composeNeon(const Canvas& base, const Canvas& glow, int radius, float gain) {
    // The result has the size of base and starts transparent, so laying base over it is a plain
    // copy. A larger glow layer is cut to that size.
    Canvas out(base.width(), base.height());
    out.over(base);
    out.glowOver(glow, radius, gain);
    return out;
}

// A state of 0 would stay 0 through every shift and xor, so that seed is replaced.
Rng::Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

// Only the shifts and xors feed the state; the product scrambles the returned value alone.
// Changing a shift or the multiplier changes everything drawn from a given seed.
uint64_t Rng::next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
// A count of 0 or less returns 0 without using up a draw, so the sequence does not move on.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

uint64_t Rng::seedFrom(const std::string& text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: a stable seed from a name
    // Reading the bytes as unsigned gives the same seed whether or not plain char is signed on the
    // platform.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace assetgen
