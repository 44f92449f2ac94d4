// The security bots: "botPatrol", "botVisor" and "botStatic", six animations each.
//
// Looks. The patrol bot is a hovering sphere with one lens and a spinning ring (magenta); the vision
// bot is a tall hovering capsule with a wide visor (amber), the one that watches; the static bot is a
// heavy turret block standing on the ground (red). All are dark bodies with neon trim, like the
// avatar, so they read on the dark map.
//
// Views and placement follow the avatar (Avatar.cpp): "Front" faces the lower right, "Back" the
// upper left, and the game mirrors both for the other two directions. The game puts an idle or
// crash body's centre at (+20, -10) (front) or (-56, +70) (back) from the node's centre, and a dying
// body at (+15, 0) / (-55, +75); the frames are cut so that the point under the bot lands on the
// node's centre.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "SpriteSheet.h"
#include "Sprites.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kIdleFrames = 15;
constexpr int kDieFrames = 17;
constexpr int kCrashFramesHeavy = 7;   // patrol and static bots
constexpr int kCrashFramesVision = 5;  // both vision kinds

const Vec2 kIdleFrontOffset{20.f, -10.f};
const Vec2 kIdleBackOffset{-56.f, 70.f};
const Vec2 kDieFrontOffset{15.f, 0.f};
const Vec2 kDieBackOffset{-55.f, 75.f};

constexpr int kCanvasW = 120;
constexpr int kCanvasH = 150;
const Vec2 kGround{60.f, 132.f};  // the point under the bot, inside the local canvas

enum class Kind { Patrol, Visor, Static };
enum class View { Front, Back };

struct BotLook {
    const char* name;  // sheet and frame prefix
    Kind kind;
    Color body;
    Color accent;
    Color lens;
    int crashFrames;
};

const BotLook kBots[] = {
    {"botPatrol", Kind::Patrol, rgb(34, 26, 44), art::kMagenta, rgb(255, 90, 200), kCrashFramesHeavy},
    {"botVisor", Kind::Visor, rgb(40, 32, 24), art::kAmber, rgb(255, 214, 120), kCrashFramesVision},
    {"botStatic", Kind::Static, rgb(44, 22, 26), art::kRed, rgb(255, 120, 110), kCrashFramesHeavy},
};

/// The state of one drawing.
struct BotPose {
    float hover = 0.f;   // extra height of the body, pixels
    float tilt = 0.f;    // sideways lean of the body, pixels at the top
    float lens = 1.f;    // lens brightness 0..1
    float spin = 0.f;    // ring / light rotation, radians
    float sparks = 0.f;  // 0 none .. 1 many
    int seed = 0;
};

class BotPainter {
public:
    BotPainter(Canvas& base, Canvas& glow, const BotLook& look, View view, const BotPose& pose)
        : base_(base), glow_(glow), look_(look), front_(view == View::Front), pose_(pose) {}

    void paint() {
        switch (look_.kind) {
            case Kind::Patrol: patrol(); break;
            case Kind::Visor: visor(); break;
            case Kind::Static: turret(); break;
        }
        if (pose_.sparks > 0.f) sparks();
    }

private:
    /// x to the right of the ground point, h up from the ground, with the body's hover and tilt.
    Vec2 B(float x, float h) const { return {kGround.x + x + pose_.tilt * h / 60.f, kGround.y - h - pose_.hover}; }
    float side() const { return front_ ? 1.f : -1.f; }  // the facing side on screen

    void patrol() {
        const Vec2 c = B(0.f, 40.f);
        // The ring behind the body, the sphere, the ring in front.
        glow_.strokeEllipse(c, 27.f, 8.f, 1.6f, withAlpha(look_.accent, 0.45f));
        base_.fillCircle(c, 18.f, look_.body);
        base_.fillCircle(c + Vec2{-5.f * side(), -5.f}, 11.f, scaled(look_.body, 1.5f));
        base_.ring(c, 18.f, 1.2f, scaled(look_.body, 0.6f));
        for (int i = 0; i < 6; ++i) {
            const float a = pose_.spin + i * kPi / 3.f;
            const Vec2 p = c + Vec2{27.f * std::cos(a), 8.f * std::sin(a)};
            if (std::sin(a) > 0.f) glow_.fillCircle(p, 2.f, look_.accent);  // front half of the ring
        }
        glow_.line(c + Vec2{-4.f, -17.f}, c + Vec2{-7.f, -27.f}, 1.2f, withAlpha(look_.accent, 0.8f));
        glow_.fillCircle(c + Vec2{-7.f, -28.f}, 2.f, look_.accent);
        if (front_) {
            lensAt(c + Vec2{8.f, 4.f}, 6.5f);
        } else {
            // Vents on the back.
            for (int i = 0; i < 3; ++i) {
                glow_.line(c + Vec2{-10.f, -4.f + 4.f * i}, c + Vec2{-2.f, -3.f + 4.f * i}, 1.2f,
                           withAlpha(look_.accent, 0.6f * pose_.lens));
            }
        }
    }

    void visor() {
        const Vec2 top = B(0.f, 68.f), bottom = B(0.f, 24.f);
        base_.line(top, bottom, 30.f, look_.body);
        base_.line(top + Vec2{-4.f * side(), 0.f}, bottom + Vec2{-4.f * side(), 0.f}, 16.f, scaled(look_.body, 1.5f));
        // Hover jets under the body.
        glow_.fillEllipse(B(0.f, 8.f), 9.f, 3.f, withAlpha(look_.accent, 0.35f + 0.2f * pose_.lens));
        glow_.line(B(-10.f, 10.f), B(10.f, 10.f), 1.2f, withAlpha(look_.accent, 0.7f));
        // A collar and the head fin.
        glow_.line(B(-15.f, 48.f), B(15.f, 48.f), 1.4f, withAlpha(look_.accent, 0.8f));
        base_.fillPolygon({B(-3.f, 82.f), B(3.f, 82.f), B(1.f, 94.f)}, scaled(look_.body, 1.3f));
        glow_.fillCircle(B(1.f, 94.f), 2.f, look_.accent);
        if (front_) {
            // The wide visor wraps the facing side.
            const Vec2 a = B(-6.f, 66.f), b = B(14.f, 62.f);
            base_.line(a, b, 9.f, rgb(8, 8, 10));
            glow_.line(a + Vec2{1.f, 0.f}, b, 6.f, withAlpha(look_.lens, pose_.lens));
            glow_.line(a + Vec2{4.f, 0.f}, lerp(a, b, 0.6f), 1.5f, withAlpha(art::kWhite, 0.8f * pose_.lens));
        } else {
            glow_.ring(B(0.f, 54.f), 5.f, 1.4f, withAlpha(look_.accent, 0.8f * pose_.lens));
            glow_.line(B(0.f, 59.f), B(0.f, 74.f), 1.2f, withAlpha(look_.accent, 0.6f));
        }
    }

    void turret() {
        // A hexagonal block on the ground, a gun head on top.
        const float w = 24.f;
        base_.fillPolygon({B(-w, 8.f), B(-w, 34.f), B(0.f, 42.f), B(w, 34.f), B(w, 8.f), B(0.f, 0.f)}, look_.body);
        base_.fillPolygon({B(-w, 34.f), B(0.f, 42.f), B(w, 34.f), B(0.f, 26.f)}, scaled(look_.body, 1.6f));
        glow_.polyline({B(-w, 8.f), B(0.f, 0.f), B(w, 8.f)}, 1.4f, withAlpha(look_.accent, 0.8f));
        glow_.polyline({B(-w, 34.f), B(0.f, 26.f), B(w, 34.f)}, 1.2f, withAlpha(look_.accent, 0.6f));
        const Vec2 head = B(0.f, 50.f);
        base_.fillEllipse(head, 14.f, 10.f, scaled(look_.body, 1.2f));
        base_.strokeEllipse(head, 14.f, 10.f, 1.f, scaled(look_.body, 0.6f));
        // Warning lights turn around the block.
        for (int i = 0; i < 4; ++i) {
            const float a = pose_.spin + i * kPi / 2.f;
            if (std::sin(a) <= 0.f) continue;
            glow_.fillCircle(B(w * 0.9f * std::cos(a), 20.f + 4.f * std::sin(a)), 2.2f, withAlpha(look_.accent, 0.9f));
        }
        if (front_) {
            base_.line(head + Vec2{6.f, 2.f}, head + Vec2{22.f, 10.f}, 6.f, scaled(look_.body, 0.9f));
            glow_.fillCircle(head + Vec2{22.f, 10.f}, 2.5f, withAlpha(look_.lens, pose_.lens));
            lensAt(head + Vec2{5.f, 0.f}, 4.5f);
        } else {
            base_.line(head + Vec2{-6.f, -2.f}, head + Vec2{-18.f, -8.f}, 6.f, scaled(look_.body, 0.9f));
            glow_.line(head + Vec2{-8.f, 4.f}, head + Vec2{8.f, 4.f}, 1.2f, withAlpha(look_.accent, 0.6f * pose_.lens));
        }
    }

    void lensAt(Vec2 c, float r) {
        base_.fillCircle(c, r + 1.5f, rgb(6, 6, 8));
        glow_.fillCircle(c, r, withAlpha(look_.lens, 0.9f * pose_.lens));
        glow_.fillCircle(c + Vec2{-r * 0.3f, -r * 0.3f}, r * 0.35f, withAlpha(art::kWhite, pose_.lens));
    }

    void sparks() {
        Rng rng(Rng::seedFrom(look_.name) + static_cast<uint64_t>(pose_.seed));
        const int count = static_cast<int>(10.f * pose_.sparks);
        for (int i = 0; i < count; ++i) {
            const Vec2 at = B(rng.range(-20.f, 20.f), rng.range(20.f, 70.f));
            const float a = rng.range(0.f, 2.f * kPi), len = rng.range(3.f, 9.f);
            glow_.line(at, at + Vec2{len * std::cos(a), len * std::sin(a)}, 1.3f, withAlpha(art::kGold, 0.9f));
        }
    }

    Canvas& base_;
    Canvas& glow_;
    const BotLook& look_;
    bool front_;
    BotPose pose_;
};

Canvas drawBot(const BotLook& look, View view, const BotPose& pose) {
    Canvas base(kCanvasW, kCanvasH), glow(kCanvasW, kCanvasH);
    BotPainter(base, glow, look, view, pose).paint();
    Canvas out(kCanvasW, kCanvasH);
    Canvas halo = base;
    halo.tint(look.accent, 1.f);
    out.addCanvas(halo.blurred(6), 0, 0, 0.45f);
    out.over(base);
    out.glowOver(glow, art::kGlowRadius, art::kGlowGain);
    return out;
}

Vec2 feetFor(Vec2 offset) { return feetForSpriteOffset(offset); }

std::vector<Canvas> framesAt(std::vector<Canvas> drawings, Vec2 offset) {
    std::vector<PlacedDrawing> placed;
    const Vec2 feet = feetFor(offset);
    const Vec2 anchor = anchorWithFraction(kGround, feet);
    for (Canvas& c : drawings) placed.push_back({std::move(c), anchor, feet});
    return composeFrames(placed);
}

BotPose idlePose(const BotLook& look, int frame) {
    const float t = 2.f * kPi * static_cast<float>(frame) / kIdleFrames;
    BotPose p;
    p.hover = look.kind == Kind::Static ? 0.f : 3.f + 2.5f * std::sin(t);
    p.spin = t;
    p.lens = 0.75f + 0.25f * std::cos(t);
    return p;
}

std::vector<Canvas> idleFrames(const BotLook& look, View view) {
    std::vector<Canvas> out;
    for (int i = 0; i < kIdleFrames; ++i) out.push_back(drawBot(look, view, idlePose(look, i)));
    return out;
}

/// Crash: the bot sparks, sags to the ground and its lens goes dark; the last frame stays shown
/// until the bot recovers.
std::vector<Canvas> crashFrames(const BotLook& look, View view) {
    std::vector<Canvas> out;
    const BotPose rest = idlePose(look, 0);
    for (int i = 0; i < look.crashFrames; ++i) {
        const float u = static_cast<float>(i + 1) / static_cast<float>(look.crashFrames);
        BotPose p = rest;
        p.hover = rest.hover * (1.f - u) - (look.kind == Kind::Static ? 0.f : 2.f * u);
        p.tilt = (i % 2 ? -4.f : 5.f) * (1.f - u) + 6.f * u;
        p.lens = std::max(0.08f, 1.f - u * 1.1f) * (i % 2 ? 0.5f : 1.f);
        p.sparks = 1.f - 0.6f * u;
        p.seed = i;
        Canvas c = drawBot(look, view, p);
        if (i == look.crashFrames - 1) c.tint(rgb(60, 60, 70), 0.35f);  // powered down
        out.push_back(std::move(c));
    }
    return out;
}

/// Delete: a white flash, then the body bursts into shards and a ring of light that fade out.
std::vector<Canvas> dieFrames(const BotLook& look, View view) {
    const Canvas body = drawBot(look, view, idlePose(look, 0));
    std::vector<Canvas> out;
    for (int k = 0; k < kDieFrames; ++k) {
        Canvas frame(kCanvasW, kCanvasH);
        const float t = static_cast<float>(k) / static_cast<float>(kDieFrames - 1);
        if (k < 4) {
            Canvas lit = body;
            lit.tint(art::kWhite, 0.25f * static_cast<float>(k + 1));
            frame.over(lit);
        }
        if (k >= 2) {
            const float u = static_cast<float>(k - 2) / static_cast<float>(kDieFrames - 3);
            Rng rng(Rng::seedFrom(look.name) ^ 0xD1Eull);
            Canvas shards(kCanvasW, kCanvasH);
            const Vec2 centre{kGround.x, kGround.y - 40.f};
            for (int i = 0; i < 26; ++i) {
                const float a = rng.range(0.f, 2.f * kPi), speed = rng.range(20.f, 52.f), size = rng.range(2.f, 5.f);
                const Vec2 p = centre + Vec2{std::cos(a) * speed * u, std::sin(a) * speed * u * 0.7f + 30.f * u * u};
                const Color c = i % 3 ? look.accent : art::kWhite;
                shards.fillRect(p.x - size * 0.5f, p.y - size * 0.5f, p.x + size * 0.5f, p.y + size * 0.5f,
                                withAlpha(c, std::max(0.f, 1.f - u * 1.05f)));
            }
            shards.strokeEllipse(centre + Vec2{0.f, 30.f}, 10.f + 46.f * u, 3.f + 14.f * u, 2.f,
                                 withAlpha(look.accent, std::max(0.f, 0.9f - u)));
            frame.glowOver(shards, 4, 1.2f);
        }
        frame.multiplyAlpha(1.f - 0.2f * t);
        out.push_back(std::move(frame));
    }
    return out;
}

void writeBotSheet(Output& out, const BotLook& look) {
    SpriteSheet sheet(look.name);
    const std::string n = look.name;
    sheet.addNumbered(n + "IdleFront", framesAt(idleFrames(look, View::Front), kIdleFrontOffset));
    sheet.addNumbered(n + "IdleBack", framesAt(idleFrames(look, View::Back), kIdleBackOffset));
    sheet.addNumbered(n + "DieFront", framesAt(dieFrames(look, View::Front), kDieFrontOffset));
    sheet.addNumbered(n + "DieBack", framesAt(dieFrames(look, View::Back), kDieBackOffset));
    sheet.addNumbered(n + "CrashFront", framesAt(crashFrames(look, View::Front), kIdleFrontOffset));
    sheet.addNumbered(n + "CrashBack", framesAt(crashFrames(look, View::Back), kIdleBackOffset));
    sheet.write(out, art::kInterfaceFolder);
}

}  // namespace

void generateBotSheets(Output& out) {
    for (const BotLook& look : kBots) writeBotSheet(out, look);
}

}  // namespace assetgen
