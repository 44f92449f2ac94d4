/*
 * Puts servers, hubs and hub keys on the map as scene nodes and plays their lights, captions,
 * sounds and particles on request. Each is placed from a map pixel position when it is created,
 * and changes later through calls from outside: enableInteract when the avatar comes or goes, then
 * hacked, lightShape or collect. A server and a hub each remember the last enableInteract value,
 * so that a repeat doesn't restart their effects. A hub also needs setKeyWaiting before the avatar
 * arrives, since without a waiting key it doesn't glow. Its shapes and timelines share one index,
 * the key's number less one.
 */
#include "game/servers/Server.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/core/Constants.h"
#include "game/core/LocalizationManager.h"
#include "game/core/UserProfile.h"
#include "game/world/LibHelper.h"
#include "game/model/LevelTypes.h"

using engine::Vec2;

namespace {

/// "Port #N" with a port drawn from the game's random source.
std::string randomPortCaption() {
    // The count comes from the table's size, so a port can be added there with no change here: six
    // entries give draws between 0 and 5.
    constexpr int count = int(sizeof(server_fx::kPorts) / sizeof(server_fx::kPorts[0]));
    const int port = server_fx::kPorts[engine::Random::instance().uniformInt(0, count - 1)];
    // snprintf cuts the text to 31 characters and a terminator; port 443 gives "Port #443", which
    // takes 9.
    char text[32];
    std::snprintf(text, sizeof(text), server_fx::kPortFormat, port);
    return text;
}

engine::Label* makeCaption(const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(text, constants::kFontCode, server_fx::kLabelFontSize);
    if (label) label->setSkewY(server_fx::kLabelSkewY);
    return label;
}

void playSound(const char* path) { UserProfile::getInstance()->playSoundEffect(path); }

}  // namespace

// ---- server ---------------------------------------------------------------------------------------

Server* Server::createWithPosition(Vec2 tile, Vec2 position) {
    auto* server = new Server();
    const bool ok = server->initWithLayout(server_fx::kServerLayout, position, tile, server_fx::kLayoutOffset);
    if (ok) {
        server->pixel_ = position;
        // The tower stays hidden until load() shows it. The caption is a child of the server and
        // not of the layout, so hiding the layout doesn't hide the caption.
        server->layout()->setVisible(false);
        server->label_ = makeCaption(randomPortCaption());
        if (server->label_) {
            server->label_->setPosition(position + server_fx::kLabelOffset);
            server->addChild(server->label_);
        }
        // The delay runs on the server node itself, so the raw pointer in the callback is held by
        // an action which that same node carries.
        server->runAction(engine::Sequence::create(engine::DelayTime::create(server_fx::kLoadDelay),
                                                   engine::CallFunc::create([server] { server->load(); })));
    }
    return madeOrNull(server, ok);
}

void Server::setFlipped(bool flipped) {
    // Mirroring negates the current scale, so it must be asked for once: a part at scale 1 goes to
    // -1, and a second call would bring it back to 1. Passing false doesn't undo it. The caption
    // isn't among the parts, so its text stays readable.
    if (!flipped) return;
    for (const char* name : {"fxServerOn", "serverAnim", "fxServerOff", "fxServerLight"})
        if (engine::Node* child = layout()->findChildByNameRecursive(name)) child->setScaleX(-child->getScaleX());
}

void Server::load() {
    layout()->setVisible(true);
    if (timeline()) timeline()->play("animInit", false);
}

void Server::enableInteract(bool enabled) {
    // The base class hears every call, even a repeated one; the check below holds back just the
    // lights, the sound and the caption.
    Actor::enableInteract(enabled);
    if (enabled == lit_) return;
    lit_ = enabled;
    showLit(enabled);
    if (enabled) {
        playSound(constants::kSoundServerOn);
        // The same timeline object is run again at each arrival, so whatever the layout is running
        // is stopped first; otherwise the timeline could be started twice on one node.
        layout()->stopAllActions();
        if (timeline()) {
            layout()->runAction(timeline());
            timeline()->play("animOn", false);
        }
        placeLabel(server_fx::kLabelOfferedOffset,
                   LocalizationManager::getInstance()->getStringForKey(LocalizationManager::kSectionGeneral,
                                                                       server_fx::kKeyTapHacking));
    } else {
        // The port drawn at creation isn't kept: a server that began as "Port #443" reads the
        // fixed text after the avatar's first visit.
        placeLabel(server_fx::kLabelOffset, server_fx::kLabelLeft);
    }
}

void Server::showLit(bool lit) {
    // The lit and dark towers get opposite values, so one shows while the other hides; the light
    // follows the lit one. A part missing from the layout is passed over.
    const struct {
        const char* name;
        bool shown;
    } parts[] = {{"fxServerOn", lit}, {"fxServerOff", !lit}, {"fxServerLight", lit}};
    for (const auto& part : parts)
        if (engine::Node* child = layout()->findChildByNameRecursive(part.name)) child->setVisible(part.shown);
}

void Server::placeLabel(Vec2 offset, const std::string& text) {
    if (!label_) return;
    // The offset is added to the stored map position and not to the label's current one, so moves
    // don't add up. With the server at (400, 300), the offered offset puts the label at (550, 440)
    // and the resting one at (490, 420).
    label_->setPosition(pixel_ + offset);
    label_->setString(text);
}

// The tap area reaches well beyond the tower, so that a finger near it finds it.
bool Server::touched(const Vec2& point) {
    // The point must be in the same space as the layout's position. With the layout at (500, 400)
    // and a lit tower of 100 by 200, the area runs from (350, 250) to (600, 600). Without the lit
    // part the size is zero, and what remains is the 150 by 150 square that ends at the layout's
    // position.
    engine::Node* on = layout()->findChildByNameRecursive("fxServerOn");
    const engine::Size size = on ? on->getBoundingBox().size : engine::Size();
    const Vec2 origin = layout()->getPosition() - server_fx::kHitMargin;
    return point.x >= origin.x && point.y >= origin.y && point.x <= origin.x + size.width + server_fx::kHitMargin.x &&
           point.y <= origin.y + size.height + server_fx::kHitMargin.y;
}

void Server::hacked() { placeLabel(server_fx::kLabelTakenOffset, server_fx::kLabelTaken); }

// ---- hub ------------------------------------------------------------------------------------------

ServerHub* ServerHub::createWithPosition(Vec2 tile, Vec2 position) {
    auto* hub = new ServerHub();
    return madeOrNull(hub, hub->initWithPosition(tile, position));
}

bool ServerHub::initWithPosition(Vec2 tile, Vec2 position) {
    if (!Actor::init()) return false;
    setTileCoordinate(tile);
    pixel_ = position;
    // The sheet has to be in the frame cache before the sprites below look up their frames by
    // name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(server_fx::kHubSheet);
    const Vec2 at = position + server_fx::kLayoutOffset;
    hub_ = engine::Sprite::createWithSpriteFrameName(server_fx::kHubFrame);
    highlight_ = engine::Sprite::createWithSpriteFrameName(server_fx::kHubHighlightFrame);
    glow_ = engine::Sprite::createWithSpriteFrameName(server_fx::kHubLightFrame);
    // These three sprites are required, since later code uses them without a check. A shape or a
    // caption that can't be made is left out and the hub still works.
    if (!hub_ || !highlight_ || !glow_) return false;
    for (engine::Sprite* sprite : {hub_, highlight_, glow_}) {
        sprite->setPosition(at);
        // A hub is drawn mirrored by default; setFlipped(true) takes the mirroring away.
        sprite->setFlippedX(true);
        addChild(sprite);
    }
    highlight_->setVisible(false);
    glow_->setVisible(false);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    for (int k = 0; k < 3; ++k) {
        const server_fx::Shape& shape = server_fx::kShapes[k];
        shapes_[k] = engine::CSLoader::createNode(shape.layout);
        if (!shapes_[k]) continue;
        shapes_[k]->setContentSize(screen);
        shapes_[k]->setPosition(at);
        shapes_[k]->setVisible(false);
        for (const char* child : {shape.light, shape.on})
            if (engine::Node* part = shapes_[k]->findChildByNameRecursive(child)) {
                // The scale is negated to match the mirrored sprites, and the part gets its own
                // hidden flag, so lightShape has to show the parts as well as the shape that holds
                // them.
                part->setScaleX(-part->getScaleX());
                part->setVisible(false);
            }
        addChild(shapes_[k]);
        timelines_[k] = engine::CSLoader::createTimeline(shape.layout);
        // No node runs the timeline until lightShape does, so the hub holds its own reference,
        // which the destructor releases.
        if (timelines_[k]) timelines_[k]->retain();
    }
    label_ = makeCaption(randomPortCaption());
    if (label_) {
        label_->setPosition(position + server_fx::kHubLabelOffset);
        addChild(label_);
    }
    return true;
}

ServerHub::~ServerHub() {
    for (engine::ActionTimeline* timeline : timelines_)
        if (timeline) timeline->release();
}

void ServerHub::setFlipped(bool flipped) {
    if (!flipped) return;
    // The sprites are set to a fixed state but the shapes' parts are negated again, from -1 back
    // to 1, so a second call would mirror the parts and leave the sprites as they are.
    for (engine::Sprite* sprite : {hub_, highlight_, glow_}) sprite->setFlippedX(false);
    for (int k = 0; k < 3; ++k) {
        if (!shapes_[k]) continue;
        for (const char* child : {server_fx::kShapes[k].light, server_fx::kShapes[k].on})
            if (engine::Node* part = shapes_[k]->findChildByNameRecursive(child)) part->setScaleX(-part->getScaleX());
    }
}

// Keys count from 1 and the arrays from 0: key 3 is shapes_[2], while 0 and 4 give null. A shape
// whose layout failed to load gives null too.
engine::Node* ServerHub::shape(int key) const { return key >= 1 && key <= 3 ? shapes_[key - 1] : nullptr; }

void ServerHub::enableInteract(bool enabled) {
    Actor::enableInteract(enabled);
    if (enabled == near_) return;
    // Recorded even when no key waits, so that arrivals and departures stay paired whatever the
    // keys do.
    near_ = enabled;
    if (!keyWaiting_) return;
    using namespace engine;
    if (enabled) {
        playSound(constants::kSoundServerOn);
        // An earlier fade may still be running or may have left any opacity behind, so the glow
        // restarts from 0. It takes 0.5 s to come in, then onAnimationEnd shows the highlight and
        // fades the glow out over another 0.5 s.
        glow_->stopAllActions();
        glow_->setOpacity(0);
        glow_->setVisible(true);
        glow_->runAction(Sequence::create(FadeIn::create(server_fx::kHubGlowSeconds),
                                          CallFunc::create([this] { onAnimationEnd(); })));
    } else {
        highlight_->stopAllActions();
        highlight_->runAction(FadeOut::create(server_fx::kHubGlowSeconds));
    }
}

void ServerHub::onAnimationEnd() {
    // A departure's fade may still be pulling the highlight's opacity down; it has to stop before
    // the full value is set.
    highlight_->stopAllActions();
    highlight_->setOpacity(255);
    highlight_->setVisible(true);
    glow_->runAction(engine::FadeOut::create(server_fx::kHubGlowSeconds));
}

bool ServerHub::touched(const Vec2& point) { return hub_ && hub_->getBoundingBox().containsPoint(point); }

void ServerHub::lightShape(int key) {
    engine::Node* lit = shape(key);
    // This also rejects a key outside 1 to 3, which keeps the key - 1 indexes below within the
    // arrays.
    if (!lit) return;
    playSound(constants::kSoundServerKey);
    engine::ActionTimeline* timeline = timelines_[key - 1];
    if (timeline) {
        lit->stopAllActions();
        lit->runAction(timeline);
    }
    lit->setVisible(true);
    for (const char* child : {server_fx::kShapes[key - 1].light, server_fx::kShapes[key - 1].on})
        if (engine::Node* part = lit->findChildByNameRecursive(child)) part->setVisible(true);
    if (timeline) timeline->play("animInit", false);
}

// ---- hub key ---------------------------------------------------------------------------------------

ServerHubKey* ServerHubKey::createWithPosition(int tag, Vec2 tile, Vec2 position) {
    auto* key = new ServerHubKey();
    return madeOrNull(key, key->initWithPosition(tag, tile, position));
}

bool ServerHubKey::initWithPosition(int tag, Vec2 tile, Vec2 position) {
    if (!Actor::init()) return false;
    setTileCoordinate(tile);
    // The tag becomes an index into the looks: with kinds starting at 12, tag 13 gives 1, the
    // pyramid. A tag outside the three kinds fails the creation.
    const int kind = tag - kFirstHubKeyKind;
    if (kind < 0 || kind >= 3) return false;
    const server_fx::KeyLook& look = server_fx::kKeyLooks[kind];
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(server_fx::kKeySheet);
    sprite_ = engine::Sprite::createWithSpriteFrameName(LibHelper::fillFrameNumber(look.frames, 1));
    if (!sprite_) return false;
    sprite_->setPosition(position + server_fx::kKeyOffset);
    addChild(sprite_);
    // Frame numbers start at 1, as for the still sprite above. At 0.05 s a frame, 18 frames turn
    // once in 0.9 s and the pyramid's 24 in 1.2 s.
    const SpriteFrameList frames = LibHelper::getInstance()->getAnimation(look.frames, look.count, 1);
    engine::Animation* spin =
        engine::Animation::createWithSpriteFrames(LibHelper::framePointers(frames), server_fx::kKeyFrameDelay);
    if (spin) sprite_->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
    particles_ = engine::ParticleSystemQuad::create(server_fx::kKeyParticles);
    if (particles_) {
        particles_->setPosition(position + server_fx::kKeyParticlesOffset);
        addChild(particles_);
    }
    return true;
}

void ServerHubKey::collect() {
    // The key is hidden and not removed, so the actor stays in the scene. Its particle system
    // stops emitting instead of being hidden.
    sprite_->setVisible(false);
    if (particles_) particles_->stopSystem();
    playSound(constants::kSoundPickup1);
}
