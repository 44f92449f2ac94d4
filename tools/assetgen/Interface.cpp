// The interface sheets: "hub", "HUD", "minigame", "background", "desktop", "map", "mailSprites"
// and "desktops". Flat neon panels in the desktop green and the level's violet and cyan.
//
// Frames whose sheet the game does not name are put where the screen that shows them already
// loads a sheet: the mission icons and badges and the avatar row buttons in "desktop" (the jobs and
// avatar screens carry its scroll bar), the device icons and challenge boxes in "map" (a device
// loads "map" and "desktop"), the mail list buttons in "mailSprites" (the mail window loads it).

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Iso.h"
#include "Output.h"
#include "SpriteSheet.h"
#include "Sprites.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kMinigameCodes = 14;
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
/// a corner bracket and a vignette, in grey so that the game's violet tint colours it.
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
    c.text("TACTICAL", 16, 140, 1.f, withAlpha(art::kWhite, 0.6f));
    return c;
}

void writeHud(Output& out) {
    SpriteSheet sheet("HUD");
    sheet.add("spriteHUDAlertBarBack.png", alertSegment(false));
    sheet.add("spriteHUDAlertBarFill.png", alertSegment(true));
    sheet.add("spriteTacScreen.png", tacticalScreen());
    sheet.write(out, art::kInterfaceFolder);
}

// ---- minigame.plist ----

Canvas minigameSlot() {
    Canvas base(224, 88), glow(224, 88);
    base.fillRoundRect(3, 3, 221, 85, 8, withAlpha(art::kPanel, 0.9f));
    glow.strokeRoundRect(3, 3, 221, 85, 8, 1.6f, art::kGreen);
    glow.polyline({{3, 24}, {3, 3}, {24, 3}}, 3.f, art::kLightGreen);
    glow.polyline({{200, 85}, {221, 85}, {221, 64}}, 3.f, art::kLightGreen);
    return composeNeon(base, glow, 4, 1.3f);
}

/// The 14 code symbols: each its own colour, outline and hex pair, so that matching reads at a glance.
Canvas minigameCode(int index) {
    static const char* kCodes[kMinigameCodes] = {"A3", "F0", "7E", "C9", "1B", "D4", "88",
                                                 "E2", "5F", "09", "B7", "6C", "2D", "4A"};
    Canvas base(72, 72), glow(72, 72);
    const Color c = hsv(static_cast<float>(index) / kMinigameCodes, 0.75f, 1.f);
    const Vec2 centre{36, 36};
    const int sides = 3 + index % 4;  // triangle, square, pentagon, hexagon
    std::vector<Vec2> outline;
    for (int i = 0; i < sides; ++i) {
        const float a = -kPi / 2.f + 2.f * kPi * i / sides + (index >= 7 ? kPi / sides : 0.f);
        outline.push_back({centre.x + 30.f * std::cos(a), centre.y + 30.f * std::sin(a)});
    }
    base.fillPolygon(outline, withAlpha(art::kNight, 0.85f));
    glow.polyline(outline, 2.f, c, true);
    glow.textCentred(kCodes[index], 36, 37, 3.f, c);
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

/// Mission icons: a folder-like tile with a distinct emblem per number.
Canvas missionIcon(int index) {
    Canvas base(144, 144), glow(144, 144);
    const Color c = hsv(0.33f + 0.5f * static_cast<float>(index % 2) + 0.07f * static_cast<float>(index / 2), 0.7f, 1.f);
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
    glow.text(std::to_string(index + 1), 8, 8, 2.f, withAlpha(edge, 0.7f));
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

void writeDesktops(Output& out) {
    SpriteSheet sheet("desktops");
    sheet.add("deskATMLogo.png", atmLogo());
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
