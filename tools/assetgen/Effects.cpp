// "FX.plist": the common effects every level loads with the avatar and the bots: shadows, the
// bots' direction arrows and effect counters, the function cube, the wireframe hexagons, and the
// three hub keys (no other sheet is loaded for the keys, and this one is always in the cache).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Mesh.h"
#include "Output.h"
#include "SpriteSheet.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kCubeSpinFrames = 16;
constexpr int kCubeExplodeFrames = 15;
constexpr int kGridHexFrames = 33;
constexpr int kKeyDiamondFrames = 18;
constexpr int kKeyPyramidFrames = 24;
constexpr int kKeyCubeFrames = 18;

Canvas neon(const Canvas& base, const Canvas& glow, int radius = art::kGlowRadius, float gain = art::kGlowGain) {
    return composeNeon(base, glow, radius, gain);
}

Canvas shadow(int w, int h, Color c, float alpha) {
    Canvas s(w, h);
    s.fillEllipse({w * 0.5f, h * 0.5f}, w * 0.36f, h * 0.3f, withAlpha(c, alpha));
    return s.blurred(4);
}

/// The travelling function cube. The game puts the sprite's centre 35 px left of and 126 px above
/// the node it travels over and its shadow at (209, -21) in the sprite: with a frame of 348 x 210
/// the shadow lands on the node, under the cube floating at the frame's centre.
constexpr int kCubeFrameW = 348;
constexpr int kCubeFrameH = 210;

Canvas cubeFrame(float yaw, float explode) {
    Canvas base(kCubeFrameW, kCubeFrameH), glow(kCubeFrameW, kCubeFrameH);
    const Vec2 c{kCubeFrameW * 0.5f, kCubeFrameH * 0.5f};
    drawMesh(base, glow, Mesh::cube(), c, 54.f, yaw, 0.55f, {art::kViolet, art::kCyan, 0.5f, 2.2f}, explode);
    if (explode > 0.f) {
        // A flash ring at the heart of the burst.
        glow.ring(c, 10.f + 55.f * explode, 3.f * (1.f - explode) + 0.5f,
                  withAlpha(art::kPaleCyan, std::max(0.f, 1.f - explode)));
    }
    return neon(base, glow, 6, 1.8f);
}

// The turn bar: the game lays its five boxes from (5, 6) of the back, (box width / 2 + 3) apart,
// and its icon left of the back at half the icon's height - 8. So a box frame is twice as wide as
// the pip it shows, and the back is a low strip the pips sit in.
constexpr int kCounterBackW = 84;
constexpr int kCounterBackH = 14;
constexpr int kCounterBoxSide = 24;

Canvas counterBack() {
    Canvas c(kCounterBackW, kCounterBackH), glow(kCounterBackW, kCounterBackH);
    c.fillRoundRect(0.5f, 0.5f, kCounterBackW - 0.5f, kCounterBackH - 0.5f, 4, withAlpha(art::kNight, 0.85f));
    glow.strokeRoundRect(1, 1, kCounterBackW - 1, kCounterBackH - 1, 4, 1.2f, withAlpha(art::kViolet, 0.9f));
    return neon(c, glow, 2, 1.1f);
}

Canvas counterBox() {
    Canvas c(kCounterBoxSide, kCounterBoxSide), glow(kCounterBoxSide, kCounterBoxSide);
    const float m = kCounterBoxSide * 0.5f;
    glow.fillRoundRect(m - 4, m - 5, m + 4, m + 5, 1.5f, withAlpha(art::kCyan, 0.95f));
    return neon(c, glow, 2, 1.2f);
}

Canvas crashIcon() {
    Canvas c(32, 32), glow(32, 32);
    c.fillCircle({16, 16}, 14, withAlpha(art::kNight, 0.9f));
    glow.fillPolygon({{18, 4}, {9, 18}, {15, 18}, {12, 28}, {23, 13}, {17, 13}}, art::kGold);
    glow.ring({16, 16}, 14, 1.4f, withAlpha(art::kGold, 0.8f));
    return neon(c, glow, 3, 1.4f);
}

Canvas virusIcon() {
    Canvas c(32, 32), glow(32, 32);
    c.fillCircle({16, 16}, 14, withAlpha(art::kNight, 0.9f));
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4.f;
        const Vec2 from{16 + 6 * std::cos(a), 16 + 6 * std::sin(a)}, to{16 + 11 * std::cos(a), 16 + 11 * std::sin(a)};
        glow.line(from, to, 1.6f, art::kLightGreen);
        glow.fillCircle(to, 1.8f, art::kLightGreen);
    }
    glow.fillCircle({16, 16}, 5.5f, withAlpha(art::kLightGreen, 0.9f));
    glow.fillCircle({14.5f, 14.5f}, 1.6f, art::kNight);
    return neon(c, glow, 3, 1.4f);
}

Canvas blockIcon() {
    Canvas c(32, 32), glow(32, 32);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3.f + kPi / 6.f;
        hex.push_back({16 + 13 * std::cos(a), 16 + 13 * std::sin(a)});
    }
    c.fillPolygon(hex, withAlpha(art::kNight, 0.9f));
    glow.polyline(hex, 1.6f, art::kCyan, true);
    glow.line({10, 10}, {22, 22}, 2.4f, art::kCyan);
    glow.line({22, 10}, {10, 22}, 2.4f, art::kCyan);
    return neon(c, glow, 3, 1.4f);
}

std::vector<Vec2> hexagonOutline(Vec2 c, float rx, float ry) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 6; ++i) pts.push_back({c.x + rx * std::cos(i * kPi / 3.f), c.y + ry * std::sin(i * kPi / 3.f)});
    return pts;
}

/// Wireframe hexagon: frame 1 is the one at rest; the others brighten and fade back (the
/// wandering highlight plays them in order).
Canvas gridHex(int frame) {
    const float t = frame == 0 ? 0.f : std::sin(kPi * static_cast<float>(frame) / (kGridHexFrames - 1));
    Canvas base(30, 20), glow(30, 20);
    const std::vector<Vec2> pts = hexagonOutline({15.f, 10.f}, 11.f, 7.f);
    base.fillPolygon(pts, withAlpha(art::kViolet, 0.12f + 0.45f * t));
    glow.polyline(pts, 1.1f + 0.6f * t, withAlpha(mix(art::kViolet, art::kCyan, t), 0.6f + 0.4f * t), true);
    return neon(base, glow, 3, 1.f + t);
}

/// The arrow on the ground that points along a bot's coming step; `dir` on screen, y down.
Canvas directionArrow(Vec2 dir) {
    Canvas base(112, 60), glow(112, 60);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    const Vec2 d{dir.x / len, dir.y / len};
    const Vec2 across{-d.y, d.x};
    const Vec2 c{56.f, 30.f};
    // Ground plane: the screen's vertical is squashed by half, so draw in plane units and squash.
    auto ground = [&](float along, float side) {
        const Vec2 p = c + d * along + across * side;
        return p;
    };
    const Vec2 tip = ground(44.f, 0.f);
    const std::vector<Vec2> head = {tip, ground(30.f, 9.f), ground(33.f, 0.f), ground(30.f, -9.f)};
    glow.fillPolygon(head, withAlpha(art::kRed, 0.95f));
    glow.line(ground(20.f, 0.f), ground(31.f, 0.f), 2.f, withAlpha(art::kRed, 0.7f));
    return neon(base, glow, 3, 1.4f);
}

// The effect stack above a bot: the game stacks turn bars at (50, 70 + 20 k) of the back (k = 0..2,
// from its bottom-left corner, y up) and puts the leader line at (70, 50). The back is a frame of
// 150 x 130 whose panel holds the three rows.
constexpr int kEffectsBackW = 150;
constexpr int kEffectsBackH = 130;

Canvas effectsBack() {
    Canvas base(kEffectsBackW, kEffectsBackH), glow(kEffectsBackW, kEffectsBackH);
    // Rows at y-up 70..110 are y-down 60..20; the panel spans them with a margin.
    const std::vector<Vec2> panel = {{30, 6}, {146, 6}, {146, 66}, {138, 74}, {22, 74}, {22, 14}};
    base.fillPolygon(panel, withAlpha(art::kNight, 0.7f));
    glow.polyline(panel, 1.3f, withAlpha(art::kViolet, 0.9f), true);
    glow.line({26, 70}, {52, 70}, 2.f, art::kCyan);
    return neon(base, glow, 3, 1.2f);
}

Canvas effectsLine() {
    Canvas glow(64, 44), base(64, 44);
    glow.line({4, 40}, {30, 14}, 1.4f, withAlpha(art::kViolet, 0.9f));
    glow.line({30, 14}, {62, 14}, 1.4f, withAlpha(art::kViolet, 0.9f));
    glow.fillCircle({4, 40}, 3.f, art::kCyan);
    return neon(base, glow, 3, 1.2f);
}

// A key floats at its sprite's centre, which the game puts 5 px left of and 70 px above the key's
// node; its glow on the ground lies on the node.
constexpr int kKeyFrameW = 100;
constexpr int kKeyFrameH = 180;
const Vec2 kKeyNodeFromCentre{5.f, 70.f};  // y down

std::vector<Canvas> keyFrames(const Mesh& mesh, int frames, Color face, Color edge, float size) {
    std::vector<Canvas> out;
    const Vec2 centre{kKeyFrameW * 0.5f, kKeyFrameH * 0.5f};
    const Vec2 node = centre + kKeyNodeFromCentre;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Canvas base(kKeyFrameW, kKeyFrameH), glow(kKeyFrameW, kKeyFrameH);
        const Vec2 c = centre + Vec2{0.f, 4.f * std::sin(2.f * kPi * t)};
        // Symmetric solids: a quarter turn per loop repeats seamlessly.
        drawMesh(base, glow, mesh, c, size, 0.3f + t * kPi / 2.f, 0.35f, {face, edge, 0.6f, 1.8f});
        Canvas ground(kKeyFrameW, kKeyFrameH);
        ground.fillEllipse(node, 16.f - 3.f * std::sin(2.f * kPi * t), 5.f, withAlpha(edge, 0.4f));
        Canvas frame(kKeyFrameW, kKeyFrameH);
        frame.addCanvas(ground.blurred(4), 0, 0, 1.f);
        frame.over(neon(base, glow, 5, 1.7f));
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace

void generateEffectsSheet(Output& out) {
    SpriteSheet fx("FX");
    fx.add("fxActorsShadow.png", shadow(72, 30, rgb(0, 0, 0), 0.6f));
    fx.add("fxFunctionObjectShadow.png", shadow(110, 36, rgb(20, 0, 40), 0.6f));
    std::vector<Canvas> spin, explode, hexes;
    for (int i = 0; i < kCubeSpinFrames; ++i) spin.push_back(cubeFrame(0.4f + i * (kPi / 2.f) / kCubeSpinFrames, 0.f));
    for (int i = 0; i < kCubeExplodeFrames; ++i) {
        explode.push_back(cubeFrame(0.4f, static_cast<float>(i + 1) / static_cast<float>(kCubeExplodeFrames)));
    }
    for (int i = 0; i < kGridHexFrames; ++i) hexes.push_back(gridHex(i));
    fx.addNumbered("fxCubeSpin", std::move(spin));
    fx.addNumbered("fxCubeExplode", std::move(explode));
    fx.addNumbered("fxGridHex", std::move(hexes));
    fx.add("fxBotEffectsCounterBack.png", counterBack());
    fx.add("fxBotEffectsCounterBox.png", counterBox());
    fx.add("fxBotEffectsCrash.png", crashIcon());
    fx.add("fxBotEffectsVirus.png", virusIcon());
    fx.add("fxNodeEffectsBlock.png", blockIcon());
    fx.add("fxBotEffectsBack.png", effectsBack());
    fx.add("fxBotEffectsLine.png", effectsLine());
    // Directions 0..3 step along x - 1, x + 1, y - 1, y + 1: up-left, down-right, up-right, down-left.
    fx.add("fxActorsDirectionLeft.png", directionArrow({-2.f, -1.f}));
    fx.add("fxActorsDirectionRight.png", directionArrow({2.f, 1.f}));
    fx.add("fxActorsDirectionUp.png", directionArrow({2.f, -1.f}));
    fx.add("fxActorsDirectionDown.png", directionArrow({-2.f, 1.f}));
    fx.addNumbered("fxKeyDiamond", keyFrames(Mesh::octahedron(0.8f), kKeyDiamondFrames, art::kCyan, art::kPaleCyan, 40.f));
    fx.addNumbered("fxKeyPyramid", keyFrames(Mesh::pyramid(), kKeyPyramidFrames, art::kMagenta, rgb(255, 160, 230), 40.f));
    fx.addNumbered("fxKeyCube", keyFrames(Mesh::cube(), kKeyCubeFrames, art::kGreen, art::kLightGreen, 30.f));
    fx.write(out, art::kInterfaceFolder);
}

}  // namespace assetgen
