// The level tileset "levels/SD/maps/tilesets/network.tsx" with its image "network.png".
//
// One tileset, first gid 1, 75 tiles (local ids 0..74 = gids 1..75) on a grid of 15 x 5 cells of
// 128 x 128 pixels. The map's tiles are 128 x 64: each picture stands on the diamond that fills the
// bottom half of its cell, and Tiled (like the game) draws taller tiles bottom-aligned, so the upper
// half is room for objects that stand up. Tile objects are aligned at their bottom centre
// ("objectalignment"), which is the diamond's bottom corner: an object placed on a tile corner
// shows over the tile above that corner, which is the tile the game gives it.
//
// Gids (the node layers "nodes0" / "nodes1", the "wireframe" layer, and the pictures of the
// "actors" and "cameras" objects):
//   1..16   node; gid - 1 is a mask of the directions that show a cable stub (bit 0: towards x - 1,
//           up-left; bit 1: x + 1, down-right; bit 2: y - 1, up-right; bit 3: y + 1, down-left)
//   17      node, upper-floor look (violet), all four stubs
//   18      node, large pad, all four stubs
//   19      path along the map's y axis (up-right to down-left)
//   20      path crossing (both axes)
//   21      path along the map's x axis (up-left to down-right)
//   22..25  dead cable ends (decoration: not walkable, neither node nor path)
//   26, 27  broken x-axis cable of repair group 1: 26 (carries the effect) then 27 at x + 1
//   28, 29  broken y-axis cable of group 1: 28 (carries the mirrored effect) then 29 at y + 1
//   30      broken crossing that no server repairs
//   31..34  as 26..29, repair group 2
//   35..50  background decoration for the "Layer 0" / "Layer 1" layers (floor plates, circuit
//           floors, low racks, vents)
//   51..75  object pictures: 51 avatar, 52 server, 53 level exit, 55 teleport, 56 mission exit,
//           57 bitcoin loot, 58 wallpaper loot, 59 camera mark, 60 function pickup, 61..64
//           wireframe (12, 10, 6, 3 hexagons), 65 server hub, 66..68 keys (diamond, pyramid,
//           cube), 69 alert switch red, 70 alert switch green, 71 turn skip, 73 / 74 mirrored
//           level / mission exit, 75 ambient particles; 54 and 72 mean nothing and show a grey mark.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Iso.h"
#include "Mesh.h"
#include "Output.h"
#include "Png.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kCell = 128;  // cell width and height
constexpr int kColumns = 15;
constexpr int kTileCount = 75;
constexpr int kRows = kTileCount / kColumns;
const Vec2 kCentre{kCell * 0.5f, kCell - art::kTileHeight * 0.5f};  // the diamond's centre in a cell

/// Node plates nearly fill their diamond, so a cable on the next tile reaches the plate even on a
/// node without stubs (gid 1, the one most maps use).
constexpr float kPadScale = 0.72f;
constexpr float kLargePadScale = 0.84f;

const Color kCable = art::kCyan;
const Color kCableBase = rgb(10, 30, 52);
const Color kGroup1 = art::kAmber;
const Color kGroup2 = art::kMagenta;

enum Dir { kUpLeft = 1, kDownRight = 2, kUpRight = 4, kDownLeft = 8 };

/// The middle of the diamond's edge towards a direction bit.
Vec2 edgeMiddle(int dir) {
    switch (dir) {
        case kUpLeft: return isoPoint(kCentre, -0.5f, 0.f);
        case kDownRight: return isoPoint(kCentre, 0.5f, 0.f);
        case kUpRight: return isoPoint(kCentre, 0.f, -0.5f);
        default: return isoPoint(kCentre, 0.f, 0.5f);
    }
}

/// Whether the centre of pixel (x, y) lies inside the cell's diamond. The diamonds of a map cover
/// the plane without overlap and no pixel centre lies on an edge, so every pixel of a layer's area
/// belongs to exactly one tile: what is drawn by this test meets its neighbours without a seam.
bool insideDiamond(int x, int y) {
    const float dx = std::fabs(x + 0.5f - kCentre.x) / (art::kTileWidth * 0.5f);
    const float dy = std::fabs(y + 0.5f - kCentre.y) / (art::kTileHeight * 0.5f);
    return dx + dy < 1.f;
}

/// Keeps only the pixels inside the cell's diamond, so that nothing spills onto the neighbours.
void clipToDiamond(Canvas& c) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (insideDiamond(x, y)) continue;
            float* p = c.at(x, y);
            p[0] = p[1] = p[2] = p[3] = 0.f;
        }
    }
}

/// Paints the whole diamond opaque, without the anti-aliased edge a polygon would have: two half
/// covered edge pixels of neighbouring tiles would leave a see-through seam between them.
void fillDiamond(Canvas& c, Color colour) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (insideDiamond(x, y)) c.blend(x, y, withAlpha(colour, 1.f), 1.f);
}

struct Layers {
    Canvas base{kCell, kCell};
    Canvas glow{kCell, kCell};
    Canvas finish(int radius = 4, float gain = 1.5f) const { return composeNeon(base, glow, radius, gain); }
};

/// A cable from `from` to `to`, drawn past both ends so that a clipped tile keeps a full-width end.
void cable(Layers& l, Vec2 from, Vec2 to, Color core, float brightness = 1.f) {
    const Vec2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2 u = len > 0.f ? d * (1.f / len) : Vec2{};
    l.base.line(from, to, 11.f, kCableBase);
    l.glow.line(from, to, 3.2f, withAlpha(core, brightness));
    l.glow.line(from + u * 0.f, to, 1.f, withAlpha(art::kWhite, 0.5f * brightness));
}

Vec2 beyond(Vec2 edge, float by) {
    const Vec2 d = edge - kCentre;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return edge + d * (by / len);
}

// ---- nodes and paths ----

Canvas nodeTile(int stubs, Color ring, float padScale) {
    Layers l;
    for (int dir : {kUpLeft, kDownRight, kUpRight, kDownLeft}) {
        if (stubs & dir) cable(l, kCentre, beyond(edgeMiddle(dir), 6.f), kCable);
    }
    // A plate with a little thickness, a neon rim, a dark inlay and a bright core.
    const std::vector<Vec2> top = isoDiamond(kCentre + Vec2{0.f, -4.f}, padScale);
    const std::vector<Vec2> bottom = isoDiamond(kCentre + Vec2{0.f, 2.f}, padScale);
    l.base.fillPolygon({top[3], bottom[3], bottom[2], bottom[1], top[1], top[2]}, rgb(8, 14, 28));
    l.base.fillPolygon(top, rgb(18, 30, 52));
    l.base.fillPolygon(isoDiamond(kCentre + Vec2{0.f, -4.f}, padScale * 0.62f), rgb(6, 10, 22));
    l.glow.polyline(top, 2.f, ring, true);
    l.glow.polyline(isoDiamond(kCentre + Vec2{0.f, -4.f}, padScale * 0.62f), 1.f, withAlpha(ring, 0.6f), true);
    l.glow.fillEllipse(kCentre + Vec2{0.f, -4.f}, 12.f * padScale, 6.f * padScale, withAlpha(art::kPaleCyan, 0.9f));
    Canvas out = l.finish();
    clipToDiamond(out);
    return out;
}

Canvas pathTile(bool alongX, bool alongY) {
    Layers l;
    if (alongX) cable(l, beyond(edgeMiddle(kUpLeft), 6.f), beyond(edgeMiddle(kDownRight), 6.f), kCable);
    if (alongY) cable(l, beyond(edgeMiddle(kUpRight), 6.f), beyond(edgeMiddle(kDownLeft), 6.f), kCable);
    if (alongX && alongY) {
        l.base.fillEllipse(kCentre, 10.f, 5.f, kCableBase);
        l.glow.strokeEllipse(kCentre, 10.f, 5.f, 1.4f, kCable);
    }
    Canvas out = l.finish();
    clipToDiamond(out);
    return out;
}

/// A cable that stops short at a frayed end, with warning marks in its repair group's colour.
/// `fromDir` is the edge it comes from; it runs `reach` (0..1) of the way to the opposite edge.
Canvas brokenTile(int fromDir, int toDir, float startAt, float reach, Color group) {
    Layers l;
    const Vec2 a = edgeMiddle(fromDir), b = edgeMiddle(toDir);
    const Vec2 from = startAt <= 0.f ? beyond(a, 6.f) : lerp(a, b, startAt);
    const Vec2 to = reach >= 1.f ? beyond(b, 6.f) : lerp(a, b, reach);
    cable(l, from, to, kCable, 0.55f);
    // Frayed ends: short bright strands, and warning chevrons beside the gap.
    Rng rng(Rng::seedFrom("fray") + static_cast<uint64_t>(fromDir * 16 + toDir) + static_cast<uint64_t>(reach * 10));
    for (const Vec2& end : {from, to}) {
        if ((end.x == from.x && startAt <= 0.f) || (end.x == to.x && reach >= 1.f)) continue;
        for (int i = 0; i < 5; ++i) {
            const float ang = rng.range(0.f, 2.f * kPi), len = rng.range(4.f, 9.f);
            l.glow.line(end, end + Vec2{std::cos(ang) * len, std::sin(ang) * len * 0.6f}, 1.2f, withAlpha(group, 0.9f));
        }
        l.glow.fillCircle(end, 2.5f, group);
    }
    const Vec2 mid = lerp(a, b, 0.5f);
    l.glow.polyline(isoDiamond(mid, 0.16f), 1.6f, withAlpha(group, 0.8f), true);
    Canvas out = l.finish();
    clipToDiamond(out);
    return out;
}

Canvas brokenCrossing() {
    Layers l;
    cable(l, beyond(edgeMiddle(kUpLeft), 6.f), lerp(edgeMiddle(kUpLeft), kCentre, 0.6f), kCable, 0.45f);
    cable(l, lerp(edgeMiddle(kDownRight), kCentre, 0.6f), beyond(edgeMiddle(kDownRight), 6.f), kCable, 0.45f);
    cable(l, beyond(edgeMiddle(kUpRight), 6.f), lerp(edgeMiddle(kUpRight), kCentre, 0.6f), kCable, 0.45f);
    cable(l, lerp(edgeMiddle(kDownLeft), kCentre, 0.6f), beyond(edgeMiddle(kDownLeft), 6.f), kCable, 0.45f);
    l.glow.line(kCentre + Vec2{-10.f, -5.f}, kCentre + Vec2{10.f, 5.f}, 2.5f, art::kRed);
    l.glow.line(kCentre + Vec2{10.f, -5.f}, kCentre + Vec2{-10.f, 5.f}, 2.5f, art::kRed);
    Canvas out = l.finish();
    clipToDiamond(out);
    return out;
}

/// A dead cable end: a dim stub from one edge with a cap, for decoration.
Canvas deadEnd(int dir) {
    Layers l;
    const Vec2 e = edgeMiddle(dir);
    cable(l, beyond(e, 6.f), lerp(e, kCentre, 0.7f), rgb(60, 90, 120), 0.5f);
    l.base.fillEllipse(lerp(e, kCentre, 0.7f), 6.f, 3.5f, rgb(30, 40, 60));
    Canvas out = l.finish();
    clipToDiamond(out);
    return out;
}

// ---- background decoration ----

// Floors fill their whole diamond, so that a layer of them is closed; their edges are glow lines
// drawn just inside.

Color plateColour(int variant) { return hsv(0.62f + 0.02f * variant, 0.5f, 0.12f + 0.02f * variant); }

Canvas floorPlate(int variant) {
    Layers l;
    fillDiamond(l.base, plateColour(variant));
    l.glow.polyline(isoDiamond(kCentre, 0.98f), 1.f, withAlpha(art::kViolet, 0.35f), true);
    Rng rng(Rng::seedFrom("plate") + static_cast<uint64_t>(variant));
    for (int i = 0; i < 2 + variant; ++i) {
        const Vec2 p = isoPoint(kCentre, rng.range(-0.35f, 0.35f), rng.range(-0.35f, 0.35f));
        l.glow.fillCircle(p, 1.2f, withAlpha(art::kCyan, 0.5f));
    }
    Canvas out = l.finish(2, 1.f);
    clipToDiamond(out);
    return out;
}

Canvas circuitFloor(int variant) {
    Layers l;
    fillDiamond(l.base, rgb(8, 16, 26));
    Rng rng(Rng::seedFrom("circuit") + static_cast<uint64_t>(variant));
    const Color trace = withAlpha(variant % 2 ? art::kGreen : art::kViolet, 0.6f);
    for (int i = 0; i < 4; ++i) {
        const float s = rng.range(-0.35f, 0.35f), t0 = rng.range(-0.4f, 0.f), t1 = rng.range(0.05f, 0.4f);
        const bool alongX = rng.below(2) == 0;
        const Vec2 a = alongX ? isoPoint(kCentre, t0, s) : isoPoint(kCentre, s, t0);
        const Vec2 b = alongX ? isoPoint(kCentre, t1, s) : isoPoint(kCentre, s, t1);
        l.glow.line(a, b, 1.2f, trace);
        l.glow.ring(b, 2.2f, 1.f, trace);
    }
    Canvas out = l.finish(2, 1.f);
    clipToDiamond(out);
    return out;
}

Canvas lowRack(int variant) {
    Layers l;
    const float h = 18.f + 10.f * variant;
    fillDiamond(l.base, plateColour(variant));  // the rack stands on a floor plate
    isoBox(l.base, l.glow, kCentre, 0.32f, 0.32f, h, rgb(16, 24, 40), withAlpha(art::kViolet, 1.f), 0.7f);
    for (int i = 0; i < 1 + variant; ++i) {
        const Vec2 at = isoPoint(kCentre + Vec2{0.f, -8.f - 10.f * i}, 0.32f, 0.f) + Vec2{-14.f, 4.f};
        l.glow.line(at, at + Vec2{10.f, -5.f}, 1.6f, withAlpha(i % 2 ? art::kGreen : art::kCyan, 0.9f));
    }
    return l.finish(3, 1.2f);
}

Canvas vent(int variant) {
    Layers l;
    fillDiamond(l.base, rgb(8, 12, 22));
    l.base.fillPolygon(isoDiamond(kCentre, 0.5f), rgb(2, 4, 8));
    const Color c = variant % 2 ? art::kMagenta : art::kCyan;
    for (int i = 0; i < 3; ++i) {
        l.glow.line(isoPoint(kCentre, -0.2f, -0.15f + 0.15f * i), isoPoint(kCentre, 0.2f, -0.15f + 0.15f * i), 1.2f,
                    withAlpha(c, 0.4f + 0.15f * variant));
    }
    Canvas out = l.finish(4, 1.2f + 0.2f * variant);
    clipToDiamond(out);
    return out;
}

// ---- object pictures ----

/// An object picture: a thin ground diamond, the object, and a short caption so that the level
/// author reads the kind at a glance.
struct Picture {
    Layers l;
    explicit Picture(Color ground) { l.glow.polyline(isoDiamond(kCentre, 0.5f), 1.f, withAlpha(ground, 0.6f), true); }
    Canvas finish(const std::string& caption, Color c) {
        l.base.fillRect(2, 2, 4 + Canvas::textWidth(caption, 2.f) + 4, 20, withAlpha(art::kNight, 0.8f));
        l.glow.text(caption, 5, 5, 2.f, c);
        return l.finish(4, 1.4f);
    }
};

Canvas avatarPicture() {
    Picture p(art::kCyan);
    const Vec2 f = kCentre;
    p.l.base.fillRoundRect(f.x - 9, f.y - 50, f.x + 9, f.y - 16, 6, rgb(40, 54, 86));
    p.l.base.fillCircle(f + Vec2{0, -58}, 10, rgb(48, 64, 100));
    p.l.base.line(f + Vec2{-4, -16}, f + Vec2{-5, -2}, 6, rgb(24, 28, 44));
    p.l.base.line(f + Vec2{4, -16}, f + Vec2{5, -2}, 6, rgb(24, 28, 44));
    p.l.glow.line(f + Vec2{-2, -59}, f + Vec2{8, -58}, 3, art::kCyan);
    return p.finish("PLAYER", art::kCyan);
}

Canvas serverPicture() {
    Picture p(art::kGreen);
    isoBox(p.l.base, p.l.glow, kCentre, 0.25f, 0.25f, 56, rgb(20, 34, 30), art::kGreen);
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = isoPoint(kCentre + Vec2{0, -12.f - 11.f * i}, 0.25f, 0.f) + Vec2{-12, 4};
        p.l.glow.line(at, at + Vec2{10, -5}, 2, i % 2 ? art::kLightGreen : art::kCyan);
    }
    return p.finish("SERVER", art::kGreen);
}

Canvas exitPicture(bool mission, bool mirrored) {
    const Color c = mission ? art::kGold : art::kCyan;
    Picture p(c);
    const float lean = mirrored ? -1.f : 1.f;
    const Vec2 base = kCentre + Vec2{0, -4};
    p.l.glow.strokeEllipse(base, 30, 15, 2.5f, c);
    p.l.glow.strokeEllipse(base, 20, 10, 1.5f, withAlpha(c, 0.7f));
    for (int i = 0; i < 4; ++i) {
        const float h = 16.f + 12.f * i;
        p.l.glow.line(base + Vec2{-10.f * lean, -h}, base + Vec2{10.f * lean, -h - 6}, 2, withAlpha(c, 1.f - 0.2f * i));
    }
    const std::string caption = std::string(mission ? "END" : "EXIT") + (mirrored ? " M" : "");
    return p.finish(caption, c);
}

Canvas teleportPicture() {
    Picture p(art::kViolet);
    const Vec2 b = kCentre + Vec2{0, -4};
    p.l.base.fillEllipse(b, 30, 15, rgb(20, 10, 40));
    p.l.glow.strokeEllipse(b, 30, 15, 2.5f, art::kViolet);
    p.l.glow.strokeEllipse(b, 18, 9, 2, art::kMagenta);
    p.l.glow.line(b, b + Vec2{0, -50}, 3, withAlpha(art::kPaleCyan, 0.6f));
    return p.finish("TELEPORT", art::kViolet);
}

Canvas coinPicture() {
    Picture p(art::kGold);
    const Vec2 c = kCentre + Vec2{0, -34};
    p.l.base.fillCircle(c, 18, rgb(60, 46, 10));
    p.l.glow.ring(c, 18, 2.5f, art::kGold);
    p.l.glow.textCentred("B", c.x, c.y, 3.f, art::kGold);
    return p.finish("BITCOIN", art::kGold);
}

Canvas wallpaperPicture() {
    Picture p(art::kMagenta);
    const Vec2 c = kCentre + Vec2{0, -36};
    p.l.base.fillRect(c.x - 22, c.y - 16, c.x + 22, c.y + 16, rgb(30, 12, 40));
    p.l.glow.polyline({c + Vec2{-22, -16}, c + Vec2{22, -16}, c + Vec2{22, 16}, c + Vec2{-22, 16}}, 2, art::kMagenta, true);
    p.l.glow.polyline({c + Vec2{-18, 12}, c + Vec2{-4, -4}, c + Vec2{6, 6}, c + Vec2{18, -8}}, 1.5f, art::kCyan);
    return p.finish("WALLPAPER", art::kMagenta);
}

Canvas cameraPicture() {
    Layers l;
    const std::vector<Vec2> d = isoDiamond(kCentre, 0.9f);
    l.glow.polyline(d, 2.f, withAlpha(art::kGold, 0.8f), true);
    l.glow.strokeEllipse(kCentre, 16, 9, 2, art::kGold);
    l.glow.fillCircle(kCentre, 4, art::kGold);
    l.base.fillRect(2, 2, 4 + Canvas::textWidth("CAMERA", 2.f) + 4, 20, withAlpha(art::kNight, 0.8f));
    l.glow.text("CAMERA", 5, 5, 2.f, art::kGold);
    return l.finish(3, 1.3f);
}

Canvas meshPicture(const Mesh& mesh, float size, Color face, Color edge, const std::string& caption) {
    Picture p(edge);
    drawMesh(p.l.base, p.l.glow, mesh, kCentre + Vec2{0, -36}, size, 0.5f, 0.4f, {face, edge, 0.6f, 1.8f});
    return p.finish(caption, edge);
}

std::vector<Vec2> hexagon(Vec2 c, float rx, float ry) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 6; ++k) pts.push_back({c.x + rx * std::cos(k * kPi / 3.f), c.y + ry * std::sin(k * kPi / 3.f)});
    return pts;
}

/// Wireframe tiles: the hexagons the game draws for the kind (12, 10, 6 or 3), at their offsets from
/// the tile's bottom-left corner (y up), raised into the cell so that they read in the editor.
Canvas wireframePicture(int gid) {
    static const int kHex[4][3][4] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}},
        {{1, 0, 1, 1}, {1, 0, 0, 0}, {1, 0, 1, 0}},
        {{1, 0, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}},
    };
    static const float kColumnOffset[4][2] = {{0, 0}, {20, 2}, {24, 12}, {44, 14}};
    Layers l;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!kHex[gid - 61][i][j]) continue;
            const float ox = kColumnOffset[j][0] + 16.f * i, oy = kColumnOffset[j][1] - 8.f * i;
            const Vec2 c{14.f + ox + 10.f, kCell - 40.f - oy};
            l.glow.polyline(hexagon(c, 11.f, 7.f), 1.2f, withAlpha(art::kViolet, 0.9f), true);
        }
    }
    return l.finish(3, 1.2f);
}

Canvas hubPicture() {
    Picture p(art::kCyan);
    isoBox(p.l.base, p.l.glow, kCentre, 0.3f, 0.3f, 76, rgb(24, 30, 48), art::kCyan);
    const Color socket[3] = {art::kCyan, art::kMagenta, art::kGreen};
    for (int i = 0; i < 3; ++i) {
        p.l.glow.ring(isoPoint(kCentre + Vec2{0, -22.f - 18.f * i}, 0.3f, 0.f) + Vec2{-10, 5}, 4, 1.4f, socket[i]);
    }
    return p.finish("HUB", art::kCyan);
}

Canvas switchPicture(bool red) {
    const Color c = red ? art::kRed : art::kLightGreen;
    Picture p(c);
    isoBox(p.l.base, p.l.glow, kCentre, 0.12f, 0.12f, 30, rgb(30, 30, 40), c, 0.7f);
    p.l.glow.fillCircle(kCentre + Vec2{0, -40}, 7, c);
    return p.finish(red ? "ALERT ON" : "ALERT OFF", c);
}

Canvas turnSkipPicture() {
    Picture p(art::kMagenta);
    const Vec2 c = kCentre + Vec2{0, -32};
    p.l.glow.polyline({c + Vec2{-18, -12}, c + Vec2{-4, 0}, c + Vec2{-18, 12}}, 2.5f, art::kMagenta);
    p.l.glow.polyline({c + Vec2{0, -12}, c + Vec2{14, 0}, c + Vec2{0, 12}}, 2.5f, art::kMagenta);
    return p.finish("DDOS", art::kMagenta);
}

Canvas particlesPicture() {
    Picture p(art::kCyan);
    Rng rng(Rng::seedFrom("motes"));
    for (int i = 0; i < 14; ++i) {
        const Vec2 at = kCentre + Vec2{rng.range(-22.f, 22.f), rng.range(-70.f, -6.f)};
        p.l.glow.fillCircle(at, rng.range(1.f, 2.5f), withAlpha(art::kPaleCyan, rng.range(0.4f, 1.f)));
    }
    return p.finish("PARTICLES", art::kCyan);
}

Canvas unusedPicture(int gid) {
    Picture p(rgb(90, 90, 100));
    return p.finish(std::to_string(gid) + " -", rgb(120, 120, 130));
}

Canvas tileFor(int gid) {
    if (gid >= 1 && gid <= 16) return nodeTile(gid - 1, art::kCyan, kPadScale);
    switch (gid) {
        case 17: return nodeTile(15, art::kViolet, kPadScale);
        case 18: return nodeTile(15, art::kPaleCyan, kLargePadScale);
        case 19: return pathTile(false, true);
        case 20: return pathTile(true, true);
        case 21: return pathTile(true, false);
        case 22: return deadEnd(kUpLeft);
        case 23: return deadEnd(kDownRight);
        case 24: return deadEnd(kUpRight);
        case 25: return deadEnd(kDownLeft);
        case 26: return brokenTile(kUpLeft, kDownRight, 0.f, 0.72f, kGroup1);
        case 27: return brokenTile(kUpLeft, kDownRight, 0.28f, 1.f, kGroup1);
        case 28: return brokenTile(kUpRight, kDownLeft, 0.f, 0.72f, kGroup1);
        case 29: return brokenTile(kUpRight, kDownLeft, 0.28f, 1.f, kGroup1);
        case 30: return brokenCrossing();
        case 31: return brokenTile(kUpLeft, kDownRight, 0.f, 0.72f, kGroup2);
        case 32: return brokenTile(kUpLeft, kDownRight, 0.28f, 1.f, kGroup2);
        case 33: return brokenTile(kUpRight, kDownLeft, 0.f, 0.72f, kGroup2);
        case 34: return brokenTile(kUpRight, kDownLeft, 0.28f, 1.f, kGroup2);
        case 51: return avatarPicture();
        case 52: return serverPicture();
        case 53: return exitPicture(false, false);
        case 55: return teleportPicture();
        case 56: return exitPicture(true, false);
        case 57: return coinPicture();
        case 58: return wallpaperPicture();
        case 59: return cameraPicture();
        case 60: return meshPicture(Mesh::cube(), 30, art::kViolet, art::kCyan, "FUNCTION");
        case 61: case 62: case 63: case 64: return wireframePicture(gid);
        case 65: return hubPicture();
        case 66: return meshPicture(Mesh::octahedron(0.8f), 30, art::kCyan, art::kPaleCyan, "KEY 1");
        case 67: return meshPicture(Mesh::pyramid(), 30, art::kMagenta, rgb(255, 160, 230), "KEY 2");
        case 68: return meshPicture(Mesh::cube(), 24, art::kGreen, art::kLightGreen, "KEY 3");
        case 69: return switchPicture(true);
        case 70: return switchPicture(false);
        case 71: return turnSkipPicture();
        case 73: return exitPicture(false, true);
        case 74: return exitPicture(true, true);
        case 75: return particlesPicture();
        default: break;
    }
    if (gid >= 35 && gid <= 38) return floorPlate(gid - 35);
    if (gid >= 39 && gid <= 42) return circuitFloor(gid - 39);
    if (gid >= 43 && gid <= 46) return lowRack(gid - 43);
    if (gid >= 47 && gid <= 50) return vent(gid - 47);
    return unusedPicture(gid);
}

/// The class Tiled shows for a tile, so that the tileset reads in the editor.
const char* tileClass(int gid) {
    if (gid <= 18) return "node";
    if (gid <= 21) return "path";
    if (gid <= 25) return "decoration";
    if (gid <= 34) return gid == 30 ? "brokenPath" : (gid <= 29 ? "brokenPathGroup1" : "brokenPathGroup2");
    if (gid <= 50) return "decoration";
    if (gid == 59) return "camera";
    if (gid >= 61 && gid <= 64) return "wireframe";
    if (gid == 54 || gid == 72) return "unused";
    return "actor";
}

std::string tsxText(int imageW, int imageH) {
    std::ostringstream t;
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"network\" tilewidth=\"" << kCell
      << "\" tileheight=\"" << kCell << "\" tilecount=\"" << kTileCount << "\" columns=\"" << kColumns
      << "\" objectalignment=\"bottom\">\n"
      << " <grid orientation=\"isometric\" width=\"" << art::kTileWidth << "\" height=\"" << art::kTileHeight << "\"/>\n"
      << " <image source=\"network.png\" width=\"" << imageW << "\" height=\"" << imageH << "\"/>\n";
    for (int gid = 1; gid <= kTileCount; ++gid) t << " <tile id=\"" << gid - 1 << "\" type=\"" << tileClass(gid) << "\"/>\n";
    t << "</tileset>\n";
    return t.str();
}

}  // namespace

void generateTileset(Output& out) {
    const std::string folder = std::string(art::kTilesetFolder) + "/";
    if (out.setProvidedBySource({folder + "network.tsx", folder + "network.png"})) return;
    Canvas image(kColumns * kCell, kRows * kCell);
    for (int gid = 1; gid <= kTileCount; ++gid) {
        const int id = gid - 1;
        image.over(tileFor(gid), (id % kColumns) * kCell, (id / kColumns) * kCell);
    }
    out.writePng(folder + "network.png", image);
    out.writeText(folder + "network.tsx", tsxText(image.width(), image.height()));
}

}  // namespace assetgen
