#pragma once
// Servers, server hubs and hub keys as the player sees them. A server stands by its node with a port
// caption; it lights up while the avatar is next to it ("tap to hack"), and reads "PWNED" once taken.
// A hub shows three shapes that light as keys are brought to it, and glows while a key waits and the
// avatar is near. A key spins on its node until the avatar picks it up. Their rules (who is offered,
// which key waits, which stage opens, the scripts) are the level model's; these nodes show them.

#include <string>

#include "engine/base/Types.h"
#include "game/world/MapObjects.h"

namespace engine {
class ActionTimeline;
class Label;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

namespace server_fx {
constexpr const char* kServerLayout = "fxServer.csb";
const engine::Vec2 kLayoutOffset{-5.f, 50.f};
/// The caption: where it rests, where it moves while offered, and once taken.
const engine::Vec2 kLabelOffset{90.f, 120.f};
const engine::Vec2 kLabelOfferedOffset{150.f, 140.f};
const engine::Vec2 kLabelTakenOffset{60.f, 100.f};
const engine::Vec2 kHubLabelOffset{100.f, 120.f};
constexpr int kPorts[] = {21, 23, 80, 443, 53, 42};
constexpr const char* kPortFormat = "Port #%i";
constexpr const char* kLabelLeft = "PORT #8080";
constexpr const char* kLabelTaken = "PWNED";
constexpr const char* kKeyTapHacking = "tap_hacking";
constexpr float kLabelFontSize = 22.f;
constexpr float kLabelSkewY = -27.f;
constexpr float kLoadDelay = 1.f;
/// The tap area around a server: from its layout's position less this, as large as its lit tower
/// plus this.
const engine::Vec2 kHitMargin{150.f, 150.f};
// Hubs.
constexpr const char* kHubSheet = "hub.plist";
constexpr const char* kHubFrame = "hub.png";
constexpr const char* kHubHighlightFrame = "hubHighlighted.png";
constexpr const char* kHubLightFrame = "hubLight.png";
constexpr float kHubGlowSeconds = 0.5f;
/// The three shapes, lit by keys 1, 2 and 3.
struct Shape {
    const char* layout;
    const char* light;
    const char* on;
};
constexpr Shape kShapes[3] = {{"fxHubServerDiamond.csb", "hubLightDiamond", "hubOnDiamond"},
                              {"fxHubServerPyramid.csb", "hubLightPyramid", "hubOnPyramid"},
                              {"fxHubServerCube.csb", "hubLightCube", "hubOnCube"}};
// Keys.
constexpr const char* kKeyParticles = "particlePickupKey.plist";
constexpr const char* kKeySheet = "FX.plist";  // the keys' frames share the effects sheet
const engine::Vec2 kKeyOffset{-5.f, 70.f};
const engine::Vec2 kKeyParticlesOffset{-5.f, 65.f};
constexpr float kKeyFrameDelay = 0.05f;
/// Frames by key kind (tags 12, 13, 14).
struct KeyLook {
    const char* frames;
    int count;
};
constexpr KeyLook kKeyLooks[3] = {{"fxKeyDiamond%i.png", 18}, {"fxKeyPyramid%i.png", 24}, {"fxKeyCube%i.png", 18}};
}  // namespace server_fx

class Server : public LayoutActor {
public:
    static Server* createWithPosition(engine::Vec2 tile, engine::Vec2 position);
    /// Mirrors the tower (the server file's "flipped").
    void setFlipped(bool flipped);
    /// Shows the server and plays its arrival (1 s after creation).
    void load();
    /// The avatar came next to it (lit, "tap to hack") or left (dark, "PORT #8080"); a repeated
    /// value changes nothing.
    void enableInteract(bool enabled) override;
    bool touched(const engine::Vec2& point) override;
    /// Taken: "PWNED".
    void hacked();
    engine::Label* label() const { return label_; }

private:
    void showLit(bool lit);
    void placeLabel(engine::Vec2 offset, const std::string& text);

    engine::Vec2 pixel_;
    engine::Label* label_ = nullptr;  // child
    bool lit_ = false;
};

class ServerHub : public Actor {
public:
    static ServerHub* createWithPosition(engine::Vec2 tile, engine::Vec2 position);
    bool initWithPosition(engine::Vec2 tile, engine::Vec2 position);
    ~ServerHub() override;
    /// The hub file's "flipped": everything drawn unmirrored.
    void setFlipped(bool flipped);
    /// Whether a collected key waits to be shown on the hub (its glow then answers the avatar).
    void setKeyWaiting(bool waiting) { keyWaiting_ = waiting; }
    /// The avatar came near (glow, then highlight, when a key waits) or left (the highlight fades).
    void enableInteract(bool enabled) override;
    bool touched(const engine::Vec2& point) override;
    /// Key `key` (1 diamond, 2 pyramid, 3 cube) was delivered: its shape lights.
    void lightShape(int key);
    /// The second half of the highlight: the glow fades as the highlight shows.
    void onAnimationEnd();

    engine::Sprite* hub() const { return hub_; }
    engine::Sprite* highlight() const { return highlight_; }
    engine::Node* shape(int key) const;

private:
    engine::Vec2 pixel_;
    engine::Sprite* hub_ = nullptr;
    engine::Sprite* highlight_ = nullptr;
    engine::Sprite* glow_ = nullptr;
    engine::Node* shapes_[3] = {};
    engine::ActionTimeline* timelines_[3] = {};  // retained
    engine::Label* label_ = nullptr;
    bool keyWaiting_ = false;
    bool near_ = false;
};

class ServerHubKey : public Actor {
public:
    /// `tag` is the key's kind (12 diamond, 13 pyramid, 14 cube).
    static ServerHubKey* createWithPosition(int tag, engine::Vec2 tile, engine::Vec2 position);
    bool initWithPosition(int tag, engine::Vec2 tile, engine::Vec2 position);
    /// Picked up: the key and its particles go.
    void collect();
    engine::Sprite* sprite() const { return sprite_; }

private:
    engine::Sprite* sprite_ = nullptr;
    engine::ParticleSystemQuad* particles_ = nullptr;
};
