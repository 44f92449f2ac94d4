// The avatar skins "skinPlayer%i": a hooded hacker with a glowing visor, eight animations each.
//
// Views. "Front" frames show the figure facing the viewer and the lower right of the screen (the
// map's +x direction); "Back" frames show it facing away, to the upper left (-x). The game mirrors
// both horizontally for the map's y directions, which turns lower-right into lower-left and
// upper-left into upper-right, so one drawing serves two directions.
//
// Placement. The game puts each sprite's centre at a fixed offset from the point the avatar stands
// on (front (+20, -10), back (-56, +70), y up; the dying sprites use their own offsets from the
// walk's destination). The frames are therefore cut so that the feet sit exactly at minus that
// offset from the frame's centre (see Sprites.h).
//
// Walking. The walking sprite is not moved by the game: its frames carry the motion. A step joins
// two nodes three tiles apart; one tile along the map's x axis is (TW / 2, TH / 2) = (64, 32) on
// screen, so a step is (192, 96) pixels: towards the lower right for the front walk and the upper
// left for the back walk (and, mirrored, lower left and upper right for the y directions, which are
// the same distance). The figure's feet start at the rest offset and end at the rest offset of the
// next node, so the first walk frame matches the idle frame at the old node and the last one the
// idle frame at the new node. The shadow glides to the next node in 0.8 s while the walk lasts
// 38 x 0.025 s = 0.95 s, so the feet arrive with the shadow on frame 33 and the last frames settle
// the legs into the standing pose.

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Sprites.h"
#include "SpriteSheet.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Frame counts of the eight animations.
constexpr int kIdleFrames = 13;
constexpr int kWalkFrames = 38;
constexpr int kDieFrames = 11;
constexpr int kTeleportFrames = 17;
// The walk: the feet reach the next node with the shadow (0.8 s of 0.025 s frames), in four steps.
constexpr int kWalkMovingFrames = 33;
constexpr float kWalkStrides = 4.f;

// Sprite offsets from the standing point, as the game applies them (y up).
const Vec2 kFrontOffset{20.f, -10.f};
const Vec2 kBackOffset{-56.f, 70.f};
const Vec2 kDieFrontOffset{20.f, 50.f};
const Vec2 kDieBackOffset{-56.f, 70.f};
const Vec2 kStepFront{art::kNodeSpacingTiles * art::kTileStepX, art::kNodeSpacingTiles * art::kTileStepY};

// The local canvas a figure is drawn in, and where its feet are.
constexpr int kFigureCanvasW = 100;
constexpr int kFigureCanvasH = 146;
const Vec2 kFigureFeet{50.f, 128.f};
constexpr float kFigureScale = 0.95f;  // figure units to pixels: about 96 px from feet to hood

enum class Detail { Plain, Backpack, Headphones, Scarf, ShoulderPad, CatEars, LongCoat, Crest };

struct Skin {
    Color hoodie;
    Color trousers;
    Color boots;
    Color accent;  // trims, seams and the halo around the silhouette
    Color visor;
    Detail detail;
};

// Eight skins: each its own colour scheme and one telling detail.
const Skin kSkins[] = {
    {rgb(40, 54, 86), rgb(24, 28, 44), rgb(12, 14, 22), art::kCyan, art::kCyan, Detail::Plain},
    {rgb(32, 50, 40), rgb(22, 28, 26), rgb(12, 16, 14), art::kLightGreen, art::kLightGreen, Detail::Backpack},
    {rgb(62, 34, 82), rgb(30, 22, 40), rgb(16, 12, 22), art::kMagenta, art::kMagenta, Detail::Headphones},
    {rgb(70, 52, 36), rgb(34, 28, 26), rgb(18, 14, 12), art::kAmber, art::kAmber, Detail::Scarf},
    {rgb(52, 52, 60), rgb(26, 26, 32), rgb(14, 14, 18), art::kRed, art::kRed, Detail::ShoulderPad},
    {rgb(150, 162, 182), rgb(58, 64, 82), rgb(24, 26, 34), rgb(120, 220, 255), art::kPaleCyan, Detail::CatEars},
    {rgb(52, 30, 92), rgb(28, 20, 44), rgb(14, 10, 24), rgb(186, 96, 255), rgb(206, 140, 255), Detail::LongCoat},
    {rgb(28, 28, 34), rgb(18, 18, 22), rgb(10, 10, 12), art::kGold, art::kGold, Detail::Crest},
};
constexpr int kSkinCount = sizeof(kSkins) / sizeof(kSkins[0]);

enum class View { Front, Back };

struct Pose {
    float phase = 0.f;    // stride phase in radians
    float stride = 0.f;   // 0 standing .. 1 full stride
    float breathe = 0.f;  // -1 .. 1
    float visor = 1.f;    // visor brightness
    float flutter = 0.f;  // cloth motion (scarf, coat)
};

/// Draws one figure into a solid layer and an emissive layer.
class FigurePainter {
public:
    FigurePainter(Canvas& base, Canvas& glow, Vec2 feet, const Skin& skin, View view, const Pose& pose)
        : base_(base), glow_(glow), feet_(feet), skin_(skin), view_(view), pose_(pose) {
        // Forward on the ground, in figure units (x right, h up): lower right or upper left.
        fwdX_ = view == View::Front ? 0.894f : -0.894f;
        fwdH_ = view == View::Front ? -0.447f : 0.447f;
        bob_ = pose.stride * 1.4f * std::cos(2.f * pose.phase);
        lean_ = pose.stride * 1.2f;
    }

    void paint() {
        if (skin_.detail == Detail::Backpack && view_ == View::Front) backpackBehind();
        arm(false);
        leg(false);
        leg(true);
        if (skin_.detail == Detail::LongCoat) coat();
        torso();
        if (skin_.detail == Detail::Backpack && view_ == View::Back) backpackOnBack();
        if (skin_.detail == Detail::Scarf) scarf();
        hood();
        if (skin_.detail == Detail::Headphones) headphones();
        if (skin_.detail == Detail::CatEars) catEars();
        if (skin_.detail == Detail::Crest) crest();
        arm(true);
        if (skin_.detail == Detail::ShoulderPad) shoulderPad();
    }

private:
    /// Figure units to pixels: x to the right, h upwards from the feet.
    Vec2 P(float x, float h) const { return {feet_.x + x * kFigureScale, feet_.y - h * kFigureScale}; }
    /// A point of the upper body, which bobs and leans with the walk.
    Vec2 U(float x, float h) const { return P(x + fwdX_ * lean_ * (h - 40.f) / 40.f, h + bob_); }
    std::vector<Vec2> upper(std::initializer_list<Vec2> pts) const {
        std::vector<Vec2> out;
        for (Vec2 p : pts) out.push_back(U(p.x, p.y));
        return out;
    }
    float px(float units) const { return units * kFigureScale; }
    bool front() const { return view_ == View::Front; }
    Color shade(float k) const { return scaled(skin_.hoodie, k); }

    void leg(bool nearSide) {
        const float side = nearSide ? -4.f : 4.f;
        const float legPhase = pose_.phase + (nearSide ? 0.f : kPi);
        const float swing = std::sin(legPhase) * pose_.stride;
        const float lift = pose_.stride * 3.5f * std::max(0.f, std::cos(legPhase));
        const Vec2 hip = U(side, 41.f);
        const float footX = side + fwdX_ * swing * 9.f, footH = (nearSide ? -1.f : 0.5f) + fwdH_ * swing * 9.f;
        const Vec2 foot = P(footX, footH + lift);
        const Vec2 knee = lerp(hip, foot, 0.5f) + Vec2{px(fwdX_ * (1.5f + lift * 0.6f)), -px(1.f)};
        const Color cloth = nearSide ? skin_.trousers : scaled(skin_.trousers, 0.75f);
        base_.polyline({hip, knee, foot + Vec2{0, -px(2.f)}}, px(7.f), cloth);
        // Boot: a low wedge pointing forward, with a glowing sole line.
        const Vec2 toe = foot + Vec2{px(fwdX_ * 4.5f), px(-fwdH_ * 1.5f)};
        const Vec2 heel = foot + Vec2{px(-fwdX_ * 2.5f), px(fwdH_ * 0.8f)};
        base_.line(heel + Vec2{0, -px(1.5f)}, toe + Vec2{0, -px(1.2f)}, px(4.6f), skin_.boots);
        glow_.line(heel + Vec2{0, px(0.6f)}, toe + Vec2{0, px(0.6f)}, px(1.1f), withAlpha(skin_.accent, 0.55f));
    }

    void arm(bool nearSide) {
        const float side = nearSide ? -10.5f : 10.f;
        const float legPhase = pose_.phase + (nearSide ? 0.f : kPi);
        const float swing = -std::sin(legPhase) * pose_.stride;  // arms swing against their leg
        const Vec2 shoulder = U(side, 73.f + pose_.breathe * 0.4f);
        const Vec2 elbow = U(side + fwdX_ * swing * 4.f + (nearSide ? -1.f : 1.f), 57.f + fwdH_ * swing * 3.f);
        const Vec2 hand = U(side + fwdX_ * swing * 9.f + (nearSide ? -0.5f : 0.5f), 44.f + fwdH_ * swing * 6.f);
        const Color sleeve = nearSide ? shade(1.05f) : shade(0.7f);
        // A dark edge keeps the sleeve apart from the hoodie behind it.
        base_.polyline({shoulder, elbow, hand}, px(7.6f), shade(0.4f));
        base_.polyline({shoulder, elbow, hand}, px(5.8f), sleeve);
        base_.fillCircle(hand + Vec2{0, px(1.5f)}, px(2.7f), skin_.boots);
        glow_.line(lerp(elbow, hand, 0.78f), lerp(elbow, hand, 0.86f), px(1.6f), withAlpha(skin_.accent, 0.6f));
    }

    void torso() {
        const float b = pose_.breathe * 0.5f;
        base_.fillPolygon(upper({{-12.f - b, 73.f}, {-9.f, 78.f + b}, {9.f, 78.f + b}, {12.5f + b, 73.f},
                                 {10.5f, 40.f}, {-10.5f, 40.f}}),
                          skin_.hoodie);
        // The far half is in shadow; the hem is a darker band.
        if (front()) {
            base_.fillPolygon(upper({{4.f, 77.f}, {9.f, 78.f + b}, {12.5f + b, 73.f}, {10.5f, 40.f}, {5.f, 40.f}}),
                              shade(0.72f));
        } else {
            base_.fillPolygon(upper({{-12.f - b, 73.f}, {-9.f, 78.f + b}, {-4.f, 77.f}, {-5.f, 40.f}, {-10.5f, 40.f}}),
                              shade(0.72f));
        }
        base_.fillPolygon(upper({{-10.7f, 44.f}, {10.7f, 44.f}, {10.5f, 40.f}, {-10.5f, 40.f}}), shade(0.6f));
        glow_.line(U(-10.f, 42.f), U(10.f, 42.f), px(1.2f), withAlpha(skin_.accent, 0.7f));
        if (front()) {
            // Zip and pocket on the front.
            glow_.line(U(1.5f, 44.f), U(2.5f, 76.f), px(1.3f), withAlpha(skin_.accent, 0.9f));
            base_.polyline(upper({{-7.f, 45.f}, {-5.f, 53.f}, {8.f, 53.f}, {9.f, 45.f}}), px(1.f), shade(0.55f));
        } else {
            // A glowing circuit mark between the shoulder blades.
            glow_.ring(U(0.f, 63.f), px(3.6f), px(1.3f), withAlpha(skin_.accent, 0.85f));
            glow_.line(U(0.f, 66.6f), U(0.f, 72.f), px(1.1f), withAlpha(skin_.accent, 0.7f));
            glow_.line(U(-3.4f, 62.f), U(-8.f, 58.f), px(1.1f), withAlpha(skin_.accent, 0.7f));
            glow_.line(U(3.4f, 62.f), U(8.f, 58.f), px(1.1f), withAlpha(skin_.accent, 0.7f));
        }
    }

    void hood() {
        const float b = pose_.breathe * 0.3f;
        if (front()) {
            base_.fillPolygon(upper({{-11.f, 79.f}, {-13.f, 90.f}, {-10.f, 99.f + b}, {-3.f, 103.f + b},
                                     {5.f, 102.f + b}, {11.f, 96.f + b}, {12.5f, 88.f}, {9.5f, 79.f}}),
                              shade(1.12f));
            base_.fillPolygon(upper({{-11.f, 79.f}, {-13.f, 90.f}, {-10.f, 99.f + b}, {-6.f, 101.f + b}, {-4.f, 84.f}}),
                              shade(0.85f));
            // The face opening, dark, with the visor across it.
            base_.fillEllipse(U(5.f, 89.f), px(6.2f), px(7.6f), rgb(5, 7, 12));
            base_.line(U(0.5f, 90.5f), U(10.5f, 91.5f), px(3.6f), rgb(10, 14, 22));
            const Color visor = withAlpha(skin_.visor, std::min(1.f, pose_.visor));
            glow_.line(U(0.8f, 90.6f), U(10.4f, 91.6f), px(3.0f), visor);
            glow_.line(U(3.f, 91.f), U(8.f, 91.5f), px(1.1f), withAlpha(art::kWhite, 0.85f * pose_.visor));
            glow_.strokeEllipse(U(5.f, 89.f), px(6.6f), px(8.f), px(0.9f), withAlpha(skin_.accent, 0.45f));
        } else {
            base_.fillPolygon(upper({{-12.5f, 88.f}, {-10.5f, 97.f + b}, {-4.f, 103.f + b}, {4.f, 102.f + b},
                                     {10.5f, 97.f + b}, {12.5f, 88.f}, {10.5f, 79.f}, {-10.5f, 79.f}}),
                              shade(1.12f));
            base_.fillPolygon(upper({{4.f, 102.f + b}, {10.5f, 97.f + b}, {12.5f, 88.f}, {10.5f, 79.f}, {3.f, 80.f}}),
                              shade(0.85f));
            glow_.polyline(upper({{-1.f, 102.f}, {0.f, 92.f}, {0.5f, 81.f}}), px(1.0f), withAlpha(skin_.accent, 0.5f));
            // The edge of the visor shows past the hood's left side.
            glow_.line(U(-13.4f, 90.4f), U(-11.8f, 90.8f), px(2.2f), withAlpha(skin_.visor, 0.85f * pose_.visor));
        }
    }

    void backpackBehind() {
        base_.fillRoundRect(U(6.f, 76.f).x, U(6.f, 76.f).y, U(15.f, 52.f).x, U(15.f, 52.f).y, px(2.f),
                            scaled(skin_.trousers, 0.9f));
        glow_.line(U(14.f, 76.f), U(16.f, 92.f), px(1.0f), withAlpha(skin_.accent, 0.7f));
        glow_.fillCircle(U(16.f, 92.5f), px(1.5f), skin_.accent);
    }

    void backpackOnBack() {
        const Vec2 a = U(-8.f, 75.f), b = U(8.f, 52.f);
        base_.fillRoundRect(a.x, a.y, b.x, b.y, px(2.5f), scaled(skin_.trousers, 1.1f));
        base_.strokeRoundRect(a.x, a.y, b.x, b.y, px(2.5f), px(1.f), scaled(skin_.trousers, 0.6f));
        glow_.fillRect(U(-4.f, 66.f).x, U(-4.f, 66.f).y, U(4.f, 64.f).x, U(4.f, 64.f).y, skin_.accent);
        glow_.line(U(6.f, 75.f), U(7.f, 96.f), px(1.0f), withAlpha(skin_.accent, 0.7f));
        glow_.fillCircle(U(7.f, 96.5f), px(1.6f), skin_.accent);
    }

    void scarf() {
        const Color cloth = scaled(skin_.accent, 0.55f);
        base_.fillPolygon(upper({{-10.f, 76.f}, {10.f, 76.f}, {10.5f, 82.f}, {-10.5f, 82.f}}), cloth);
        const float f = pose_.flutter;
        if (front()) {
            base_.fillPolygon(upper({{-9.f, 80.f}, {-14.f, 76.f + f}, {-19.f, 70.f + 2.f * f}, {-17.f, 68.f + 2.f * f},
                                     {-9.f, 75.f}}),
                              scaled(cloth, 0.85f));
        } else {
            base_.fillPolygon(upper({{-2.f, 79.f}, {3.f, 79.f}, {4.f + f, 66.f}, {0.f + f, 62.f}}), scaled(cloth, 0.9f));
        }
        glow_.line(U(-10.f, 79.f), U(10.f, 79.f), px(0.9f), withAlpha(skin_.accent, 0.6f));
    }

    void headphones() {
        const float cupX = front() ? -9.f : 9.f;
        glow_.polyline(upper({{cupX, 92.f}, {cupX * 0.6f, 101.f}, {0.f, 104.5f}, {-cupX * 0.6f, 101.f}}), px(1.6f),
                       withAlpha(skin_.accent, 0.8f));
        base_.fillEllipse(U(cupX, 89.f), px(4.2f), px(5.6f), rgb(18, 14, 24));
        glow_.strokeEllipse(U(cupX, 89.f), px(4.2f), px(5.6f), px(1.2f), skin_.accent);
        glow_.fillCircle(U(cupX, 89.f), px(1.3f), skin_.accent);
    }

    void catEars() {
        const std::vector<Vec2> left = upper({{-10.f, 97.f}, {-9.f, 108.f}, {-3.f, 102.f}});
        const std::vector<Vec2> right = upper({{2.f, 103.f}, {8.f, 109.f}, {10.f, 97.f}});
        base_.fillPolygon(left, shade(1.1f));
        base_.fillPolygon(right, shade(front() ? 1.0f : 1.1f));
        glow_.polyline(left, px(1.0f), withAlpha(skin_.accent, 0.8f));
        glow_.polyline(right, px(1.0f), withAlpha(skin_.accent, 0.8f));
    }

    void crest() {
        for (int i = 0; i < 4; ++i) {
            const float x = -8.f + i * 4.8f, h = 99.f + (i == 1 || i == 2 ? 4.f : 2.f);
            const std::vector<Vec2> spike = upper({{x - 2.2f, h}, {x + 0.5f, h + 7.f - (i == 3 ? 2.f : 0.f)}, {x + 2.4f, h}});
            base_.fillPolygon(spike, scaled(skin_.accent, 0.45f));
            glow_.polyline(spike, px(1.0f), skin_.accent);
        }
    }

    void shoulderPad() {
        const std::vector<Vec2> pad = upper({{-16.f, 70.f}, {-15.f, 77.f}, {-8.f, 80.f}, {-4.f, 77.f}, {-6.f, 71.f}});
        base_.fillPolygon(pad, rgb(70, 74, 86));
        glow_.polyline(pad, px(1.1f), withAlpha(skin_.accent, 0.9f), true);
    }

    void coat() {
        const float f = pose_.flutter;
        base_.fillPolygon(upper({{-11.f, 50.f}, {11.f, 50.f}, {12.5f + f, 22.f}, {2.f, 25.f}, {-1.f, 30.f},
                                 {-4.f, 25.f}, {-12.5f - f, 22.f}}),
                          shade(0.9f));
        glow_.polyline(upper({{12.5f + f, 22.f}, {2.f, 25.f}, {-1.f, 30.f}, {-4.f, 25.f}, {-12.5f - f, 22.f}}), px(1.1f),
                       withAlpha(skin_.accent, 0.8f));
    }

    Canvas& base_;
    Canvas& glow_;
    Vec2 feet_;
    const Skin& skin_;
    View view_;
    Pose pose_;
    float fwdX_ = 0, fwdH_ = 0, bob_ = 0, lean_ = 0;
};

/// One finished drawing of the figure with its neon glow and a faint halo that keeps the dark
/// silhouette readable on the dark map.
Canvas drawFigure(const Skin& skin, View view, const Pose& pose, Vec2 anchor) {
    Canvas base(kFigureCanvasW, kFigureCanvasH), glow(kFigureCanvasW, kFigureCanvasH);
    FigurePainter(base, glow, anchor, skin, view, pose).paint();
    Canvas out(kFigureCanvasW, kFigureCanvasH);
    Canvas halo = base;
    halo.tint(skin.accent, 1.f);
    out.addCanvas(halo.blurred(6), 0, 0, 0.55f);
    out.over(base);
    out.glowOver(glow, art::kGlowRadius, art::kGlowGain);
    return out;
}

PlacedDrawing placedFigure(const Skin& skin, View view, const Pose& pose, Vec2 feet) {
    const Vec2 anchor = anchorWithFraction(kFigureFeet, feet);
    return {drawFigure(skin, view, pose, anchor), anchor, feet};
}

Pose idlePose(int frame) {
    Pose p;
    const float t = 2.f * kPi * static_cast<float>(frame) / kIdleFrames;
    p.breathe = std::sin(t);
    p.flutter = 0.6f * std::sin(t + 1.f);
    // The visor flickers once per loop.
    p.visor = frame == 7 ? 0.35f : (frame == 8 ? 0.75f : 1.f);
    return p;
}

/// Progress of the feet along a step for walk frame `i` (0-based): eased at both ends, done when
/// the shadow arrives.
float walkProgress(int i) {
    const float u = std::min(1.f, static_cast<float>(i) / static_cast<float>(kWalkMovingFrames - 1));
    return u - 0.22f * std::sin(2.f * kPi * u) / (2.f * kPi);
}

Pose walkPose(int i) {
    Pose p;
    const float u = walkProgress(i);
    p.phase = u * kWalkStrides * kPi;
    // The stride opens in the first frames and closes once the feet have arrived.
    const float open = std::min(1.f, static_cast<float>(i) / 4.f);
    const float close = std::min(1.f, std::max(0.f, static_cast<float>(kWalkFrames - 1 - i) / 5.f));
    p.stride = std::min(open, close);
    p.flutter = 1.5f * p.stride * std::sin(p.phase * 2.f);
    return p;
}

std::vector<Canvas> idleFrames(const Skin& skin, View view) {
    const Vec2 feet = feetForSpriteOffset(view == View::Front ? kFrontOffset : kBackOffset);
    std::vector<PlacedDrawing> drawings;
    for (int i = 0; i < kIdleFrames; ++i) drawings.push_back(placedFigure(skin, view, idlePose(i), feet));
    return composeFrames(drawings);
}

std::vector<Canvas> walkFrames(const Skin& skin, View view) {
    const bool front = view == View::Front;
    const Vec2 start = feetForSpriteOffset(front ? kFrontOffset : kBackOffset);
    const Vec2 step = front ? kStepFront : kStepFront * -1.f;
    std::vector<PlacedDrawing> drawings;
    for (int i = 0; i < kWalkFrames; ++i) {
        drawings.push_back(placedFigure(skin, view, walkPose(i), start + step * walkProgress(i)));
    }
    return composeFrames(drawings);
}

/// Dying: the figure glitches red, then breaks into falling pixels that fade out.
std::vector<Canvas> dieFrames(const Skin& skin, View view) {
    const Vec2 feet = feetForSpriteOffset(view == View::Front ? kDieFrontOffset : kDieBackOffset);
    const Vec2 anchor = anchorWithFraction(kFigureFeet, feet);
    const Canvas standing = drawFigure(skin, view, idlePose(0), anchor);
    std::vector<PlacedDrawing> drawings;
    for (int k = 0; k < kDieFrames; ++k) {
        Canvas frame(kFigureCanvasW, kFigureCanvasH);
        Rng rng(Rng::seedFrom("die") + static_cast<uint64_t>(k));
        const float redness = std::min(1.f, 0.25f + k * 0.2f);
        if (k < 4) {
            // Glitch: rows of the figure slide sideways by a few pixels.
            for (int y = 0; y < kFigureCanvasH; y += 3) {
                const int shift = rng.below(3) == 0 ? rng.below(9) - 4 : 0;
                Canvas band(kFigureCanvasW, 3);
                band.over(standing, 0, -y);
                frame.over(band, shift, y);
            }
            frame.tint(art::kRed, redness * 0.7f);
        } else {
            // Break-up: 3 x 3 pixel cells fall and spread, fading.
            const float t = static_cast<float>(k - 3) / static_cast<float>(kDieFrames - 3);
            Canvas cells = standing;
            cells.tint(art::kRed, 0.8f);
            for (int cy = 0; cy < kFigureCanvasH; cy += 3) {
                for (int cx = 0; cx < kFigureCanvasW; cx += 3) {
                    if (cells.alphaAt(cx + 1, cy + 1) < 0.25f) continue;
                    const float height = (anchor.y - cy) / 100.f;  // higher cells fall further
                    const float dx = (cx - anchor.x) * 0.6f * t + rng.range(-6.f, 6.f) * t;
                    const float dy = 90.f * height * t * t + rng.range(0.f, 5.f) * t;
                    const float fade = std::max(0.f, 1.f - t * rng.range(0.9f, 1.4f));
                    const float* p = cells.at(cx + 1, cy + 1);
                    const Color c{p[0] / p[3], p[1] / p[3], p[2] / p[3], fade};
                    const float x = cx + dx, y = std::min(anchor.y + 2.f, cy + dy);
                    frame.fillRect(x, y, x + 2.6f, y + 2.6f, c);
                }
            }
            Canvas glow = frame;
            frame.addCanvas(glow.blurred(4), 0, 0, 0.8f);
        }
        drawings.push_back({std::move(frame), anchor, feet});
    }
    return composeFrames(drawings);
}

/// Teleporting in: a beam of light, then the figure builds up in vertical scanlines. Played
/// backwards by the game, the same frames dematerialise it. The last frame is the idle figure.
std::vector<Canvas> teleportFrames(const Skin& skin, View view) {
    const Vec2 feet = feetForSpriteOffset(view == View::Front ? kFrontOffset : kBackOffset);
    const Vec2 anchor = anchorWithFraction(kFigureFeet, feet);
    const Canvas figure = drawFigure(skin, view, idlePose(0), anchor);
    // Reveal order of 2-pixel columns: a fixed shuffle, so the scanlines appear scattered.
    constexpr int kColumnWidth = 2;
    const int columns = kFigureCanvasW / kColumnWidth;
    std::vector<int> rank(columns);
    for (int i = 0; i < columns; ++i) rank[i] = i;
    Rng rng(Rng::seedFrom("teleport"));
    for (int i = columns - 1; i > 0; --i) std::swap(rank[i], rank[rng.below(i + 1)]);

    std::vector<PlacedDrawing> drawings;
    for (int k = 0; k < kTeleportFrames; ++k) {
        Canvas frame(kFigureCanvasW, kFigureCanvasH);
        const float beamGrow = std::min(1.f, (k + 1) / 4.f);
        const float beamFade = k < 6 ? 1.f : std::max(0.f, 1.f - (k - 6) / 6.f);
        const float reveal = std::min(1.f, std::max(0.f, (k - 2) / 10.f));
        const float whiten = k >= kTeleportFrames - 1 ? 0.f : std::max(0.f, 0.85f - 0.07f * k);
        if (k == kTeleportFrames - 1) {
            frame = figure;
        } else {
            Canvas lit = figure;
            lit.tint(skin.accent, whiten);
            for (int c = 0; c < columns; ++c) {
                const bool shown = rank[c] < static_cast<int>(reveal * columns + 0.5f);
                if (!shown) continue;
                Canvas strip(kColumnWidth, kFigureCanvasH);
                strip.over(lit, -c * kColumnWidth, 0);
                frame.over(strip, c * kColumnWidth, 0);
            }
            // Flickering scanlines where the figure is not yet solid.
            for (int c = 0; c < columns; ++c) {
                if (rank[c] >= static_cast<int>(reveal * columns + 0.5f) && rank[c] % 3 == k % 3 && reveal > 0.f) {
                    Canvas strip(1, kFigureCanvasH);
                    strip.over(lit, -c * kColumnWidth, 0);
                    frame.addCanvas(strip, c * kColumnWidth, 0, 0.5f);
                }
            }
            if (beamFade > 0.f) {
                Canvas beam(kFigureCanvasW, kFigureCanvasH);
                const float top = anchor.y - 112.f * beamGrow;
                beam.fillRect(anchor.x - 1.5f, top, anchor.x + 1.5f, anchor.y, withAlpha(art::kWhite, 0.8f * beamFade));
                beam.fillEllipse({anchor.x, anchor.y}, 16.f * beamGrow, 5.f * beamGrow,
                                 withAlpha(skin.accent, 0.7f * beamFade));
                Canvas halo = beam;
                halo.tint(skin.accent, 1.f);
                frame.addCanvas(halo.blurred(8), 0, 0, 0.9f * beamFade);
                frame.addCanvas(beam, 0, 0, 1.f);
            }
        }
        drawings.push_back({std::move(frame), anchor, feet});
    }
    return composeFrames(drawings);
}

/// The first skins are drawn by hand; the later ones share the colour wheel out evenly (each its own
/// accent hue, neighbours on the wheel far apart in index) with cloth tones and details in turn, so
/// every index up to the avatars file's 30 looks different.
Skin skinFor(int index) {
    if (index < kSkinCount) return kSkins[index];
    const int k = index - kSkinCount, generated = art::kMaxAvatars - kSkinCount;
    const float hue = std::fmod(0.03f + static_cast<float>((k * 7) % generated) / generated, 1.f);
    const float clothHue = std::fmod(hue + (index % 3 == 0 ? 0.5f : 0.04f), 1.f);
    const float clothValue = 0.22f + 0.1f * static_cast<float>(index % 4);
    Skin skin;
    skin.hoodie = hsv(clothHue, 0.35f + 0.1f * static_cast<float>(index % 3), clothValue);
    skin.trousers = hsv(clothHue, 0.25f, clothValue * 0.55f);
    skin.boots = hsv(clothHue, 0.2f, 0.08f);
    skin.accent = hsv(hue, 0.8f, 1.f);
    skin.visor = hsv(std::fmod(hue + (index % 2 ? 0.f : 0.08f), 1.f), 0.6f, 1.f);
    skin.detail = static_cast<Detail>((index * 3) % 8);
    return skin;
}

void writeSkin(Output& out, int index) {
    const Skin skin = skinFor(index);
    SpriteSheet sheet("skinPlayer" + std::to_string(index + 1));
    sheet.addNumbered("playerIdleFront", idleFrames(skin, View::Front));
    sheet.addNumbered("playerIdleBack", idleFrames(skin, View::Back));
    sheet.addNumbered("playerWalkFront", walkFrames(skin, View::Front));
    sheet.addNumbered("playerWalkBack", walkFrames(skin, View::Back));
    sheet.addNumbered("playerDieFront", dieFrames(skin, View::Front));
    sheet.addNumbered("playerDieBack", dieFrames(skin, View::Back));
    sheet.addNumbered("playerTeleportFront", teleportFrames(skin, View::Front));
    sheet.addNumbered("playerTeleportBack", teleportFrames(skin, View::Back));
    sheet.write(out, art::kInterfaceFolder);
}

}  // namespace

void generateAvatarSheet(Output& out, int index) { writeSkin(out, index); }

}  // namespace assetgen
