// "fxBotVision.plist" and "interfaces/SD/fxBotVision.layout": the vision cone the level draws for each
// bot that sees ahead. The game places the layout on the centre of the bot's node, on the tile map
// below the actors, tints the whole node green or red and fades it in and out; it plays one of eight
// looping animations, "anim" + "Short" (one node ahead) or "Long" (two nodes ahead) + the direction.
//
// The cone is a floor light lying on the path's diamonds: a band about one tile wide running from the
// bot's node along the map axis of its facing to the last node it watches, brightest at the bot and
// fading towards the far end, with a rim along both sides, faint seams where the tiles meet and a
// diamond around each watched node. A scan line runs out along the band once a loop. The art is
// white with alpha, so the game's tint gives it its colour.
//
// Each band frame is drawn with the bot's node at the frame's centre (the sheet trims the empty
// part), so the layout puts every sprite at (0, 0).

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "SpriteSheet.h"

namespace assetgen {

namespace {

/// The four facings and their screen directions (tile x grows to the lower right, y to the lower left).
struct FacingInfo {
    const char* name;
    bool alongX;  // the band runs along the map's x axis (else its y axis)
    float sign;   // +1 towards growing tile coordinates
};

const FacingInfo kFacings[] = {
    {"Left", true, -1.f},   // x - 1: up-left
    {"Right", true, 1.f},   // x + 1: down-right
    {"Up", false, -1.f},    // y - 1: up-right
    {"Down", false, 1.f},   // y + 1: down-left
};

struct RangeInfo {
    const char* name;
    int nodes;       // nodes seen ahead
    int loopFrames;  // one loop of the animation, at 60 frames per second
};

/// The scan runs about two tiles a second on the short band and three on the long one.
const RangeInfo kRanges[] = {
    {"Short", 1, 90},
    {"Long", 2, 120},
};

// The band, in tiles along (u) and across (v) its axis, u = 0 on the bot's node.
constexpr float kBandStart = -0.3f;      // starts a little behind the node's centre, under the bot
constexpr float kBandEndPast = 0.45f;    // ends just short of the far edge of the last watched node
constexpr float kHalfWidthNear = 0.34f;  // half width at the bot ...
constexpr float kHalfWidthFar = 0.48f;   // ... widening to almost a full tile at the far end
constexpr float kEdgeSoftness = 0.1f;    // the sides fade out over this much of a tile
constexpr float kEndSoftness = 0.35f;    // and the far end over this much
constexpr float kFillAlpha = 0.62f;
constexpr float kRimAlpha = 0.7f;
constexpr float kRimInset = 0.07f;       // the rim runs this far inside the band's side
constexpr float kRimWidthPx = 1.3f;
constexpr float kSeamAlpha = 0.2f;
constexpr float kSeamWidthPx = 1.f;
constexpr float kNodeMarkAlpha = 0.7f;
constexpr float kNodeFillAlpha = 0.22f;
constexpr float kNodeMarkSize = 0.42f;   // the diamond around a watched node, in tiles from its centre
constexpr float kNodeMarkWidthPx = 1.4f;
constexpr float kFarBrightness = 0.45f;  // the light left at the far end, relative to the bot's end
constexpr float kFalloffPower = 1.1f;
constexpr int kFramePad = 6;

// The scan line: a bright stripe across the band with a soft halo.
constexpr float kScanHalfLength = 0.48f;  // tiles, across the band at full scale
constexpr float kScanCoreWidthPx = 1.8f;
constexpr float kScanHaloWidthPx = 7.f;
constexpr float kScanCoreAlpha = 0.9f;
constexpr float kScanHaloAlpha = 0.35f;
constexpr float kScanFrom = 0.15f;        // tiles from the node where a pass starts
constexpr float kScanPastEnd = 0.25f;     // and past the last watched node where it ends
constexpr int kScanFadeInFrames = 8;
constexpr int kScanFadeOutFrames = 16;
constexpr int kBandPulseLow = 185;        // the band's opacity at the middle of a loop

/// Screen pixels from a line along one map axis to a point one tile away across it (the diamond's
/// height along the other axis): TW * TH / |(TW / 2, TH / 2)|.
const float kPixelsPerTileAcross =
    art::kTileWidth * art::kTileHeight / std::sqrt(float(art::kTileWidth * art::kTileWidth + art::kTileHeight * art::kTileHeight));

float clamp01(float t) { return std::min(1.f, std::max(0.f, t)); }

float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

float gaussian(float distancePx, float widthPx) {
    const float d = distancePx / widthPx;
    return std::exp(-d * d);
}

/// Map coordinates (tiles along x, along y) of a screen offset (pixels, y down) from a tile's centre.
void screenToTiles(float dx, float dy, float& tx, float& ty) {
    const float a = dx / art::kTileStepX, b = dy / art::kTileStepY;
    tx = (a + b) * 0.5f;
    ty = (b - a) * 0.5f;
}

/// Along / across coordinates of the band for a facing.
void bandCoordinates(const FacingInfo& f, float tx, float ty, float& u, float& v) {
    u = f.sign * (f.alongX ? tx : ty);
    v = f.sign * (f.alongX ? ty : tx);
}

float bandEnd(int nodes) { return static_cast<float>(nodes * art::kNodeSpacingTiles) + kBandEndPast; }

/// Light of the band at (u, v), 0..1.
float bandLight(float u, float v, int nodes) {
    const float end = bandEnd(nodes);
    if (u < kBandStart || u > end) return 0.f;
    const float s = clamp01(u / end);
    const float halfWidth = kHalfWidthNear + (kHalfWidthFar - kHalfWidthNear) * s;
    const float av = std::fabs(v);
    if (av > halfWidth + kNodeMarkSize) return 0.f;
    const float brightness = kFarBrightness + (1.f - kFarBrightness) * std::pow(1.f - s, kFalloffPower);
    const float ends = smoothstep(kBandStart, 0.15f, u) * (1.f - smoothstep(end - kEndSoftness, end, u));
    const float inside = 1.f - smoothstep(halfWidth - kEdgeSoftness, halfWidth, av);

    float light = kFillAlpha * inside;
    light += kRimAlpha * gaussian((av - (halfWidth - kRimInset)) * kPixelsPerTileAcross, kRimWidthPx);
    // Seams where the tiles of the path meet.
    const float edge = u - 0.5f - std::floor(u - 0.5f);  // tile edges lie half a tile off the centres
    light += kSeamAlpha * inside * gaussian(std::min(edge, 1.f - edge) * kPixelsPerTileAcross, kSeamWidthPx);
    light *= brightness * ends;
    // Every node the bot watches (they lie kNodeSpacingTiles apart) lights up inside a diamond.
    for (int n = 1; n <= nodes; ++n) {
        const float du = u - static_cast<float>(n * art::kNodeSpacingTiles);
        const float r = std::fabs(du) + av;  // 0.5 on the tile's edges
        const float ring = std::fabs(r - kNodeMarkSize);
        light += kNodeMarkAlpha * gaussian(ring * kPixelsPerTileAcross * 0.7f, kNodeMarkWidthPx);
        light += kNodeFillAlpha * (1.f - smoothstep(kNodeMarkSize - 0.1f, kNodeMarkSize, r));
    }
    return clamp01(light);
}

/// A canvas centred on the bot's node, large enough for a band of `nodes` nodes in any direction.
Canvas centredCanvas(int nodes) {
    const float reach = bandEnd(nodes) + kHalfWidthFar;
    const int halfW = static_cast<int>(std::ceil(reach * art::kTileStepX)) + kFramePad;
    const int halfH = static_cast<int>(std::ceil(reach * art::kTileStepY)) + kFramePad;
    return Canvas(2 * halfW, 2 * halfH);
}

/// Fills every pixel of `c` (centred on the node) with white light of `lightAt(u, v)`.
template <typename Light>
void paintFloorLight(Canvas& c, const FacingInfo& f, Light lightAt) {
    const float cx = c.width() * 0.5f, cy = c.height() * 0.5f;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            float tx = 0.f, ty = 0.f, u = 0.f, v = 0.f;
            screenToTiles(x + 0.5f - cx, y + 0.5f - cy, tx, ty);
            bandCoordinates(f, tx, ty, u, v);
            const float light = lightAt(u, v);
            if (light > 0.f) c.blend(x, y, art::kWhite, light);
        }
    }
}

Canvas bandFrame(const FacingInfo& f, int nodes) {
    Canvas c = centredCanvas(nodes);
    paintFloorLight(c, f, [nodes](float u, float v) { return bandLight(u, v, nodes); });
    return c;
}

/// The scan stripe across a band along the map's x axis (`alongX`) or y axis, centred on the frame.
Canvas scanFrame(bool alongX) {
    const int w = art::kTileWidth + 2 * kFramePad + 16, h = art::kTileHeight + 2 * kFramePad + 16;
    Canvas c(w, h);
    const FacingInfo f{"", alongX, 1.f};
    paintFloorLight(c, f, [](float u, float v) {
        const float d = std::fabs(u) * kPixelsPerTileAcross;
        const float across = 1.f - smoothstep(kScanHalfLength - 0.12f, kScanHalfLength, std::fabs(v));
        return clamp01((kScanCoreAlpha * gaussian(d, kScanCoreWidthPx) + kScanHaloAlpha * gaussian(d, kScanHaloWidthPx)) *
                       across);
    });
    return c;
}

std::string frameName(const RangeInfo& r, const FacingInfo& f) {
    return std::string("fxBotVision") + r.name + f.name + ".png";
}

std::string scanFrameName(bool alongX) { return alongX ? "fxBotVisionScanX.png" : "fxBotVisionScanY.png"; }

// ---- the layout ----

/// The layout's position (y up) `tiles` tiles from the node along a facing.
void layoutOffset(const FacingInfo& f, float tiles, float& x, float& y) {
    const float sx = f.alongX ? 1.f : -1.f;  // x grows to the lower right, y to the lower left
    x = f.sign * sx * tiles * art::kTileStepX;
    y = -f.sign * tiles * art::kTileStepY;
}

std::string number(float value, int decimals = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
}

struct Animation {
    std::string suffix;  // "ShortLeft"
    const RangeInfo* range;
    const FacingInfo* facing;
    int start = 0, end = 0;
};

std::vector<Animation> animations() {
    std::vector<Animation> list;
    int frame = 0;
    for (const RangeInfo& r : kRanges) {
        for (const FacingInfo& f : kFacings) {
            Animation a{std::string(r.name) + f.name, &r, &f, frame, frame + r.loopFrames - 1};
            list.push_back(a);
            frame = a.end + 1;
        }
    }
    return list;
}

void key(std::ostringstream& x, int frame, const std::string& value, const char* ease = nullptr) {
    x << "      <key frame=\"" << frame << "\" value=\"" << value << '"';
    if (ease) x << " ease=\"" << ease << '"';
    x << "/>\n";
}

void openTrack(std::ostringstream& x, const std::string& target, const char* property) {
    x << "    <track target=\"" << target << "\" property=\"" << property << "\">\n";
}

void closeTrack(std::ostringstream& x) { x << "    </track>\n"; }

/// The band and scan of one animation: the band pulses once a loop, the scan runs out along it.
void animationTracks(std::ostringstream& x, const Animation& a) {
    const int s = a.start, e = a.end, mid = (a.start + a.end) / 2;
    openTrack(x, "spriteVision" + a.suffix, "opacity");
    key(x, s, "255", "sineInOut");
    key(x, mid, std::to_string(kBandPulseLow), "sineInOut");
    key(x, e, "255");
    closeTrack(x);

    const std::string scan = "spriteScan" + a.suffix;
    const float far = static_cast<float>(a.range->nodes * art::kNodeSpacingTiles) + kScanPastEnd;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    layoutOffset(*a.facing, kScanFrom, x0, y0);
    layoutOffset(*a.facing, far, x1, y1);
    openTrack(x, scan, "position");
    key(x, s, number(x0) + "," + number(y0));
    key(x, e, number(x1) + "," + number(y1));
    closeTrack(x);
    // The stripe widens with the band.
    openTrack(x, scan, "scale");
    key(x, s, number(kHalfWidthNear / kScanHalfLength, 2));
    key(x, e, "1");
    closeTrack(x);
    openTrack(x, scan, "opacity");
    key(x, s, "0");
    key(x, s + kScanFadeInFrames, "255", "easeIn");
    key(x, e - kScanFadeOutFrames, "255", "easeIn");
    key(x, e, "0");
    closeTrack(x);
}

std::string layoutText() {
    const std::vector<Animation> list = animations();
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Written by the asset generator (tools/assetgen/BotVision.cpp). A bot's vision cone, placed on\n"
         "     the centre of the bot's node, below the actors; the game tints it green or red and fades it.\n"
         "     anim{Short,Long}{Left,Right,Up,Down} (looping): the band of path the bot watches, one or two\n"
         "     nodes ahead along its facing, pulses softly while a scan line runs out along it. -->\n"
         "<layout size=\"1136,640\" sheets=\"fxBotVision.plist\">\n";
    for (const Animation& a : list) {
        x << "  <node name=\"nodeVision" << a.suffix << "\" visible=\"false\">\n"
          << "    <sprite name=\"spriteVision" << a.suffix << "\" frame=\"" << frameName(*a.range, *a.facing)
          << "\" blend=\"additive\" position=\"0,0\"/>\n"
          << "    <sprite name=\"spriteScan" << a.suffix << "\" frame=\"" << scanFrameName(a.facing->alongX)
          << "\" blend=\"additive\" position=\"0,0\" opacity=\"0\"/>\n"
          << "  </node>\n";
    }
    x << "\n  <timeline duration=\"" << list.back().end + 1 << "\">\n";
    for (const Animation& a : list) {
        x << "    <animation name=\"anim" << a.suffix << "\" start=\"" << a.start << "\" end=\"" << a.end << "\"/>\n";
    }
    // Each animation shows its own cone only.
    for (const Animation& shown : list) {
        openTrack(x, "nodeVision" + shown.suffix, "visible");
        for (const Animation& a : list) key(x, a.start, &a == &shown ? "true" : "false");
        closeTrack(x);
    }
    for (const Animation& a : list) animationTracks(x, a);
    x << "  </timeline>\n"
         "</layout>\n";
    return x.str();
}

}  // namespace

void generateBotVision(Output& out) {
    SpriteSheet sheet("fxBotVision");
    for (const RangeInfo& r : kRanges) {
        for (const FacingInfo& f : kFacings) sheet.add(frameName(r, f), bandFrame(f, r.nodes));
    }
    sheet.add(scanFrameName(true), scanFrame(true));
    sheet.add(scanFrameName(false), scanFrame(false));
    sheet.write(out, art::kInterfaceFolder);
    out.writeText(std::string(art::kInterfaceFolder) + "/fxBotVision.layout", layoutText());
}

}  // namespace assetgen
