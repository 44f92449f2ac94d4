// The interface sheets: "hub", "HUD", "minigame", "background", "desktop", "map", "mailSprites"
// and "desktops". Flat neon panels in the desktop green and the level's violet and cyan.
//
// Frames whose sheet the game does not name are put where the screen that shows them already
// loads a sheet: the mission icons and badges and the avatar row buttons in "desktop" (the jobs and
// avatar screens carry its scroll bar), the desktop hub's icons and backdrop in "desktop" too, the device icons and challenge boxes in "map" (a device
// loads "map" and "desktop"), the mail list buttons in "mailSprites" (the mail window loads it).

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"
#include "DesktopVictims.h"
#include "Iso.h"
#include "Output.h"
#include "SpriteSheet.h"
#include "Sprites.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kMinigameCodes = 14;
/// The HUD draws an icon and a logo for each of the six functions ("spriteHUDFunction%i.png" and
/// "spriteHUDFunctionLogo%i.png", %i = function id + 1).
constexpr int kHudFunctions = 6;
/// Mission icons ("missionIcon%i.png") and device pictures ("mapObject%i.png") drawn; the jobs and
/// network files may use the numbers 1 to these.
constexpr int kMissionIcons = 12;
constexpr int kDeviceIcons = 12;

/// The hub stands on its node; the game puts its sprites' centre 5 px left of and 50 px above the node.
const Vec2 kHubOffset{-5.f, 50.f};

// ---- hub.plist ----

/// The server hub: a tall rack on the node with three sockets for the keys. `lit` draws the light
/// overlay alone; `highlighted` brightens the edges (the hub can be touched).
Canvas hubDrawing(bool highlighted, bool lightOnly) {
    Canvas base(200, 240), glow(200, 240);
    const Vec2 ground{100.f, 200.f};
    const Color body = rgb(24, 30, 48);
    const Color edge = highlighted ? art::kPaleCyan : art::kCyan;
    Canvas plate(200, 240);
    if (!lightOnly) {
        // The plate is finished first, so the tower hides the plate's far edges and their glow.
        Canvas plateBase(200, 240), plateGlow(200, 240);
        isoBox(plateBase, plateGlow, ground, 0.55f, 0.55f, 16.f, scaled(body, 0.8f), edge, 0.7f);
        plate = composeNeon(plateBase, plateGlow, art::kGlowRadius, art::kGlowGain);
        isoBox(base, glow, ground + Vec2{0.f, -16.f}, 0.38f, 0.38f, 112.f, body, edge, highlighted ? 1.f : 0.8f);
    }
    // Three key sockets on the front faces and a crown light.
    const Color socket[3] = {art::kCyan, art::kMagenta, art::kGreen};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = isoPoint(ground + Vec2{0.f, -40.f - 28.f * i}, 0.38f, 0.f) + Vec2{-12.f, 6.f};
        if (lightOnly) {
            glow.fillCircle(at, 7.f, withAlpha(socket[i], 0.9f));
        } else {
            base.fillCircle(at, 6.f, rgb(6, 8, 14));
            glow.ring(at, 6.f, 1.2f, withAlpha(socket[i], highlighted ? 1.f : 0.7f));
        }
    }
    const Vec2 crown = ground + Vec2{0.f, -16.f - 112.f};
    if (lightOnly) {
        glow.fillEllipse(crown, 30.f, 12.f, withAlpha(art::kPaleCyan, 0.6f));
    } else {
        glow.strokeEllipse(crown, 22.f, 9.f, 1.5f, withAlpha(edge, 0.8f));
    }
    plate.over(composeNeon(base, glow, lightOnly ? 8 : art::kGlowRadius, art::kGlowGain));
    return plate;
}

/// Cuts a drawing made around `ground` so that a sprite centred at `offset` from the node shows the
/// ground point on the node.
Canvas placedOnNode(Canvas drawing, Vec2 ground, Vec2 offset) {
    const Vec2 feet = feetForSpriteOffset(offset);
    return composeFrames({{std::move(drawing), ground, feet}}).front();
}

void writeHub(Output& out) {
    SpriteSheet sheet("hub");
    const Vec2 ground{100.f, 200.f};
    sheet.add("hub.png", placedOnNode(hubDrawing(false, false), ground, kHubOffset));
    sheet.add("hubHighlighted.png", placedOnNode(hubDrawing(true, false), ground, kHubOffset));
    sheet.add("hubLight.png", placedOnNode(hubDrawing(false, true), ground, kHubOffset));
    sheet.write(out, art::kInterfaceFolder);
}

// ---- HUD.plist ----

Canvas alertSegment(bool filled) {
    Canvas base(26, 34), glow(26, 34);
    const std::vector<Vec2> shape = {{8, 2}, {24, 2}, {18, 32}, {2, 32}};
    base.fillPolygon(shape, withAlpha(art::kNight, 0.8f));
    if (filled) {
        glow.fillPolygon({{9.5f, 4}, {21.5f, 4}, {16.5f, 30}, {4.5f, 30}}, mix(art::kRed, art::kMagenta, 0.25f));
    }
    glow.polyline(shape, 1.3f, withAlpha(filled ? art::kRed : art::kMagentaRed, filled ? 1.f : 0.6f), true);
    return composeNeon(base, glow, 3, 1.4f);
}

/// One quarter of the tactical view's frame (the game mirrors it into the other three): scanlines,
/// a corner bracket, ticks and a vignette, in grey so that the game's violet tint colours it.
Canvas tacticalScreen() {
    constexpr int w = 284, h = 160;
    Canvas c(w, h);
    for (int y = 0; y < h; y += 3) c.fillRect(0, y, w, y + 1, withAlpha(art::kWhite, 0.05f));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; x += 2) {
            const float dx = 1.f - x / static_cast<float>(w), dy = 1.f - y / static_cast<float>(h);
            const float v = std::pow(std::max(dx, dy), 4.f) * 0.35f;
            c.fillRect(x, y, x + 2, y + 1, withAlpha(art::kWhite, v));
        }
    }
    c.polyline({{12, 60}, {12, 12}, {60, 12}}, 3.f, withAlpha(art::kWhite, 0.9f));
    c.polyline({{20, 40}, {20, 20}, {40, 20}}, 1.5f, withAlpha(art::kWhite, 0.6f));
    for (int i = 0; i < 6; ++i) c.fillRect(80 + i * 14, 10, 88 + i * 14, 13, withAlpha(art::kWhite, 0.5f));
    // No lettering: the game mirrors this quarter into the others, and mirrored letters read wrong.
    for (int i = 0; i < 5; ++i) c.fillRect(16, 100 + i * 10, 22, 104 + i * 10, withAlpha(art::kWhite, 0.4f));
    return c;
}


// The tactical view's frame pieces: drawn white (the tactical view's layout tints them), each
// for the bottom-left corner of the screen; the layout mirrors them into the other corners.

/// A corner bracket: two heavy strokes meeting in the corner, a thin inner bracket and ticks.
Canvas tacticalCorner() {
    constexpr int w = 220, h = 130;
    Canvas base(w, h), glow(w, h);
    glow.polyline({{10, 40}, {10, 120}, {90, 120}}, 3.f, art::kWhite);
    glow.polyline({{22, 80}, {22, 108}, {52, 108}}, 1.5f, withAlpha(art::kWhite, 0.7f));
    glow.line({90, 120}, {104, 106}, 3.f, art::kWhite);
    glow.line({104, 106}, {210, 106}, 1.2f, withAlpha(art::kWhite, 0.6f));
    glow.line({10, 40}, {24, 26}, 3.f, art::kWhite);
    glow.line({24, 26}, {24, 4}, 1.2f, withAlpha(art::kWhite, 0.6f));
    for (int i = 0; i < 8; ++i) glow.fillRect(118 + i * 11, 112, 124 + i * 11, 118, withAlpha(art::kWhite, 0.55f));
    for (int i = 0; i < 4; ++i) glow.fillRect(2, 48 + i * 14, 6, 56 + i * 14, withAlpha(art::kWhite, 0.55f));
    return composeNeon(base, glow, 3, 1.4f);
}

/// One bar of a level meter; the layout grows it from its foot.
Canvas tacticalBar() {
    Canvas base(14, 52), glow(14, 52);
    glow.fillRect(3, 3, 11, 49, withAlpha(art::kWhite, 0.85f));
    return composeNeon(base, glow, 2, 1.2f);
}

/// A round scope: rings, a cross and ticks round the rim.
Canvas tacticalScope() {
    constexpr int size = 120;
    Canvas base(size, size), glow(size, size);
    const Vec2 c{size * 0.5f, size * 0.5f};
    base.fillCircle(c, 52.f, withAlpha(art::kNight, 0.55f));
    glow.ring(c, 52.f, 2.f, art::kWhite);
    glow.ring(c, 34.f, 1.f, withAlpha(art::kWhite, 0.5f));
    glow.ring(c, 16.f, 1.f, withAlpha(art::kWhite, 0.5f));
    glow.line(c + Vec2{-52.f, 0.f}, c + Vec2{52.f, 0.f}, 1.f, withAlpha(art::kWhite, 0.4f));
    glow.line(c + Vec2{0.f, -52.f}, c + Vec2{0.f, 52.f}, 1.f, withAlpha(art::kWhite, 0.4f));
    for (int i = 0; i < 24; ++i) {
        const float a = i * kPi / 12.f;
        const Vec2 d{std::cos(a), std::sin(a)};
        glow.line(c + d * 54.f, c + d * (i % 6 == 0 ? 60.f : 57.f), 1.2f, withAlpha(art::kWhite, 0.7f));
    }
    return composeNeon(base, glow, 3, 1.3f);
}

/// The scope's sweep: a wedge of light fading behind its leading edge (the edge points right).
Canvas tacticalSweep() {
    constexpr int size = 120;
    Canvas c(size, size);
    const float cx = size * 0.5f, cy = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 52.f) continue;
            const float behind = std::atan2(dy, dx);  // y down: positive angles trail the edge on screen
            if (behind < 0.f || behind > kPi / 2.f) continue;
            c.add(x, y, art::kWhite, std::pow(1.f - behind / (kPi / 2.f), 2.f) * 0.7f);
        }
    }
    return c;
}

/// A small hexagon outline, for rows of status cells.
Canvas tacticalHex() {
    Canvas base(28, 28), glow(28, 28);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) hex.push_back({14.f + 10.f * std::cos(i * kPi / 3.f), 14.f + 10.f * std::sin(i * kPi / 3.f)});
    glow.polyline(hex, 1.6f, art::kWhite, true);
    return composeNeon(base, glow, 2, 1.3f);
}

/// A filled hexagon cell, laid over tacticalHex() to light it.
Canvas tacticalHexFill() {
    Canvas base(28, 28), glow(28, 28);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) hex.push_back({14.f + 7.f * std::cos(i * kPi / 3.f), 14.f + 7.f * std::sin(i * kPi / 3.f)});
    glow.fillPolygon(hex, art::kWhite);
    return composeNeon(base, glow, 2, 1.3f);
}

/// A rule of light with a bright head, for scan lines and read-out underlines.
Canvas tacticalRule() {
    Canvas base(160, 10), glow(160, 10);
    glow.line({4, 5}, {140, 5}, 1.2f, withAlpha(art::kWhite, 0.6f));
    glow.fillRect(142, 3, 156, 7, art::kWhite);
    return composeNeon(base, glow, 2, 1.2f);
}

/// The six functions' colours, by function id (block, virus, teleport, crash, ping, delete).
const Color kFunctionColours[kHudFunctions] = {art::kAmber, art::kLightGreen, art::kViolet,
                                                art::kRed,   art::kCyan,       art::kMagenta};

/// The emblem of function `id`, drawn into `glow` around `m` at size `r` (the radius it fills).
void functionEmblem(Canvas& glow, int id, Vec2 m, float r, Color c) {
    const float w = std::max(1.5f, r * 0.12f);
    switch (id) {
        case 0:  // block: a barred node
            glow.strokeRoundRect(m.x - r, m.y - r * 0.7f, m.x + r, m.y + r * 0.7f, r * 0.15f, w, c);
            for (int i = 0; i < 3; ++i) {
                const float x = m.x - r * 0.6f + i * r * 0.6f;
                glow.line({x - r * 0.25f, m.y + r * 0.5f}, {x + r * 0.25f, m.y - r * 0.5f}, w, c);
            }
            break;
        case 1:  // virus: a spiked cell
            glow.ring(m, r * 0.55f, w, c);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4.f;
                const Vec2 d{std::cos(a), std::sin(a)};
                glow.line(m + d * (r * 0.6f), m + d * (r * 0.92f), w * 0.8f, c);
                glow.fillCircle(m + d * r, w * 0.9f, c);
            }
            glow.fillCircle(m + Vec2{-r * 0.15f, -r * 0.1f}, r * 0.14f, c);
            glow.fillCircle(m + Vec2{r * 0.2f, r * 0.15f}, r * 0.1f, c);
            break;
        case 2:  // teleport: two pads and the jump between them
            glow.strokeEllipse(m + Vec2{-r * 0.5f, r * 0.55f}, r * 0.45f, r * 0.2f, w, c);
            glow.strokeEllipse(m + Vec2{r * 0.5f, -r * 0.15f}, r * 0.45f, r * 0.2f, w, c);
            glow.polyline({m + Vec2{-r * 0.5f, r * 0.3f}, m + Vec2{-r * 0.2f, -r * 0.8f}, m + Vec2{r * 0.5f, -r * 0.4f}},
                          w, c);
            glow.fillPolygon({m + Vec2{r * 0.5f, -r * 0.4f}, m + Vec2{r * 0.15f, -r * 0.55f},
                              m + Vec2{r * 0.3f, -r * 0.2f}},
                             c);
            break;
        case 3:  // crash: a lightning bolt
            glow.fillPolygon({m + Vec2{r * 0.2f, -r}, m + Vec2{-r * 0.55f, r * 0.15f}, m + Vec2{-r * 0.05f, r * 0.15f},
                              m + Vec2{-r * 0.25f, r}, m + Vec2{r * 0.55f, -r * 0.2f}, m + Vec2{r * 0.05f, -r * 0.2f}},
                             c);
            break;
        case 4:  // ping: a source and its rings
            glow.fillCircle(m + Vec2{-r * 0.6f, r * 0.6f}, r * 0.16f, c);
            for (int i = 1; i <= 3; ++i) {
                const float radius = r * 0.45f * i;
                std::vector<Vec2> arc;
                for (int k = 0; k <= 12; ++k) {
                    const float a = -kPi / 2.f + k * (kPi / 2.f) / 12.f;
                    arc.push_back(m + Vec2{-r * 0.6f, r * 0.6f} + Vec2{std::cos(a), std::sin(a)} * radius);
                }
                glow.polyline(arc, w, withAlpha(c, 1.f - 0.2f * (i - 1)));
            }
            break;
        default:  // delete: a crossed-out block
            glow.strokeRoundRect(m.x - r * 0.8f, m.y - r * 0.8f, m.x + r * 0.8f, m.y + r * 0.8f, r * 0.12f, w, c);
            glow.line(m + Vec2{-r * 0.45f, -r * 0.45f}, m + Vec2{r * 0.45f, r * 0.45f}, w * 1.3f, c);
            glow.line(m + Vec2{r * 0.45f, -r * 0.45f}, m + Vec2{-r * 0.45f, r * 0.45f}, w * 1.3f, c);
            break;
    }
}

/// The icon inside a function button: the emblem alone, so the button's own face shows around it.
Canvas functionIcon(int id) {
    Canvas base(76, 76), glow(76, 76);
    functionEmblem(glow, id, {38, 38}, 26.f, kFunctionColours[id]);
    return composeNeon(base, glow, 4, 1.5f);
}

/// The small logo on the closed panel's button: the emblem in a dark chip edged in its colour.
Canvas functionLogo(int id) {
    Canvas base(40, 40), glow(40, 40);
    base.fillRoundRect(2, 2, 38, 38, 6, withAlpha(art::kNight, 0.9f));
    glow.strokeRoundRect(2, 2, 38, 38, 6, 1.2f, withAlpha(kFunctionColours[id], 0.8f));
    functionEmblem(glow, id, {20, 20}, 11.f, kFunctionColours[id]);
    return composeNeon(base, glow, 2, 1.3f);
}

/// A square key of the HUD: dark navy with a cyan edge (brighter while pressed or selected).
Canvas hudKey(int w, int h, bool on) {
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(3, 3, w - 3, h - 3, 8, withAlpha(on ? art::kPanelLight : art::kPanel, 0.92f));
    glow.strokeRoundRect(3, 3, w - 3, h - 3, 8, on ? 2.5f : 1.6f, on ? art::kPaleCyan : art::kCyan);
    glow.polyline({{3, 18}, {3, 3}, {18, 3}}, 3.f, on ? art::kNearWhite : art::kCyan);
    glow.polyline({{w - 18.f, h - 3.f}, {w - 3.f, h - 3.f}, {w - 3.f, h - 18.f}}, 3.f, on ? art::kNearWhite : art::kCyan);
    return composeNeon(base, glow, 4, 1.3f);
}

Canvas pauseKey() {
    Canvas c = hudKey(64, 64, false), glow(64, 64);
    glow.fillRoundRect(22, 18, 29, 46, 2, art::kPaleCyan);
    glow.fillRoundRect(35, 18, 42, 46, 2, art::kPaleCyan);
    c.over(composeNeon(Canvas(64, 64), glow, 3, 1.2f));
    return c;
}

Canvas restartKey() {
    Canvas c = hudKey(64, 64, false), glow(64, 64);
    std::vector<Vec2> arc;
    for (int k = 0; k <= 20; ++k) {
        const float a = -kPi * 0.35f + k * (kPi * 1.55f) / 20.f;
        arc.push_back(Vec2{32, 32} + Vec2{std::cos(a), std::sin(a)} * 14.f);
    }
    glow.polyline(arc, 3.5f, art::kPaleCyan);
    const Vec2 tip = arc.front();
    glow.fillPolygon({tip + Vec2{-9, -3}, tip + Vec2{5, -9}, tip + Vec2{3, 6}}, art::kPaleCyan);
    c.over(composeNeon(Canvas(64, 64), glow, 3, 1.2f));
    return c;
}

Canvas closeKey() {
    Canvas c = hudKey(64, 64, false), glow(64, 64);
    glow.line({22, 22}, {42, 42}, 4.f, art::kPaleCyan);
    glow.line({42, 22}, {22, 42}, 4.f, art::kPaleCyan);
    c.over(composeNeon(Canvas(64, 64), glow, 3, 1.2f));
    return c;
}

/// The reduce-alert key: a red warning key; its caption is a label of the layout.
Canvas reduceAlertKey() {
    constexpr int w = 180, h = 52;
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(3, 3, w - 3, h - 3, 8, withAlpha(rgb(40, 8, 20), 0.92f));
    glow.strokeRoundRect(3, 3, w - 3, h - 3, 8, 1.8f, art::kRed);
    glow.fillPolygon({{26, 12}, {40, 38}, {12, 38}}, withAlpha(art::kRed, 0.9f));
    glow.fillRect(25, 20, 27, 30, art::kNight);
    glow.fillRect(25, 32, 27, 35, art::kNight);
    return composeNeon(base, glow, 4, 1.4f);
}

/// The key that opens the function panel: room for the three slot logos and their cooldown dots,
/// and a caption strip along the top (the caption is a label of the layout).
Canvas showFunctionsKey() {
    constexpr int w = 220, h = 96;
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(3, 3, w - 3, h - 3, 10, withAlpha(art::kPanel, 0.92f));
    base.fillRoundRect(3, 3, w - 3, 26, 10, withAlpha(rgb(10, 50, 64), 0.95f));
    glow.strokeRoundRect(3, 3, w - 3, h - 3, 10, 1.8f, art::kCyan);
    glow.line({8, 26}, {w - 8.f, 26}, 1.f, withAlpha(art::kCyan, 0.6f));
    for (int i = 0; i < 3; ++i) glow.strokeRoundRect(22 + i * 64, 34, 70 + i * 64, 82, 6, 1.f, withAlpha(art::kCyan, 0.35f));
    return composeNeon(base, glow, 4, 1.3f);
}

/// The open panel: a terminal window along the bottom right that holds the three function keys.
Canvas functionsBackground() {
    constexpr int w = 520, h = 220;
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(3, 3, w - 3, h - 3, 10, withAlpha(art::kNight, 0.9f));
    glow.strokeRoundRect(3, 3, w - 3, h - 3, 10, 1.6f, withAlpha(art::kCyan, 0.8f));
    for (int y = 40; y < h - 6; y += 4) base.fillRect(6, y, w - 6, y + 1, withAlpha(art::kCyan, 0.04f));
    glow.polyline({{3, 30}, {3, 3}, {30, 3}}, 3.f, art::kCyan);
    glow.polyline({{w - 30.f, h - 3.f}, {w - 3.f, h - 3.f}, {w - 3.f, h - 30.f}}, 3.f, art::kCyan);
    return composeNeon(base, glow, 5, 1.3f);
}

/// The panel's title bar (its title is a label of the layout).
Canvas functionsTitleBar() {
    constexpr int w = 514, h = 34;
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(0, 0, w, h, 8, withAlpha(rgb(14, 60, 40), 0.95f));
    glow.fillRect(10, h - 3.f, w - 10.f, h - 2.f, withAlpha(art::kGreen, 0.8f));
    for (int i = 0; i < 3; ++i) glow.fillCircle({w - 20.f - i * 16.f, h / 2.f}, 4.f, withAlpha(art::kGreen, 0.7f - 0.2f * i));
    return composeNeon(base, glow, 3, 1.2f);
}

/// The strip behind the alert bar: "SYSTEM FAILURE" at its left, the ten segments at its right.
Canvas alertBackground() {
    constexpr int w = 960, h = 60;
    Canvas base(w, h), glow(w, h);
    base.fillRoundRect(3, 3, w - 3, h - 3, 10, withAlpha(art::kNight, 0.82f));
    glow.strokeRoundRect(3, 3, w - 3, h - 3, 10, 1.2f, withAlpha(art::kMagentaRed, 0.7f));
    glow.polyline({{3, 22}, {3, 3}, {22, 3}}, 3.f, art::kMagentaRed);
    glow.polyline({{w - 22.f, h - 3.f}, {w - 3.f, h - 3.f}, {w - 3.f, h - 22.f}}, 3.f, art::kMagentaRed);
    return composeNeon(base, glow, 4, 1.2f);
}

Canvas cooldownDot(bool filled) {
    Canvas base(16, 16), glow(16, 16);
    base.fillCircle({8, 8}, 5.5f, withAlpha(art::kNight, 0.9f));
    if (filled) glow.fillCircle({8, 8}, 4.f, art::kAmber);
    else glow.ring({8, 8}, 5.f, 1.2f, withAlpha(art::kCyan, 0.6f));
    return composeNeon(base, glow, 2, 1.3f);
}

/// The new-function hint's arrow, pointing down; the tutorial layouts turn and bob it.
Canvas tutorialArrow() {
    Canvas base(64, 84), glow(64, 84);
    const std::vector<Vec2> shape = {{22, 4}, {42, 4}, {42, 44}, {58, 44}, {32, 78}, {6, 44}, {22, 44}};
    base.fillPolygon(shape, withAlpha(art::kGold, 0.85f));
    glow.polyline(shape, 2.f, art::kNearWhite, true);
    return composeNeon(base, glow, 5, 1.5f);
}

void writeHud(Output& out) {
    SpriteSheet sheet("HUD");
    sheet.add("spriteHUDAlertBarBack.png", alertSegment(false));
    sheet.add("spriteHUDAlertBarFill.png", alertSegment(true));
    sheet.add("spriteTacScreen.png", tacticalScreen());
    sheet.add("spriteTacCorner.png", tacticalCorner());
    sheet.add("spriteTacBar.png", tacticalBar());
    sheet.add("spriteTacScope.png", tacticalScope());
    sheet.add("spriteTacSweep.png", tacticalSweep());
    sheet.add("spriteTacHex.png", tacticalHex());
    sheet.add("spriteTacHexFill.png", tacticalHexFill());
    sheet.add("spriteTacRule.png", tacticalRule());
    sheet.add("spriteHUDAlertBackground.png", alertBackground());
    sheet.add("buttonHUDPause.png", pauseKey());
    sheet.add("buttonHUDRestart.png", restartKey());
    sheet.add("buttonHUDClose.png", closeKey());
    sheet.add("buttonHUDReduceAlert.png", reduceAlertKey());
    sheet.add("buttonHUDShowFunctions.png", showFunctionsKey());
    sheet.add("buttonHUDFunction.png", hudKey(128, 116, false));
    sheet.add("buttonHUDFunctionOn.png", hudKey(128, 116, true));
    sheet.add("spriteHUDFunctionsBackground.png", functionsBackground());
    sheet.add("spriteHUDFunctionsTitle.png", functionsTitleBar());
    sheet.add("spriteHUDCooldownBack.png", cooldownDot(false));
    sheet.add("spriteHUDCooldownFill.png", cooldownDot(true));
    sheet.add("spriteHUDTutorialArrow.png", tutorialArrow());
    std::vector<Canvas> icons, logos;
    for (int id = 0; id < kHudFunctions; ++id) {
        icons.push_back(functionIcon(id));
        logos.push_back(functionLogo(id));
    }
    sheet.addNumbered("spriteHUDFunction", std::move(icons));
    sheet.addNumbered("spriteHUDFunctionLogo", std::move(logos));
    sheet.write(out, art::kInterfaceFolder);
}

// ---- minigame.plist ----

// The game tints both sprites of a code tile green when it matches and red when it does not; tints
// multiply, so the frame's edges and the codes' texts are drawn pale enough to take either colour.
const Color kSlotEdge = rgb(190, 255, 225);

/// The frame of a code tile: a dark terminal cell with a pale edge and two bright corner brackets. Its
/// base is opaque, so an empty slot's hint does not show through a tile.
Canvas minigameSlot() {
    Canvas base(224, 88), glow(224, 88);
    base.fillRoundRect(3, 3, 221, 85, 8, art::kPanel);
    base.fillRect(10, 62, 214, 63, withAlpha(kSlotEdge, 0.12f));  // a scan line across the cell
    glow.strokeRoundRect(3, 3, 221, 85, 8, 1.4f, withAlpha(kSlotEdge, 0.55f));
    glow.polyline({{3, 26}, {3, 3}, {26, 3}}, 3.f, kSlotEdge);
    glow.polyline({{198, 85}, {221, 85}, {221, 62}}, 3.f, kSlotEdge);
    return composeNeon(base, glow, 4, 1.3f);
}

/// The 14 code symbols: each its own colour, outline and hex pair, so that a match reads at a glance
/// by any of the three. The shape sits on the left, the pair in large pale letters on the right.
Canvas minigameCode(int index) {
    static const char* kCodes[kMinigameCodes] = {"A3", "F0", "7E", "C9", "1B", "D4", "88",
                                                 "E2", "5F", "09", "B7", "6C", "2D", "4A"};
    constexpr int w = 188, h = 64;
    Canvas base(w, h), glow(w, h);
    const Color c = hsv(static_cast<float>(index) / kMinigameCodes, 0.7f, 1.f);
    const Vec2 centre{38, 32};
    const int sides = 3 + index % 4;  // triangle, square, pentagon, hexagon
    std::vector<Vec2> outline, core;
    for (int i = 0; i < sides; ++i) {
        const float a = -kPi / 2.f + 2.f * kPi * i / sides + (index >= 7 ? kPi / sides : 0.f);
        outline.push_back({centre.x + 25.f * std::cos(a), centre.y + 25.f * std::sin(a)});
        core.push_back({centre.x + 11.f * std::cos(a), centre.y + 11.f * std::sin(a)});
    }
    base.fillPolygon(outline, withAlpha(scaled(c, 0.25f), 0.95f));
    glow.polyline(outline, 2.5f, c, true);
    glow.fillPolygon(core, withAlpha(c, 0.85f));
    glow.textCentred(kCodes[index], 124, 33, 6.f, mix(c, art::kWhite, 0.5f));
    return composeNeon(base, glow, 4, 1.4f);
}

void writeMinigame(Output& out) {
    SpriteSheet sheet("minigame");
    sheet.add("spriteMinigameSlot.png", minigameSlot());
    std::vector<Canvas> codes;
    for (int i = 0; i < kMinigameCodes; ++i) codes.push_back(minigameCode(i));
    sheet.addNumbered("spriteMinigameCode", std::move(codes));
    sheet.write(out, art::kInterfaceFolder);
}

// ---- background.plist ----

/// One tile of the drifting background behind the map: exactly one map tile, so that the game's
/// moves by one tile width or height repeat without a seam.
Canvas backTile() {
    Canvas c(art::kTileWidth, art::kTileHeight);
    const Vec2 m{art::kTileWidth * 0.5f, art::kTileHeight * 0.5f};
    const std::vector<Vec2> d = isoDiamond(m);
    // Only the two upper edges: the neighbours draw the other two, so lines are never doubled.
    c.line(d[3], d[0], 1.f, withAlpha(art::kViolet, 0.55f));
    c.line(d[0], d[1], 1.f, withAlpha(art::kViolet, 0.55f));
    c.fillCircle(m, 1.5f, withAlpha(art::kCyan, 0.6f));
    return c;
}

void writeBackground(Output& out) {
    SpriteSheet sheet("background");
    sheet.add("spriteBackTile.png", backTile());
    sheet.write(out, art::kInterfaceFolder);
}

// ---- desktop.plist ----

Canvas roundedBar(int w, int h, Color c) {
    Canvas base(w + 4, h + 4), glow(w + 4, h + 4);
    const float r = std::min(w, h) * 0.5f;
    glow.fillRoundRect(2, 2, w + 2, h + 2, r, withAlpha(c, 0.9f));
    return composeNeon(base, glow, 2, 0.8f);
}

Canvas checkBox(bool on) {
    Canvas base(30, 30), glow(30, 30);
    base.fillRoundRect(3, 3, 27, 27, 3, withAlpha(art::kNight, 0.9f));
    glow.strokeRoundRect(3, 3, 27, 27, 3, 1.6f, art::kGreen);
    if (on) glow.fillRoundRect(8, 8, 22, 22, 2, art::kLightGreen);
    return composeNeon(base, glow, 3, 1.2f);
}

/// A square grid that repeats seamlessly (lines only on two edges).
Canvas mapBackgroundGrid() {
    Canvas c(128, 128);
    c.fillRect(0, 0, 128, 1, withAlpha(art::kGreen, 0.22f));
    c.fillRect(0, 0, 1, 128, withAlpha(art::kGreen, 0.22f));
    c.fillRect(0, 64, 128, 65, withAlpha(art::kGreen, 0.1f));
    c.fillRect(64, 0, 65, 128, withAlpha(art::kGreen, 0.1f));
    c.fillCircle({0.5f, 0.5f}, 2.f, withAlpha(art::kLightGreen, 0.5f));
    return c;
}

Canvas avatarRowButton(bool on) {
    Canvas base(480, 64), glow(480, 64);
    base.fillRoundRect(2, 2, 478, 62, 6, withAlpha(on ? art::kPanelLight : art::kPanel, 0.9f));
    glow.strokeRoundRect(2, 2, 478, 62, 6, on ? 2.f : 1.2f, on ? art::kNearWhite : art::kGreen);
    glow.fillRect(10, 14, 14, 50, on ? art::kLightGreen : withAlpha(art::kGreen, 0.6f));
    return composeNeon(base, glow, 3, 1.2f);
}

/// Mission icons: a folder-like tile with a distinct emblem per number. The jobs list tints its buttons
/// (green, near-white when selected, dimmed when locked), so the lines are drawn almost white: a
/// saturated hue would come out dark under the green tint and read as a locked mission.
Canvas missionIcon(int index) {
    Canvas base(144, 144), glow(144, 144);
    const Color c = hsv(0.33f + 0.07f * static_cast<float>(index), 0.12f, 1.f);
    base.fillPolygon({{10, 24}, {56, 24}, {66, 14}, {134, 14}, {134, 130}, {10, 130}}, withAlpha(art::kPanel, 0.95f));
    glow.polyline({{10, 24}, {56, 24}, {66, 14}, {134, 14}, {134, 130}, {10, 130}}, 2.f, c, true);
    const Vec2 m{72, 76};
    switch (index % 6) {
        case 0: glow.ring(m, 26, 3, c); glow.line(m, m + Vec2{18, -18}, 3, c); break;             // radar
        case 1: glow.fillPolygon({{72, 44}, {100, 100}, {44, 100}}, withAlpha(c, 0.8f)); break;      // warning
        case 2: for (int i = 0; i < 3; ++i) glow.fillRect(48, 52 + i * 18, 96, 62 + i * 18, c); break;  // server
        case 3: glow.strokeRoundRect(46, 60, 98, 104, 6, 3, c); glow.ring({72, 58}, 14, 3, c); break;  // lock
        case 4: glow.polyline({{44, 96}, {60, 70}, {76, 84}, {100, 50}}, 3, c); break;              // graph
        default: glow.ring(m, 12, 3, c); glow.ring(m, 28, 2, withAlpha(c, 0.6f)); break;             // target
    }
    glow.text(std::to_string(index + 1), 18, 108, 2.f, withAlpha(c, 0.8f));
    return composeNeon(base, glow, 4, 1.3f);
}

Canvas badge(bool ok) {
    Canvas base(40, 40), glow(40, 40);
    base.fillCircle({20, 20}, 17, withAlpha(art::kNight, 0.9f));
    const Color c = ok ? art::kLightGreen : art::kGold;
    glow.ring({20, 20}, 17, 1.6f, c);
    if (ok) {
        glow.polyline({{11, 21}, {18, 28}, {30, 13}}, 3.f, c);
    } else {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            const float a = -kPi / 2.f + i * kPi / 5.f, r = i % 2 ? 5.5f : 12.f;
            star.push_back({20 + r * std::cos(a), 20 + r * std::sin(a)});
        }
        glow.fillPolygon(star, c);
    }
    return composeNeon(base, glow, 3, 1.3f);
}

// ---- desktop hub art ----

/// The desktop's backdrop, stretched over the whole screen: deep navy, a cyan glow high in the middle
/// and a faint green one low on the left, darker towards the corners. Smooth only, so any stretch
/// reads well.
Canvas desktopBackdrop() {
    constexpr int w = 284, h = 160;
    Canvas c(w, h);
    c.fillGradientRect(0, 0, w, h, rgb(8, 16, 38), rgb(3, 7, 18));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w * 0.55f) / (w * 0.55f), dy = (y - h * 0.32f) / (h * 0.7f);
            const float cyan = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
            const float gx = (x - w * 0.12f) / (w * 0.4f), gy = (y - h * 0.9f) / (h * 0.5f);
            const float green = std::max(0.f, 1.f - std::sqrt(gx * gx + gy * gy));
            c.add(x, y, withAlpha(art::kCyan, 0.16f), cyan * cyan);
            c.add(x, y, withAlpha(art::kGreen, 0.10f), green * green);
            const float vx = (x - w * 0.5f) / (w * 0.5f), vy = (y - h * 0.5f) / (h * 0.5f);
            const float edge = std::min(1.f, std::max(0.f, (vx * vx + vy * vy - 0.55f) * 0.7f));
            c.blend(x, y, rgb(0, 0, 0, 0.6f), edge);
        }
    }
    return c;
}

/// The system's emblem for the status bar and the taskbar: a small hexagon with an eye.
Canvas desktopSystemLogo() {
    Canvas base(26, 26), glow(26, 26);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) {
        const float a = kPi / 6.f + i * kPi / 3.f;
        hex.push_back({13 + 10.5f * std::cos(a), 13 + 10.5f * std::sin(a)});
    }
    base.fillPolygon(hex, withAlpha(art::kNight, 0.9f));
    glow.polyline(hex, 1.6f, art::kCyan, true);
    glow.strokeEllipse({13, 13}, 6.f, 3.5f, 1.3f, art::kLightGreen);
    glow.fillCircle({13, 13}, 1.8f, art::kLightGreen);
    return composeNeon(base, glow, 2, 1.2f);
}

enum class DesktopIcon { Jobs, Mails, Wallpaper, Settings, Watch };

/// The emblem of a desktop application, drawn in `c` around the tile's middle `m`.
void desktopIconEmblem(Canvas& glow, DesktopIcon kind, Vec2 m, Color c) {
    switch (kind) {
        case DesktopIcon::Jobs:  // a briefcase
            glow.strokeRoundRect(m.x - 22, m.y - 12, m.x + 22, m.y + 18, 4, 2.4f, c);
            glow.strokeRoundRect(m.x - 8, m.y - 20, m.x + 8, m.y - 12, 2, 2.f, c);
            glow.line({m.x - 22, m.y + 2}, {m.x + 22, m.y + 2}, 1.6f, withAlpha(c, 0.8f));
            glow.fillRect(m.x - 3, m.y - 1, m.x + 3, m.y + 5, c);
            break;
        case DesktopIcon::Mails:  // an envelope
            glow.polyline({{m.x - 24, m.y - 15}, {m.x + 24, m.y - 15}, {m.x + 24, m.y + 15}, {m.x - 24, m.y + 15}},
                          2.4f, c, true);
            glow.polyline({{m.x - 24, m.y - 15}, {m.x, m.y + 4}, {m.x + 24, m.y - 15}}, 2.f, c);
            break;
        case DesktopIcon::Wallpaper:  // a small monitor showing a mountain line
            glow.strokeRoundRect(m.x - 24, m.y - 18, m.x + 24, m.y + 12, 3, 2.4f, c);
            glow.polyline({{m.x - 18, m.y + 6}, {m.x - 6, m.y - 6}, {m.x + 2, m.y + 1}, {m.x + 8, m.y - 9},
                           {m.x + 18, m.y + 6}},
                          1.8f, withAlpha(c, 0.85f));
            glow.line({m.x, m.y + 12}, {m.x, m.y + 19}, 2.2f, c);
            glow.line({m.x - 10, m.y + 20}, {m.x + 10, m.y + 20}, 2.2f, c);
            break;
        case DesktopIcon::Settings: {  // a gear
            std::vector<Vec2> teeth;
            for (int i = 0; i < 16; ++i) {
                const float a = i * kPi / 8.f, r = i % 2 ? 14.f : 19.f;
                teeth.push_back({m.x + r * std::cos(a), m.y + r * std::sin(a)});
            }
            glow.polyline(teeth, 2.2f, c, true);
            glow.ring(m, 6.f, 2.2f, c);
            break;
        }
        case DesktopIcon::Watch:  // a coin with the bitcoin B
            glow.ring(m, 19.f, 2.4f, c);
            glow.textCentred("B", m.x, m.y, 4.f, c);
            break;
    }
}

/// A desktop application icon: a rounded glass tile with a cyan rim and the application's emblem in the
/// terminal green; `pressed` lights the tile.
Canvas desktopIcon(DesktopIcon kind, bool pressed) {
    constexpr int w = 100, h = 92;
    Canvas base(w, h), glow(w, h);
    base.fillGradientRect(14, 8, 86, 80, withAlpha(pressed ? art::kPanelLight : art::kPanel, 0.95f),
                          withAlpha(art::kNight, 0.95f));
    glow.strokeRoundRect(14, 8, 86, 80, 12, pressed ? 2.4f : 1.6f,
                         pressed ? art::kPaleCyan : withAlpha(art::kCyan, 0.75f));
    glow.fillRect(26, 14, 74, 15.5f, withAlpha(art::kCyan, pressed ? 0.6f : 0.3f));  // the glass's reflection
    desktopIconEmblem(glow, kind, {50.f, 45.f}, pressed ? art::kLightGreen : art::kGreen);
    return composeNeon(base, glow, 4, pressed ? 1.6f : 1.2f);
}

void addDesktopHubFrames(SpriteSheet& sheet) {
    sheet.add("deskBackdrop.png", desktopBackdrop());
    sheet.add("deskSystemLogo.png", desktopSystemLogo());
    const std::pair<const char*, DesktopIcon> icons[] = {
        {"deskIconJobs", DesktopIcon::Jobs},
        {"deskIconMails", DesktopIcon::Mails},
        {"deskIconWallpaper", DesktopIcon::Wallpaper},
        {"deskIconSettings", DesktopIcon::Settings},
        {"deskIconWatch", DesktopIcon::Watch},
    };
    for (const auto& [name, kind] : icons) {
        sheet.add(std::string(name) + ".png", desktopIcon(kind, false));
        sheet.add(std::string(name) + "On.png", desktopIcon(kind, true));
    }
}

void writeDesktop(Output& out) {
    SpriteSheet sheet("desktop");
    sheet.add("scrollBarVertical.png", roundedBar(8, 64, art::kGreen));
    sheet.add("scrollBarHorizontal.png", roundedBar(64, 8, art::kGreen));
    sheet.add("checkBoxSmallObjectiveOff.png", checkBox(false));
    sheet.add("checkBoxSmallObjectiveOn.png", checkBox(true));
    sheet.add("mapBackgroundGrid.png", mapBackgroundGrid());
    sheet.add("buttonAvatarSelectorOff.png", avatarRowButton(false));
    sheet.add("buttonAvatarSelectorOn.png", avatarRowButton(true));
    std::vector<Canvas> icons;
    for (int i = 0; i < kMissionIcons; ++i) icons.push_back(missionIcon(i));
    sheet.addNumbered("missionIcon", std::move(icons));
    sheet.add("iconChallenges.png", badge(false));
    sheet.add("iconMissionOK.png", badge(true));
    addDesktopHubFrames(sheet);
    sheet.write(out, art::kInterfaceFolder);
}

// ---- map.plist ----

Canvas levelSelector() {
    Canvas base(150, 90), glow(150, 90);
    glow.strokeEllipse({75, 45}, 62, 31, 2.5f, art::kLightGreen);
    glow.strokeEllipse({75, 45}, 52, 26, 1.2f, withAlpha(art::kGreen, 0.7f));
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2.f + kPi / 4.f;
        const Vec2 p{75 + 66 * std::cos(a), 45 + 33 * std::sin(a)};
        glow.fillCircle(p, 3.f, art::kNearWhite);
    }
    return composeNeon(base, glow, 4, 1.4f);
}

/// Devices of the network map: a small isometric machine per kind on a glowing pad.
Canvas deviceIcon(int index) {
    Canvas base(128, 128), glow(128, 128);
    const Vec2 g{64, 100};
    const Color edge = hsv(0.33f + 0.09f * static_cast<float>(index), 0.65f, 1.f);
    const Color body = rgb(22, 34, 40);
    glow.polyline(isoDiamond(g, 0.62f), 1.4f, withAlpha(edge, 0.6f), true);
    switch (index % 6) {
        case 0: isoBox(base, glow, g, 0.2f, 0.2f, 64, body, edge); break;                     // server tower
        case 1: isoBox(base, glow, g, 0.3f, 0.22f, 8, body, edge);                           // laptop
                isoBox(base, glow, isoPoint(g, 0.f, -0.2f), 0.3f, 0.02f, 36, body, edge); break;
        case 2: isoBox(base, glow, g, 0.08f, 0.14f, 44, body, edge); break;                  // phone
        case 3: isoBox(base, glow, g, 0.3f, 0.2f, 14, body, edge);                           // router
                glow.line(g + Vec2{-20, -14}, g + Vec2{-26, -48}, 2, edge);
                glow.line(g + Vec2{20, -14}, g + Vec2{26, -48}, 2, edge); break;
        case 4: isoBox(base, glow, g, 0.22f, 0.22f, 48, body, edge);                         // ATM / kiosk
                glow.fillRect(g.x + 4, g.y - 40, g.x + 20, g.y - 30, edge); break;
        default: isoBox(base, glow, g, 0.28f, 0.28f, 30, body, edge);                        // database
                 glow.strokeEllipse(g + Vec2{0, -46}, 26, 10, 1.6f, edge); break;
    }
    // No number on the picture: beside a device on the network map it read as a count or a level.
    return composeNeon(base, glow, 4, 1.3f);
}

Canvas challengeBox(bool fill) {
    Canvas base(22, 22), glow(22, 22);
    base.fillRect(3, 3, 19, 19, withAlpha(art::kNight, 0.9f));
    glow.polyline({{3, 3}, {19, 3}, {19, 19}, {3, 19}}, 1.4f, art::kGreen, true);
    if (fill) glow.fillRect(6, 6, 16, 16, art::kLightGreen);
    return composeNeon(base, glow, 2, 1.2f);
}

/// Half a cable piece of the network map's cable animation ("mapPath.csb"): the line from the middle of
/// a tile's edge to its centre (36 points on the 128 x 64 grid), drawn along x from the frame's left edge.
Canvas cableHalf() {
    Canvas base(40, 12), glow(40, 12);
    base.line({0.f, 6.f}, {38.f, 6.f}, 11.f, rgb(10, 30, 52));
    glow.line({0.f, 6.f}, {38.f, 6.f}, 3.2f, art::kCyan);
    glow.line({0.f, 6.f}, {38.f, 6.f}, 1.f, withAlpha(art::kWhite, 0.5f));
    return composeNeon(base, glow, 3, 1.4f);
}

void writeMap(Output& out) {
    SpriteSheet sheet("map");
    sheet.add("mapLevelSelector.png", levelSelector());
    std::vector<Canvas> devices;
    for (int i = 0; i < kDeviceIcons; ++i) devices.push_back(deviceIcon(i));
    sheet.addNumbered("mapObject", std::move(devices));
    sheet.add("challengeBoxBack.png", challengeBox(false));
    sheet.add("challengeBoxFill.png", challengeBox(true));
    sheet.add("mapCableHalf.png", cableHalf());
    sheet.write(out, art::kInterfaceFolder);
}

// ---- mailSprites.plist and desktops.plist ----

/// The promotion picture of the mail window: the title of the promoted game over a neon skyline.
Canvas mailPromotion() {
    Canvas base(400, 220), glow(400, 220);
    base.fillGradientRect(0, 0, 400, 220, rgb(30, 8, 50), rgb(6, 10, 22));
    Rng rng(Rng::seedFrom("skyline"));
    for (float x = 0; x < 400;) {
        const float w = rng.range(18, 44), h = rng.range(40, 120);
        base.fillRect(x, 220 - h, x + w - 3, 220, rgb(12, 14, 28));
        glow.fillRect(x, 220 - h, x + w - 3, 222 - h, withAlpha(art::kMagenta, 0.7f));
        x += w;
    }
    glow.textCentred("TOLVANE", 200, 70, 6.f, art::kCyan);
    glow.textCentred("OUT NOW", 200, 118, 3.f, art::kMagenta);
    glow.strokeRoundRect(2, 2, 398, 218, 6, 2, art::kViolet);
    return composeNeon(base, glow, 5, 1.5f);
}

Canvas mailRow(bool selected) {
    Canvas base(380, 64), glow(380, 64);
    base.fillRect(2, 2, 378, 62, withAlpha(selected ? art::kPanelLight : art::kPanel, 0.9f));
    glow.polyline({{2, 2}, {378, 2}, {378, 62}, {2, 62}}, selected ? 2.f : 1.f,
                  selected ? art::kNearWhite : withAlpha(art::kGreen, 0.7f), true);
    glow.polyline({{14, 18}, {40, 18}, {40, 46}, {14, 46}}, 1.2f, art::kGreen, true);
    glow.polyline({{14, 18}, {27, 32}, {40, 18}}, 1.2f, art::kGreen);
    return composeNeon(base, glow, 3, 1.1f);
}

void writeMail(Output& out) {
    SpriteSheet sheet("mailSprites");
    sheet.add("spriteMailTolvane.png", mailPromotion());
    sheet.add("deskMailEmpty.png", mailRow(false));
    sheet.add("deskMailSelector.png", mailRow(true));
    sheet.write(out, art::kInterfaceFolder);
}

Canvas atmLogo() {
    Canvas base(220, 110), glow(220, 110);
    base.fillRoundRect(4, 4, 216, 106, 14, rgb(10, 26, 44));
    glow.strokeRoundRect(4, 4, 216, 106, 14, 2.f, art::kGold);
    glow.ring({46, 55}, 26, 4, art::kGold);
    glow.textCentred("$", 46, 56, 4.f, art::kGold);
    glow.text("BANK", 86, 34, 4.f, art::kNearWhite);
    glow.text("NOVA", 86, 68, 3.f, art::kGold);
    return composeNeon(base, glow, 4, 1.3f);
}

// The fake tool's bar is cut from the right as it fills, so it is opaque to its edges: the packer keeps
// its whole rectangle and the cut starts at its left edge.
constexpr int kProgressBarWidth = 552, kProgressBarHeight = 24;

Canvas progressBar() {
    Canvas bar(kProgressBarWidth, kProgressBarHeight);
    bar.fillGradientRect(0, 0, kProgressBarWidth, kProgressBarHeight, art::kLightGreen, rgb(8, 120, 60));
    for (int x = 12; x < kProgressBarWidth; x += 24) bar.fillRect(float(x), 0, float(x + 3), kProgressBarHeight, rgb(6, 70, 38));
    return bar;
}

Canvas progressTrack() {
    Canvas track(kProgressBarWidth + 8, kProgressBarHeight + 8);
    track.fillRect(0, 0, float(track.width()), float(track.height()), rgb(2, 20, 12));
    track.strokeRoundRect(1, 1, float(track.width() - 1), float(track.height() - 1), 2, 1.5f, art::kGreen);
    return track;
}

/// The client's bank, which the ATM episode's rewrite puts on the machine.
Canvas atmLogoNew() {
    Canvas base(220, 110), glow(220, 110);
    base.fillRoundRect(4, 4, 216, 106, 14, rgb(30, 8, 40));
    glow.strokeRoundRect(4, 4, 216, 106, 14, 2.f, art::kMagenta);
    glow.fillPolygon({{26, 80}, {46, 26}, {66, 80}}, withAlpha(art::kMagenta, 0.8f));
    glow.text("KRONA", 80, 34, 4.f, art::kNearWhite);
    glow.text("BANK", 80, 68, 3.f, art::kMagenta);
    return composeNeon(base, glow, 4, 1.3f);
}

/// The app store's featured game before the rewrite: a bright farming game.
Canvas featuredGame() {
    Canvas base(400, 220), glow(400, 220);
    base.fillGradientRect(2, 2, 398, 218, rgb(120, 200, 255), rgb(90, 190, 90));
    // The sun keeps to the top-right corner, above the title: over it, it hid the last letters.
    base.fillCircle({364, 28}, 18, rgb(255, 230, 120));
    for (int i = 0; i < 5; ++i) base.fillRect(30.f + 70.f * i, 150, 80.f + 70.f * i, 200, rgb(150, 100, 50));
    glow.textCentred("SUNNY FARM", 200, 70, 5.f, art::kWhite);
    glow.textCentred("GAME OF THE WEEK", 200, 118, 2.5f, rgb(255, 250, 200));
    glow.strokeRoundRect(2, 2, 398, 218, 6, 2, art::kWhite);
    return composeNeon(base, glow, 3, 1.1f);
}

/// A mugshot for the police database: a head and shoulders on a height chart.
Canvas mugshot(Color skin, Color hair, bool beard) {
    Canvas base(160, 200), glow(160, 200);
    base.fillRect(0, 0, 160, 200, rgb(200, 204, 210));
    for (int y = 20; y < 200; y += 30) base.fillRect(0, float(y), 160, float(y + 1), rgb(120, 124, 130));
    base.fillEllipse({80, 200}, 70, 50, rgb(40, 50, 70));
    base.fillEllipse({80, 95}, 38, 48, skin);
    base.fillEllipse({80, 58}, 40, 20, hair);
    if (beard) base.fillEllipse({80, 128}, 28, 16, hair);
    base.fillCircle({66, 92}, 4, rgb(20, 20, 20));
    base.fillCircle({94, 92}, 4, rgb(20, 20, 20));
    glow.strokeRoundRect(1, 1, 159, 199, 2, 2, art::kNearWhite);
    return composeNeon(base, glow, 2, 1.f);
}

void writeDesktops(Output& out) {
    SpriteSheet sheet("desktops");
    sheet.add("deskATMLogo.png", atmLogo());
    sheet.add("deskProgressBar.png", progressBar());
    sheet.add("deskProgressTrack.png", progressTrack());
    sheet.add("deskATMLogoNew.png", atmLogoNew());
    sheet.add("deskAppGame1.png", featuredGame());
    sheet.add("deskAppTolvane.png", mailPromotion());
    sheet.add("deskPhotoSuspect.png", mugshot(rgb(224, 182, 150), rgb(60, 40, 30), true));
    sheet.add("deskPhotoStranger.png", mugshot(rgb(170, 120, 90), rgb(20, 20, 24), false));
    addVictimDesktopFrames(sheet);
    sheet.write(out, art::kInterfaceFolder);
}

}  // namespace

void generateInterfaceSheets(Output& out) {
    writeHub(out);
    writeHud(out);
    writeMinigame(out);
    writeBackground(out);
    writeDesktop(out);
    writeMap(out);
    writeMail(out);
    writeDesktops(out);
}

}  // namespace assetgen
