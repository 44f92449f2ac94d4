// "levelEffects.plist": the pictures of the level's effect layouts (interfaces/SD/fx*.layout): the
// map objects that the layouts alone draw (server, exit, teleport pad, loot, turn skip, alert
// switch), the shapes that light on the server hub, the function markers, and a few white light
// shapes (glow, ground ring, spark, beam, column) that the layouts tint and animate.
//
// Objects are drawn around their ground point and cut so that the ground point lies straight
// below the frame's centre, `lift` pixels down: a layout that puts the sprite at
// (ground.x, ground.y + lift) stands it on its node, and a child mirrored by the game keeps its
// feet in place. The hub's shapes instead follow the hub's own frames ("hub.plist"), centred
// 5 px left of and 50 px above the node, because the game mirrors them together with the hub.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Iso.h"
#include "Mesh.h"
#include "Output.h"
#include "SpriteSheet.h"
#include "Sprites.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

/// Ground point below the frame's centre (y down) for the object frames; the layouts put these
/// sprites this many pixels above the ground point.
constexpr float kServerLift = 70.f;
constexpr float kExitLift = 60.f;
constexpr float kSwitchLift = 30.f;
/// Height of the switch's pillar: its lamp sits this far above the ground point, plus 9 px.
constexpr float kSwitchPillar = 44.f;
constexpr float kBlockLift = 20.f;
/// The hub's frames: centred at this offset (y up) from the node, like "hub.png".
const Vec2 kHubOffset{-5.f, 50.f};

Canvas neon(const Canvas& base, const Canvas& glow, int radius = art::kGlowRadius, float gain = art::kGlowGain) {
    return composeNeon(base, glow, radius, gain);
}

/// A drawing made around `ground`, cut so that the ground point lies `lift` pixels below the centre.
Canvas standing(const Canvas& drawing, Vec2 ground, float lift) {
    return composeFrames({{drawing, ground, {0.f, lift}}}).front();
}

Canvas onHubFrame(const Canvas& drawing, Vec2 ground) {
    return composeFrames({{drawing, ground, feetForSpriteOffset(kHubOffset)}}).front();
}

// ---- white light shapes, tinted by the layouts ----

/// Light falling off from the centre as (1 - r)^power, for ellipses of `w` x `h`.
Canvas falloff(int w, int h, float power) {
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < 1.f) c.add(x, y, art::kWhite, std::pow(1.f - r, power));
        }
    }
    return c;
}

Canvas groundRing() {
    Canvas base(136, 72), glow(136, 72);
    glow.strokeEllipse({68.f, 36.f}, 56.f, 28.f, 2.4f, art::kWhite);
    return neon(base, glow, 4, 1.5f);
}

Canvas hexRing() {
    Canvas base(136, 72), glow(136, 72);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) hex.push_back({68.f + 54.f * std::cos(i * kPi / 3.f), 36.f + 27.f * std::sin(i * kPi / 3.f)});
    glow.polyline(hex, 2.f, art::kWhite, true);
    for (const Vec2& p : hex) glow.fillCircle(p, 2.6f, art::kWhite);
    return neon(base, glow, 4, 1.4f);
}

/// A four-pointed flare.
Canvas spark() {
    Canvas glow(40, 40), base(40, 40);
    const Vec2 c{20.f, 20.f};
    glow.line(c + Vec2{-16.f, 0.f}, c + Vec2{16.f, 0.f}, 1.6f, art::kWhite);
    glow.line(c + Vec2{0.f, -16.f}, c + Vec2{0.f, 16.f}, 1.6f, art::kWhite);
    glow.fillCircle(c, 3.5f, art::kWhite);
    return neon(base, glow, 4, 1.8f);
}

/// A straight cable of light, kBeamLength pixels between its round ends, kBeamPad pixels of
/// halo around: a layout anchors it at (kBeamPad / width, 0.5) to grow it from one end.
constexpr int kBeamLength = 144;
constexpr int kBeamPad = 8;
Canvas beam() {
    const int w = kBeamLength + 2 * kBeamPad, h = 2 * kBeamPad + 8;
    Canvas base(w, h), glow(w, h);
    const float y = h * 0.5f;
    glow.line({static_cast<float>(kBeamPad), y}, {static_cast<float>(kBeamPad + kBeamLength), y}, 3.f, art::kWhite);
    return neon(base, glow, 4, 1.6f);
}

/// A rising column of light, brightest at its foot (the frame's bottom).
Canvas column() {
    Canvas c(56, 180);
    for (int y = 0; y < c.height(); ++y) {
        const float v = static_cast<float>(y) / (c.height() - 1);  // 0 top, 1 foot
        for (int x = 0; x < c.width(); ++x) {
            const float u = std::fabs((x + 0.5f) / c.width() * 2.f - 1.f);
            if (u < 1.f) c.add(x, y, art::kWhite, std::pow(1.f - u, 1.6f) * std::pow(v, 1.5f) * 0.85f);
        }
    }
    return c;
}

Canvas pip() {
    Canvas base(18, 18), glow(18, 18);
    glow.fillPolygon({{9, 3}, {15, 9}, {9, 15}, {3, 9}}, art::kWhite);
    return neon(base, glow, 2, 1.2f);
}

// ---- objects ----

Vec2 faceLine(Vec2 a, Vec2 b, float t) { return lerp(a, b, t); }

/// The server: a rack tower on a low plate, rack units on its two front faces.
Canvas serverDrawing(bool on, Vec2& groundOut) {
    Canvas base(200, 240), glow(200, 240), plate(200, 240);
    const Vec2 ground{100.f, 200.f};
    groundOut = ground;
    const Color edge = on ? art::kLightGreen : scaled(art::kViolet, 0.8f);
    const Color body = on ? rgb(18, 34, 32) : rgb(22, 22, 38);
    {
        Canvas pb(200, 240), pg(200, 240);
        isoBox(pb, pg, ground, 0.5f, 0.5f, 10.f, scaled(body, 0.8f), edge, on ? 0.8f : 0.5f);
        plate = neon(pb, pg);
    }
    const float hx = 0.3f, hy = 0.3f, height = 132.f;
    const Vec2 foot = ground + Vec2{0.f, -10.f};
    isoBox(base, glow, foot, hx, hy, height, body, edge, on ? 1.f : 0.6f);
    const Vec2 left = isoPoint(foot, -hx, hy), front = isoPoint(foot, hx, hy), right = isoPoint(foot, hx, -hy);
    for (int u = 0; u < 7; ++u) {
        const Vec2 up{0.f, -16.f - 16.f * u};
        // Unit seams on both faces and a status light per unit.
        glow.line(faceLine(left, front, 0.08f) + up, faceLine(left, front, 0.92f) + up, 0.9f, withAlpha(edge, 0.35f));
        glow.line(faceLine(front, right, 0.08f) + up, faceLine(front, right, 0.92f) + up, 0.9f, withAlpha(edge, 0.35f));
        const Color led = on ? (u % 3 == 1 ? art::kCyan : art::kLightGreen) : (u % 2 ? art::kRed : scaled(art::kRed, 0.5f));
        glow.fillCircle(faceLine(front, right, 0.2f) + up + Vec2{0.f, -7.f}, 1.8f, led);
        glow.line(faceLine(left, front, 0.2f) + up + Vec2{0.f, -7.f}, faceLine(left, front, 0.7f) + up + Vec2{0.f, -7.f},
                  1.6f, withAlpha(led, on ? 0.8f : 0.35f));
    }
    plate.over(neon(base, glow));
    return plate;
}

/// The light of a server that can be hacked: its lights brightened and a halo over the tower.
Canvas serverLight(Vec2& groundOut) {
    Canvas glow(200, 240), base(200, 240);
    const Vec2 ground{100.f, 200.f};
    groundOut = ground;
    const Vec2 foot = ground + Vec2{0.f, -10.f};
    const Vec2 top = foot + Vec2{0.f, -132.f};
    glow.fillEllipse(top, 30.f, 14.f, withAlpha(art::kLightGreen, 0.55f));
    glow.strokeEllipse(top, 40.f, 18.f, 2.f, withAlpha(art::kPaleCyan, 0.8f));
    const Vec2 front = isoPoint(foot, 0.3f, 0.3f);
    glow.line(front, front + Vec2{0.f, -132.f}, 3.f, withAlpha(art::kPaleCyan, 0.8f));
    return neon(base, glow, 8, 2.f);
}

/// A ring of light around the tower's footprint: the scan that runs up the server.
Canvas serverScan(Vec2& groundOut) {
    Canvas glow(120, 80), base(120, 80);
    const Vec2 ground{60.f, 40.f};
    groundOut = ground;
    glow.polyline(isoDiamond(ground, 0.72f), 2.f, art::kPaleCyan, true);
    return neon(base, glow, 5, 1.8f);
}

// The hub's key shapes float over its crown, each in its own place, above its lit socket.
struct HubShape {
    const char* name;
    int socket;
    Mesh mesh;
    Color face, edge;
    float size;
    Vec2 at;  // in the hub drawing (ground at 100, 200)
};

Vec2 hubSocket(int i) {
    const Vec2 ground{100.f, 200.f};
    return isoPoint(ground + Vec2{0.f, -40.f - 28.f * i}, 0.38f, 0.f) + Vec2{-12.f, 6.f};
}

Canvas hubOn(const HubShape& s) {
    Canvas base(200, 240), glow(200, 240);
    drawMesh(base, glow, s.mesh, s.at, s.size, 0.6f, 0.35f, {s.face, s.edge, 0.65f, 1.6f});
    glow.fillCircle(hubSocket(s.socket), 5.f, s.edge);
    return neon(base, glow, 3, 1.2f);
}

Canvas hubLight(const HubShape& s) {
    Canvas base(200, 240), glow(200, 240);
    glow.fillCircle(s.at, 22.f, withAlpha(s.face, 0.28f));
    glow.fillCircle(hubSocket(s.socket), 9.f, withAlpha(s.face, 0.7f));
    glow.line(hubSocket(s.socket), s.at, 1.5f, withAlpha(s.edge, 0.6f));
    return neon(base, glow, 8, 2.f);
}

Canvas bitcoin() {
    Canvas base(64, 64), glow(64, 64);
    const Vec2 c{32.f, 32.f};
    // A gold face with the mark struck dark into it, so that the glow does not drown the mark.
    const Color mark = rgb(90, 52, 6);
    glow.fillCircle(c, 22.f, withAlpha(art::kGold, 0.9f));
    Canvas face(64, 64);
    face.textCentred("B", c.x + 1.f, c.y, 3.4f, mark);
    for (float x : {-2.f, 3.f}) {
        face.line(c + Vec2{x, -17.f}, c + Vec2{x, -12.f}, 1.8f, mark);
        face.line(c + Vec2{x, 12.f}, c + Vec2{x, 17.f}, 1.8f, mark);
    }
    Canvas coin = neon(base, glow, 4, 1.2f);
    coin.over(face);
    return coin;
}

Canvas wallpaper() {
    Canvas base(72, 60), glow(72, 60);
    const float x0 = 8, y0 = 8, x1 = 64, y1 = 52;
    base.fillRect(x0, y0, x1, y1, rgb(34, 12, 44));
    glow.polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 2.2f, art::kMagenta, true);
    glow.fillCircle({50.f, 20.f}, 5.f, art::kGold);
    glow.polyline({{x0 + 3, y1 - 6}, {26.f, 26.f}, {38.f, 38.f}, {46.f, 30.f}, {x1 - 3, y1 - 8}}, 1.8f, art::kCyan);
    return neon(base, glow, 4, 1.6f);
}

/// The turn skip: a fast-forward mark in a hexagon.
Canvas turnSkip() {
    Canvas base(72, 72), glow(72, 72);
    const Vec2 c{36.f, 36.f};
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) hex.push_back({c.x + 26.f * std::cos(i * kPi / 3.f + kPi / 6.f), c.y + 26.f * std::sin(i * kPi / 3.f + kPi / 6.f)});
    base.fillPolygon(hex, rgb(40, 8, 30));
    glow.polyline(hex, 2.2f, art::kMagentaRed, true);
    glow.fillPolygon({{22, 24}, {36, 36}, {22, 48}}, art::kMagenta);
    glow.fillPolygon({{36, 24}, {50, 36}, {36, 48}}, art::kMagenta);
    return neon(base, glow, 4, 1.6f);
}

/// The alert switch's pedestal; its lamp is a tinted glow laid over it by the layout.
Canvas switchPedestal(Vec2& groundOut) {
    Canvas base(120, 110), glow(120, 110), out(120, 110);
    const Vec2 ground{60.f, 90.f};
    groundOut = ground;
    isoBox(base, glow, ground, 0.26f, 0.26f, 12.f, rgb(20, 22, 36), art::kPaleCyan, 0.5f);
    isoBox(base, glow, ground + Vec2{0.f, -12.f}, 0.16f, 0.16f, kSwitchPillar - 12.f, rgb(28, 30, 48), art::kPaleCyan, 0.7f);
    const Vec2 top = ground + Vec2{0.f, -kSwitchPillar};
    base.fillEllipse(top + Vec2{0.f, -9.f}, 15.f, 13.f, rgb(220, 225, 235, 0.3f));
    glow.strokeEllipse(top + Vec2{0.f, -9.f}, 15.f, 13.f, 1.4f, withAlpha(art::kWhite, 0.8f));
    out.over(neon(base, glow, 3, 1.2f));
    return out;
}

/// The exit: a gate of two posts across the map's y axis with a field between them.
Canvas exitGate(Vec2& groundOut) {
    Canvas base(180, 200), glow(180, 200);
    const Vec2 ground{90.f, 170.f};
    groundOut = ground;
    const Vec2 a = isoPoint(ground, 0.f, -0.42f), b = isoPoint(ground, 0.f, 0.42f);
    const Vec2 up{0.f, -110.f};
    base.fillPolygon({a, b, b + up, a + up}, withAlpha(art::kGreen, 0.18f));
    for (int i = 1; i < 6; ++i) {
        const Vec2 h{0.f, -110.f * i / 6.f};
        glow.line(a + h, b + h, 1.f, withAlpha(art::kLightGreen, 0.35f));
    }
    glow.line(a, a + up, 4.f, art::kLightGreen);
    glow.line(b, b + up, 4.f, art::kLightGreen);
    glow.line(a + up, b + up, 3.f, art::kPaleCyan);
    glow.strokeEllipse(ground, 34.f, 17.f, 2.f, withAlpha(art::kLightGreen, 0.8f));
    return neon(base, glow, 5, 1.7f);
}

Canvas pointerArrow() {
    Canvas base(48, 56), glow(48, 56);
    const std::vector<Vec2> arrow = {{24, 50}, {6, 28}, {16, 28}, {16, 6}, {32, 6}, {32, 28}, {42, 28}};
    base.fillPolygon(arrow, withAlpha(art::kWhite, 0.45f));
    glow.polyline(arrow, 2.4f, art::kWhite, true);
    return neon(base, glow, 4, 1.6f);
}

/// The blocked node: a hexagonal fence of light standing on the node.
Canvas nodeBlock(Vec2& groundOut) {
    Canvas base(130, 110), glow(130, 110);
    const Vec2 ground{65.f, 80.f};
    groundOut = ground;
    const float h = 44.f;
    std::vector<Vec2> low, high;
    for (int i = 0; i < 6; ++i) {
        const Vec2 p{ground.x + 46.f * std::cos(i * kPi / 3.f), ground.y + 23.f * std::sin(i * kPi / 3.f)};
        low.push_back(p);
        high.push_back(p + Vec2{0.f, -h});
    }
    // The near half of the fence (corners 0..3 run over the front) is filled.
    for (int i = 0; i < 3; ++i) base.fillPolygon({low[i], low[i + 1], high[i + 1], high[i]}, withAlpha(art::kCyan, 0.16f));
    glow.polyline(low, 1.6f, art::kCyan, true);
    glow.polyline(high, 1.8f, art::kPaleCyan, true);
    for (int i = 0; i < 6; ++i) glow.line(low[i], high[i], i == 4 || i == 5 ? 0.8f : 1.4f, withAlpha(art::kCyan, 0.8f));
    return neon(base, glow, 4, 1.6f);
}

/// The bot alert: a warning sign with an exclamation mark.
Canvas alertSign() {
    Canvas base(60, 56), glow(60, 56);
    const std::vector<Vec2> tri = {{30, 6}, {54, 48}, {6, 48}};
    base.fillPolygon(tri, rgb(50, 8, 14));
    glow.polyline(tri, 2.6f, art::kRed, true);
    glow.line({30, 20}, {30, 35}, 4.f, art::kGold);
    glow.fillCircle({30, 42}, 2.6f, art::kGold);
    return neon(base, glow, 4, 1.8f);
}

/// The teleport pad: a disc on the ground with a double rim and spokes.
Canvas teleportPad() {
    Canvas base(150, 80), glow(150, 80);
    const Vec2 c{75.f, 40.f};
    base.fillEllipse(c, 54.f, 27.f, rgb(20, 10, 44, 0.85f));
    glow.strokeEllipse(c, 54.f, 27.f, 2.4f, art::kViolet);
    glow.strokeEllipse(c, 38.f, 19.f, 1.6f, art::kMagenta);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4.f;
        glow.line(c + Vec2{40.f * std::cos(a), 20.f * std::sin(a)}, c + Vec2{52.f * std::cos(a), 26.f * std::sin(a)}, 1.4f,
                  withAlpha(art::kPaleCyan, 0.8f));
    }
    glow.fillEllipse(c, 12.f, 6.f, withAlpha(art::kPaleCyan, 0.8f));
    return neon(base, glow, 4, 1.5f);
}

}  // namespace

void generateLevelEffectsSheet(Output& out) {
    SpriteSheet sheet("levelEffects");
    sheet.add("levelFxGlow.png", falloff(96, 96, 2.f));
    sheet.add("levelFxGroundGlow.png", falloff(160, 80, 1.5f));
    sheet.add("levelFxGroundRing.png", groundRing());
    sheet.add("levelFxHexRing.png", hexRing());
    sheet.add("levelFxSpark.png", spark());
    sheet.add("levelFxBeam.png", beam());
    sheet.add("levelFxColumn.png", column());
    sheet.add("levelFxPip.png", pip());

    Vec2 ground;
    Canvas drawing = serverDrawing(true, ground);
    sheet.add("levelFxServerOn.png", standing(drawing, ground, kServerLift));
    drawing = serverDrawing(false, ground);
    sheet.add("levelFxServerOff.png", standing(drawing, ground, kServerLift));
    drawing = serverLight(ground);
    sheet.add("levelFxServerLight.png", standing(drawing, ground, kServerLift));
    drawing = serverScan(ground);
    sheet.add("levelFxServerScan.png", standing(drawing, ground, 0.f));

    const Vec2 hubGround{100.f, 200.f};
    const HubShape shapes[] = {
        {"Diamond", 0, Mesh::octahedron(0.8f), art::kCyan, art::kPaleCyan, 19.f, {64.f, 48.f}},
        {"Pyramid", 1, Mesh::pyramid(), art::kMagenta, rgb(255, 160, 230), 19.f, {100.f, 30.f}},
        {"Cube", 2, Mesh::cube(), art::kGreen, art::kLightGreen, 14.f, {136.f, 48.f}},
    };
    for (const HubShape& s : shapes) {
        sheet.add(std::string("levelFxHubOn") + s.name + ".png", onHubFrame(hubOn(s), hubGround));
        sheet.add(std::string("levelFxHubLight") + s.name + ".png", onHubFrame(hubLight(s), hubGround));
    }

    sheet.add("levelFxLootBitcoin.png", bitcoin());
    sheet.add("levelFxLootWallpaper.png", wallpaper());
    sheet.add("levelFxTurnSkip.png", turnSkip());
    drawing = switchPedestal(ground);
    sheet.add("levelFxSwitch.png", standing(drawing, ground, kSwitchLift));
    drawing = exitGate(ground);
    sheet.add("levelFxExit.png", standing(drawing, ground, kExitLift));
    sheet.add("levelFxPointer.png", pointerArrow());
    drawing = nodeBlock(ground);
    sheet.add("levelFxNodeBlock.png", standing(drawing, ground, kBlockLift));
    sheet.add("levelFxAlert.png", alertSign());
    sheet.add("levelFxTeleportPad.png", teleportPad());
    sheet.write(out, art::kInterfaceFolder);
}

}  // namespace assetgen
