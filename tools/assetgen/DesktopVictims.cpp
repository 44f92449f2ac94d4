// The victims' screens are ordinary consumer software, not the player's neon terminal: flat shapes,
// soft colours, a little shading. Every picture here is textless, so the screens' words stay in the
// string tables and read in every language.

#include "DesktopVictims.h"

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "SpriteSheet.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// These counts drive the loops in addVictimDesktopFrames, which pass indexes from 1 up to and
// including the count. kPopups and kPhonePhotos also size the colour and scene tables, so raising
// one needs a new table entry. Raising kRpgItems needs a new case in rpgItem, or the extra item
// falls to the default and repeats the amulet.
constexpr int kRpgItems = 9;
constexpr int kPopups = 7;
constexpr int kSpamProducts = 3;
constexpr int kPhonePhotos = 6;

// Sizes of the families of frames.
constexpr int kItemSize = 72;
// The companion, photo and pop-up drawings mix these sizes with literal pixel positions, so
// changing a size here does not rescale the figures drawn inside the frame.
constexpr int kCompanionSize = 96;
constexpr int kPhotoW = 260, kPhotoH = 170;
constexpr int kPhonePhotoW = 300, kPhonePhotoH = 300;
constexpr int kPopupW = 280, kPopupH = 180;

// Factors below 1 give the darker tones for hoods, soles and mountains; popup passes 1.6 to get a
// lighter tint of its background.
Color shade(Color c, float b) { return scaled(c, b); }

// Takes the outer edges of the box and moves the path in by half the stroke width, so a stroke
// centred on the path stays inside the box. With width 6 on a 260 px wide photo the path runs from
// x = 3 to x = 257.
void strokeBox(Canvas& c, float x0, float y0, float x1, float y1, float width, Color colour) {
    c.strokeRoundRect(x0 + width / 2, y0 + width / 2, x1 - width / 2, y1 - width / 2, 0.f, width, colour);
}

// Returns the ten corners of a five-pointed star around `m`, alternating between the outer and the
// inner radius. The first corner is not repeated at the end, so a caller that outlines the star
// has to close it, as star() does.
std::vector<Vec2> starPoints(Vec2 m, float outer, float inner) {
    std::vector<Vec2> points;
    for (int k = 0; k < 10; ++k) {
        const float r = (k % 2 == 0) ? outer : inner;
        // Corners are 36 degrees apart, starting at -90 degrees, which is straight up because y
        // grows downwards. For centre (22, 23) and radii 20 and 8.5 the first corner is (22, 3)
        // and the second about (27, 16.1).
        const float a = -kPi / 2.f + k * kPi / 5.f;
        points.push_back({m.x + r * std::cos(a), m.y + r * std::sin(a)});
    }
    return points;
}

// ---- the RPG character sheet ----

/// A framed slot of the inventory grid behind each item.
Canvas itemSlot() {
    Canvas c(kItemSize, kItemSize);
    c.fillRoundRect(2, 2, kItemSize - 2, kItemSize - 2, 8, rgb(44, 32, 22));
    c.strokeRoundRect(2, 2, kItemSize - 2, kItemSize - 2, 8, 2.f, rgb(196, 150, 70));
    return c;
}

// Draws item `index` (1 to 9) over a fresh slot, so the slot is part of the item's frame. The
// amulet is the default case: it serves 9 and would also serve an index outside the range.
Canvas rpgItem(int index) {
    Canvas c = itemSlot();
    const Vec2 m{kItemSize / 2.f, kItemSize / 2.f};
    const Color steel = rgb(200, 210, 222), wood = rgb(150, 98, 52), gold = rgb(240, 196, 70);
    switch (index) {
        case 1:  // sword
            c.line({20, 52}, {50, 18}, 6, steel);
            c.line({18, 40}, {32, 54}, 5, gold);
            c.line({14, 58}, {22, 50}, 5, wood);
            break;
        case 2:  // longbow
            // The bow is a whole ellipse outline whose right half is then painted over with the
            // slot's own fill colour, leaving the left arc. The rectangle must keep the colour
            // used in itemSlot, and the string and arrow must come after it or they would be
            // erased too.
            c.strokeEllipse({30, m.y}, 14, 26, 4, wood);
            c.fillRect(30, 8, 46, 64, rgb(44, 32, 22));
            c.line({30, 10}, {30, 62}, 1.5f, rgb(240, 240, 230));
            c.line({22, 36}, {56, 36}, 2, steel);
            break;
        case 3:  // quiver of arrows
            c.fillRoundRect(24, 26, 46, 62, 5, rgb(120, 60, 40));
            // The shafts spread out like a fan: they leave the quiver 7 px apart (x = 28, 35, 42)
            // and end 9 px apart (x = 24, 33, 42). The next loop repeats the end formula to put a
            // red tip on each shaft, so change both together.
            for (int k = 0; k < 3; ++k) c.line({28.f + 7 * k, 28}, {24.f + 9 * k, 10}, 2, wood);
            for (int k = 0; k < 3; ++k) c.fillCircle({24.f + 9 * k, 10}, 3, rgb(230, 60, 60));
            break;
        case 4:  // helmet
            c.fillEllipse({m.x, 40}, 22, 20, steel);
            c.fillRect(14, 40, 58, 54, steel);
            c.fillRect(24, 38, 48, 44, rgb(40, 40, 50));
            c.line({m.x, 18}, {m.x, 54}, 3, gold);
            break;
        case 5:  // shield
            c.fillPolygon({{16, 16}, {56, 16}, {54, 42}, {36, 60}, {18, 42}}, rgb(60, 90, 170));
            c.line({36, 18}, {36, 56}, 4, gold);
            c.line({18, 30}, {54, 30}, 4, gold);
            break;
        case 6:  // ring
            c.ring({m.x, 42}, 14, 5, gold);
            c.fillCircle({m.x, 26}, 7, rgb(80, 220, 160));
            break;
        case 7:  // potion
            c.fillCircle({m.x, 44}, 16, rgb(200, 40, 70));
            // The glass neck reaches 2 px into the round body, whose top is at y = 28, so no gap
            // shows between them. The stopper is drawn afterwards and covers the neck's upper
            // edge.
            c.fillRect(30, 16, 42, 30, rgb(180, 200, 220, 0.8f));
            c.fillRect(28, 12, 44, 18, wood);
            c.fillCircle({30, 40}, 4, rgb(255, 160, 170));
            break;
        case 8:  // boots
            c.fillRect(18, 18, 32, 50, wood);
            c.fillRoundRect(18, 44, 40, 56, 4, shade(wood, 0.7f));
            c.fillRect(40, 22, 54, 50, wood);
            c.fillRoundRect(40, 44, 62, 56, 4, shade(wood, 0.7f));
            break;
        default:  // amulet
            c.line({20, 14}, {36, 40}, 2, gold);
            c.line({52, 14}, {36, 40}, 2, gold);
            c.fillPolygon({{36, 32}, {48, 46}, {36, 60}, {24, 46}}, rgb(70, 140, 240));
            c.fillCircle({33, 44}, 3, rgb(200, 230, 255));
            break;
    }
    return c;
}

/// The hooded archer of the character sheet.
Canvas rpgArcher() {
    Canvas c(220, 280);
    c.fillGradientRect(0, 0, 220, 280, rgb(70, 100, 70), rgb(30, 44, 30));
    c.fillCircle({180, 40}, 22, rgb(250, 236, 180, 0.8f));
    const Color cloak = rgb(40, 110, 60), skin = rgb(232, 190, 150);
    c.fillPolygon({{110, 40}, {160, 110}, {178, 280}, {42, 280}, {60, 110}}, cloak);
    // This darker ellipse is larger than the face painted over it, by 10 px at the sides and 12 px
    // above the centre line's radius, and the rim that stays visible reads as the inside of the
    // hood.
    c.fillEllipse({110, 96}, 30, 36, shade(cloak, 0.7f));
    c.fillEllipse({110, 104}, 20, 24, skin);
    c.fillCircle({102, 100}, 3, rgb(40, 30, 20));
    c.fillCircle({118, 100}, 3, rgb(40, 30, 20));
    c.fillRect(70, 170, 150, 180, rgb(120, 80, 40));
    c.strokeEllipse({40, 170}, 20, 90, 5, rgb(150, 98, 52));
    c.line({40, 80}, {40, 260}, 1.5f, rgb(240, 240, 230));
    // The frame goes on last because the cloak runs down to the bottom edge of the canvas and
    // would otherwise cover it.
    strokeBox(c, 0, 0, 220, 280, 4, rgb(196, 150, 70));
    return c;
}

// Index 1 is the wolf and anything else is the mage; the caller passes 1 and 2. The portrait is
// round, and the corners of the square canvas outside the disc stay unpainted.
Canvas rpgCompanion(int index) {
    Canvas c(kCompanionSize, kCompanionSize);
    const Vec2 m{48, 52};
    c.fillCircle({48, 48}, 46, rgb(44, 32, 22));
    c.ring({48, 48}, 45, 3, rgb(196, 150, 70));
    if (index == 1) {  // a grey wolf
        const Color fur = rgb(150, 156, 170);
        // The ears are painted before the head so that the head's ellipse hides their inner
        // corners and just the tips stick out.
        c.fillPolygon({{22, 20}, {38, 36}, {24, 44}}, fur);
        c.fillPolygon({{74, 20}, {58, 36}, {72, 44}}, fur);
        c.fillEllipse(m, 26, 22, fur);
        c.fillEllipse({48, 66}, 12, 10, rgb(220, 222, 228));
        c.fillCircle({48, 62}, 4, rgb(30, 30, 36));
        c.fillCircle({38, 48}, 3, rgb(250, 200, 60));
        c.fillCircle({58, 48}, 3, rgb(250, 200, 60));
    } else {  // a little mage
        // The hat comes first: the face, whose top is at y = 40, overlaps the brim at y = 42, and
        // the beard then overlaps the chin.
        c.fillPolygon({{48, 6}, {70, 42}, {26, 42}}, rgb(110, 70, 190));
        c.fillEllipse({48, 58}, 18, 18, rgb(236, 200, 160));
        c.fillEllipse({48, 80}, 16, 10, rgb(230, 230, 236));
        c.fillCircle({41, 56}, 2.5f, rgb(40, 30, 20));
        c.fillCircle({55, 56}, 2.5f, rgb(40, 30, 20));
        c.fillCircle({48, 10}, 4, rgb(250, 220, 90));
    }
    return c;
}

// ---- photographs (the RPG's screenshots, the spammer's and the phone's pictures) ----

struct Scene {
    // `ground` colours the strip below the horizon and, darkened, the mountains. When `water` is
    // set the strip turns a fixed blue, so `ground` then matters just for mountains.
    Color skyTop, skyBottom, ground;
    bool sun, mountains, water;
};

// Paints a backdrop from back to front: sky, sun, mountains, then ground or sea. Positions are
// fractions of the size, so the same scene code fits both the 260 x 170 and the 300 x 300 photos;
// callers add their subject on top and the white frame last.
Canvas landscape(int w, int h, const Scene& s) {
    Canvas c(w, h);
    const float horizon = h * 0.62f;
    // The sky runs one pixel past the horizon. At height 170 the horizon falls at 105.4, and
    // without the overlap the row shared by sky and ground could let the empty canvas show
    // through.
    c.fillGradientRect(0, 0, w, horizon + 1, s.skyTop, s.skyBottom);
    if (s.sun) c.fillCircle({w * 0.72f, h * 0.3f}, h * 0.11f, rgb(255, 236, 170));
    if (s.mountains) {
        c.fillPolygon({{0, horizon}, {w * 0.25f, h * 0.28f}, {w * 0.5f, horizon}}, shade(s.ground, 0.7f));
        c.fillPolygon({{w * 0.3f, horizon}, {w * 0.6f, h * 0.2f}, {w * 1.f, horizon}}, shade(s.ground, 0.55f));
        // The snow cap shares the second mountain's summit at (0.6 w, 0.2 h), and its lower
        // corners lie close to that mountain's slopes. Move the summit and the cap has to move
        // with it.
        c.fillPolygon({{w * 0.52f, h * 0.3f}, {w * 0.6f, h * 0.2f}, {w * 0.68f, h * 0.3f}}, rgb(240, 244, 250));
    }
    c.fillRect(0, horizon, w, h, s.water ? rgb(40, 110, 170) : s.ground);
    // Five short wave strokes, each a tenth of the width long, start 0.17 w apart. `k % 3`
    // staggers them in depth: 14, 23, 32, 14 and 23 px below the horizon.
    if (s.water)
        for (int k = 0; k < 5; ++k)
            c.line({w * 0.1f + k * w * 0.17f, horizon + 14.f + 9 * (k % 3)},
                   {w * 0.2f + k * w * 0.17f, horizon + 14.f + 9 * (k % 3)}, 2, rgb(150, 200, 240));
    return c;
}

// Covers the outer 6 px of the picture, so it has to be called after the subject is drawn.
void framePhoto(Canvas& c) { strokeBox(c, 0, 0, c.width(), c.height(), 6, rgb(250, 250, 250)); }

// Index 1 is the sunny meadow with the archer and index 2 the dark hills with the dragon. The
// backdrop and the subject are chosen by separate tests on `index`, so a third screenshot needs
// both extended.
Canvas rpgScreenshot(int index) {
    Canvas c = landscape(kPhotoW, kPhotoH,
                         index == 1 ? Scene{rgb(90, 150, 230), rgb(200, 230, 250), rgb(70, 140, 60), true, true, false}
                                    : Scene{rgb(30, 20, 40), rgb(90, 50, 60), rgb(60, 50, 50), false, true, false});
    if (index == 2) {  // a dragon over the dark hills
        c.fillEllipse({130, 60}, 34, 12, rgb(170, 40, 40));
        c.fillPolygon({{110, 56}, {130, 16}, {146, 56}}, rgb(140, 30, 30));
        c.fillCircle({168, 54}, 9, rgb(170, 40, 40));
    } else {  // a tiny archer on the meadow
        c.fillRect(60, 110, 66, 128, rgb(40, 110, 60));
        c.fillCircle({63, 106}, 4, rgb(232, 190, 150));
    }
    framePhoto(c);
    return c;
}

// `index` must be from 1 to kPhonePhotos, because it picks `scenes[index - 1]` without a check.
// The table's order must match the cases below; photos 1 and 3 have no case because the landscape
// is the whole picture.
Canvas phonePhoto(int index) {
    const Scene scenes[kPhonePhotos] = {
        {rgb(250, 130, 70), rgb(255, 210, 120), rgb(40, 30, 40), true, false, true},    // sunset over the sea
        {rgb(230, 220, 210), rgb(240, 232, 224), rgb(170, 120, 90), false, false, false},  // the cat on the sofa
        {rgb(90, 150, 230), rgb(200, 230, 250), rgb(70, 140, 60), true, true, false},   // mountains
        {rgb(10, 14, 40), rgb(40, 40, 90), rgb(20, 20, 30), false, false, false},       // city at night
        {rgb(250, 240, 220), rgb(250, 240, 220), rgb(200, 160, 110), false, false, false},  // a pizza
        {rgb(140, 200, 250), rgb(210, 240, 255), rgb(90, 170, 70), true, false, false},   // the dog in the park
    };
    Canvas c = landscape(kPhonePhotoW, kPhonePhotoH, scenes[index - 1]);
    switch (index) {
        case 2:  // cat
            c.fillEllipse({150, 210}, 70, 44, rgb(90, 90, 96));
            c.fillCircle({200, 160}, 34, rgb(90, 90, 96));
            c.fillPolygon({{176, 140}, {184, 108}, {200, 132}}, rgb(90, 90, 96));
            c.fillPolygon({{200, 132}, {216, 108}, {224, 140}}, rgb(90, 90, 96));
            c.fillCircle({190, 158}, 5, rgb(180, 230, 90));
            c.fillCircle({212, 158}, 5, rgb(180, 230, 90));
            break;
        case 4:  // city lights
            for (int k = 0; k < 7; ++k) {
                // Buildings are 36 px wide on a 42 px step, leaving 6 px gaps; the last one ends
                // at x = 298. `(k * 5) % 4` gives 0, 1, 2, 3, 0, 1, 2, so the roofs sit at y = 90,
                // 127, 164, 201, 90, 127 and 164.
                const float x = 10.f + k * 42.f, top = 90.f + 37.f * ((k * 5) % 4);
                c.fillRect(x, top, x + 36, 300, rgb(30, 34, 60));
                // Windows are lit by arithmetic rather than by chance, so the pattern is the same
                // in each run. A remainder of 0 gives a dim window: in the first building y = 100
                // and 122 are bright (remainders 1 and 2) and y = 144 is dim (remainder 0).
                for (float y = top + 10; y < 280; y += 22)
                    c.fillRect(x + 8, y, x + 16, y + 8, rgb(255, 220, 120, (k + static_cast<int>(y)) % 3 ? 1.f : 0.2f));
            }
            break;
        case 5:  // pizza
            c.fillCircle({150, 150}, 110, rgb(220, 160, 80));
            c.fillCircle({150, 150}, 96, rgb(210, 60, 40));
            // Eight large slices sit 56 px from the centre. The small pieces form an inner ring at
            // 26 px, turned by 0.4 radians, about half of the 45 degree step, so they fall between
            // the large ones.
            for (int k = 0; k < 8; ++k) {
                const float a = k * kPi / 4.f;
                c.fillCircle({150 + 56 * std::cos(a), 150 + 56 * std::sin(a)}, 14, rgb(180, 30, 40));
                c.fillCircle({150 + 26 * std::cos(a + 0.4f), 150 + 26 * std::sin(a + 0.4f)}, 8, rgb(250, 230, 160));
            }
            break;
        case 6:  // dog
            c.fillEllipse({140, 230}, 60, 30, rgb(200, 150, 90));
            c.fillCircle({196, 196}, 28, rgb(200, 150, 90));
            c.fillEllipse({180, 186}, 10, 22, rgb(150, 100, 60));
            c.fillCircle({206, 192}, 4, rgb(30, 30, 30));
            c.fillCircle({222, 202}, 6, rgb(30, 30, 30));
            // The legs start inside the body's ellipse and share its colour, so their upper ends
            // merge with it.
            c.fillRect(96, 240, 108, 270, rgb(200, 150, 90));
            c.fillRect(170, 240, 182, 270, rgb(200, 150, 90));
            break;
        default:
            break;
    }
    framePhoto(c);
    return c;
}

// Index 1 puts a yacht on the sea, anything else a car on grey ground. The horizon is at about y =
// 105, so the hull (y 112 to 126) and the car's wheels (y 118 to 146) lie below it.
Canvas spamPhoto(int index) {
    Canvas c = landscape(kPhotoW, kPhotoH,
                         index == 1 ? Scene{rgb(60, 170, 240), rgb(190, 235, 255), rgb(240, 220, 160), true, false, true}
                                    : Scene{rgb(120, 140, 170), rgb(200, 210, 220), rgb(80, 80, 90), false, false, false});
    if (index == 1) {  // a yacht at sea
        c.fillPolygon({{80, 112}, {200, 112}, {186, 126}, {94, 126}}, rgb(250, 250, 250));
        c.fillPolygon({{140, 40}, {140, 108}, {186, 108}}, rgb(245, 245, 240));
        c.line({140, 40}, {140, 112}, 2, rgb(90, 90, 90));
    } else {  // a red sports car on the road
        c.fillRoundRect(50, 100, 210, 130, 12, rgb(210, 30, 40));
        c.fillPolygon({{90, 100}, {110, 80}, {160, 80}, {180, 100}}, rgb(180, 20, 30));
        // The glass is a smaller shape inside the cabin; the darker red left around it forms the
        // roof and pillars.
        c.fillPolygon({{100, 98}, {114, 84}, {156, 84}, {170, 98}}, rgb(170, 210, 240));
        c.fillCircle({88, 132}, 14, rgb(30, 30, 30));
        c.fillCircle({176, 132}, 14, rgb(30, 30, 30));
    }
    framePhoto(c);
    return c;
}

// ---- the review site ----

Canvas star(bool full) {
    Canvas c(44, 44);
    // The centre is one pixel below the middle of the canvas because a star reaches further up
    // than down: with radius 20 it spans y = 3 to about 39. Both variants use the same corners, so
    // a full star covers an empty one exactly.
    const std::vector<Vec2> points = starPoints({22, 23}, 20, 8.5f);
    if (full) c.fillPolygon(points, rgb(255, 196, 40));
    c.polyline(points, 2.5f, full ? rgb(220, 150, 20) : rgb(150, 150, 160), true);
    return c;
}

/// The reviewed game's box: a knight's silhouette under a castle.
Canvas reviewCover() {
    Canvas c(180, 240);
    c.fillGradientRect(0, 0, 180, 240, rgb(40, 30, 90), rgb(200, 90, 60));
    c.fillPolygon({{20, 180}, {20, 110}, {40, 110}, {40, 90}, {60, 110}, {120, 110}, {140, 90}, {160, 110},
                   {160, 180}},
                  rgb(30, 20, 40));
    c.fillCircle({90, 60}, 26, rgb(255, 230, 160));
    c.fillRect(0, 180, 180, 240, rgb(20, 14, 30));
    c.fillRect(20, 196, 160, 206, rgb(255, 214, 70));
    c.fillRect(40, 214, 140, 222, rgb(255, 214, 70, 0.6f));
    strokeBox(c, 0, 0, 180, 240, 3, rgb(20, 20, 20));
    return c;
}

/// The advert's game icon: a rounded tile with a bright comet.
Canvas adIcon() {
    Canvas c(110, 110);
    c.fillRoundRect(4, 4, 106, 106, 22, rgb(20, 150, 200));
    c.fillCircle({68, 42}, 18, rgb(255, 240, 180));
    // The tail ends inside the comet's head, 11 px from the centre of a disc of radius 18, so the
    // two join without a gap. It is drawn translucent over the head.
    c.line({20, 90}, {60, 50}, 10, rgb(255, 200, 80, 0.8f));
    c.fillCircle({30, 80}, 6, rgb(255, 255, 255));
    return c;
}

// ---- the pop-up flood ----

/// A loud advert window; each of the seven has its own colours and decoration, the words come from
/// the layout.
Canvas popup(int index) {
    const Color back[kPopups] = {rgb(255, 230, 40), rgb(255, 120, 200), rgb(90, 230, 120), rgb(255, 140, 40),
                                 rgb(120, 200, 255), rgb(200, 120, 255), rgb(255, 80, 80)};
    Canvas c(kPopupW, kPopupH);
    // `index` runs from 1 to kPopups and is not checked; the stars' lighter tint is derived from
    // this same colour.
    const Color b = back[index - 1];
    c.fillRect(0, 0, kPopupW, kPopupH, b);
    c.fillRect(0, 0, kPopupW, 30, rgb(30, 60, 160));
    c.fillRect(kPopupW - 30, 4, kPopupW - 6, 26, rgb(200, 200, 206));
    // The seed depends on the index alone, so a window's stars do not change when other pop-ups
    // are added, removed or drawn in another order.
    Rng rng(static_cast<uint64_t>(index) * 7919);
    // Star centres start at y = 50 and the outer radius goes up to 16, which keeps the stars clear
    // of the 30 px title bar. Near the bottom they can reach the edge, which is why the border is
    // drawn afterwards.
    for (int k = 0; k < 6; ++k)
        c.fillPolygon(starPoints({rng.range(20, kPopupW - 20), rng.range(50, kPopupH - 16)}, rng.range(8, 16),
                                 rng.range(3, 6)),
                      withAlpha(shade(b, 1.6f), 0.8f));
    strokeBox(c, 0, 0, kPopupW, kPopupH, 3, rgb(20, 20, 20));
    return c;
}

Canvas errorIcon() {
    Canvas c(48, 48);
    c.fillCircle({24, 24}, 20, rgb(220, 30, 40));
    c.line({16, 16}, {32, 32}, 5, rgb(255, 255, 255));
    c.line({32, 16}, {16, 32}, 5, rgb(255, 255, 255));
    return c;
}

// Three rack units, 28 px high on a 34 px step, start at y = 8, 42 and 76. The state changes
// nothing but the colour of the lamps, so swapping the two frames does not shift the picture.
Canvas serverIcon(bool online) {
    Canvas c(90, 110);
    for (int k = 0; k < 3; ++k) {
        const float y = 8.f + k * 34.f;
        c.fillRoundRect(6, y, 84, y + 28, 4, rgb(60, 66, 80));
        c.fillCircle({18, y + 14}, 5, online ? rgb(60, 230, 110) : rgb(230, 40, 50));
        c.fillRect(34, y + 10, 76, y + 18, rgb(30, 34, 44));
    }
    return c;
}

// ---- the spammer's desktop ----

Canvas spamProduct(int index) {
    Canvas c(120, 120);
    c.fillRoundRect(2, 2, 118, 118, 10, rgb(250, 250, 250));
    if (index == 1) {  // a bottle of miracle pills
        c.fillRoundRect(34, 36, 86, 104, 8, rgb(240, 120, 40));
        c.fillRect(38, 22, 82, 36, rgb(250, 250, 250));
        // The cap is as white as the card behind it, so this grey outline is what makes it
        // visible.
        strokeBox(c, 38, 22, 82, 36, 2, rgb(200, 200, 200));
        c.fillRect(38, 58, 82, 82, rgb(255, 240, 200));
        c.fillEllipse({60, 70}, 12, 6, rgb(60, 160, 240));
    } else if (index == 2) {  // a "luxury" watch
        c.fillRect(48, 8, 72, 112, rgb(60, 50, 40));
        // Two discs of radius 32 and 26 leave a 6 px gold rim; both lie over the strap, which runs
        // behind the watch as one piece.
        c.fillCircle({60, 60}, 32, rgb(230, 190, 80));
        c.fillCircle({60, 60}, 26, rgb(250, 250, 245));
        c.line({60, 60}, {60, 40}, 3, rgb(30, 30, 30));
        c.line({60, 60}, {74, 66}, 3, rgb(30, 30, 30));
    } else {  // a jar of hair cream
        c.fillRoundRect(24, 50, 96, 106, 10, rgb(120, 200, 220));
        c.fillRoundRect(20, 38, 100, 54, 6, rgb(250, 250, 250));
        c.fillPolygon(starPoints({60, 78}, 16, 7), rgb(255, 255, 255));
    }
    c.strokeRoundRect(2, 2, 118, 118, 10, 2, rgb(210, 210, 214));
    return c;
}

/// The spammer's "study": a bar chart whose bars only go up.
Canvas spamChart() {
    Canvas c(320, 190);
    c.fillRect(0, 0, 320, 190, rgb(250, 250, 250));
    c.line({30, 10}, {30, 170}, 2, rgb(60, 60, 60));
    c.line({30, 170}, {310, 170}, 2, rgb(60, 60, 60));
    const Color bars[4] = {rgb(80, 160, 240), rgb(90, 200, 120), rgb(250, 180, 40), rgb(230, 70, 80)};
    for (int k = 0; k < 4; ++k) {
        // Heights are 30, 66, 102 and 138 px. The bars stand on the axis at y = 170, so the height
        // is subtracted to get the top: the last bar spans y = 32 to 170.
        const float h = 30.f + 36.f * k;
        c.fillRect(50 + 64.f * k, 170 - h, 94 + 64.f * k, 170, bars[k]);
    }
    c.line({60, 140}, {300, 24}, 3, rgb(200, 30, 40));
    // The arrowhead's first corner is the end of the trend line, so the two points must move
    // together.
    c.fillPolygon({{300, 24}, {284, 24}, {296, 38}}, rgb(200, 30, 40));
    return c;
}

Canvas fileIcon() {
    Canvas c(56, 68);
    c.fillPolygon({{6, 4}, {38, 4}, {50, 16}, {50, 64}, {6, 64}}, rgb(250, 250, 250));
    c.fillPolygon({{38, 4}, {50, 16}, {38, 16}}, rgb(200, 206, 214));
    for (int k = 0; k < 4; ++k) c.fillRect(12, 26.f + 9 * k, 44, 30.f + 9 * k, rgb(150, 160, 180));
    // The outline repeats the corners of the page's fill and comes last, so it also covers the
    // outer edge of the folded corner.
    c.polyline({{6, 4}, {38, 4}, {50, 16}, {50, 64}, {6, 64}}, 1.5f, rgb(120, 126, 140), true);
    return c;
}

// ---- the phone ----

enum class PhoneApp { Mail, Contacts, Photos, Info };

// `back` is indexed by the enumerator's value, so its colours must stay in the order Mail,
// Contacts, Photos, Info.
Canvas phoneAppIcon(PhoneApp app) {
    const Color back[4] = {rgb(50, 130, 240), rgb(90, 190, 100), rgb(250, 160, 40), rgb(150, 150, 160)};
    Canvas c(84, 84);
    c.fillRoundRect(2, 2, 82, 82, 18, back[static_cast<int>(app)]);
    const Color w = rgb(255, 255, 255);
    switch (app) {
        case PhoneApp::Mail:
            c.fillRect(18, 26, 66, 58, w);
            // The flap is drawn in the Mail tile's own colour, which makes it look cut out of the
            // white envelope.
            c.polyline({{18, 26}, {42, 44}, {66, 26}}, 3, back[0]);
            break;
        case PhoneApp::Contacts:
            c.fillCircle({42, 32}, 11, w);
            c.fillEllipse({42, 62}, 20, 12, w);
            break;
        case PhoneApp::Photos:
            // Six discs of radius 9 sit 12 px from the centre, 60 degrees apart. Neighbouring
            // centres are also 12 px apart, so the discs overlap, and the alpha of 0.85 lets the
            // hues mix there.
            for (int k = 0; k < 6; ++k) {
                const float a = k * kPi / 3.f;
                c.fillEllipse({42 + 12 * std::cos(a), 42 + 12 * std::sin(a)}, 9, 9,
                              hsv(k / 6.f, 0.5f, 1.f, 0.85f));
            }
            break;
        case PhoneApp::Info:
            c.ring({42, 42}, 22, 4, w);
            c.fillCircle({42, 30}, 3.5f, w);
            c.fillRect(39, 38, 45, 56, w);
            break;
    }
    return c;
}

Canvas contactFace(int index) {
    Canvas c(48, 48);
    // The index just moves the hue, by 0.13 a step: contacts 1 to 4 get 0.13, 0.26, 0.39 and 0.52.
    // The white head and shoulders are the same for all.
    c.fillCircle({24, 24}, 22, hsv(index * 0.13f, 0.45f, 0.85f));
    c.fillCircle({24, 19}, 8, rgb(255, 255, 255, 0.9f));
    c.fillEllipse({24, 38}, 13, 8, rgb(255, 255, 255, 0.9f));
    return c;
}

}  // namespace

// Draws the pictures one after another and hands them to the caller's sheet, which it does not
// write out itself. The number in a frame's name is the index given to the drawing function, so
// reordering a switch or table changes which picture a name stands for.
void addVictimDesktopFrames(SpriteSheet& sheet) {
    // DesktopRPG
    sheet.add("deskRPGArcher.png", rpgArcher());
    // The bare slot is the same picture that rpgItem draws under its items, so empty and filled
    // cells line up.
    sheet.add("deskRPGSlot.png", itemSlot());
    for (int i = 1; i <= kRpgItems; ++i) sheet.add("deskRPGItem" + std::to_string(i) + ".png", rpgItem(i));
    // The limit of 2 here and for the RPG and spam photos matches the two pictures those functions
    // can tell apart; a higher limit would need new branches there.
    for (int i = 1; i <= 2; ++i) sheet.add("deskRPGCompanion" + std::to_string(i) + ".png", rpgCompanion(i));
    for (int i = 1; i <= 2; ++i) sheet.add("deskRPGPhoto" + std::to_string(i) + ".png", rpgScreenshot(i));
    // DesktopReview
    sheet.add("deskReviewStarEmpty.png", star(false));
    sheet.add("deskReviewStarFull.png", star(true));
    sheet.add("deskReviewCover.png", reviewCover());
    sheet.add("deskReviewAdIcon.png", adIcon());
    // DesktopCookies
    for (int i = 1; i <= kPopups; ++i) sheet.add("deskPopup" + std::to_string(i) + ".png", popup(i));
    sheet.add("deskErrorIcon.png", errorIcon());
    sheet.add("deskServerOffline.png", serverIcon(false));
    sheet.add("deskServerOnline.png", serverIcon(true));
    // DesktopSpammer
    for (int i = 1; i <= kSpamProducts; ++i)
        sheet.add("deskSpamProduct" + std::to_string(i) + ".png", spamProduct(i));
    for (int i = 1; i <= 2; ++i) sheet.add("deskSpamPhoto" + std::to_string(i) + ".png", spamPhoto(i));
    sheet.add("deskSpamChart.png", spamChart());
    sheet.add("deskFileIcon.png", fileIcon());
    // DesktopCellPhone
    for (int i = 1; i <= kPhonePhotos; ++i) sheet.add("deskPhonePhoto" + std::to_string(i) + ".png", phonePhoto(i));
    sheet.add("deskPhoneAppMail.png", phoneAppIcon(PhoneApp::Mail));
    sheet.add("deskPhoneAppContacts.png", phoneAppIcon(PhoneApp::Contacts));
    sheet.add("deskPhoneAppPhotos.png", phoneAppIcon(PhoneApp::Photos));
    sheet.add("deskPhoneAppInfo.png", phoneAppIcon(PhoneApp::Info));
    for (int i = 1; i <= 4; ++i) sheet.add("deskPhoneContact" + std::to_string(i) + ".png", contactFace(i));
}

}  // namespace assetgen
